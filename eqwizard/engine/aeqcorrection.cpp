#include "eqwizard/engine/aeqcorrection.h"

#include "eqwizard/engine/aeqresponse.h"
#include "eqwizard/engine/aeqsmooth.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform::Aeq {

double MeanLevelDb(std::span<const double> magDb, double df, double lo, double hi) {
    double sum = 0, weight = 0;
    for (std::size_t k = 1; k < magDb.size(); ++k) {
        const double f = double(k) * df;
        if (f < lo || f > hi) continue;
        sum += magDb[k] / f;  // 1/f: equal weight per octave
        weight += 1 / f;
    }
    return weight > 0 ? sum / weight : 0.0;
}

double CutLevelDb(std::span<const double> magDb, std::span<const double> weight, double df, double lo,
                  double hi, double maxBoostDb) {
    const double mean = MeanLevelDb(magDb, df, lo, hi);
    // The level below which kCutLevelShare of the counted points lie (each weighted equally
    // per octave): single deep points and the range's edges do not decide it.
    std::vector<std::pair<double, double>> points;  // level, weight
    double total = 0;
    // The deepest point kDeepDipMarginOctaves or more inside the range: a dip there, not a
    // roll-off at an end (where the lift fades out anyway).
    double deepest = std::numeric_limits<double>::infinity();
    const double innerLo = lo * std::exp2(kDeepDipMarginOctaves),
                 innerHi = hi / std::exp2(kDeepDipMarginOctaves);
    for (std::size_t k = 1; k < magDb.size() && k < weight.size(); ++k) {
        const double f = double(k) * df;
        if (f < lo || f > hi || weight[k] < 0.5) continue;
        points.push_back({magDb[k], 1 / f});
        total += 1 / f;
        if (f >= innerLo && f <= innerHi) deepest = std::min(deepest, magDb[k]);
    }
    if (points.empty()) return mean;
    // The lowest level whose points and those below it hold the share: halving the points about
    // their median level keeps the half that holds it, with the weight of those below it.
    auto first = points.begin(), last = points.end();
    double below = 0;
    while (last - first > 1) {
        const auto mid = first + (last - first) / 2;
        std::nth_element(first, mid, last);
        double lower = 0;
        for (auto p = first; p != mid; ++p) lower += p->second;
        if (below + lower >= kCutLevelShare * total)
            last = mid;
        else
            below += lower, first = mid;
    }
    const double low = first->first;
    // A dip out of reach at that level takes the level down to where it is reached, by up to
    // maxBoostDb: the correction then lifts it above the rest by up to twice its largest gain.
    const double dipLevel = std::max(deepest + maxBoostDb, mean - maxBoostDb);
    return std::min({mean, low + maxBoostDb, dipLevel});
}

std::vector<double> OctaveTrendDb(std::span<const double> smoothedDb, double df) {
    return SmoothMagnitudeDb(smoothedDb, df, {{0, 24000, 1.0}});
}

std::pair<double, double> AutoRange(std::pair<double, double> plays, double minHz) {
    const double lo = std::clamp(std::max(plays.first, minHz), 20.0, 20000.0);
    return {lo, std::clamp(plays.second, lo, 20000.0)};
}

namespace {
// The level (dB) that the points of levels[first..last] at or above it hold `share` of, each
// point weighted 1/k (equal weight per octave).
double LevelHolding(std::span<const double> levels, std::size_t first, std::size_t last,
                    double share) {
    std::vector<std::pair<double, double>> points;  // level, weight
    double total = 0;
    for (std::size_t k = first; k <= last; ++k) {
        points.push_back({levels[k], 1 / double(k)});
        total += 1 / double(k);
    }
    if (points.empty()) return 0;
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a > b; });
    double held = 0;
    for (const auto& [level, weight] : points) {
        held += weight;
        if (held >= share * total) return level;
    }
    return points.back().first;
}
}  // namespace

double MedianLevelDb(std::span<const double> magDb, double df, double lo, double hi) {
    const std::size_t first = std::max<std::size_t>(1, std::size_t(std::ceil(lo / df)));
    const std::size_t last = std::min(magDb.size() - 1, std::size_t(std::floor(hi / df)));
    if (magDb.size() < 2 || first > last) return MeanLevelDb(magDb, df, lo, hi);
    return LevelHolding(magDb, first, last, 0.5);
}

