/*
 * Paints a vertical scroll bar with an arrow box at each end and turns mouse input into a value.
 * Value and limits are whole numbers, while the thumb's place is kept in twips: PlaceThumb derives
 * it from the value, and a drag goes the other way and derives the value from it. A press records
 * the part it hit in m_pressTarget, which the release uses to undo that press wherever the pointer
 * is by then. An arrow press steps at once and starts m_timer, whose ticks repeat the step until
 * the release or the limit. Arrow steps emit ValueChanged, drags emit ValueScrollChanged, and the
 * setters emit neither.
 */
#include "common/widgets/paintedscrollbar.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "common/widgets/uilayout.h"
#include "platform/vbnum.h"

namespace {
constexpr double kArrowBox = 255;  // height of each arrow box
constexpr int kFirstRepeatMs = 400;
const QColor kThumbHeld{96, 96, 96};
const QColor kThumbIdle{80, 80, 80};

QRect Px(const QRectF& t) {
    using UiLayout::Px;
    return QRect(Px(t.left()), Px(t.top()), Px(t.width()), Px(t.height()));
}

// 7 × 5 pixel triangle with darker edge pixels, pointing up or down, top-left at (x, y).
void DrawGlyph(QPainter& p, int x, int y, bool up, const QColor& face, const QColor& edge) {
    // The rows are 1, 3, 5 and 7 pixels wide from the tip. The upward glyph fills rows 0 to 3 of
    // its 5 pixel height, the downward one rows 1 to 4.
    for (int row = 0; row < 4; ++row) {
        const int r = up ? row : 3 - row;  // row 0 is the tip
        const int py = y + (up ? row : row + 1);
        for (int c = 3 - r; c <= 3 + r; ++c) {
            p.fillRect(x + c, py, 1, 1, c == 3 - r || c == 3 + r ? edge : face);
        }
    }
}

// A triangle a quarter of the box wide each side of its centre, pointing up or down.
void DrawTriangle(QPainter& p, const QRect& box, bool up, const QColor& colour) {
    const QPointF c = QRectF(box).center();
    // For a box 16 px wide s is 4: the base is 8 px wide, and base and tip lie 2 px either side of
    // the centre. dir swaps the two.
    const double s = box.width() / 4.0, dir = up ? -1 : 1;
    const QPolygonF tri{QPointF(c.x() - s, c.y() - dir * s / 2),
                        QPointF(c.x() + s, c.y() - dir * s / 2),
                        QPointF(c.x(), c.y() + dir * s / 2)};
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawPolygon(tri);
}
}  // namespace

PaintedScrollBar::Look PaintedScrollBar::FilledLook() {
    Look l;
    l.Filled = true;
    l.Back = QColor(30, 30, 30);
    l.Ends = QColor(64, 64, 64);
    l.Glyph = QColor(192, 192, 192);
    l.GlyphPressed = QColor(250, 160, 28);
    l.ThumbAtStart = kThumbIdle;
    l.ArrowArea = kArrowBox;
    l.RepeatStep = 10;
    return l;
}

PaintedScrollBar::PaintedScrollBar(QWidget* parent) : PaintedScrollBar(Look(), parent) {}

PaintedScrollBar::PaintedScrollBar(const Look& look, QWidget* parent)
    : QWidget(parent),
      m_look(look),
      m_repeatStep(look.RepeatStep),
      m_thumbColor(look.ThumbAtStart) {
    setMouseTracking(true);  // the pointer turns into the hand over the arrows and the thumb
    connect(&m_timer, &RepeatTimer::Tick, this, &PaintedScrollBar::TimerTick);
}

void PaintedScrollBar::ScrollMax(qint32 fval) {
    m_max = fval;
    PlaceThumb();
}

void PaintedScrollBar::ScrollMin(qint32 fval) {
    m_min = fval;
    PlaceThumb();
}

// The value is stored as given, even outside the limits; only the thumb's place is clamped to the
// track.
void PaintedScrollBar::ScrollValue(qint32 fval) {
    m_value = fval;
    PlaceThumb();
}

void PaintedScrollBar::ScrollEnabled(bool fval) { m_enabled = fval; }

void PaintedScrollBar::Initialize(qint32 tMax, qint32 tMin, qint32 tValue, bool tEnabled,
                                  qint32 tTimerStep) {
    m_max = tMax;
    m_min = tMin;
    m_value = tValue;
    m_enabled = tEnabled;
    m_repeatStep = tTimerStep;
    // From here on a resize also places the thumb; before, LayoutBar only takes the measurements,
    // as there is no range to place it by.
    m_placed = true;
    m_trackBottom = m_height - kArrowBox;
    m_trackTop = kArrowBox;
    PlaceThumb();
}

