// platform/aeq/aeqwindow.h — the cut window and the automatic choice of it.
#pragma once
#include "platform/aeq/aeqresponse.h"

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

}  // namespace Platform::Aeq
