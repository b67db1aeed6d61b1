// eqwizard/widgets/modaeqcommon.h — module ModAEQCommon, the parts the widget kit owns: the owner
// of the grids' shared popup menus and two numeric helpers.
#pragma once
#include <QtGlobal>
#include <vector>

namespace eqwizard::ModAEQCommon {

// GridType of the grid that last opened the bandwidth or smoothing menu: 0 magnitude, 1 phase.
extern qint16 GridMenuOwner;

// Base-2 logarithm; -33 for x <= 0 (or not a number).
double Log2(double x);

// Makes values span 0..upper: kept when the upper bound is already upper, else upper + 1 zeros.
void ResizeDoubleArray(std::vector<double>& values, qint32 upper);

}  // namespace eqwizard::ModAEQCommon
