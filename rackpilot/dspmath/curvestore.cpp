// The curve-store services of PlotCurves the device layer calls through DeviceSlots::CurveStore.
#include <memory>

#include "platform/fft.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/firresponse.h"
#include "rackpilot/link/impulsepeak.h"

namespace PlotCurves {
namespace {

// The one FIR transform every FIR curve is computed on, planned at its first use.
std::unique_ptr<Platform::RealFftPlan> g_firPlan;

bool ValidOutput(qint16 slot, qint16 output) {
    return slot >= 0 && slot < kSlots && output >= 0 && output < kOutputs;
}

void FirCurves(qint16 slot, qint16 output) {
    CurvePair& p = FirCurveArrays[slot + kSlots * output];
    p.Magnitude.resize(kPoints);
    p.Phase.resize(kPoints);
    if (!g_firPlan)
        g_firPlan = std::make_unique<Platform::RealFftPlan>(DeviceSlots::kFirResponseLength);
    const auto coeffs = DeviceSlots::FirCoefficients(
        DeviceTables::FirTaps[DeviceTables::FirTapIndex(slot, output)]);
    DeviceSlots::ComputeFirResponse(*g_firPlan, coeffs, ImpulsePeak::FindPeakIndex(coeffs),
                                    std::span<float>(p.Magnitude.data(), p.Magnitude.size()),
                                    std::span<float>(p.Phase.data(), p.Phase.size()));
}

}  // namespace

DeviceSlots::CurveStoreHooks StoreHooks() {
    DeviceSlots::CurveStoreHooks store;
    store.ResetDeviceCurves = [](qint16 slot) {
        if (slot >= 0 && slot < kSlots)
            SizeDeviceCurves(slot, DeviceTables::DeviceTable[slot].Listed != 0);
    };
    store.IrCurves = [](qint16 slot) {
        DeviceSlots::IrCurveCells cells;
        if (slot < 0 || slot >= kSlots) return cells;
        for (int c = 0; c < kChannels; ++c) {
            const CurvePair& p = IrCurveArrays[slot + kSlots * c];
            cells[2 * c] = p.Magnitude;
            cells[2 * c + 1] = p.Phase;
        }
        return cells;
    };
    store.SetIrCurves = [](qint16 slot, const DeviceSlots::IrCurveCells& cells) {
        if (slot < 0 || slot >= kSlots) return;
        for (int c = 0; c < kChannels; ++c) {
            CurvePair& p = IrCurveArrays[slot + kSlots * c];
            p.Magnitude = cells[2 * c];
            p.Phase = cells[2 * c + 1];
        }
    };
    store.RecalcFirResponse = [](qint16 slot, qint16 output) {
        if (!ValidOutput(slot, output)) return;
        const CurvePair& p = FirCurveArrays[slot + kSlots * output];
        if (p.Magnitude.size() < std::size_t(kPoints) || p.Phase.size() < std::size_t(kPoints))
            return;
        FirCurves(slot, output);
    };
    store.FirResponse = [](qint16 slot, qint16 output) {
        if (ValidOutput(slot, output)) FirCurves(slot, output);
    };
    store.FlatFirCurves = [](qint16 slot, qint16 output) {
        if (!ValidOutput(slot, output)) return;
        CurvePair& p = FirCurveArrays[slot + kSlots * output];
        p.Magnitude.assign(kPoints, 0.0f);
        p.Phase.assign(kPoints, 0.0f);
    };
    store.ClearChannelCurves = [](qint16 slot) {
        if (slot < 0 || slot >= kSlots) return;
        for (int c = 0; c < kChannels; ++c) {
            CurvePair& p = ChannelCurveArrays[slot + kSlots * c];
            p.Magnitude.assign(kPoints, 0.0f);
            p.Phase.assign(kPoints, 0.0f);
        }
    };
    return store;
}

}  // namespace PlotCurves
