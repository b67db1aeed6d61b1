/*
 * Holds the shared zeros that a curve without storage reads.
 */
#include "rackpilot/dspmath/curve.h"

#include <array>

namespace PlotCurves {
namespace {
constexpr std::array<float, Curve::kLazyLimit> kZeros{};
}  // namespace

const float* Curve::Zeros() { return kZeros.data(); }

}  // namespace PlotCurves
