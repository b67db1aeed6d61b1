#include "rackpilot/link/firresponse.h"

#include "platform/dspmath.h"
#include "platform/fft.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace ModDevice {

std::array<double, ModVar::kFirTapCount> FirCoefficients(const ModVar::FirTapRecord& record) {
    std::array<double, ModVar::kFirTapCount> c{};
    for (int i = 0; i < ModVar::kFirTapCount; ++i) c[i] = ModVar::TapCoefficient(record.Taps[i]);
    return c;
}

bool ComputeFirResponse(std::span<const double> coefficients, int peak, std::span<float> magnitudeDb,
                        std::span<float> phase) {
    constexpr int n = kFirResponsePoints;
    if (magnitudeDb.size() < std::size_t(n) || phase.size() < std::size_t(n)) return false;

    const auto bins = Platform::RealFft(coefficients, kFirResponseLength);
    std::vector<double> amplitude(n), level(n), wrapped(n), unwrapped(n);
    for (int k = 0; k < n; ++k) {
        amplitude[k] = std::abs(bins[k]);
        wrapped[k] = std::arg(bins[k]);
    }
    Platform::LinTodB(amplitude, level, n);
    Platform::fdUnwrapPhase(wrapped, unwrapped, 0, n);

    // The plot grid holds each frequency as a single; the delay term is taken from that value.
    const double delay = std::numbers::pi * peak / 24000.0;
    for (int k = 0; k < n; ++k) {
        const float frequency = float(k * 2.9296875);
        magnitudeDb[k] = float(level[k]);
        phase[k] = float(unwrapped[k] + double(frequency) * delay);
    }
    return true;
}
}  // namespace ModDevice
