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

}  // namespace AeqQuality
