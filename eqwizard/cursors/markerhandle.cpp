// eqwizard/cursors/markerhandle.cpp — marker handles, the hand pointer and mouse codes.
#include "eqwizard/cursors/markerhandle.h"

#include "platform/color.h"
#include "platform/twips.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

// Paints the hand from three rounded shapes on a transparent 32 x 32 pixmap and wraps it in a
// cursor.
QCursor HandPointer() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(10, 0.5, 5, 14), 2.5, 2.5);      // index finger
    hand.addRoundedRect(QRectF(8, 11, 16, 13), 4, 4);            // palm with folded fingers
    hand.addRoundedRect(QRectF(4, 13, 6, 5), 2.5, 2.5);          // thumb
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    // The shapes overlap, so simplified() merges them into one outline; drawn as they are, their
    // inner edges would run across the palm.
    p.drawPath(hand.simplified());
    // The painter has to let go of the pixmap before the cursor is built from it.
    p.end();
    // The hot spot lies in the finger tip, which spans x 10 to 15 and starts at y 0.5.
    return QCursor(pm, 12, 1);
}

// Held buttons add up, so left and middle together give 5; other buttons leave no trace.
qint16 VbButton(Qt::MouseButtons b) {
    qint16 v = 0;
    if (b & Qt::LeftButton) v |= 1;
    if (b & Qt::RightButton) v |= 2;
    if (b & Qt::MiddleButton) v |= 4;
    return v;
}

qint16 VbShift(Qt::KeyboardModifiers m) {
    qint16 v = 0;
    if (m & Qt::ShiftModifier) v |= 1;
    if (m & Qt::ControlModifier) v |= 2;
    if (m & Qt::AltModifier) v |= 4;
    return v;
}

MarkerHandle::MarkerHandle(Shape shape, QWidget* parent) : QWidget(parent), m_shape(shape) {
    const int s = Platform::TwipsToPx(120);
    resize(s, s);
    setCursor(HandPointer());
    hide();
}

void MarkerHandle::SetFillColor(quint32 vb) {
    if (m_fill == vb) return;
    m_fill = vb;
    update();
}

void MarkerHandle::SetBorderColor(quint32 vb) {
    if (m_border == vb) return;
    m_border = vb;
    update();
}

void MarkerHandle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Platform::ColorFromVb(m_border), 1));
    p.setBrush(Platform::ColorFromVb(m_fill));
    // The half pixel inset keeps the one pixel border inside the widget: 8 pixels of width give a
    // shape from 0.5 to 7.5.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_shape == Shape::Circle) p.drawEllipse(r);
    else p.drawRoundedRect(r, 2, 2);
}

namespace {
float Tw(double px) { return float(Platform::PxToTwips(px)); }
}  // namespace

void MarkerHandle::mousePressEvent(QMouseEvent* e) {
    m_pressed = true;
    emit MouseDown(VbButton(e->buttons() | e->button()), VbShift(e->modifiers()),
                   Tw(e->position().x()), Tw(e->position().y()));
}

void MarkerHandle::mouseMoveEvent(QMouseEvent* e) {
    emit MouseMove(VbButton(e->buttons()), VbShift(e->modifiers()), Tw(e->position().x()),
                   Tw(e->position().y()));
}

void MarkerHandle::mouseReleaseEvent(QMouseEvent* e) {
    m_pressed = false;
    // The released button is already gone from buttons(), so button() has to name it.
    emit MouseUp(VbButton(e->button()), VbShift(e->modifiers()), Tw(e->position().x()),
                 Tw(e->position().y()));
}
