// eqwizard/widgets/kitgeom.h — property writes of the kit's layout code: a child's rectangle (in
// twips) and visibility are written only when they differ, unless always is set.
#pragma once
#include <QRectF>
#include <QtGlobal>

class QWidget;

namespace eqwizard::KitGeom {

// Writes made so far (a repeated layout with nothing changed adds none).
extern qint64 WriteCount;

void SetRect(QWidget* w, const QRectF& twips, bool always = false);
void SetLeft(QWidget* w, double left);
void SetTop(QWidget* w, double top);
void SetWidth(QWidget* w, double width);
void SetHeight(QWidget* w, double height);
void SetShown(QWidget* w, bool shown, bool always = false);

}  // namespace eqwizard::KitGeom
