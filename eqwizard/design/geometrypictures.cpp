// eqwizard/design/geometrypictures.cpp — the loudspeaker set-up pictures, painted.
#include "eqwizard/design/geometrypictures.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <utility>

namespace eqwizard::GeometryPictures {

namespace {

const QColor kBack(0x20, 0x20, 0x20);
const QColor kLine(0xC0, 0xC0, 0xC0);
const QColor kSpeaker(0x1C, 0xA0, 0xFA);
const QColor kMic(0xE0, 0xE0, 0x60);
const QColor kDistance(0x80, 0xC0, 0x80);

// A new pixmap has undefined contents, so it is filled before anything is painted on it.
QPixmap Canvas() {
    QPixmap pm(kGeoPictureWidth, kGeoPictureHeight);
    pm.fill(kBack);
    return pm;
}

// A distance arrow from a to b with its text in the middle.
void Distance(QPainter& p, QPointF a, QPointF b, const QString& text) {
    p.setPen(QPen(kDistance, 1, Qt::DashLine));
    p.drawLine(a, b);
    // Back to a solid pen, or the small arrowheads would be drawn dashed.
    p.setPen(QPen(kDistance, 1));
    const QPointF d = b - a;
    const double len = std::hypot(d.x(), d.y());
    // Two equal points have no direction, and dividing by len would fail; only the text is drawn
    // then.
    if (len > 0) {
        // u points from a to b and n is at right angles to it. From (60, 68) to (185, 68), u is
        // (1, 0) and n is (0, 1), so the head at a has the corners (60, 68), (66, 71) and (66,
        // 65).
        const QPointF u = d / len, n(-u.y(), u.x());
        for (const auto& [tip, dir] : {std::pair{a, u}, std::pair{b, -u}})
            p.drawPolygon(QPolygonF{tip, tip + 6 * dir + 3 * n, tip + 6 * dir - 3 * n});
    }
    // The text above a level arrow, beside a steep one.
    const QPointF mid = (a + b) / 2;
    // An arrow at exactly 45 degrees counts as level. The level text box ends 2 pixels above the
    // middle, the steep one starts 6 pixels to its right.
    if (std::abs(d.y()) > std::abs(d.x()))
        p.drawText(QRectF(mid.x() + 6, mid.y() - 7, 80, 14), Qt::AlignLeft | Qt::AlignVCenter,
                   text);
    else
        p.drawText(QRectF(mid.x() - 40, mid.y() - 16, 80, 14), Qt::AlignCenter, text);
}

// A cabinet facing right (monitor: tilted up) with its front at x.
void Cabinet(QPainter& p, QRectF box, bool tilted) {
    // Saved and restored so that the shifted and turned axes, the pen and the brush do not carry
    // over to what the caller draws next.
    p.save();
    // With the origin at the box's centre, the rotation turns the cabinet about its middle; a
    // negative angle raises the right-hand front.
    p.translate(box.center());
    if (tilted) p.rotate(-35);
    p.setPen(QPen(kLine, 1));
    p.setBrush(kSpeaker);
    p.drawRect(QRectF(-box.width() / 2, -box.height() / 2, box.width(), box.height()));
    p.setBrush(kBack);
    // The ellipse lies just inside the front edge: for a box 40 wide and 56 high its centre is at
    // x 14 with radii 4 and 14, so it ends at 18 of 20.
    p.drawEllipse(QPointF(box.width() / 2 - 6, 0), 4, box.height() / 4);
    p.restore();
}

// The stand is drawn first so that the head covers its top. The brush stays set to kMic
// afterwards.
void Microphone(QPainter& p, QPointF at) {
    p.setPen(QPen(kLine, 1));
    p.drawLine(at, at + QPointF(0, 60));  // the stand
    p.setBrush(kMic);
    p.drawEllipse(at, 5, 5);
}

void Ground(QPainter& p, double y) {
    p.setPen(QPen(kLine, 2));
    p.drawLine(QPointF(8, y), QPointF(kGeoPictureWidth - 8, y));
}

}  // namespace

QPixmap ImgSpeaker(int index) {
    QPixmap pm = Canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setPixelSize(11);
    p.setFont(f);
    // The ground is at y 160, and the positions below that depend on it are given relative to it.
    const double ground = kGeoPictureHeight - 20;
    Ground(p, ground);
    switch (index) {
        case 0: {  // suspended: rigging above, the microphone on axis
            p.setPen(QPen(kLine, 1));
            p.drawLine(QPointF(40, 8), QPointF(40, 40));
            Cabinet(p, QRectF(20, 40, 40, 56), false);
            Microphone(p, QPointF(190, 68));
            // The arrow ends at 185, the edge of the microphone's circle of radius 5 around 190.
            Distance(p, QPointF(60, 68), QPointF(185, 68), QStringLiteral("2 m"));
            Distance(p, QPointF(40, 96), QPointF(40, ground), QStringLiteral(">= 3 m"));
            break;
        }
        case 1: {  // on the ground: the microphone at the cabinet's axis height
            Cabinet(p, QRectF(20, ground - 70, 44, 70), false);
            // The stand is 60 pixels long, so at this height it ends exactly on the ground.
            Microphone(p, QPointF(190, ground - 60));
            Distance(p, QPointF(64, ground - 60), QPointF(185, ground - 60), QStringLiteral("2 m"));
            Distance(p, QPointF(160, 12), QPointF(160, ground - 66), QStringLiteral(">= 3 m"));
            break;
        }
        // Any index other than 0 and 1 gets this picture. The microphone is drawn here directly
        // because its stand is 120 pixels long, not the fixed 60.
        default: {  // ground monitor: tilted up towards the listener's head
            Cabinet(p, QRectF(30, ground - 34, 56, 30), true);
            p.setPen(QPen(kLine, 1));
            p.setBrush(kMic);
            const QPointF mic(170, ground - 120);
            p.drawEllipse(mic, 5, 5);
            p.drawLine(mic, QPointF(170, ground));
            Distance(p, QPointF(70, ground - 44), mic, QStringLiteral("1.5 m"));
            break;
        }
    }
    return pm;
}

QPixmap ImgSpeakerTop(int index) {
    QPixmap pm = Canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setPixelSize(11);
    p.setFont(f);
    // Seen from above: the cabinet, the microphone in front, and the free space around them.
    const QRectF box(30, 70, 30, 40);
    p.setPen(QPen(kLine, 1));
    p.setBrush(kSpeaker);
    p.drawRect(box);
    const QPointF mic(index == 1 ? 150 : 190, 90);
    p.setBrush(kMic);
    p.drawEllipse(mic, 5, 5);
    // Without this the ellipse would be filled and cover the cabinet and the microphone.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kDistance, 1, Qt::DotLine));
    const double r = index == 1 ? 60 : 80;
    // The ellipse reaches 20 pixels past the cabinet's front and the microphone. For index 0 its
    // centre is x 125 with radii 85 and 80, covering x 40 to 210; for index 1 it covers x 40 to
    // 170.
    p.drawEllipse(QPointF((box.right() + mic.x()) / 2, 90), (mic.x() - box.right()) / 2 + 20, r);
    Distance(p, QPointF(box.right(), 90), mic - QPointF(6, 0),
             index == 1 ? QStringLiteral("1.5 m") : QStringLiteral("2 m"));
    Distance(p, QPointF(box.center().x(), box.top()), QPointF(box.center().x(), 8),
             index == 1 ? QStringLiteral(">= 2 m") : QStringLiteral(">= 3 m"));
    return pm;
}

}  // namespace eqwizard::GeometryPictures
