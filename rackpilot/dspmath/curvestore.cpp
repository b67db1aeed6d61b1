// The curve-store services the device layer calls through a store's DeviceHooks.
#include "rackpilot/dspmath/curvestore.h"

#include "platform/fft.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/firresponse.h"
#include "rackpilot/link/impulsepeak.h"

namespace PlotCurves {
namespace {

// CurveStore's accessors do no range check, and a bad slot would reach another slot's curve: with
// 33 slots, slot 33 output 0 gives index 33, which is slot 1's neighbour entry, slot 0 output 1.
bool ValidOutput(qint16 slot, qint16 output) {
    return slot >= 0 && slot < kSlots && output >= 0 && output < kOutputs;
}

void FirCurves(CurveStore& curves, qint16 slot, qint16 output) {
    CurvePair& p = curves.Fir(slot, output);
    // Sized before the spans are taken, since they cover exactly size() points; a lazy zero curve
    // gets its storage only when data() is called below.
    p.Magnitude.resize(kPoints);
    p.Phase.resize(kPoints);
    const auto coeffs = DeviceSlots::FirCoefficients(
        DeviceTables::FirTaps[DeviceTables::FirTapIndex(slot, output)]);
    DeviceSlots::ComputeFirResponse(curves.FirPlan(), coeffs, ImpulsePeak::FindPeakIndex(coeffs),
                                    std::span<float>(p.Magnitude.data(), p.Magnitude.size()),
                                    std::span<float>(p.Phase.data(), p.Phase.size()));
}

}  // namespace

void CurveStore::ClearPeqCurveCache(qint16 device) {
    if (device < 0 || device >= kSlots) return;
    for (auto& channel : m_inPeqCache[std::size_t(device)]) channel.fill({});
    for (auto& channel : m_outPeqCache[std::size_t(device)]) channel.fill({});
}

// Each hook keeps a reference to the store, so the store must outlive the returned table and its
// copies.
DeviceSlots::CurveStoreHooks StoreHooks(CurveStore& curves) {
    DeviceSlots::CurveStoreHooks store;
    store.ResetDeviceCurves = [&curves](qint16 slot) {
        // Listed is read when the hook runs, so the device table must be up to date before the
        // call.
        if (slot >= 0 && slot < kSlots)
            curves.SizeDeviceCurves(slot, DeviceTables::DeviceTable[slot].Listed != 0);
    };
    store.IrCurves = [&curves](qint16 slot) {
        DeviceSlots::IrCurveCells cells;
        if (slot < 0 || slot >= kSlots) return cells;
        for (int c = 0; c < kChannels; ++c) {
            const CurvePair& p = curves.Ir(slot, c);
            // Magnitude and phase alternate by channel: channel 3 fills cells 6 and 7, channel 7
            // cells 14 and 15. SetIrCurves reads the same order.
            cells[2 * c] = p.Magnitude;
            cells[2 * c + 1] = p.Phase;
        }
        return cells;
    };
    store.SetIrCurves = [&curves](qint16 slot, const DeviceSlots::IrCurveCells& cells) {
        if (slot < 0 || slot >= kSlots) return;
        for (int c = 0; c < kChannels; ++c) {
            CurvePair& p = curves.Ir(slot, c);
            p.Magnitude = cells[2 * c];
            p.Phase = cells[2 * c + 1];
        }
    };
    store.RecalcFirResponse = [&curves](qint16 slot, qint16 output) {
        if (!ValidOutput(slot, output)) return;
        const CurvePair& p = curves.Fir(slot, output);
        // A pair still at the single point of an unlisted slot stays as it is. FirResponse has no
        // such test and grows the pair to full size.
        if (p.Magnitude.size() < std::size_t(kPoints) || p.Phase.size() < std::size_t(kPoints))
            return;
        FirCurves(curves, slot, output);
    };
    store.FirResponse = [&curves](qint16 slot, qint16 output) {
        if (ValidOutput(slot, output)) FirCurves(curves, slot, output);
    };
    store.FlatFirCurves = [&curves](qint16 slot, qint16 output) {
        if (!ValidOutput(slot, output)) return;
        CurvePair& p = curves.Fir(slot, output);
        // kPoints is 8193, just within kLazyLimit, so this frees the storage and the points read
        // as zero.
        p.Magnitude.assign(kPoints, 0.0f);
        p.Phase.assign(kPoints, 0.0f);
    };
    store.ClearChannelCurves = [&curves](qint16 slot) {
        if (slot < 0 || slot >= kSlots) return;
        for (int c = 0; c < kChannels; ++c) {
            // Only the totals become flat; the channels' kept products are not touched here.
            CurvePair& p = curves.Channel(slot, c);
            p.Magnitude.assign(kPoints, 0.0f);
            p.Phase.assign(kPoints, 0.0f);
        }
    };
    return store;
}

}  // namespace PlotCurves
