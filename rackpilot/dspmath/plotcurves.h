// rackpilot/dspmath/plotcurves.h — module PlotCurves: the plot grid, the response-curve store and
// the channel and group totals the plot windows draw.
#pragma once
#include <QtGlobal>
#include <array>
#include <functional>
#include <vector>

#include "common/device/programimage.h"
#include "rackpilot/dspmath/curve.h"
#include "rackpilot/link/projectslot.h"

namespace PlotCurves {

inline constexpr double kPointSpacingHz = 2.9296875;  // 24000 / 8192

inline constexpr int kSlots = DeviceTables::kSlotCount;
inline constexpr int kChannels = 8;  // 0..3 inputs, 4..7 outputs
inline constexpr int kOutputs = 4;
inline constexpr int kBandSlots = 136;       // 12 x input x + b, then 48 + 22 x output o + b
inline constexpr int kCrossoverFilters = 8;  // 2 x output o: high-pass, 2 x o + 1: low-pass
inline constexpr int kGroups = 8;
inline constexpr int kGroupBands = 12;

// Frequency of point k in Hz (k x 2.9296875) and its plot x coordinate log10(f / 10); point 0
// of the log axis holds -10. Fixed tables, built on first use.
const std::array<float, kPoints>& FreqAxis();
const std::array<float, kPoints>& LogFreqAxis();

// Per-device curves, element slot + 33 x key. Written by the owner of each component.
extern std::array<CurvePair, kSlots * kChannels> IrCurveArrays;                 // key channel
extern std::array<CurvePair, kSlots * kChannels> ChannelCurveArrays;            // key channel
extern std::array<CurvePair, kSlots * kOutputs> FirCurveArrays;                 // key output 0..3
extern std::array<CurvePair, kSlots * kBandSlots> BandCurveArrays;              // key band slot
extern std::array<CurvePair, kSlots * kCrossoverFilters> CrossoverCurveArrays;  // key filter
// Group totals (element group) and group band curves (element group + 8 x band).
extern std::array<CurvePair, kGroups> GroupCurveArrays;
extern std::array<CurvePair, kGroups * kGroupBands> GroupBandCurveArrays;

// Builds the sine table, gives every per-device curve the single point 0 and the group curves
// PointCount + 1 zeros. Called once at start-up before any curve is computed.
void InitGraphArrays();
// A phase curve in radians folded into one turn, in degrees (the totals' phase and the imported
// response's phase as the channel plot draws it).
Curve WrappedDegrees(const Curve& radians);
// Empties the hooks and lays the curve arrays out anew.
void ResetState();

// Sizes every per-device curve of one slot (0..32) for the device list: while the slot is
// listed, a curve of fewer than 11 points is re-created with kPoints zeros and longer ones keep
// their content; when it is not, a curve of more than 11 points is cut back to the point 0.
void SizeDeviceCurves(qint16 device, bool listed);

// Sums the stored component curves of a channel (device 0..32, channel 0..7) into its entry of
// ChannelCurveArrays, with the imported response when it is shown. A slot whose curves are not
// sized (not listed) is left alone, as are arguments out of range.
void CalcChannelCurve(qint16 device, qint16 channel);
// CalcChannelCurve, then the plot editor redraws (Services.RefreshPlotEditor).
void RefreshChannelPlot(qint16 device, qint16 channel);

// Curve of band 0..11 of group 0..7 from the group's PEQ bytes (Services.GroupPeqBand).
void CalcGroupPeqBandResponse(qint16 group, qint16 band);
// Sums the 12 band curves of a group unless its PEQ is bypassed, phase in wrapped degrees.
void SumGroupCurve(qint16 group);
// SumGroupCurve, then the group window's plot redraws (Services.RefreshGroupPlotWindow).
void RefreshGroupPlot(qint16 group);

// The services the device layer calls on this store (DeviceSlots::CurveStore): slot sizing, the
// imported-response curves, the FIR curves of a slot's taps on one kept FFT plan, flat FIR
// curves and cleared channel totals. The main window installs them at start-up.
DeviceSlots::CurveStoreHooks StoreHooks();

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
