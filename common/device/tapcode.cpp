/*
 * Turns floating-point FIR taps into 24-bit fixed-point codes, applying one common factor to the
 * whole set so that the taps keep their proportions when the largest exceeds the range.
 */
#include "common/device/tapcode.h"

#include <algorithm>
#include <cmath>

#include "platform/vbnum.h"

namespace TapCode {

qint32 FromValue(double value) {
    const double v = Platform::RoundHalfEven(value * kUnit);
    // std::clamp would let a NaN through, and converting that to qint32 is undefined.
    if (!std::isfinite(v)) return 0;
    return qint32(std::clamp(v, double(kMin), double(kMax)));
}

double PeakScale(std::span<const double> taps) {
    double peak = 0;
    for (double t : taps)
        if (std::isfinite(t)) peak = std::max(peak, std::abs(t));
    return peak > kPeak ? kPeak / peak : 1.0;
}

std::vector<qint32> FromValues(std::span<const double> taps) {
    const double scale = PeakScale(taps);
    std::vector<qint32> codes(taps.size());
    std::transform(taps.begin(), taps.end(), codes.begin(),
                   [scale](double t) { return FromValue(t * scale); });
    return codes;
}

}  // namespace TapCode
