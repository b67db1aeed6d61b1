/*
 * Draws and drives a vertical scroll bar from two arrow boxes and a thumb, child widgets whose
 * mouse events the bar handles in its event filter. A press on an arrow steps the value at once
 * and may start the timer for further steps up to the limit; dragging the thumb turns its position
 * into a value. Arrow steps emit ValueChanged with the value, while a drag emits
 * ValueScrollChanged without it, so its listener reads ScrollValue(). Until InitUCvScroll has run,
 * a resize leaves the thumb alone.
 */
#include "rackpilot/groups/paintedscrollbar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "common/widgets/uilayout.h"
#include "platform/vbnum.h"

namespace {
constexpr int kFirstRepeatMs = 400;
const QColor kTrack{30, 30, 30};
const QColor kEndFace{64, 64, 64};
const QColor kArrow{192, 192, 192};
const QColor kArrowPressed{250, 160, 28};
const QString kThumbIdle = QStringLiteral("background-color: #505050;");
const QString kThumbPressed = QStringLiteral("background-color: #606060;");
}  // namespace

PaintedScrollBar::PaintedScrollBar(QWidget* parent) : QWidget(parent) {
    for (auto*& a : m_arrow) {
        a = new QWidget(this);
        a->installEventFilter(this);
    }
    m_thumb = new QLabel(this);
    m_thumb->setStyleSheet(kThumbIdle);
    m_thumb->installEventFilter(this);
    connect(&m_timer, &RepeatTimer::Tick, this, [this] { StepTimer_Timer(); });
    resize(UiLayout::Px(255), UiLayout::Px(4000));
}

void PaintedScrollBar::ScrollValue(qint32 v) {
    m_value = v;
    PlaceThumb();
}

void PaintedScrollBar::InitUCvScroll(qint32 tMax, qint32 tMin, qint32 tValue, bool tEnabled,
                                     qint32 tTimerStep) {
    m_max = tMax;
    m_min = tMin;
    m_value = tValue;
    m_enabled = tEnabled;
    m_repeatStep = tTimerStep;
    m_initialised = true;
    m_trackTop = kEnd;
    // Taken from the height here as well, because Qt holds back the resize event of a hidden
    // widget until it is shown.
    m_trackBottom = UiLayout::Twips(height()) - kEnd;
    PlaceThumb();
}

// The track is cut into m_max + 1 equal parts and the thumb fills one. With a track of 3000 twips
// starting at 255 and a maximum of 4, the thumb is 600 high and value 2 puts its top at 255 + 1200
// = 1455. A maximum of 0 leaves the thumb where it is.
void PaintedScrollBar::PlaceThumb() {
    if (m_max == 0) return;
    const double h = (m_trackBottom - m_trackTop) / (m_max + 1);
    double top = m_trackTop + m_value * h;
    // std::clamp needs a lower bound not above the upper one; the inner max keeps that true on a
    // bar shorter than its two arrows.
    top = std::clamp(top, m_trackTop, std::max(m_trackTop, m_trackBottom - h));
    UiLayout::Place(m_thumb, 30, top, std::max(0.0, UiLayout::Twips(width()) - 60), h);
}

void PaintedScrollBar::RaiseValueChanged() {
    PlaceThumb();
    emit ValueChanged(m_value);
}

bool PaintedScrollBar::Step() {
    if (m_increasing) {
        if (m_value >= m_max) return false;
        ++m_value;
    } else {
        if (m_value <= m_min) return false;
        --m_value;
    }
    RaiseValueChanged();
    return true;
}

void PaintedScrollBar::ArrowDown(int index) {
    if (!m_enabled) return;
    m_pressed[index] = true;
    update();
    m_increasing = index == 0;
    const bool moved = Step();
    const bool room = m_increasing ? m_value < m_max : m_value > m_min;
    if (moved && room)
        m_timer.Start(kFirstRepeatMs);
    else
        m_timer.Stop();
}

// Does not look at m_enabled, so a bar disabled during a press still stops repeating and loses its
// highlight on release.
void PaintedScrollBar::ArrowUp(int index) {
    m_timer.Stop();
    m_pressed[index] = false;
    update();
}

