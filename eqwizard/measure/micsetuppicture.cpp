/*
 * Paints two pixmaps with QPainter for the microphone test. The set-up picture derives its
 * geometry from fractions of the requested size, so it scales with the label that shows it.
 * Devices come first and cables last, and the cable ends are computed from the device rectangles,
 * so moving a box moves its cable too. The meter background instead maps decibels to pixels on a
 * linear scale that the caller supplies.
 */
#include "eqwizard/measure/micsetuppicture.h"

#include <QPainter>
#include <QPainterPath>

namespace eqwizard {

namespace {
const QColor kBack{0x20, 0x20, 0x20};
const QColor kBox{0x3a, 0x3a, 0x3a};
const QColor kEdge{0xa0, 0xa0, 0xa0};
const QColor kSignal{250, 160, 28};   // the sweep on its way out
const QColor kMic{0x40, 0xa0, 0xff};  // the microphone's signal coming back
const QColor kSpeaker{0xc0, 0xc0, 0xc0};
}  // namespace

QPixmap MicSetupPicture(QSize size) {
    QPixmap pm(size);
    // A new QPixmap has undefined contents, so the fill has to precede the drawing.
    pm.fill(kBack);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    // Audio interface (top left) and amplifier (top right): boxes with their jacks.
    const QRectF iface(w * 0.06, h * 0.10, w * 0.34, h * 0.16);
    const QRectF amp(w * 0.58, h * 0.10, w * 0.36, h * 0.18);
    p.setPen(QPen(kEdge, 1.5));
    p.setBrush(kBox);
    p.drawRoundedRect(iface, 4, 4);
    p.drawRoundedRect(amp, 4, 4);
    p.setBrush(kEdge);
    // The jacks sit at 0.3 and 0.7 of the box width. The cable ends in and out below repeat these
    // fractions, so change them together.
    for (int i = 0; i < 2; ++i)
        p.drawEllipse(QPointF(iface.left() + iface.width() * (0.3 + 0.4 * i), iface.center().y()),
                      w * 0.018, w * 0.018);
    // Each terminal is 0.1 of the width wide, which puts the centres at 0.17, 0.37, 0.57 and 0.77.
    // The cables below use the first and the last.
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(amp.left() + amp.width() * (0.12 + 0.2 * i), amp.center().y() - h * 0.02,
                          amp.width() * 0.1, h * 0.04));
    // Loudspeaker (bottom right): cabinet, woofer, tweeter.
    const QRectF cab(w * 0.66, h * 0.46, w * 0.24, h * 0.44);
    p.setBrush(kBox);
    p.setPen(QPen(kSpeaker, 1.5));
    p.drawRect(cab);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(cab.center().x(), cab.top() + cab.height() * 0.66), cab.width() * 0.36,
                  cab.width() * 0.36);
    p.drawEllipse(QPointF(cab.center().x(), cab.top() + cab.height() * 0.66), cab.width() * 0.12,
                  cab.width() * 0.12);
    p.drawEllipse(QPointF(cab.center().x(), cab.top() + cab.height() * 0.2), cab.width() * 0.1,
                  cab.width() * 0.1);
    // Microphone (bottom left) on its stand, pointing at the loudspeaker.
    const QPointF capsule(w * 0.30, h * 0.60);
    p.setPen(QPen(kEdge, 2));
    p.drawLine(QPointF(capsule.x(), capsule.y()), QPointF(capsule.x(), h * 0.90));
    p.drawLine(QPointF(capsule.x() - w * 0.06, h * 0.90), QPointF(capsule.x() + w * 0.06, h * 0.90));
    p.setBrush(kEdge);
    p.drawRoundedRect(QRectF(capsule.x() - w * 0.02, capsule.y() - h * 0.02, w * 0.12, h * 0.04),
                      3, 3);
    // Sound from the loudspeaker to the microphone.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kSpeaker, 1, Qt::DashLine));
    for (int i = 1; i <= 3; ++i) {
        const double r = w * 0.05 * i;
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // Starting at 150 and spanning 60 gives an arc centred on 180, so it opens left towards
        // the microphone.
        p.drawArc(QRectF(cab.left() - r, capsule.y() - r, 2 * r, 2 * r), 150 * 16, 60 * 16);
    }
    // Cables: interface out to the amplifier, amplifier to the loudspeaker, microphone back in.
    const auto cable = [&p](const QColor& c, std::initializer_list<QPointF> pts) {
        QPainterPath path;
        auto it = pts.begin();
        // The list must hold at least one point, because the first is read unconditionally.
        path.moveTo(*it);
        for (++it; it != pts.end(); ++it) path.lineTo(*it);
        // Only the pen is set here. The brush is still NoBrush from the arcs; with another brush
        // drawPath would also fill the area a bent cable encloses.
        p.setPen(QPen(c, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    };
    const double out = iface.left() + iface.width() * 0.7, in = iface.left() + iface.width() * 0.3;
    cable(kSignal, {QPointF(out, iface.bottom()), QPointF(out, h * 0.36),
                    QPointF(amp.left() + amp.width() * 0.17, h * 0.36),
                    QPointF(amp.left() + amp.width() * 0.17, amp.bottom())});
    cable(kSpeaker, {QPointF(amp.left() + amp.width() * 0.77, amp.bottom()),
                     QPointF(amp.left() + amp.width() * 0.77, cab.top())});
    // This cable runs level at 0.44 of the height and the interface's output at 0.36, so the two
    // do not overlap.
    cable(kMic, {QPointF(capsule.x() + w * 0.10, capsule.y()), QPointF(capsule.x() + w * 0.14, capsule.y()),
                 QPointF(capsule.x() + w * 0.14, h * 0.44), QPointF(in, h * 0.44),
                 QPointF(in, iface.bottom())});
    return pm;
}

QPixmap MeterBackground(QSize size, double barLeft, double pxPerDb) {
    QPixmap pm(size);
    pm.fill(QColor(0x10, 0x10, 0x10));
    QPainter p(&pm);
    p.setPen(QColor(0x60, 0x60, 0x60));
    // A one-pixel outline covers one pixel more than the rectangle's width and height, so the size
    // is reduced to keep the right and bottom edges inside.
    p.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    for (int db : {-40, -30, -20, -10, -5, -2, 0}) {
        // The sum is not negative for a barLeft of 0 or more, so adding 0.5 and truncating rounds
        // to the nearest pixel. With barLeft 1 and pxPerDb 10, -10 dB lands at 301 and 0 dB at
        // 401.
        const int x = int(barLeft + (db + 40) * pxPerDb + 0.5);
        // Ticks fill the top and bottom quarters and leave the middle to the bar: at height 26
        // they cover rows 0 to 6 and 19 to 25.
        p.drawLine(x, 0, x, size.height() / 4);
        p.drawLine(x, size.height() - size.height() / 4 - 1, x, size.height() - 1);
    }
    return pm;
}

}  // namespace eqwizard
