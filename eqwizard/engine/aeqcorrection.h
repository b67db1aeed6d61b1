// eqwizard/engine/aeqcorrection.h — where and how much to correct: the automatic range, the
// automatic hold-back bands, the weight curve and the limited correction.
#pragma once
#include "eqwizard/engine/aeqparams.h"

#include <span>
#include <utility>
#include <vector>

namespace Platform::Aeq {

// How far below its passband level a loudspeaker's response may lie where it still counts as
// playing (dB).
inline constexpr double kPlayDistanceDb = 10;

// The automatic correction range: the band the loudspeaker plays (PlayingBand), never below
// minHz (what the window and the filter resolve) and inside 20 Hz..20 kHz.
std::pair<double, double> AutoRange(std::pair<double, double> plays, double minHz);

// The smoothed magnitude smoothed again over one octave: the trend AutoBands reads.
std::vector<double> OctaveTrendDb(std::span<const double> smoothedDb, double df);

// Mean level (dB, log-frequency weighted) of magDb between lo and hi.
double MeanLevelDb(std::span<const double> magDb, double df, double lo, double hi);

// Median level (dB, equal weight per octave) of magDb between lo and hi: the level Bell
// sections, which cannot cut broadband, correct to; a roll-off or a dip does not pull it down.
double MedianLevelDb(std::span<const double> magDb, double df, double lo, double hi);

// The automatic target level for a correction that cuts freely and boosts by at most
// maxBoostDb: the highest level nearly every counted point of lo..hi (weight at least 0.5)
// reaches, the level of the lowest kCutLevelShare of them (equal weight per octave) plus
// maxBoostDb, never above the mean level. A dip kDeepDipMarginOctaves or more inside lo..hi
// that this level leaves out of reach lowers it further, to the dip's level plus maxBoostDb,
// never more than maxBoostDb below the mean: at the same largest gain the dip is lifted
// further above the rest.
inline constexpr double kCutLevelShare = 0.05;
inline constexpr double kDeepDipMarginOctaves = 0.5;
double CutLevelDb(std::span<const double> magDb, std::span<const double> weight, double df, double lo,
                  double hi, double maxBoostDb);

// The level of a driver's own passband from its response smoothed over 1/3 octave (dB, uniform
// axis of step df), whatever part of 20 Hz..20 kHz it plays: the mean level (equal weight per
// octave) of the band within kPlayDistanceDb of it, found from the level its loudest octave
// reaches. A subwoofer, a tweeter and a full-range box each get their own.
double PassbandLevelDb(std::span<const double> thirdDb, double df);

// The band the loudspeaker plays, on a uniform axis (step df) from the smoothed magnitude
// (dB): from the lowest to the highest frequency where the level, smoothed over 1/3 octave,
// comes within kPlayDistanceDb of its passband level; inside 20 Hz..20 kHz. Dips between are
// inside it. With kPassbandDistanceDb: the passband proper, without the roll-offs at its ends.
inline constexpr double kPassbandDistanceDb = 3;
std::pair<double, double> PlayingBand(std::span<const double> smoothedDb, double df,
                                      double distanceDb = kPlayDistanceDb);

// The most a correction may lift at a frequency (dB): maxBoostDb inside the playing band
// lo..hi; outside it outsideDb, at most 0 dB (a FIR that cuts the band passes its level here),
// so that beyond the band nothing rises, in itself nor above the band; from there at either
// end a rise to maxBoostDb kLiftTaperOctaves inside, in proportion to the octaves, or further
// in where that would rise faster than kMaxLiftSlopeDb per octave (a shift of an end, read
// from a noisy measurement, moves the lift no more than the rise's slope times the shift). The
// rise spans riseHz at least, and riseOctaves at least, up to kMaxLiftRiseOctaves: a filter
// cannot follow a rise narrower than it resolves, and would lift beyond the band's end.
// A settled end (SettledEnds) is not moved by the noise: there the lift rises over
// kSettledRiseShare of riseHz, at least kSettledTaperOctaves, and riseOctaves.
inline constexpr double kLiftTaperOctaves = 1.0 / 6;
inline constexpr double kMaxLiftSlopeDb = 48;
inline constexpr double kMaxLiftRiseOctaves = 0.5;
inline constexpr double kSettledRiseShare = 0.25;
inline constexpr double kSettledTaperOctaves = 1.0 / 48;
struct SettledEnds {
    bool lo = false, hi = false;
};
class LiftLimit {
public:
    LiftLimit(double lo, double hi, double maxBoostDb, double riseHz = 0, double outsideDb = 0,
              double riseOctaves = 0, SettledEnds settled = {});
    double At(double f) const;
    // At(k df) for k < points.
    std::vector<double> OnGrid(std::size_t points, double df) const;
    // Where the lift reaches maxBoostDb: the band less the rise at either end.
    double FullFrom() const { return m_fullLo; }
    double FullTo() const { return m_fullHi; }

private:
    double m_lo, m_hi, m_maxBoostDb, m_outsideDb;
    double m_taperLo, m_taperHi;  // octaves of the rise at either end
    double m_fullLo, m_fullHi;    // where the rise ends
};

// Whether the noise leaves a band's end where it is: the response there and within
// kSettledEndOctaves of it, on either side, was read through a frequency-dependent window the
// measurement's noise did not shorten (noiseShortened per bin of step df; empty, a fixed
// window: not settled). Where the noise shortens the window near an end, a little more noise
// shortens it further and moves the end.
inline constexpr double kSettledEndOctaves = 0.5;
// Periods of a settled end's frequency the FIR's taps must hold for its lift to rise fast.
inline constexpr double kSettledEndPeriods = 16;
bool SettledEnd(const std::vector<bool>& noiseShortened, double df, double endHz);

// Automatic bands: the narrow dips (at least 6 dB below the one-octave trend) inside
// lo..hi, deepest first, at most 10. A dip of 12 dB or more gets amount 0, shallower ones
// between 0 and 0.5. Without any dip, one neutral band (1 kHz, amount 1).
std::vector<CorrBandParam> AutoBands(std::span<const double> smoothedDb, double df, double lo,
                                     double hi, std::span<const double> octaveDb = {});

// 0..1 per point: 1 inside lo..hi, a raised-cosine fade over 1/3 octave outside, each band
// lowering it towards its amount over its bandwidth.
std::vector<double> WeightCurve(std::span<const double> freqs, double lo, double hi,
                                const std::vector<CorrBandParam>& bands);

// The most a correction of the given weight may lift (dB): the boost limit where it counts
// fully, fading with the weight to the level change restDb. Where the weight fades at the
// range's edges, a slight shift of the edge then moves the correction slightly, not from the
// full boost to none.
double BoostCapDb(double weight, double maxBoostDb, double restDb);

// weight x (target - measured) + (1 - weight) x restDb in dB, never above BoostCapDb:
// where the correction fades out it keeps the level change restDb.
std::vector<double> MagnitudeCorrectionDb(std::span<const double> targetDb,
                                          std::span<const double> measuredDb,
                                          std::span<const double> weight, double maxBoostDb,
                                          double restDb = 0);

}  // namespace Platform::Aeq
