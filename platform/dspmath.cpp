#include "platform/dspmath.h"

#include <cmath>
#include <numbers>

namespace Platform {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTurn = 2.0 * std::numbers::pi;

bool CountFits(qint32 count, std::size_t inSize, std::size_t outSize) {
    return count >= 0 && std::size_t(count) <= inSize && std::size_t(count) <= outSize;
}

qint32 AmplitudeToDb(std::span<const double> in, std::span<double> out, qint32 count) {
    if (!CountFits(count, in.size(), out.size())) return -1;
    for (qint32 k = 0; k < count; ++k) {
        const double a = in[k];
        out[k] = a > kLinTodBFloorAmplitude ? 20.0 * std::log10(a) : kLinTodBFloorDb;  // NaN too
    }
    return 0;
}

}  // namespace

void DspMathLibInit() {}

qint32 LinTodB(std::span<const double> in, std::span<double> out, qint32 count) {
    return AmplitudeToDb(in, out, count);
}

qint32 fdMagnToMagndB(std::span<const double> in, std::span<double> out, qint32 count) {
    return AmplitudeToDb(in, out, count);
}

qint32 fdUnwrapPhase(std::span<const double> in, std::span<double> out, qint32 mode, qint32 count) {
    if (!CountFits(count, in.size(), out.size())) return -1;
    double offset = 0.0;
    double previous = 0.0;
    for (qint32 k = 0; k < count; ++k) {
        const double wrapped = in[k];  // read before out[k] is written: the arrays may alias
        const double jump = wrapped - previous;
        if (k > 0 && std::isfinite(jump)) offset -= kTurn * std::round(jump / kTurn);
        if (std::isfinite(wrapped)) previous = wrapped;  // one bad point must not shift the rest
        out[k] = wrapped + offset;
    }
    return 0;
}

qint32 fdWrapPhase(std::span<const double> in, std::span<double> out, qint32 count) {
    if (!CountFits(count, in.size(), out.size())) return -1;
    for (qint32 k = 0; k < count; ++k) {
        const double x = in[k];
        if (x > -kPi && x <= kPi) {
            out[k] = x;  // already folded: kept bit for bit
            continue;
        }
        double w = x - kTurn * std::ceil((x - kPi) / kTurn);
        if (w <= -kPi) w += kTurn;  // rounding at the edges
        if (w > kPi) w -= kTurn;
        out[k] = w;
    }
    return 0;
}

}  // namespace Platform
