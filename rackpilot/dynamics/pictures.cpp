/*
 * Paints a padlock and a lamp with QPainter, both placed in twips on a parent that owns them. The
 * padlock starts hidden and is shown by its user; the lamp's colour follows its picture number,
 * and it repaints when that number changes.
 */
#include "rackpilot/dynamics/pictures.h"

#include <QPainter>

#include "common/widgets/uilayout.h"

namespace Dynamics {
namespace {
class LockPicture : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 1.5 wide pen spreads 0.75 to each side of the outline, so this inset keeps it inside
        // the widget.
        const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        const QRectF body(r.left(), r.top() + r.height() * 0.45, r.width(), r.height() * 0.55);
        p.setPen(QPen(UiLayout::kLit, 1.5));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, so this is the upper half of the
        // ellipse, the shackle.
        p.drawArc(QRectF(r.left() + r.width() * 0.2, r.top(), r.width() * 0.6, r.height() * 0.8),
                  0, 180 * 16);
        p.setBrush(UiLayout::kLit);
        p.drawRect(body);
    }
};
}  // namespace

QWidget* MakeLockPicture(QWidget* parent, double left, double top) {
    auto* w = new LockPicture(parent);
    UiLayout::Place(w, left, top, 255, 285);
    w->hide();
    return w;
}

LedPicture::LedPicture(QWidget* parent, double left, double top) : QWidget(parent) {
    UiLayout::Place(this, left, top, 90, 90);
}

void LedPicture::Show(int picture) {
    picture = qBound(0, picture, 4);
    // Compared after the clamp, so 7 on a lamp already showing 4 counts as no change.
    if (picture == m_picture) return;
    m_picture = picture;
    ++m_changes;
    update();
}

void LedPicture::paintEvent(QPaintEvent*) {
    static const QColor kColours[5] = {QColor(48, 48, 48), QColor(255, 0, 255), QColor(0, 220, 0),
                                       QColor(255, 0, 0), QColor(255, 255, 0)};
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(30, 34, 44));
    p.setPen(Qt::NoPen);
    p.setBrush(kColours[m_picture]);
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace Dynamics
