/*
 * Smooths a curve sampled on a uniform frequency axis, with a window whose width in Hz grows with
 * frequency. MakeSmoothBands turns raw settings into clean bands, and WindowMean looks up each
 * point's width there and averages the points around it. SmoothLinear returns that mean as it is,
 * while SmoothMagnitudeDb converts to power before it and back to dB after it.
 */
#include "platform/aeq/aeqsmooth.h"

#include "platform/aeq/aeqresponse.h"

#include <algorithm>
#include <cmath>

namespace Platform::Aeq {

std::vector<SmoothBand> MakeSmoothBands(std::span<const double> start, std::span<const double> stop,
                                        std::span<const double> octave) {
    const std::size_t n = std::min({start.size(), stop.size(), octave.size()});
    std::vector<SmoothBand> bands;
    for (std::size_t i = 0; i < n; ++i) {
        // A NaN or infinity drops the whole band, so the ordering and clamping below see finite
        // numbers.
        if (!std::isfinite(start[i]) || !std::isfinite(stop[i]) || !std::isfinite(octave[i]))
            continue;
        bands.push_back({std::min(start[i], stop[i]), std::max(start[i], stop[i]),
                         std::clamp(octave[i], 0.0, 4.0)});
    }
    return bands;
}

namespace {
double WidthAt(double f, const std::vector<SmoothBand>& bands) {
    // Both edges belong to a band, so a frequency shared by two bands takes the earlier one's
    // width.
    for (const SmoothBand& b : bands)
        if (f >= b.start && f <= b.stop) return b.octave;
    return 0;
}

// Mean of values over each point's window, from prefix sums (O(n) for any width).
std::vector<double> WindowMean(std::span<const double> values, double df,
                               const std::vector<SmoothBand>& bands) {
    const std::size_t n = values.size();
    std::vector<double> prefix(n + 1, 0.0);
    for (std::size_t k = 0; k < n; ++k) prefix[k + 1] = prefix[k] + values[k];
    std::vector<double> out(values.begin(), values.end());
    for (std::size_t k = 1; k < n; ++k) {
        const double f = double(k) * df;
        const double b = WidthAt(f, bands);
        if (b <= 0) continue;
        // The edges are f / half and f * half. With b = 1, df = 100 and k = 10 they are 707 and
        // 1414 Hz, so points 8 to 14 are averaged.
        const double half = std::exp2(b / 2);
        const std::size_t lo = std::min(k, std::size_t(std::max(1.0, std::ceil(f / half / df))));
        const std::size_t hi = std::max(k, std::min(n - 1, std::size_t(std::floor(f * half / df))));
        out[k] = (prefix[hi + 1] - prefix[lo]) / double(hi - lo + 1);
    }
    return out;
}
}  // namespace

std::vector<double> SmoothMagnitudeDb(std::span<const double> magDb, double df,
                                      const std::vector<SmoothBand>& bands) {
    std::vector<double> power(magDb.size());
    for (std::size_t k = 0; k < power.size(); ++k) power[k] = std::pow(10.0, magDb[k] / 10.0);
    std::vector<double> out = WindowMean(power, df, bands);
    // A mean that is zero or NaN fails the comparison and becomes the floor.
    for (std::size_t k = 0; k < out.size(); ++k)
        out[k] = out[k] > 0 ? std::max(10.0 * std::log10(out[k]), kFloorDb) : kFloorDb;
    return out;
}

std::vector<double> SmoothLinear(std::span<const double> values, double df,
                                 const std::vector<SmoothBand>& bands) {
    return WindowMean(values, df, bands);
}

}  // namespace Platform::Aeq
