// eqwizard/engine/aeqsmooth.h — fractional-octave smoothing over the user's bands.
#pragma once
#include <cstddef>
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

// Smoothing that widens where the measurement's noise would move the smoothed level. Noise of
// RMS sigma mixed into a response moves its power over a band by about 2 sigma / sqrt(E), E
// the response's energy inside the band, whatever the window. Where that spread exceeds
// kNoiseSpreadDb, the user-smoothed curve is smoothed again by a local-linear fit in log
// frequency (slopes and knees keep their shape). Its width is the one (of kNoiseWidthSteps
// even steps from the user's up to kNoiseMaxWidthOctaves, user's and fit's together) with
// the least predicted error: the noise left, which falls with the width, plus the bias,
// seen in how far the wider fit leaves the user-smoothed curve beyond what the noise
// explains; so it widens over a smooth response and little over real ripple. The widths are
// averaged over kNoiseMaxWidthOctaves, never wider than it takes to bring the spread down to
// kNoiseSpreadDb, and the result stays within kNoiseSpreadRange times the spread of the
// user-smoothed curve, so a dip or a knee the measurement does show is kept. The widths are
// chosen once, on the measurement.
// The noise sits in the measurement only: a curve made of the measurement plus a change (a
// correction, known exactly) is smoothed as the measurement's noise-aware curve plus what
// the user's smoothing makes of the change. Smoothing the change wider as well would have
// the refinement of a correction undo the widening, putting the noise it removed back.
inline constexpr double kNoiseSpreadDb = 0.1;
inline constexpr double kNoiseSpreadRange = 1;
inline constexpr double kNoiseMaxWidthOctaves = 1;
inline constexpr int kNoiseWidthSteps = 20;
class NoiseAwareSmoother {
public:
    // magDb: the measurement on n/2 + 1 points of an n-point transform of a response whose
    // noise has RMS sigma (same scale, 0 dB = 1); sigma not finite or not above 0: no widening.
    NoiseAwareSmoother(std::span<const double> magDb, double df, std::size_t n, double sigma,
                       std::vector<SmoothBand> bands);
    // magDb: the measurement plus a change, on the same axis (the measurement itself: its
    // noise-aware curve).
    std::vector<double> Apply(std::span<const double> magDb) const;
    // Another curve on the same axis (a smoothed phase) fitted again over the widened windows.
    std::vector<double> Widen(std::span<const double> curve) const;
    // Width (octaves) of each point's second window; 0 where the user's smoothing stands.
    const std::vector<double>& Widening() const { return m_widening; }

private:
    double m_df;
    std::vector<SmoothBand> m_bands;
    std::vector<double> m_widening;
    std::vector<double> m_narrow;  // the measurement at the user's smoothing
    std::vector<double> m_wide;    // and noise-aware
    std::vector<std::size_t> m_lo, m_hi;  // each point's window at the user's smoothing
};

}  // namespace Platform::Aeq
