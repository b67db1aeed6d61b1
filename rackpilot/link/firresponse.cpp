#include "rackpilot/link/firresponse.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "platform/dspmath.h"

namespace ModDevice {

std::array<double, ModVar::kFirTapCount> FirCoefficients(const ModVar::FirTapRecord& record) {
    std::array<double, ModVar::kFirTapCount> c{};
    for (int i = 0; i < ModVar::kFirTapCount; ++i) c[i] = ModVar::TapCoefficient(record.Taps[i]);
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

    std::vector<std::complex<double>> bins;
    plan.Forward(coefficients, bins);
    std::vector<double> level(n), angle(n);
    for (int k = 0; k < n; ++k) {
        level[k] = std::abs(bins[k]);
        angle[k] = std::arg(bins[k]);
    }
    Platform::LinTodB(level, level, n);           // in place
    Platform::fdUnwrapPhase(angle, angle, 0, n);  // in place

    // The plot grid holds each frequency as a single; the delay term is taken from that value.
    const double delay = std::numbers::pi * peak / 24000.0;
    for (int k = 0; k < n; ++k) {
        const float frequency = float(k * 2.9296875);
        magnitudeDb[k] = float(level[k]);
        phase[k] = float(angle[k] + double(frequency) * delay);
    }
    return true;
}
}  // namespace ModDevice
