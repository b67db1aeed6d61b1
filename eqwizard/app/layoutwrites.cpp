// eqwizard/app/layoutwrites.cpp — the layout writes, each value rounded to single precision.
#include "eqwizard/app/layoutwrites.h"

#include <QRectF>

#include "eqwizard/widgets/kitgeom.h"

namespace eqwizard {

namespace {
// The round trip through float keeps 24 significant bits, so 100.1 comes back as about
// 100.0999985, while whole numbers up to 16777216 pass unchanged.
double Rounded(double v) { return double(float(v)); }
}  // namespace

// The four values are rounded separately, so left plus width is not itself rounded again.
void LSetRect(QWidget* w, double l, double t, double wd, double h) {
    KitGeom::SetRect(w, QRectF(Rounded(l), Rounded(t), Rounded(wd), Rounded(h)));
}
void LSetLeft(QWidget* w, double v) { KitGeom::SetLeft(w, Rounded(v)); }
void LSetTop(QWidget* w, double v) { KitGeom::SetTop(w, Rounded(v)); }
void LSetWidth(QWidget* w, double v) { KitGeom::SetWidth(w, Rounded(v)); }
void LSetHeight(QWidget* w, double v) { KitGeom::SetHeight(w, Rounded(v)); }
void LShow(QWidget* w, bool shown) { KitGeom::SetShown(w, shown); }

}  // namespace eqwizard
