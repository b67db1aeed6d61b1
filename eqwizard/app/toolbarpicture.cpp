/*
 * Paints the toolbar's square button pictures in code and maps button indexes to control names.
 * ToolbarPicture lays down a background and a bevelled edge, then puts together each symbol from
 * the small drawing helpers above it, which set their own pen and so can be called in any
 * sequence. Later strokes cover earlier ones, which is why the coloured arrow or plus comes last.
 * Both public functions accept the same six indexes and give an empty result for others.
 */
#include "eqwizard/app/toolbarpicture.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/color.h"

namespace eqwizard {

namespace {
constexpr quint32 kBack = 0x303030;
constexpr quint32 kLine = 0xC0C0C0;
constexpr quint32 kMark = 0x1C9FFA;  // the tool's active colour
constexpr int kLast = kToolbarPicturePx - 1;

// A diskette: body, shutter and label.
void Diskette(QPainter& p, const QRectF& r) {
    p.setPen(QPen(Platform::ColorFromVb(kLine), 1.5));
    p.setBrush(Qt::NoBrush);
    QPainterPath body;
    body.moveTo(r.left(), r.top());
    body.lineTo(r.right() - 4, r.top());
    body.lineTo(r.right(), r.top() + 4);
    body.lineTo(r.right(), r.bottom());
    body.lineTo(r.left(), r.bottom());
    body.closeSubpath();
    p.drawPath(body);
    // The fixed insets suit a body about 20 units wide. For the store button the body is 20 by 18
    // from (6.5, 8.5), so the shutter is 10 wide and 5.4 high, and the label starts at 18.4 and
    // ends on the bottom edge at 26.5.
    p.drawRect(QRectF(r.left() + 4, r.top(), r.width() - 10, r.height() * 0.3));
    p.drawRect(QRectF(r.left() + 3, r.top() + r.height() * 0.55, r.width() - 6, r.height() * 0.45));
}

// A folder, closed or with its front flap open.
void Folder(QPainter& p, const QRectF& r, bool open) {
    p.setPen(QPen(Platform::ColorFromVb(kLine), 1.5));
    p.setBrush(Qt::NoBrush);
    QPainterPath back;
    back.moveTo(r.left(), r.bottom());
    back.lineTo(r.left(), r.top());
    back.lineTo(r.left() + r.width() * 0.35, r.top());
    back.lineTo(r.left() + r.width() * 0.45, r.top() + 3);
    back.lineTo(r.right(), r.top() + 3);
    back.lineTo(r.right(), r.bottom());
    back.closeSubpath();
    p.drawPath(back);
    if (!open) return;
    // The flap path stays open because the back has already drawn the bottom edge. It leans 3
    // units past the right side, so the caller must leave that room.
    QPainterPath flap;
    flap.moveTo(r.left(), r.bottom());
    flap.lineTo(r.left() + 4, r.top() + r.height() * 0.4);
    flap.lineTo(r.right() + 3, r.top() + r.height() * 0.4);
    flap.lineTo(r.right(), r.bottom());
    p.drawPath(flap);
}

// A thick arrow from one point to another, in the active colour.
void Arrow(QPainter& p, QPointF from, QPointF to) {
    p.setPen(QPen(Platform::ColorFromVb(kMark), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    // d is the unit direction and n its perpendicular, so each head stroke runs 5 back and 5
    // sideways. From (16.5, 23) to (16.5, 7), d is (0, -1) and the strokes end at (21.5, 12) and
    // (11.5, 12). The two points must differ, or the division is by zero.
    const QPointF d = (to - from) / std::hypot((to - from).x(), (to - from).y());
    const QPointF n(-d.y(), d.x());
    p.drawLine(to, to - d * 5 + n * 5);
    p.drawLine(to, to - d * 5 - n * 5);
}

void Plus(QPainter& p, QPointF c) {
    p.setPen(QPen(Platform::ColorFromVb(kMark), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c - QPointF(5, 0), c + QPointF(5, 0));
    p.drawLine(c - QPointF(0, 5), c + QPointF(0, 5));
}

// A cog: a ring with eight teeth and a hole.
void Cog(QPainter& p, QPointF c) {
    p.setPen(QPen(Platform::ColorFromVb(kLine), 1.5));
    p.setBrush(Qt::NoBrush);
    QPainterPath teeth;
    constexpr int kTeeth = 8;
    constexpr double kPi = 3.14159265358979;
    // Sixteen steps of 22.5 degrees alternate between radius 11 and 8.5. Joining each step's start
    // to the previous step's end draws the tooth flanks, and closing the path adds the last one.
    for (int i = 0; i < kTeeth * 2; ++i) {
        const double a0 = kPi * i / kTeeth, a1 = kPi * (i + 1) / kTeeth;
        const double r = (i % 2 == 0) ? 11.0 : 8.5;
        const QPointF p0 = c + QPointF(std::cos(a0) * r, std::sin(a0) * r);
        const QPointF p1 = c + QPointF(std::cos(a1) * r, std::sin(a1) * r);
        if (i == 0)
            teeth.moveTo(p0);
        else
            teeth.lineTo(p0);
        teeth.lineTo(p1);
    }
    teeth.closeSubpath();
    p.drawPath(teeth);
    p.setPen(QPen(Platform::ColorFromVb(kMark), 2));
    p.drawEllipse(c, 3.5, 3.5);
}

}  // namespace

QPixmap ToolbarPicture(int Index) {
    if (Index < 1 || Index > 7 || Index == 5) return {};
    QPixmap pm(kToolbarPicturePx, kToolbarPicturePx);
    pm.fill(Platform::ColorFromVb(kBack));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Platform::ColorFromVb(0x707070));
    p.drawLine(0, 0, kLast, 0);
    p.drawLine(0, 0, 0, kLast);
    // The dark edges come after the light ones and so cover them at the two corners they share.
    p.setPen(Platform::ColorFromVb(0x000000));
    p.drawLine(0, kLast, kLast, kLast);
    p.drawLine(kLast, 0, kLast, kLast);
    // Runs from 6.5 to 26.5 both ways, centred on 16.5, the middle of the 33-pixel square.
    const QRectF inner(6.5, 6.5, 20, 20);
    switch (Index) {
        case 1:  // the correction into the current session: a diskette and an arrow into it
            Diskette(p, inner.adjusted(0, 2, 0, 0));
            Arrow(p, QPointF(16.5, 3.5), QPointF(16.5, 16.5));
            break;
        case 2:  // to the device: an arrow up out of a bar
            p.setPen(QPen(Platform::ColorFromVb(kLine), 2));
            p.drawLine(QPointF(7, 26), QPointF(26, 26));
            Arrow(p, QPointF(16.5, 23), QPointF(16.5, 7));
            break;
        case 3:  // a new session: a folder and a plus
            Folder(p, inner.adjusted(0, 3, -2, -2), false);
            Plus(p, QPointF(24, 24));
            break;
        case 4:  // plot settings: a cog
            Cog(p, QPointF(16.5, 16.5));
            break;
        case 6:  // a new project: a diskette and a plus
            // Pulled in by 3 at the right and bottom, the body ends at 23.5, so the plus centred
            // on 24 lies over its corner.
            Diskette(p, inner.adjusted(0, 0, -3, -3));
            Plus(p, QPointF(24, 24));
            break;
        case 7:  // the projects: an open folder and an arrow out of it
            Folder(p, inner.adjusted(0, 6, -3, 0), true);
            Arrow(p, QPointF(21, 13), QPointF(21, 3.5));
            break;
        default:
            break;
    }
    return pm;
}

// These names are the keys for finding the labels, both when placing the pictures and when
// matching clicks; they must agree with the names the labels are registered under.
QString ToolbarButtonName(int Index) {
    switch (Index) {
        case 1:
            return QStringLiteral("ToolbarSaveInSession");
        case 2:
            return QStringLiteral("ToolbarUpload");
        case 3:
            return QStringLiteral("ToolbarNewSession");
        case 4:
            return QStringLiteral("ToolbarSettings");
        case 6:
            return QStringLiteral("ToolbarSaveProject");
        case 7:
            return QStringLiteral("ToolbarLoadProject");
        default:
            return {};
    }
}

}  // namespace eqwizard
