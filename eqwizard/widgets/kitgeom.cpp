/*
 * Applies position, size and visibility changes to widgets and tallies them on the top-level
 * window. The single-value setters read the current rectangle, alter one value and go through
 * SetRect, which skips an equal result. While a control is folded, SetShown only records the
 * wanted visibility in a property. The presence of that property is the folded state itself, so
 * Unfold removes it before calling SetShown.
 */
#include "eqwizard/widgets/kitgeom.h"

#include <QVariant>
#include <QWidget>

#include "common/widgets/uilayout.h"

namespace eqwizard::KitGeom {

namespace {

// The tally lives on the window the written control belongs to.
constexpr char kWriteCount[] = "kitWriteCount";

void CountWrite(QWidget* w) {
    QWidget* window = w->window();
    // An unset property converts to 0, so the tally needs no setup.
    window->setProperty(kWriteCount, window->property(kWriteCount).toLongLong() + 1);
}

}  // namespace

qint64 WriteCount(const QWidget* window) { return window->property(kWriteCount).toLongLong(); }

void SetRect(QWidget* w, const QRectF& r, bool always) {
    if (always || UiLayout::Rect(w) != r) {
        CountWrite(w);
        UiLayout::Place(w, r.left(), r.top(), r.width(), r.height());
    }
}

void SetLeft(QWidget* w, double left) {
    QRectF r = UiLayout::Rect(w);
    // moveLeft keeps the size; setLeft would move one edge and change the width.
    r.moveLeft(left);
    SetRect(w, r);
}

void SetTop(QWidget* w, double top) {
    QRectF r = UiLayout::Rect(w);
    r.moveTop(top);
    SetRect(w, r);
}

void SetWidth(QWidget* w, double width) {
    QRectF r = UiLayout::Rect(w);
    r.setWidth(width);
    SetRect(w, r);
}

void SetHeight(QWidget* w, double height) {
    QRectF r = UiLayout::Rect(w);
    r.setHeight(height);
    SetRect(w, r);
}

namespace {
constexpr char kFoldedShown[] = "kitFoldedShown";
}

void SetShown(QWidget* w, bool shown, bool always) {
    if (Folded(w)) {
        w->setProperty(kFoldedShown, shown);
        return;
    }
    // isHidden reads the widget's own flag, so a hidden parent does not cause repeated writes.
    if (always || w->isHidden() == shown) {
        CountWrite(w);
        w->setVisible(shown);
    }
}

bool Folded(const QWidget* w) { return w->property(kFoldedShown).isValid(); }

void Fold(QWidget* w) {
    // A folded control shown directly since (not through SetShown) keeps that as its visibility.
    if (!Folded(w) || !w->isHidden()) w->setProperty(kFoldedShown, !w->isHidden());
    if (!w->isHidden()) {
        CountWrite(w);
        w->hide();
    }
}

void Unfold(QWidget* w) {
    if (!Folded(w)) return;
    const bool shown = w->property(kFoldedShown).toBool();
    w->setProperty(kFoldedShown, QVariant());
    SetShown(w, shown);
}

}  // namespace eqwizard::KitGeom
