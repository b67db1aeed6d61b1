// eqwizard/cursors/verticaldragline.cpp — the vertical drag line.
#include "eqwizard/cursors/verticaldragline.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include "eqwizard/cursors/markerhandle.h"
#include "platform/twips.h"

namespace {
const QColor kLineColor{255, 255, 0};
const QColor kArrowFill{255, 242, 0};
const QColor kArrowEdge{198, 153, 0};
float Tw(double px) { return float(Platform::PxToTwips(px)); }
}  // namespace

// The line column is set before the first resize, because the mask worked out on a resize reads
// it.
VerticalDragLine::VerticalDragLine(QWidget* parent)
    : QWidget(parent), m_lineX(Platform::TwipsToPx(120)) {
    SetTwipsSize(240, 4275);
    hide();
}

void VerticalDragLine::SetTwipsSize(double widthTwips, double heightTwips) {
    resize(Platform::TwipsToPx(widthTwips), Platform::TwipsToPx(heightTwips));
}

void VerticalDragLine::SetHeightPx(int h) {
    if (height() != h) resize(width(), h);
}

QRect VerticalDragLine::GrabRect() const {
    // The top follows the height and is cut to whole pixels: a height of 285 puts the picture at
    // 28. Its width and height stay fixed.
    const int top = int(float(height()) * 0.1f);
    return QRect(0, top, Platform::TwipsToPx(240), Platform::TwipsToPx(120));
}

// Keeps the column as given, even beyond the width. The mask has to move with the line, or the
// line would be painted where the widget is clipped.
void VerticalDragLine::SetLineX(int px) {
    if (px == m_lineX) return;
    m_lineX = px;
    UpdateMask();
    update();
}

// The inner qMax keeps the upper bound from falling below 0 at zero width. With a width of 16,
// column 20 is shown at 15 and column -3 at 0.
int VerticalDragLine::ShownLineX() const { return qBound(0, m_lineX, qMax(0, width() - 1)); }

void VerticalDragLine::resizeEvent(QResizeEvent*) { UpdateMask(); }

// A strip of two pixels holds the line (and the column beside it).
void VerticalDragLine::UpdateMask() {
    const int x = ShownLineX();
    // The mask clips painting and mouse alike, so clicks beside the line and the picture reach
    // what lies below. Line column 8 opens columns 7 and 8, column 0 opens 0 and 1.
    setMask(QRegion(qMax(0, x - 1), 0, 2, height()) + QRegion(GrabRect()));
}

void VerticalDragLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int x = ShownLineX();
    p.setPen(kLineColor);
    p.drawLine(x, 0, x, height());
    const QRectF g = GrabRect();
    // Switched on after the line is drawn, so the line stays a sharp single column and the slanted
    // arrow edges are smoothed.
    p.setRenderHint(QPainter::Antialiasing);
    const double cy = g.center().y(), l = g.left() + 0.5, r = g.right() + 0.5;
    const QPolygonF arrow{{l, cy},
                          {l + 5, g.top() + 0.5},
                          {l + 5, cy - 1.5},
                          {r - 5, cy - 1.5},
                          {r - 5, g.top() + 0.5},
                          {r, cy},
                          {r - 5, g.bottom() + 0.5},
                          {r - 5, cy + 1.5},
                          {l + 5, cy + 1.5},
                          {l + 5, g.bottom() + 0.5}};
    p.setPen(kArrowEdge);
    p.setBrush(kArrowFill);
    p.drawPolygon(arrow);
}

void VerticalDragLine::mousePressEvent(QMouseEvent* e) {
    const QRect g = GrabRect();
    if (!g.contains(e->position().toPoint())) {
        // A press on the line outside the picture is passed on to the parent and starts no drag.
        e->ignore();
        return;
    }
    m_pressed = true;
    emit mMouseDown(VbButton(e->buttons() | e->button()), VbShift(e->modifiers()),
                    Tw(e->position().x() - g.left()), Tw(e->position().y() - g.top()));
}

void VerticalDragLine::mouseMoveEvent(QMouseEvent* e) {
    if (!m_pressed) {
        setCursor(GrabRect().contains(e->position().toPoint()) ? HandPointer() : QCursor());
        e->ignore();
        return;
    }
    // Once pressed, positions are reported even off the picture, so X and Y can be negative.
    const QRect g = GrabRect();
    emit mMouseMove(VbButton(e->buttons()), VbShift(e->modifiers()),
                    Tw(e->position().x() - g.left()), Tw(e->position().y() - g.top()));
}

void VerticalDragLine::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_pressed) {
        e->ignore();
        return;
    }
    // Cleared before the signal, so a receiver asking Pressed() already gets false.
    m_pressed = false;
    const QRect g = GrabRect();
    emit mMouseUp(VbButton(e->button()), VbShift(e->modifiers()), Tw(e->position().x() - g.left()),
                  Tw(e->position().y() - g.top()));
}
