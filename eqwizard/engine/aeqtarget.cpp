/*
 * Builds curves in dB over a caller's frequency list, one value per frequency, by adding a
 * constant level, sloped segments and Bell bands. Both the target and the post EQ pass their bands
 * through EnabledBands first, so BellBandsDb gets only finite, non-zero gains with positive
 * frequency and Q.
 */
#include "eqwizard/engine/aeqtarget.h"

#include <algorithm>
#include <cmath>

namespace Platform::Aeq {

std::vector<BellBand> EnabledBands(const std::vector<std::shared_ptr<PeqBandParam>>& bands) {
    std::vector<BellBand> out;
    for (const auto& b : bands) {
        if (!b || !b->Enabled || b->Gain == 0 || !std::isfinite(b->Gain) ||
            !std::isfinite(b->Frequency) || !std::isfinite(b->Q) || b->Q <= 0 || b->Frequency <= 0)
            continue;
        // A gain of 45 dB goes on as 30.
        out.push_back({b->Frequency, std::clamp(b->Gain, -30.0, 30.0), b->Q});
    }
    return out;
}

std::vector<double> SegmentsDb(const TargetParam& t, std::span<const double> freqs) {
    std::vector<double> out(freqs.size(), 0.0);
    const std::size_t n = std::min({t.SegStarts().size(), t.SegStops().size(), t.SegSlopes().size()});
    for (std::size_t s = 0; s < n; ++s) {
        const double f0 = t.SegStarts()[s], f1 = t.SegStops()[s], slope = t.SegSlopes()[s];
        // The negated comparisons also reject NaN, which would pass a plain f0 <= 0 test.
        if (!(f0 > 0) || !(f1 > f0) || !std::isfinite(slope) || !std::isfinite(f1)) continue;
        for (std::size_t k = 0; k < freqs.size(); ++k) {
            // Clamping makes both flat ends and keeps 0 Hz out of the logarithm: 3 dB per octave
            // from 100 to 400 Hz gives 3 dB at 200 and 6 dB at 1000.
            const double f = std::clamp(freqs[k], f0, f1);
            out[k] += slope * std::log2(f / f0);
        }
    }
    return out;
}

std::vector<double> TargetCurveDb(const TargetParam& t, std::span<const double> freqs,
                                  double autoLevelDb) {
    const double level = std::isfinite(t.Level) ? t.Level : 0.0;
    const double base = t.Mode == 1 ? autoLevelDb + level : level;
    std::vector<double> out(freqs.size(), base);
    // A disabled target is still a flat line at the base level, not 0 dB.
    if (!t.Enabled) return out;
    const std::vector<double> seg = SegmentsDb(t, freqs);
    const std::vector<double> peq = BellBandsDb(EnabledBands(t.Bands()), freqs);
    for (std::size_t k = 0; k < out.size(); ++k) out[k] += seg[k] + peq[k];
    return out;
}

std::vector<double> PostEqCurveDb(const PostEqParam& p, std::span<const double> freqs) {
    return BellBandsDb(EnabledBands(p.Bands()), freqs);
}

}  // namespace Platform::Aeq
