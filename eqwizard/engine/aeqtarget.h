// eqwizard/engine/aeqtarget.h — the target curve and the post EQ.
#pragma once
#include "eqwizard/engine/aeqparams.h"
#include "eqwizard/engine/aeqpeq.h"

#include <span>
#include <vector>

namespace Platform::Aeq {

// Enabled bands with a gain as Bell bands.
std::vector<BellBand> EnabledBands(const std::vector<std::shared_ptr<PeqBandParam>>& bands);

// Slope segments: each adds 0 dB below its start, slope x log2(f / start) up to its stop and
// holds that value above. Segments with start <= 0 or stop <= start add nothing (the
// placeholder -1, 0, 0 among them).
std::vector<double> SegmentsDb(const TargetParam& t, std::span<const double> freqs);

// Target in dB at freqs. autoLevelDb is the mean measured level used by Mode 1.
std::vector<double> TargetCurveDb(const TargetParam& t, std::span<const double> freqs,
                                  double autoLevelDb);
std::vector<double> PostEqCurveDb(const PostEqParam& p, std::span<const double> freqs);

}  // namespace Platform::Aeq