double PassbandLevelDb(std::span<const double> thirdDb, double df) {
    if (thirdDb.size() < 2) return 0;
    const std::size_t first = std::max<std::size_t>(1, std::size_t(std::ceil(20 / df)));
    const std::size_t last = std::max(first, std::min(thirdDb.size() - 1, std::size_t(20000 / df)));
    // The loudest octave's level first, then the mean of the band within kPlayDistanceDb of
    // it: a resonance narrower than an octave does not set it, a roll-off beyond it neither.
    double octaves = 0;
    for (std::size_t k = first; k <= last; ++k) octaves += 1 / double(k);
    double level = LevelHolding(thirdDb, first, last, std::log(2.0) / std::max(octaves, 1e-9));
    for (int pass = 0; pass < 4; ++pass) {
        std::size_t lo = last + 1, hi = 0;
        for (std::size_t k = first; k <= last; ++k)
            if (thirdDb[k] >= level - kPlayDistanceDb) lo = std::min(lo, k), hi = k;
        if (lo > hi) break;
        level = MeanLevelDb(thirdDb, df, double(lo) * df, double(hi) * df);
    }
    return level;
}

std::pair<double, double> PlayingBand(std::span<const double> smoothedDb, double df,
                                      double distanceDb) {
    if (smoothedDb.size() < 2) return {20, 20000};
    const std::vector<double> third = SmoothMagnitudeDb(smoothedDb, df, {{0, 24000, 1.0 / 3}});
    const double threshold = PassbandLevelDb(third, df) - distanceDb;
    const std::size_t first = std::max<std::size_t>(1, std::size_t(std::ceil(20 / df)));
    const std::size_t last = std::min(third.size() - 1, std::size_t(20000 / df));
    std::size_t lo = last + 1, hi = 0;
    for (std::size_t k = first; k <= last; ++k)
        if (third[k] >= threshold) {
            lo = std::min(lo, k);
            hi = k;
        }
    if (lo > hi) return {1000, 1000};  // nowhere near its level: a point, where nothing lifts
    return {std::max(20.0, double(lo) * df), std::min(20000.0, double(hi) * df)};
}

namespace {
// Octaves of the lift's rise inside the band's end endHz (the top end when top).
double RiseOctaves(double endHz, bool top, double maxBoostDb, double riseHz, double riseOctaves,
                   bool settled) {
    const double share = settled ? kSettledRiseShare : 1.0;
    const double hz = share * std::max(riseHz, 0.0);
    const double resolved = !(hz > 0)    ? 0.0
                            : !top       ? std::log2(1 + hz / endHz)
                            : hz < endHz ? -std::log2(1 - hz / endHz)
                                         : kMaxLiftRiseOctaves;
    const double least =
        settled ? kSettledTaperOctaves : std::max(kLiftTaperOctaves, maxBoostDb / kMaxLiftSlopeDb);
    return std::max({least, std::min(riseOctaves, kMaxLiftRiseOctaves),
                     std::min(kMaxLiftRiseOctaves, resolved)});
}
}  // namespace

LiftLimit::LiftLimit(double lo, double hi, double maxBoostDb, double riseHz, double outsideDb,
                     double riseOctaves, SettledEnds settled)
    : m_lo(lo),
      m_hi(hi),
      m_maxBoostDb(maxBoostDb),
      m_outsideDb(std::min({0.0, maxBoostDb, outsideDb})),
      m_taperLo(RiseOctaves(lo, false, maxBoostDb, riseHz, riseOctaves, settled.lo)),
      m_taperHi(RiseOctaves(hi, true, maxBoostDb, riseHz, riseOctaves, settled.hi)),
      m_fullLo(lo * std::exp2(m_taperLo)),
      m_fullHi(hi * std::exp2(-m_taperHi)) {}

bool SettledEnd(const std::vector<bool>& noiseShortened, double df, double endHz) {
    if (noiseShortened.empty() || !(df > 0) || !(endHz > 0)) return false;
    const std::size_t from = std::size_t(std::floor(endHz * std::exp2(-kSettledEndOctaves) / df));
    const std::size_t to =
        std::min(noiseShortened.size() - 1,
                 std::size_t(std::ceil(endHz * std::exp2(kSettledEndOctaves) / df)));
    for (std::size_t k = from; k <= to; ++k)
        if (noiseShortened[k]) return false;
    return true;
}

double LiftLimit::At(double f) const {
    const double outside = m_outsideDb;
    if (!(f >= m_lo && f <= m_hi)) return outside;
    if (f >= m_fullLo && f <= m_fullHi) return m_maxBoostDb;
    const double inside =
        std::min(std::log2(f / m_lo) / m_taperLo, std::log2(m_hi / f) / m_taperHi);
    const double rise = std::min(inside, 1.0);
    return outside + rise * (m_maxBoostDb - outside);
}

