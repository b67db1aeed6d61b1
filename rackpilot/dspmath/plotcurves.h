// rackpilot/dspmath/plotcurves.h — module PlotCurves: the plot grid and the channel and group
// totals the plot windows draw, summed in a CurveStore.
#pragma once
#include <QtGlobal>
#include <array>
#include <vector>

#include "common/device/programimage.h"
#include "rackpilot/dspmath/curve.h"
#include "rackpilot/dspmath/curvestore.h"

namespace PlotCurves {

inline constexpr double kPointSpacingHz = 2.9296875;  // 24000 / 8192

// Frequency of point k in Hz (k x 2.9296875) and its plot x coordinate log10(f / 10); point 0
// of the log axis holds -10. Fixed tables, built on first use.
const std::array<float, kPoints>& FreqAxis();
const std::array<float, kPoints>& LogFreqAxis();

// A phase curve in radians folded into one turn, in degrees (the totals' phase and the imported
// response's phase as the channel plot draws it).
Curve WrappedDegrees(const Curve& radians);

// Sums the stored component curves of a channel (device 0..32, channel 0..7) into its channel
// total in the store, with the imported response when it is shown. A slot whose curves are not
// sized (not listed) is left alone, as are arguments out of range.
void CalcChannelCurve(CurveStore& curves, qint16 device, qint16 channel);
// CalcChannelCurve, then the plot editor redraws (the store's Services.RefreshPlotEditor).
void RefreshChannelPlot(CurveStore& curves, qint16 device, qint16 channel);

// Curve of band 0..11 of group 0..7 from the group's PEQ bytes (the store's
// Services.GroupPeqBand).
void CalcGroupPeqBandResponse(CurveStore& curves, qint16 group, qint16 band);
// Sums the 12 band curves of a group unless its PEQ is bypassed, phase in wrapped degrees.
void SumGroupCurve(CurveStore& curves, qint16 group);
// SumGroupCurve, then the group window's plot redraws (the store's
// Services.RefreshGroupPlotWindow).
void RefreshGroupPlot(CurveStore& curves, qint16 group);

}  // namespace PlotCurves
