// eqwizard/app/plotviewpicture.h — the pictures of the toolbar's plot-view buttons: one, two or
// three stacked plots, drawn normal or pressed.
#pragma once
#include <QPixmap>

namespace eqwizard {

// Picture of the view with plots (1..3) stacked plots; pressed: the view shown.
QPixmap PlotViewPicture(int plots, bool pressed);

inline constexpr int kPlotViewPicturePx = 24;  // square

}  // namespace eqwizard
