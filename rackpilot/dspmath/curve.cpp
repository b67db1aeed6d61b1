#include "rackpilot/dspmath/curve.h"

#include <array>

namespace ModGraph {
namespace {
constexpr std::array<float, Curve::kLazyLimit> kZeros{};
}  // namespace

const float* Curve::Zeros() { return kZeros.data(); }

}  // namespace ModGraph
