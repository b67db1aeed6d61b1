// platform/aeq/aeqsmooth.h — fractional-octave smoothing over the user's bands.
#pragma once
#include <span>
#include <vector>

namespace Platform::Aeq {

struct SmoothBand {
    double start = 0, stop = 24000;  // Hz
    double octave = 0;               // width of the smoothing window; 0: none
};

// Builds the band list from the three arrays of a smoothing object; mismatched lengths use
// the shortest.
std::vector<SmoothBand> MakeSmoothBands(std::span<const double> start, std::span<const double> stop,
                                        std::span<const double> octave);

// Magnitude smoothing on a uniform axis (point k at k * df Hz): the power is averaged over
// a window of b octaves centred (in log frequency) on each point, b from the first band
// that holds the point. In and out in dB.
std::vector<double> SmoothMagnitudeDb(std::span<const double> magDb, double df,
                                      const std::vector<SmoothBand>& bands);
// The same window applied as a plain average (for unwrapped phase in radians).
std::vector<double> SmoothLinear(std::span<const double> values, double df,
                                 const std::vector<SmoothBand>& bands);

}  // namespace Platform::Aeq
