/*
 * Steps a 16-bit value down or up when a half is pressed and repeats the step while the press
 * lasts. mousePressEvent makes the first step and starts the timer, TimerTick makes the following
 * ones, and EndHold stops them on release or disabling. Each step changes the value before
 * UpDownClick is emitted, so a receiver that reads Value() gets the new one. Initialize must come
 * first: until then the range is 0 to 0 and the control is disabled.
 */
#include "common/widgets/updownstepper.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "common/widgets/uilayout.h"

namespace {
constexpr int kRepeatMs = 200;
const QColor kTriangle{30, 30, 30};
}  // namespace

UpDownStepper::UpDownStepper(QWidget* parent) : QWidget(parent) {
    connect(&m_timer, &RepeatTimer::Tick, this, &UpDownStepper::TimerTick);
}

// Values are taken as given, without a range check. RefreshLayout is called directly because Qt
// holds back the resize event of a widget that is not yet shown.
void UpDownStepper::Initialize(qint16 tUpDownMin, qint16 tUpDownMax, qint16 tUpDownVal,
                               bool tEnabled, float tWidth, float tHeight) {
    m_min = tUpDownMin;
    m_max = tUpDownMax;
    m_value = tUpDownVal;
    Enabled(tEnabled);
    resize(UiLayout::Px(tWidth), UiLayout::Px(tHeight));
    m_layoutPending = true;
    RefreshLayout();
}

void UpDownStepper::Enabled(bool tEnabled) {
    m_enabled = tEnabled;
    setCursor(UiLayout::PointerCursor(tEnabled ? 99 : 0));
    setEnabled(tEnabled);
    // Called here as well as from changeEvent, since Qt sends no EnabledChange when the widget was
    // already disabled.
    if (!tEnabled) EndHold();
}

void UpDownStepper::SetValues(qint16 tUpDownVal) { m_value = tUpDownVal; }

void UpDownStepper::SetRange(qint16 tUpDownMin, qint16 tUpDownMax, qint16 tUpDownVal) {
    m_min = tUpDownMin;
    m_max = tUpDownMax;
    m_value = tUpDownVal;
}

void UpDownStepper::resizeEvent(QResizeEvent*) {
    m_layoutPending = true;
    RefreshLayout();
}

// Up to 200 twips the layout stays pending and the faces stay as they were; the next resize tries
// again.
void UpDownStepper::RefreshLayout() {
    if (UiLayout::Twips(width()) > 200 && m_layoutPending) {
        LayoutHalves();
        m_layoutPending = false;
    }
}

void UpDownStepper::LayoutHalves() {
    const double h = UiLayout::Twips(height());
    // At 435 twips each half is 202.5 wide: the left one ends at 202.5, the right one runs from
    // 217.5 to 420, and 15 twips stay free at the right edge.
    const double w = UiLayout::Twips(width()) * 0.5 - 15;
    m_face[0] = QRectF(0, 0, w, h);
    m_face[1] = QRectF(w + 15, 0, w, h);  // a 15-twip gap between the halves
    update();
}

int UpDownStepper::HalfAt(QPointF px) const {
    const QPointF tw(UiLayout::Twips(px.x()), UiLayout::Twips(px.y()));
    for (int i = 0; i < 2; ++i)
        if (m_face[i].contains(tw)) return i;
    return -1;
}

// The button is not looked at, so any mouse button steps.
void UpDownStepper::mousePressEvent(QMouseEvent* e) {
    if (!m_enabled) return;
    const int i = HalfAt(e->position());
    if (i < 0) return;
    m_held = true;
    if (i == 1 && m_value < m_max) {
        m_direction = 1;
        m_pressed[1] = true;
        ++m_value;
        update();
        emit UpDownClick(1, m_value);
        m_timer.Start(kRepeatMs);
    } else if (i == 0 && m_value > m_min) {
        m_direction = 0;
        m_pressed[0] = true;
        --m_value;
        update();
        emit UpDownClick(0, m_value);
        m_timer.Start(kRepeatMs);
    }
}

// A release anywhere ends the hold, also while disabled: a lock applied mid-press must not
// leave the repeat stepping.
void UpDownStepper::mouseReleaseEvent(QMouseEvent*) { EndHold(); }

void UpDownStepper::changeEvent(QEvent* e) {
    // Also covers a disabled parent, which turns isEnabled() off without passing through Enabled()
    // and leaves m_enabled true.
    if (e->type() == QEvent::EnabledChange && !isEnabled()) EndHold();
    QWidget::changeEvent(e);
}

void UpDownStepper::EndHold() {
    m_timer.Stop();
    m_held = false;
    // 0 is also the code for down, so m_held is what tells an idle control from a downward hold.
    m_direction = 0;
    m_pressed = {false, false};
    update();
}

// At a limit the tick does nothing but the hold goes on, so a range widened meanwhile lets the
// stepping resume.
void UpDownStepper::TimerTick() {
    if (!m_enabled || !m_held) return;
    if (m_direction == 1 && m_value < m_max) {
        ++m_value;
        emit UpDownClick(1, m_value);
    } else if (m_direction == 0 && m_value > m_min) {
        --m_value;
        emit UpDownClick(0, m_value);
    }
}

void UpDownStepper::paintEvent(QPaintEvent*) {
    using UiLayout::Px;
    QPainter p(this);
    for (int i = 0; i < 2; ++i) {
        const QRectF& f = m_face[i];
        if (f.isEmpty()) continue;
        const QRect r(Px(f.left()), Px(f.top()), Px(f.width()), Px(f.height()));
        p.setPen(m_pressed[i] ? UiLayout::kLit : UiLayout::kDarkBorder);
        p.setBrush(m_pressed[i] ? UiLayout::kLit : UiLayout::kDarkFill);
        // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so it is
        // shrunk to stay inside the face.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        // 3 × 5 pixel triangle: left for the down half, right for the up half.
        const QPointF c(r.center().x() + 0.5, r.center().y() + 0.5);
        // The tip lies 1.5 pixels to one side of the centre and the base 1.5 to the other.
        const double dx = i == 0 ? -1.5 : 1.5;
        const QPointF tri[3] = {QPointF(c.x() + dx, c.y()), QPointF(c.x() - dx, c.y() - 2.5),
                                QPointF(c.x() - dx, c.y() + 2.5)};
        p.setPen(Qt::NoPen);
        p.setBrush(kTriangle);
        p.drawPolygon(tri, 3);
    }
}