QRectF PaintedScrollBar::ThumbRect() const {
    // The thumb keeps 30 twips free on each side; a bar narrower than 60 gives it no width instead
    // of a negative one.
    return QRectF(30, m_thumbTop, std::max(0.0, m_width - 60), m_thumbHeight);
}

QRectF PaintedScrollBar::ArrowArea(int i) const {
    return i == 1 ? QRectF(0, 0, m_width, m_look.ArrowArea)
                  : QRectF(0, m_height - kArrowBox, m_width, m_look.ArrowArea);
}

void PaintedScrollBar::resizeEvent(QResizeEvent*) { LayoutBar(); }

void PaintedScrollBar::LayoutBar() {
    m_width = UiLayout::Twips(width());
    m_height = UiLayout::Twips(height());
    m_trackBottom = m_height - kArrowBox;
    m_trackTop = kArrowBox;
    if (m_placed) PlaceThumb();
    update();
}

void PaintedScrollBar::PlaceThumb() {
    if (m_max == 0) return;  // the thumb keeps its size and place
    // 64-bit: ScrollMax + 1 must not wrap for the largest 32-bit range.
    m_thumbHeight = (m_trackBottom - m_trackTop) / (double(m_max) + 1.0);
    // The track is cut into max + 1 equal slots counted from 0, not from m_min. A bar 3000 high
    // has a track from 255 to 2745; with max 9 a slot is 249 high, value 4 puts the thumb at 1251,
    // and value 9 at 2496, where it ends exactly at the track's bottom.
    m_thumbTop = m_thumbHeight * m_value + m_trackTop;
    ClampThumb();
    update();
}

void PaintedScrollBar::ClampThumb() {
    if (m_thumbTop < m_trackTop) m_thumbTop = m_trackTop;
    if (m_thumbTop > m_trackBottom - m_thumbHeight) m_thumbTop = m_trackBottom - m_thumbHeight;
}

PaintedScrollBar::Target PaintedScrollBar::HitTest(QPointF t) const {
    // The arrow click areas lie in front of everything else.
    if (ArrowArea(1).contains(t)) return Target::ArrowUp;
    if (ArrowArea(0).contains(t)) return Target::ArrowDown;
    if (ThumbRect().contains(t)) return Target::Thumb;
    // A press on the bare track hits nothing, so it neither pages nor moves the thumb.
    return Target::None;
}

void PaintedScrollBar::mousePressEvent(QMouseEvent* e) {
    const QPointF t(UiLayout::Twips(e->position().x()), UiLayout::Twips(e->position().y()));
    m_pressTarget = HitTest(t);
    switch (m_pressTarget) {
        case Target::ArrowUp:
            PressArrow(1);
            break;
        case Target::ArrowDown:
            PressArrow(0);
            break;
        case Target::Thumb:
            if (!m_enabled) break;
            m_dragging = true;
            // The distance from the thumb's top to the pointer is kept, so that the thumb does not
            // jump to the pointer at the first move.
            m_grab = t.y() - m_thumbTop;
            m_thumbColor = kThumbHeld;
            update();
            break;
        case Target::None:
            break;
    }
}

void PaintedScrollBar::PressArrow(int i) {
    if (!m_enabled) return;
    if (!m_arrowPressed[i]) {
        m_arrowPressed[i] = true;
        update();
    }
    if (i == 1) {
        if (m_value > m_min) {
            --m_value;
            PlaceThumb();
            emit ValueChanged(m_value);
            // Tested after the signal, so a value or limit that a directly connected handler has
            // set decides whether the repeat starts.
            if (m_value > m_min) {
                // TimerTick reads the direction from this flag, so it has to be set before the
                // timer starts.
                m_upCounting = false;
                m_timer.Start(kFirstRepeatMs);
            } else {
                m_timer.Stop();
            }
        } else {
            m_timer.Stop();
        }
    } else {
        if (m_value < m_max) {
            ++m_value;
            PlaceThumb();
            emit ValueChanged(m_value);
            if (m_value >= m_max) {
                m_timer.Stop();
            } else {
                m_upCounting = true;
                m_timer.Start(kFirstRepeatMs);
            }
        } else {
            m_timer.Stop();
        }
    }
}

