// eqwizard/engine/aeqwindow.h — the cut window and the automatic choice of it.
#pragma once
#include "eqwizard/engine/aeqresponse.h"

#include <vector>

namespace Platform::Aeq {

struct CutWindow {
    double start = -0.02, stop = 0.1;  // s from the reference; start < 0 < stop
    int taperPercent = 25;
};

// Tukey window of nl + nr + 2 values for nl samples before and nr after the reference:
// index 0 lies one sample before the start edge, index nl + 1 on the reference and
// index nl + nr + 1 on the stop edge. Both ends are 0; taperPercent % of each half rises
// (falls) as a raised cosine; the rest is 1.
std::vector<double> TukeyWindow(long nl, long nr, int taperPercent);

// The cut impulse response: samples from one sample before the window's start to its stop,
// times the window. Edges are kept at least two samples from the reference and inside ir.
struct CutIr {
    std::vector<double> samples;
    std::size_t reference = 0;  // index of t = 0
    double FirstTime() const { return -double(reference) / kSampleRate; }
};
CutIr CutImpulseResponse(const ImpulseResponse& ir, const CutWindow& w);

// The engine's own window for AEQ mode 0 (room: up to 100 ms) or 1 (near field: up to
// 5 ms): it ends before the first reflection found after the direct sound.
CutWindow AutoCutWindow(const ImpulseResponse& ir, int aeqMode);

// Frequency-dependent windowing: at frequency f the response is seen through a window
// that ends `cycles` periods of f after the reference (never before minStop nor after
// maxStop), and that is shortened further where the measurement noise would rise above
// the signal: the window at f is the longest whose noise stays snrDb below the signal's
// one-octave power. The spectra are interpolated between a ladder of windows (half-octave
// steps of length), and so is the length where the noise reaches that limit: the window
// shortens steadily as the noise rises, never by a whole step at once. Spectra of n/2 + 1 bins, t = 0 at
// the reference.
struct FdwSettings {
    double start = -0.005;  // s, < 0
    double minStop = 0.001, maxStop = 0.5;  // s, > 0
    double cycles = 15;
    double snrDb = 10;
};
// The measurement noise, estimated from measured samples only: a rebuilt response's zero
// padding (the longest run of samples more than 200 dB below the peak) is left out. Taken
// from the last tenth of the measured samples (at least kMinNoiseSamples) when that part
// starts at least 100 ms after the reference and the decay has reached its floor there (over
// it and as many samples before it the level falls by no more than kFloorDeclineDb); else
// from the samples more than 5 ms before the reference when at least kMinNoiseSamples are
// there; else it cannot tell (rms 0, samples 0).
inline constexpr std::size_t kMinNoiseSamples = 1024;
inline constexpr long kFloorBlocks = 8;
inline constexpr double kFloorDeclineDb = 1;
struct NoiseEstimate {
    double rms = 0;
    std::size_t samples = 0;  // how many samples it was taken from
    bool fromTail = false;
};
NoiseEstimate EstimateNoise(const ImpulseResponse& ir);

struct FdwResult {
    Spectrum spectrum;
    std::vector<double> stop;     // s, the window's stop per bin
    std::vector<bool> shortened;  // per bin: the noise shortened the window there
    double resolvableHz = 0;   // above it the window holds three periods at every frequency
    double longestStop = 0;    // s, the longest window used
    NoiseEstimate noise;       // the noise the window was shortened for
};
FdwResult FrequencyDependentWindow(const ImpulseResponse& ir, const FdwSettings& s, std::size_t n);

// RMS of the measurement noise (EstimateNoise).
double NoiseRms(const ImpulseResponse& ir);

}  // namespace Platform::Aeq
