// tools/aeqquality/score.h — how well a correction filter flattens a loudspeaker: the full
// response (every reflection kept) times the filter, scored against a flat line.
#pragma once
#include <cstddef>
#include <vector>

namespace AeqQuality {

struct ScoreRange {
    double lo = 60, hi = 16000;  // Hz
    double smoothOctave = 1.0 / 6;
    double maxBoostDb = 6;
};

struct Score {
    // Deviation of the smoothed corrected response from its own mean level, over the points
    // where the boost limit allows the full correction.
    double maxDevDb = 0, rmsDevDb = 0;
    double maxDevHz = 0;  // where the largest deviation lies
    // The same deviation over every point, the limited ones included.
    double maxAllDb = 0, rmsAllDb = 0;
    // Points where flattening needs more than the boost limit: their share and how far the
    // corrected response stays below the level there, at most.
    double limitedPercent = 0, limitedMaxDb = 0;
    // Largest filter gain above the level change it applies (mean corrected minus mean
    // measured level over the range), and the largest gain as it stands.
    double gainOverLevelDb = 0, gainDb = 0;
    // Largest sample of the corrected response more than 1 ms before its peak, dB re peak.
    double preRingingDb = 0;
    // Energy of the corrected response more than 0.25 ms before its peak (its largest
    // sample), dB re the whole response's energy.
    double preEnergyDb = 0;
    // Where that largest sample lies (index into the corrected response; the filters are
    // causal, so index i is the measurement's sample i delayed by the filter).
    std::size_t peakIndex = 0;
    // The filter's mean gain (dB, on a log-frequency grid) from 20 Hz to the range's low
    // end, re its mean gain over the range.
    double bassOverRangeDb = 0;
};

// Share (dB) of a response's energy in a band that lies ahead of sample `end`.
double EarlyShareDb(const std::vector<double>& response, std::size_t end, double lo, double hi);

// clean: the loudspeaker's full impulse response at 48 kHz; taps: the correction filter
// (empty: no correction).
Score ScoreCorrection(const std::vector<double>& clean, const std::vector<double>& taps,
                      const ScoreRange& range);

}  // namespace AeqQuality