void PaintedScrollBar::StepTimer_Timer() {
    if (!m_enabled) return;
    Step();
    const bool room = m_increasing ? m_value < m_max : m_value > m_min;
    // With a repeat step of 0 or less, a held arrow moves at most twice: on the press and on the
    // first tick.
    if (!room || m_repeatStep <= 0)
        m_timer.Stop();
    else
        m_timer.Start(m_repeatStep);
}

void PaintedScrollBar::ThumbMove(double yTwips) {
    const double h = UiLayout::Height(m_thumb);
    // The mouse position is relative to the thumb, so adding the thumb's top gives the pointer's
    // place in the bar; subtracting m_grabY keeps the grabbed point under the pointer.
    double top = UiLayout::Top(m_thumb) + yTwips - m_grabY;
    top = std::clamp(top, m_trackTop, std::max(m_trackTop, m_trackBottom - h));
    UiLayout::SetTop(m_thumb, top);
    const double span = m_trackBottom - m_trackTop;
    if (span <= 0) return;
    // The inverse of PlaceThumb: on a 3000 twip track from 255 with maximum 4, a top of 1805 gives
    // 1550 / 3000 * 5 = 2.58, so value 3, and the thumb snaps to 2055. While the value is
    // unchanged, the thumb stays where it was dragged.
    const auto v = qint32(Platform::RoundHalfEven((top - m_trackTop) / span * (m_max + 1)));
    if (v == m_value) return;
    m_value = std::clamp(v, qint32(0), m_max);
    PlaceThumb();
    emit ValueScrollChanged();
}

bool PaintedScrollBar::eventFilter(QObject* watched, QEvent* event) {
    const auto* me = dynamic_cast<QMouseEvent*>(event);  // nullptr for other events
    for (int i = 0; i < 2; ++i) {
        if (watched != m_arrow[i]) continue;
        if (event->type() == QEvent::MouseButtonPress)
            ArrowDown(i);
        else if (event->type() == QEvent::MouseButtonRelease)
            ArrowUp(i);
        else
            return QWidget::eventFilter(watched, event);
        return true;
    }
    if (watched == m_thumb) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                if (!m_enabled) return true;
                m_dragging = true;
                m_grabY = UiLayout::Twips(me->position().y());
                m_thumb->setStyleSheet(kThumbPressed);
                return true;
            case QEvent::MouseMove:
                if (m_dragging) ThumbMove(UiLayout::Twips(me->position().y()));
                return true;
            case QEvent::MouseButtonRelease:
                m_dragging = false;
                m_thumb->setStyleSheet(kThumbIdle);
                return true;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PaintedScrollBar::resizeEvent(QResizeEvent*) {
    const double w = UiLayout::Twips(width()), h = UiLayout::Twips(height());
    UiLayout::Place(m_arrow[1], 0, 0, w, kEnd);
    UiLayout::Place(m_arrow[0], 0, h - kEnd, w, kEnd);
    m_arrow[0]->raise();
    m_arrow[1]->raise();
    m_trackTop = kEnd;
    m_trackBottom = h - kEnd;
    if (m_initialised) PlaceThumb();
}

void PaintedScrollBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kTrack);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 2; ++i) {
        // The arrow boxes paint nothing themselves; the bar draws their faces at their geometry,
        // which is why a press or release calls update() on the bar.
        const QRect r = m_arrow[i]->geometry();
        p.fillRect(r, kEndFace);
        const QPointF c = QRectF(r).center();
        const double s = r.width() / 4.0, dir = i == 1 ? -1 : 1;  // top arrow points up
        const QPolygonF tri{QPointF(c.x() - s, c.y() - dir * s / 2),
                            QPointF(c.x() + s, c.y() - dir * s / 2),
                            QPointF(c.x(), c.y() + dir * s / 2)};
        p.setBrush(m_pressed[i] ? kArrowPressed : kArrow);
        p.setPen(Qt::NoPen);
        p.drawPolygon(tri);
    }
}
