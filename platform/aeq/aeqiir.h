// platform/aeq/aeqiir.h — fit of Bell sections to a wanted correction: frequencies in whole
// Hz (20..20000), gains on the 0.5 dB codes inside the given limits, Q values of the
// device's table.
#pragma once
#include "platform/aeq/aeqpeq.h"

#include <span>
#include <vector>

namespace Platform::Aeq {

struct IirSection {
    int freq = 1000;     // Hz
    int gainCode = 30;   // gain dB = code * 0.5 - 15
    int qCode = 16;      // Bell Q code (Q 1)
};

struct IirFitRequest {
    std::vector<double> freqs;     // evaluation points, Hz
    std::vector<double> wantedDb;  // correction to approximate
    std::vector<double> weight;    // 0..1
    int count = 10;
    double minGainDb = -15, maxGainDb = 15;
    double maxBoostDb = 20;        // the sum of the sections stays below it
    std::vector<double> ceilingDb; // per point, a lower limit of the sum than maxBoostDb
                                   // (outside the correction range); empty: none
};

struct IirFit {
    std::vector<IirSection> sections;  // at least one (a 0 dB section when nothing helps)
    double rmsBeforeDb = 0, rmsAfterDb = 0;  // weighted RMS of wanted - fitted
};

IirFit FitIir(const IirFitRequest& r);
// Magnitude in dB of the sections at freqs.
std::vector<double> SectionsDb(const std::vector<IirSection>& s, std::span<const double> freqs);
// Complex response of the sections at freqs.
std::vector<std::complex<double>> SectionsResponse(const std::vector<IirSection>& s,
                                                   std::span<const double> freqs);
// Log-spaced evaluation grid, pointsPerOctave from 20 Hz to 20 kHz.
std::vector<double> LogGrid(int pointsPerOctave);

}  // namespace Platform::Aeq
