// rackpilot/dspmath/plotcurves.h — module PlotCurves: the plot grid and the channel and group
// totals the plot windows draw, summed in a CurveStore.
#pragma once
#include <QtGlobal>
#include <array>
#include <functional>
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
// Empties the hooks.
void ResetState();

// Sums the stored component curves of a channel (device 0..32, channel 0..7) into its channel
// total in the store, with the imported response when it is shown. A slot whose curves are not
// sized (not listed) is left alone, as are arguments out of range.
void CalcChannelCurve(CurveStore& curves, qint16 device, qint16 channel);
// CalcChannelCurve, then the plot editor redraws (Services.RefreshPlotEditor).
void RefreshChannelPlot(CurveStore& curves, qint16 device, qint16 channel);

// Curve of band 0..11 of group 0..7 from the group's PEQ bytes (Services.GroupPeqBand).
void CalcGroupPeqBandResponse(CurveStore& curves, qint16 group, qint16 band);
// Sums the 12 band curves of a group unless its PEQ is bypassed, phase in wrapped degrees.
void SumGroupCurve(CurveStore& curves, qint16 group);
// SumGroupCurve, then the group window's plot redraws (Services.RefreshGroupPlotWindow).
void RefreshGroupPlot(CurveStore& curves, qint16 group);

// What the sums and refreshes need of the lock checks, the imported-response records, the
// group records and the plot windows. Each is filled by the subsystem that owns it; an empty
// one acts as stated.
struct ServiceHooks {
    std::function<qint16(qint16 device)> IsAdminEditAllowed;            // empty: 1
    std::function<qint16(qint16 device, qint16 function)> IsLockedAny;  // empty: 0
    std::function<qint16(qint16 device, qint16 channel)> IrShownFlag;   // empty: 0
    // The five bytes of a group band in PeqBand order and the group PEQ bypass byte.
    std::function<std::array<quint8, 5>(qint16 group, qint16 band)> GroupPeqBand;  // empty: flat
    std::function<quint8(qint16 group)> GroupPeqBypass;                            // empty: 1
    // Creates the plot editor when there is none, then has it redraw (device, channel).
    std::function<void(qint16 device, qint16 channel)> RefreshPlotEditor;
    // Creates the group's window when there is none, then has its plot redraw.
    std::function<void(qint16 group)> RefreshGroupPlotWindow;
};
extern ServiceHooks Services;

// Every entry of ServiceHooks by name; the composition root's test checks each is filled.
template <class Visit>
void ForEachHook(const ServiceHooks& h, Visit&& v) {
    v("PlotCurves::Services.IsAdminEditAllowed", h.IsAdminEditAllowed);
    v("PlotCurves::Services.IsLockedAny", h.IsLockedAny);
    v("PlotCurves::Services.IrShownFlag", h.IrShownFlag);
    v("PlotCurves::Services.GroupPeqBand", h.GroupPeqBand);
    v("PlotCurves::Services.GroupPeqBypass", h.GroupPeqBypass);
    v("PlotCurves::Services.RefreshPlotEditor", h.RefreshPlotEditor);
    v("PlotCurves::Services.RefreshGroupPlotWindow", h.RefreshGroupPlotWindow);
}
static_assert(sizeof(ServiceHooks) == 7 * sizeof(std::function<void()>),
              "a new entry of ServiceHooks belongs in ForEachHook too");

}  // namespace PlotCurves