void PaintedScrollBar::TimerTick() {
    if (!m_enabled) return;
    if (m_upCounting) {
        if (m_value < m_max) {
            ++m_value;
            PlaceThumb();
            emit ValueChanged(m_value);
            if (m_value >= m_max) m_timer.Stop();
        }
    } else if (m_value > m_min) {
        --m_value;
        PlaceThumb();
        emit ValueChanged(m_value);
        if (m_value <= m_min) m_timer.Stop();
    }
    // From the second repetition on the timer runs at the repeat step; a step of 0 stops it.
    if (m_timer.IsActive()) {
        if (m_repeatStep > 0)
            m_timer.Start(m_repeatStep);
        else
            m_timer.Stop();
    }
}

void PaintedScrollBar::mouseMoveEvent(QMouseEvent* e) {
    const double y = UiLayout::Twips(e->position().y());
    if (!m_dragging) {
        const bool over = HitTest(QPointF(UiLayout::Twips(e->position().x()), y)) != Target::None;
        setCursor(UiLayout::PointerCursor(over ? 99 : 0));
        return;
    }
    // Comes to y - m_grab. For a thumb at 1251 pressed at 1300 the grab is 49, so moving to 1600
    // puts its top at 1551.
    m_thumbTop += (y - m_thumbTop) - m_grab;
    ClampThumb();
    update();
    const double span = m_trackBottom - m_trackTop;
    // A bar no taller than its two arrow boxes has no track, and the division below would have a
    // zero or negative divisor.
    if (span <= 0) return;
    // Computed in double and rounded half to even; wide enough for any 32-bit ScrollMax.
    const double v =
        Platform::RoundHalfEven((m_thumbTop - m_trackTop) / span * (double(m_max) + 1.0));
    if (qint64(v) != m_value) {
        m_value = qint32(v);
        // Snaps the thumb to the new value's slot, here from 1551 to 1500. While the value stays
        // the same the thumb follows the pointer freely.
        PlaceThumb();
        emit ValueScrollChanged();
    }
}

void PaintedScrollBar::mouseReleaseEvent(QMouseEvent*) {
    switch (m_pressTarget) {
        case Target::ArrowUp:
        case Target::ArrowDown: {
            // Also while disabled: the glyph and the timer always return to rest.
            const int i = m_pressTarget == Target::ArrowUp ? 1 : 0;
            m_timer.Stop();
            if (m_arrowPressed[i]) {
                m_arrowPressed[i] = false;
                update();
            }
            break;
        }
        case Target::Thumb:
            m_dragging = false;
            // ThumbAtStart therefore holds only until the first release of a press on the thumb;
            // after that the idle colour takes its place.
            m_thumbColor = kThumbIdle;
            update();
            break;
        case Target::None:
            break;
    }
    m_pressTarget = Target::None;
}

void PaintedScrollBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_look.Back);
    // The boxes are drawn kArrowBox high whatever the look's ArrowArea, which sets only the height
    // that takes clicks.
    const QRect top = Px(QRectF(0, 0, m_width, kArrowBox));
    const QRect bottom = Px(QRectF(0, m_height - kArrowBox, m_width, kArrowBox));
    const auto glyph = [this](int i) {
        return m_arrowPressed[i] ? m_look.GlyphPressed : m_look.Glyph;
    };
    if (m_look.Filled) {
        p.setRenderHint(QPainter::Antialiasing);
        for (const QRect& box : {top, bottom}) p.fillRect(box, m_look.Ends);
        DrawTriangle(p, top, true, glyph(1));
        DrawTriangle(p, bottom, false, glyph(0));
    } else {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBrush(Qt::NoBrush);
        p.setPen(m_look.Ends);
        const int radius = 3;
        p.drawRoundedRect(QRect(0, 0, width() - 1, height() - 1), radius, radius);
        // A one pixel pen draws an outline one pixel beyond the given width and height, so the
        // rectangle is shrunk to stay inside the box.
        p.drawRoundedRect(top.adjusted(0, 0, -1, -1), radius, radius);
        p.drawRoundedRect(bottom.adjusted(0, 0, -1, -1), radius, radius);
        // Glyphs are 7 × 5 px, centred in their boxes (box top + 90 twips).
        const int gx = width() / 2 - 3;
        DrawGlyph(p, gx, top.top() + UiLayout::Px(90), true, glyph(1), m_look.GlyphEdge);
        DrawGlyph(p, gx, bottom.top() + UiLayout::Px(90), false, glyph(0), m_look.GlyphEdge);
    }
    // A thumb that has not been given a height yet is not drawn.
    if (m_thumbHeight > 0) p.fillRect(Px(ThumbRect()), m_thumbColor);
}
