// eqwizard/engine/aeqiir.h — fit of Bell sections to a wanted correction: frequencies in whole
// Hz (20..20000), gains on the 0.5 dB codes inside the given limits, Q values of the
// device's table.
#pragma once
#include "eqwizard/engine/aeqpeq.h"

#include <functional>
#include <span>
#include <vector>

namespace Platform::Aeq {

struct IirSection {
    int freq = 1000;     // Hz
    int gainCode = 30;   // gain dB = code * 0.5 - 15
    int qCode = 16;      // Bell Q code (Q 1)
    bool operator==(const IirSection&) const = default;
};

struct IirFitRequest {
    std::vector<double> freqs;     // evaluation points, Hz
    std::vector<double> wantedDb;  // correction to approximate
    std::vector<double> weight;    // 0..1
    int count = 10;
    double minGainDb = -15, maxGainDb = 15;
    double maxBoostDb = 20;        // the sum of the sections never passes it, at any frequency
    // The most the sum may lift at a frequency (Hz), where that is less than maxBoostDb
    // (outside the correction range, and where the loudspeaker does not play); empty: none.
    std::function<double(double)> ceilingAt;
    double minFreqHz = 20, maxFreqHz = 20000;  // where the sections' centres may lie
};

struct IirFit {
    std::vector<IirSection> sections;  // at least one (a 0 dB section when nothing helps)
    double rmsBeforeDb = 0, rmsAfterDb = 0;  // weighted RMS of wanted - fitted
};

IirFit FitIir(const IirFitRequest& r);
// Where the sum of the sections passes the request's limits most (the lower of maxBoostDb and
// ceilingAt), at any frequency from 1 Hz to 24 kHz, and by how much (dB; <= 0: nowhere). Found
// on a log grid dense around every section's centre, each local highest refined to 1e-9
// octave.
struct IirExcess {
    double freq = 0, db = 0;
};
IirExcess HighestExcess(const std::vector<IirSection>& s, const IirFitRequest& r);
// Lowers the sum where it passes its limits most, one code of one section at a time (a lift's
// gain or band narrowed, a cut's deepened or widened), choosing the step that costs the fit
// (r.wantedDb, r.weight) least per dB taken off there, until the sum passes them nowhere
// (HighestExcess <= 0).
void HoldIirLimits(std::vector<IirSection>& s, const IirFitRequest& r);
// Magnitude in dB of the sections at freqs.
std::vector<double> SectionsDb(const std::vector<IirSection>& s, std::span<const double> freqs);
// Complex response of the sections at freqs.
std::vector<std::complex<double>> SectionsResponse(const std::vector<IirSection>& s,
                                                   std::span<const double> freqs);
// Log-spaced evaluation grid, pointsPerOctave from 20 Hz to 20 kHz.
std::vector<double> LogGrid(int pointsPerOctave);

}  // namespace Platform::Aeq
