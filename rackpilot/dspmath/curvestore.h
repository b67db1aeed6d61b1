// rackpilot/dspmath/curvestore.h — PlotCurves::CurveStore: the response curves of every slot and
// group the plots draw, and what each was last computed from.
#pragma once
#include <QtGlobal>
#include <array>
#include <functional>
#include <memory>

#include "common/device/programimage.h"
#include "rackpilot/dspmath/curve.h"
#include "rackpilot/link/projectslot.h"

namespace Platform {
class RealFftPlan;
}

namespace PlotCurves {

inline constexpr int kSlots = DeviceTables::kSlotCount;
inline constexpr int kChannels = 8;  // 0..3 inputs, 4..7 outputs
inline constexpr int kOutputs = 4;
inline constexpr int kBandSlots = 136;       // 12 x input x + b, then 48 + 22 x output o + b
inline constexpr int kCrossoverFilters = 8;  // 2 x output o: high-pass, 2 x o + 1: low-pass
inline constexpr int kGroups = 8;
inline constexpr int kGroupBands = 12;

// The kept section product and term lists of one channel total (plotcurves.cpp).
struct ChannelState;

// The five PeqBand bytes (type, frequency high, frequency low, Q index, gain with the bypass in
// bit 7) of a band's last computation. An entry that is not Valid matches no bytes, so a band
// is always computed once after a clear, whatever its bytes.
struct PeqCurveCacheEntry {
    std::array<quint8, 5> Bytes{};
    bool Valid = false;
};

// What the sums and refreshes of a store need of the lock checks, the imported-response records,
// the group records and the plot windows. The composition root fills the main window's store's
// table; an empty entry acts as stated.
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

// One owner for the curves: per slot its imported responses, channel totals, FIR curves, band
// and crossover curves, and the bytes each PEQ band curve was last computed from; per group its
// total and band curves; and the services its sums and refreshes call. A slot's curves hold the
// single point 0 until the slot is listed (SizeDeviceCurves), the group curves always hold every
// point.
class CurveStore {
public:
    CurveStore();  // laid out as Reset leaves it
    ~CurveStore();
    CurveStore(const CurveStore&) = delete;
    CurveStore& operator=(const CurveStore&) = delete;

    // Builds the sine table, gives every per-device curve the single point 0 and the group curves
    // PointCount + 1 zeros, and forgets every channel's kept product.
    void Reset();

    // Sizes every per-device curve of one slot (0..32) for the device list: while the slot is
    // listed, a curve of fewer than 11 points is re-created with kPoints zeros and longer ones
    // keep their content; when it is not, a curve of more than 11 points is cut back to the
    // point 0 and the slot's channel products are dropped.
    void SizeDeviceCurves(qint16 device, bool listed);

    // The curves by slot 0..32 and key; no range check.
    CurvePair& Ir(int slot, int channel) { return m_ir[Index(slot, channel)]; }
    CurvePair& Channel(int slot, int channel) { return m_channel[Index(slot, channel)]; }
    CurvePair& Fir(int slot, int output) { return m_fir[Index(slot, output)]; }
    CurvePair& Band(int slot, int bandSlot) { return m_band[Index(slot, bandSlot)]; }
    CurvePair& Crossover(int slot, int filter) { return m_crossover[Index(slot, filter)]; }
    CurvePair& Group(int group) { return m_group[std::size_t(group)]; }
    CurvePair& GroupBand(int group, int band) {
        return m_groupBand[std::size_t(group + kGroups * band)];
    }
    const CurvePair& Ir(int slot, int channel) const { return m_ir[Index(slot, channel)]; }
    const CurvePair& Channel(int slot, int channel) const {
        return m_channel[Index(slot, channel)];
    }
    const CurvePair& Fir(int slot, int output) const { return m_fir[Index(slot, output)]; }
    const CurvePair& Band(int slot, int bandSlot) const { return m_band[Index(slot, bandSlot)]; }
    const CurvePair& Crossover(int slot, int filter) const {
        return m_crossover[Index(slot, filter)];
    }
    const CurvePair& Group(int group) const { return m_group[std::size_t(group)]; }
    const CurvePair& GroupBand(int group, int band) const {
        return m_groupBand[std::size_t(group + kGroups * band)];
    }

    // What a band curve was last computed from: input 0..3 with band 0..11, output 0..3 with band
    // 0..21; all invalid at first. No range check.
    PeqCurveCacheEntry& InPeqCache(int slot, int input, int band) {
        return m_inPeqCache[std::size_t(slot)][std::size_t(input)][std::size_t(band)];
    }
    PeqCurveCacheEntry& OutPeqCache(int slot, int output, int band) {
        return m_outPeqCache[std::size_t(slot)][std::size_t(output)][std::size_t(band)];
    }
    // Forgets every band of one slot (0..32), so each is recomputed on its next request; the view
    // refresh of a device calls it. A slot out of range is ignored.
    void ClearPeqCurveCache(qint16 device);

    // The kept product of a channel total, made on first use (slot 0..32, channel 0..7).
    ChannelState& ChannelProduct(int slot, int channel);
    // The one transform every FIR curve is computed on, planned at its first use.
    Platform::RealFftPlan& FirPlan();

    // What the channel and group sums and refreshes call (plotcurves.h); Reset leaves it alone.
    ServiceHooks Services;
    // What the device layer's routines call on this store (StoreHooks), handed to them by whoever
    // holds the store; the composition root fills the main window's. Reset leaves it alone.
    DeviceSlots::CurveStoreHooks DeviceHooks;

private:
    static std::size_t Index(int slot, int key) { return std::size_t(slot + kSlots * key); }

    std::array<CurvePair, kSlots * kChannels> m_ir;
    std::array<CurvePair, kSlots * kChannels> m_channel;
    std::array<CurvePair, kSlots * kOutputs> m_fir;
    std::array<CurvePair, kSlots * kBandSlots> m_band;
    std::array<CurvePair, kSlots * kCrossoverFilters> m_crossover;
    std::array<CurvePair, kGroups> m_group;
    std::array<CurvePair, kGroups * kGroupBands> m_groupBand;
    std::array<std::array<std::array<PeqCurveCacheEntry, 12>, 4>, kSlots> m_inPeqCache{};
    std::array<std::array<std::array<PeqCurveCacheEntry, 22>, 4>, kSlots> m_outPeqCache{};
    std::array<std::unique_ptr<ChannelState>, kSlots * kChannels> m_products;
    std::unique_ptr<Platform::RealFftPlan> m_firPlan;
};

// The services the device layer calls on a store (its DeviceHooks): slot sizing, the
// imported-response curves, the FIR curves of a slot's taps on the store's FFT plan, flat FIR
// curves and cleared channel totals. The composition root installs them for the main window's
// store at start-up.
DeviceSlots::CurveStoreHooks StoreHooks(CurveStore& store);

}  // namespace PlotCurves
