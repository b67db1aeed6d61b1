// eqwizard/store/verification.h — the verification of an uploaded correction: a new
// measurement cut and smoothed like the stored correction loaded for listening, giving the
// "after" curves of the verify plots and their ranges.
#pragma once
#include <vector>

struct PlotViewState;
struct ListenState;

namespace Platform {
class AeqEngine;
}

namespace ListenCurves {

// Computes the "after" curves of samples (48000 Hz) into VerifyResults: phases in degrees, the
// cut time axis shifted by the stored FIR latency when the correction holds a FIR, and the
// verify ranges of views (time over the three time axes, magnitude 10..22000 Hz by -15..15 dB,
// unwrapped phase fitted, group delay -10..10 ms). Refused with a message (nothing changed) when no
// stored correction was loaded into listen or the engine refuses the samples.
bool ComputeVerify(Platform::AeqEngine& engine, PlotViewState& views, ListenState& listen,
                   const std::vector<double>& samples);

}  // namespace ListenCurves
