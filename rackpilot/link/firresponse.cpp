/*
 * Turns a tap record into level and phase curves. FirCoefficients decodes the taps;
 * ComputeFirResponse transforms them and walks the bins once. The form without a plan makes one
 * and hands over to the other, whose plan buffers are overwritten by each call, so one plan must
 * not serve two calls at once.
 */
#include "rackpilot/link/firresponse.h"

#include <cmath>
#include <numbers>

#include "platform/dspmath.h"
#include "common/device/tapcode.h"

namespace DeviceSlots {

std::array<double, DeviceTables::kFirTapCount> FirCoefficients(
    const DeviceTables::FirTapRecord& record) {
    std::array<double, DeviceTables::kFirTapCount> c{};
    for (int i = 0; i < DeviceTables::kFirTapCount; ++i)
        c[i] = TapCode::ValueOf(record.Taps[i]);
    return c;
}

bool ComputeFirResponse(std::span<const double> coefficients, int peak,
                        std::span<float> magnitudeDb, std::span<float> phase) {
    Platform::RealFftPlan plan(kFirResponseLength);
    return ComputeFirResponse(plan, coefficients, peak, magnitudeDb, phase);
}

bool ComputeFirResponse(Platform::RealFftPlan& plan, std::span<const double> coefficients, int peak,
                        std::span<float> magnitudeDb, std::span<float> phase) {
    constexpr int n = kFirResponsePoints;
    if (plan.Size() != std::size_t(kFirResponseLength) || magnitudeDb.size() < std::size_t(n) ||
        phase.size() < std::size_t(n))
        return false;

    // One pass over the plan's output: level, phase, its unwrapping and the delay term.
    const std::span<const double> bins = plan.ForwardInterleaved(coefficients);
    constexpr double kPi = std::numbers::pi;
    constexpr double kTurn = 2.0 * std::numbers::pi;
    // Squared so that power can be compared without a square root; a bin of zero power gets the
    // floor and never reaches log10.
    constexpr double kFloorPower = Platform::kLinTodBFloorAmplitude * Platform::kLinTodBFloorAmplitude;
    // The plot grid holds each frequency as a single; the delay term is taken from that value.
    const double delay = kPi * peak / 24000.0;
    double offset = 0.0;
    double previous = 0.0;
    for (int k = 0; k < n; ++k) {
        const double re = bins[2 * k], im = bins[2 * k + 1];
        const double power = re * re + im * im;
        magnitudeDb[k] =
            float(power > kFloorPower ? 10.0 * std::log10(power) : Platform::kLinTodBFloorDb);
        const double wrapped = std::atan2(im, re);
        const double jump = wrapped - previous;
        // previous holds the wrapped angle, so offset gathers the turns. From 3.0 to -3.0 the jump
        // is -6.0, which rounds to -1 turn; offset grows by 2 pi and the phase goes on at 3.28.
        if (k > 0 && std::fabs(jump) >= kPi) offset -= kTurn * std::round(jump / kTurn);
        // A non-finite angle is not kept, or the next jump would be non-finite as well.
        if (std::isfinite(wrapped)) previous = wrapped;
        const float frequency = float(k * 2.9296875);
        phase[k] = float(wrapped + offset + double(frequency) * delay);
    }
    return true;
}
}  // namespace DeviceSlots
