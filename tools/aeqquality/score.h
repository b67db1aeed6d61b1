// tools/aeqquality/score.h — how well a correction filter flattens a loudspeaker: the full
// response (every reflection kept) times the filter, scored against a flat line.
#pragma once
#include <cstddef>
#include <vector>

namespace AeqQuality {

struct ScoreRange {
    double lo = 60, hi = 16000;  // Hz
    double smoothOctave = 1.0 / 6;
    double maxBoostDb = 6;  // decides which points count as reachable
    // Each point's smoothing window held inside lo..hi: a point near an end of the range
    // averages only what lies inside it.
    bool smoothWithin = false;
};

struct Score {
    // Deviation of the smoothed corrected response from its own mean level over every point.
    double maxAllDb = 0, rmsAllDb = 0;
    double maxAllHz = 0;  // where the largest of them lies
    // The same over the reachable points only: those where flattening the measurement needs
    // no more than the boost limit.
    double maxDevDb = 0, rmsDevDb = 0;
    double maxDevHz = 0;  // where the largest reachable deviation lies
    // Points where flattening needs more than the boost limit: their share.
    double limitedPercent = 0;
    // Largest filter gain above the level change it applies (mean corrected minus mean
    // measured level over the reachable points), and the largest gain as it stands.
    double gainOverLevelDb = 0, gainDb = 0;
    // Energy of the corrected response ahead of the measured direct sound's onset plus the
    // filter's main delay, dB re the whole corrected response's energy: what is heard before
    // the sound.
    double preOnsetDb = 0;
};

// The direct sound's onset: the first sample within 30 dB of the largest.
std::size_t OnsetIndex(const std::vector<double>& response);

// A filter's main delay: the index of its largest tap.
std::size_t MainDelay(const std::vector<double>& taps);

// clean: the loudspeaker's full impulse response at 48 kHz; taps: the correction filter
// (empty: no correction).
Score ScoreCorrection(const std::vector<double>& clean, const std::vector<double>& taps,
                      const ScoreRange& range);

// A filter's magnitude around the band a loudspeaker plays (lo..hi), 2^16-point transform:
// its mean level in the band (equal weight per octave), its largest gain beyond the band, and
// how far it rises beyond the band above that mean, below and above the band, inside
// 20 Hz..20 kHz (dB).
struct AroundBand {
    double inBandDb = 0, beyondDb = -200, belowOverDb = -200, aboveOverDb = -200;
    double beyondOverHz = 0;  // where it rises furthest above the band's mean
};
AroundBand FilterAroundBand(const std::vector<double>& taps, double lo, double hi);

// A filter's mean level (dB, equal weight per octave) between lo and hi.
double FilterMeanDb(const std::vector<double>& taps, double lo, double hi);

// A filter's magnitude (dB) at f, on the same 2^16-point transform.
double FilterDbAt(const std::vector<double>& taps, double f);

// The level (dB) a correction that cuts freely and boosts by at most maxBoostDb needs for the
// ripple of a loudspeaker's passband lo..hi (its response smoothed over 1/3 octave): none, or,
// where the deepest point lies more than maxBoostDb below the mean, the rest lowered until it
// is reached, by no more than maxBoostDb.
double NeededLevelDb(const std::vector<double>& clean, double lo, double hi, double maxBoostDb);

}  // namespace AeqQuality
