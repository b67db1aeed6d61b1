// eqwizard/store/verification.h — the verification of an uploaded correction: a new
// measurement cut and smoothed like the stored correction loaded for listening, giving the
// "after" curves of the verify plots and their ranges.
#pragma once
#include <optional>
#include <vector>

#include "eqwizard/listen/listencurves.h"

struct PlotViewState;
struct ListenState;
namespace eqwizard {
struct LanguageTable;
}

namespace Platform {
class AeqEngine;
}

namespace ListenCurves {

// The "after" curves of samples (48000 Hz) measured against the correction loaded into listen:
// phases in degrees, the cut time axis shifted by the stored FIR latency when the correction
// holds a FIR. Sets the verify ranges of views (time over the three time axes, magnitude
// 10..22000 Hz by -15..15 dB, unwrapped phase fitted, group delay -10..10 ms) and listen's cut
// and smoothing as the engine used them. Refused with a message (nothing changed, no curves)
// when no stored correction was loaded or the engine refuses the samples.
std::optional<VerifyResultArrays> ComputeVerify(Platform::AeqEngine& engine, PlotViewState& views,
                                                ListenState& listen,
                                                const std::vector<double>& samples,
                                                const eqwizard::LanguageTable& language);

}  // namespace ListenCurves
