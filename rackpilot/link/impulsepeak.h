// rackpilot/link/impulsepeak.h — module ImpulsePeak: the main peak of an impulse response.
#pragma once
#include <span>

namespace ImpulsePeak {

// Index of the main peak: the largest value unless the deepest negative one is more than
// twice as large; then the smaller of the two indices. 0 for an empty array.
int FindPeakIndex(std::span<const double> a);

}  // namespace ImpulsePeak
