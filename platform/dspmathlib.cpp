#include "platform/dspmathlib.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace DspMathLib {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kMinAmplitude = 1e-20;  // 20 * log10 of it is kDbFloor

std::size_t Count(std::span<const double> in, std::span<double> out) {
    return std::min(in.size(), out.size());
}

void AmplitudeToDb(std::span<const double> in, std::span<double> out) {
    const std::size_t n = Count(in, out);
    for (std::size_t k = 0; k < n; ++k) {
        const double a = in[k];
        // The negated test also sends NaN to the floor.
        out[k] = !(a > kMinAmplitude) ? kDbFloor : 20.0 * std::log10(a);
    }
}

}  // namespace

void LinTodB(std::span<const double> in, std::span<double> out) { AmplitudeToDb(in, out); }

void fdMagnToMagndB(std::span<const double> in, std::span<double> out) { AmplitudeToDb(in, out); }

void fdUnwrapPhase(std::span<const double> in, std::span<double> out) {
    const std::size_t n = Count(in, out);
    if (n == 0) return;
    double previous = in[0];
    double offset = 0.0;
    out[0] = in[0];
    for (std::size_t k = 1; k < n; ++k) {
        const double current = in[k];   // read before out[k] may overwrite it
        if (!std::isfinite(current)) {  // one bad point must not shift all that follow
            out[k] = current;
            continue;
        }
        offset -= kTwoPi * std::round((current - previous) / kTwoPi);
        previous = current;
        out[k] = current + offset;
    }
}

void fdWrapPhase(std::span<const double> in, std::span<double> out) {
    const std::size_t n = Count(in, out);
    for (std::size_t k = 0; k < n; ++k) {
        const double x = in[k];
        if (x > -std::numbers::pi && x <= std::numbers::pi) {
            out[k] = x;  // already folded: left bit for bit as it is
            continue;
        }
        double w = x - kTwoPi * std::ceil((x - std::numbers::pi) / kTwoPi);
        if (w <= -std::numbers::pi) w += kTwoPi;  // rounding at the lower edge
        if (w > std::numbers::pi) w -= kTwoPi;
        out[k] = w;
    }
}

}  // namespace DspMathLib