std::vector<double> LiftLimit::OnGrid(std::size_t points, double df) const {
    std::vector<double> out(points, m_outsideDb);
    if (!(df > 0)) return out;
    const std::size_t first = std::size_t(std::max(0.0, std::floor(m_lo / df)));
    for (std::size_t k = first; k < points; ++k) {
        const double f = double(k) * df;
        if (f > m_hi) break;
        out[k] = f >= m_fullLo && f <= m_fullHi ? m_maxBoostDb : At(f);
    }
    return out;
}

std::vector<CorrBandParam> AutoBands(std::span<const double> smoothedDb, double df, double lo,
                                     double hi, std::span<const double> octaveDb) {
    const std::vector<double> trend = octaveDb.size() == smoothedDb.size()
                                          ? std::vector<double>(octaveDb.begin(), octaveDb.end())
                                          : OctaveTrendDb(smoothedDb, df);
    struct Dip {
        double freq, depth;
    };
    std::vector<Dip> dips;
    for (std::size_t k = 2; k + 2 < smoothedDb.size(); ++k) {
        const double f = double(k) * df;
        if (f < lo || f > hi) continue;
        const double depth = trend[k] - smoothedDb[k];
        if (depth >= 6 && smoothedDb[k] <= smoothedDb[k - 1] && smoothedDb[k] < smoothedDb[k + 1])
            dips.push_back({f, depth});
    }
    std::sort(dips.begin(), dips.end(), [](const Dip& a, const Dip& b) { return a.depth > b.depth; });
    std::vector<CorrBandParam> out;
    for (const Dip& d : dips) {
        if (out.size() == 10) break;
        const bool near = std::any_of(out.begin(), out.end(), [&](const CorrBandParam& b) {
            return std::abs(std::log2(b.Frequency / d.freq)) < 1.0 / 3;
        });
        if (near) continue;
        CorrBandParam b;
        b.Frequency = std::round(d.freq);
        // Whole percent, as a band grid shows and takes an amount.
        b.Amount = d.depth >= 12 ? 0.0 : std::round(50 * (12 - d.depth) / 6) / 100;
        b.Bandwidth = 0.333;
        out.push_back(b);
    }
    if (out.empty()) out.push_back(CorrBandParam{});
    return out;
}

std::vector<double> WeightCurve(std::span<const double> freqs, double lo, double hi,
                                const std::vector<CorrBandParam>& bands) {
    constexpr double kFade = 1.0 / 3;  // octaves
    // Where the fade and each band end, a hair outside: the logarithms are taken within only.
    constexpr double kHair = 1 + 1e-9;
    const double fadeLo = lo * std::exp2(-kFade) / kHair, fadeHi = hi * std::exp2(kFade) * kHair;
    struct Reach {
        const CorrBandParam* band;
        double from, to;
    };
    std::vector<Reach> reaches;
    for (const CorrBandParam& b : bands)
        if (b.Frequency > 0 && b.Bandwidth > 0)
            reaches.push_back({&b, b.Frequency * std::exp2(-b.Bandwidth / 2) / kHair,
                               b.Frequency * std::exp2(b.Bandwidth / 2) * kHair});
    std::vector<double> w(freqs.size(), 0.0);
    for (std::size_t k = 0; k < freqs.size(); ++k) {
        const double f = freqs[k];
        if (f <= 0 || f <= fadeLo || f >= fadeHi) continue;
        double x = 0;  // octaves outside the range
        if (f < lo) x = std::log2(lo / f);
        else if (f > hi) x = std::log2(f / hi);
        double v = x >= kFade ? 0.0 : 0.5 * (1 + std::cos(kPi * x / kFade));
        for (const Reach& r : reaches) {
            if (f <= r.from || f >= r.to) continue;
            const CorrBandParam& b = *r.band;
            const double u = std::abs(std::log2(f / b.Frequency)) / (b.Bandwidth / 2);
            if (u >= 1) continue;
            const double bump = 0.5 * (1 + std::cos(kPi * u));
            v *= 1 - (1 - std::clamp(b.Amount, 0.0, 1.0)) * bump;
        }
        w[k] = v;
    }
    return w;
}

double BoostCapDb(double weight, double maxBoostDb, double restDb) {
    const double rest = std::min(restDb, maxBoostDb);
    return rest + std::clamp(weight, 0.0, 1.0) * (maxBoostDb - rest);
}

std::vector<double> MagnitudeCorrectionDb(std::span<const double> targetDb,
                                          std::span<const double> measuredDb,
                                          std::span<const double> weight, double maxBoostDb,
                                          double restDb) {
    std::vector<double> c(targetDb.size());
    for (std::size_t k = 0; k < c.size(); ++k)
        c[k] = std::min(weight[k] * (targetDb[k] - measuredDb[k]) + (1 - weight[k]) * restDb,
                        BoostCapDb(weight[k], maxBoostDb, restDb));
    return c;
}

}  // namespace Platform::Aeq
