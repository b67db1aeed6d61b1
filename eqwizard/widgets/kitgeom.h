// eqwizard/widgets/kitgeom.h — property writes of the kit's layout code: a child's rectangle (in
// twips) and visibility are written only when they differ, unless always is set; folding of a
// closed panel's controls.
#pragma once
#include <QRectF>
#include <QtGlobal>

class QWidget;

namespace eqwizard::KitGeom {

// Writes made so far to the controls of window (the top-level widget they belong to); a repeated
// layout with nothing changed adds none.
qint64 WriteCount(const QWidget* window);

void SetRect(QWidget* w, const QRectF& twips, bool always = false);
void SetLeft(QWidget* w, double left);
void SetTop(QWidget* w, double top);
void SetWidth(QWidget* w, double width);
void SetHeight(QWidget* w, double height);
void SetShown(QWidget* w, bool shown, bool always = false);

// Folding hides a control (inside a closed panel) and keeps the visibility it had; SetShown on a
// folded control changes only that kept visibility, which Unfold gives back.
void Fold(QWidget* w);
void Unfold(QWidget* w);
bool Folded(const QWidget* w);

}  // namespace eqwizard::KitGeom
