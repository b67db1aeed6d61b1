/*
 * Positions widgets in twips and keeps the exact rectangle in a dynamic property beside the pixel
 * geometry. Place and the setters end in Apply, which writes both; the setters start from Rect, so
 * changing one value of a placed widget adds no pixel rounding to the others. Separate helpers
 * supply a font, cursors and click detection.
 */
#include "rackpilot/widgets/uilayout.h"

#include <QMouseEvent>
#include <QVariant>
#include <QWidget>

#include "platform/twips.h"

namespace UiLayout {
namespace {
constexpr char kTwipsProperty[] = "twipsRect";

void Apply(QWidget* w, const QRectF& r) {
    w->setProperty(kTwipsProperty, r);
    w->setGeometry(Px(r.left()), Px(r.top()), Px(r.width()), Px(r.height()));
}
}  // namespace

int Px(double twips) { return Platform::TwipsToPx(twips); }

double Twips(double px) { return Platform::PxToTwips(px); }

void Place(QWidget* w, double left, double top, double width, double height) {
    Apply(w, QRectF(left, top, width, height));
}

void SetLeft(QWidget* w, double left) {
    QRectF r = Rect(w);
    // moveLeft keeps the width; QRectF::setLeft would hold the right edge and change the width
    // instead.
    r.moveLeft(left);
    Apply(w, r);
}

void SetTop(QWidget* w, double top) {
    QRectF r = Rect(w);
    r.moveTop(top);
    Apply(w, r);
}

void SetWidth(QWidget* w, double width) {
    QRectF r = Rect(w);
    r.setWidth(width);
    Apply(w, r);
}

QRectF Rect(const QWidget* w) {
    const QVariant v = w->property(kTwipsProperty);
    // The stored rectangle wins once set, so a direct move or resize of the widget is undone by
    // the next setter call. A widget not yet placed falls back to its pixel geometry.
    if (v.isValid()) return v.toRectF();
    const QRect g = w->geometry();
    return QRectF(Twips(g.x()), Twips(g.y()), Twips(g.width()), Twips(g.height()));
}

QFont DesignFont(double pointSize, bool bold) {
    QFont f(QStringLiteral("Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setStretch(QFont::SemiCondensed);  // the design font is narrower than the usual sans-serifs
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

QCursor PointerCursor(qint16 code) {
    switch (code) {
        case 2:
            return Qt::CrossCursor;
        case 3:
            return Qt::IBeamCursor;
        case 5:
        case 15:
            return Qt::SizeAllCursor;
        case 6:
            return Qt::SizeBDiagCursor;
        case 7:
            return Qt::SizeVerCursor;
        case 8:
            return Qt::SizeFDiagCursor;
        case 9:
            return Qt::SizeHorCursor;
        case 10:
            return Qt::UpArrowCursor;
        case 11:
            return Qt::WaitCursor;
        case 12:
            return Qt::ForbiddenCursor;
        case 13:
            return Qt::BusyCursor;
        case 14:
            return Qt::WhatsThisCursor;
        case 99:
            return Qt::PointingHandCursor;
        // Codes without a case, such as 0, 1 and 4, give the arrow.
        default:
            return Qt::ArrowCursor;
    }
}

void LeftClick::Press(const QMouseEvent* e) { m_pressed = e->button() == Qt::LeftButton; }

// area must be in the receiving widget's coordinates, as position() is. Any release clears the
// press, so one press yields at most one click.
bool LeftClick::Release(const QMouseEvent* e, const QRect& area) {
    const bool click =
        m_pressed && e->button() == Qt::LeftButton && area.contains(e->position().toPoint());
    m_pressed = false;
    return click;
}

}  // namespace UiLayout
