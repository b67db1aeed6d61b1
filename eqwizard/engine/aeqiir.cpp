#include "eqwizard/engine/aeqiir.h"

#include "eqwizard/engine/aeqresponse.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace Platform::Aeq {
namespace {
std::vector<double> SectionDb(const IirSection& s, std::span<const double> freqs) {
    return BellBandsDb({{double(s.freq), GainDb(s.gainCode), BellQ(s.qCode)}}, freqs);
}

struct Fitter {
    const IirFitRequest& r;
    int minCode, maxCode;
    int minFreq, maxFreq;
    std::vector<double> ceiling;  // per point of r.freqs

    double Ceiling(std::size_t k) const { return ceiling[k]; }

    // Weighted squared error of residual - section, plus a steep cost for passing the boost
    // limit with the other sections (fixedDb) in place.
    double Cost(const IirSection& s, const std::vector<double>& residual,
                const std::vector<double>& fixedDb) const {
        const std::vector<double> db = SectionDb(s, r.freqs);
        double sum = 0;
        for (std::size_t k = 0; k < db.size(); ++k) {
            const double e = residual[k] - db[k];
            sum += r.weight[k] * e * e;
            const double over = fixedDb[k] + db[k] - Ceiling(k);
            if (over > 0) sum += 100 * over * over;
        }
        return sum;
    }

    // Coordinate search on the codes around a start section.
    IirSection Refine(IirSection s, const std::vector<double>& residual,
                      const std::vector<double>& fixedDb) const {
        double best = Cost(s, residual, fixedDb);
        for (int round = 0; round < 60; ++round) {
            bool improved = false;
            const double fStep[] = {1.02, 1.0 / 1.02, 1.1, 1.0 / 1.1};
            for (double m : fStep) {
                IirSection t = s;
                t.freq = std::clamp(int(std::lround(s.freq * m)), minFreq, maxFreq);
                const double c = Cost(t, residual, fixedDb);
                if (c < best) { best = c; s = t; improved = true; }
            }
            for (int d : {1, -1, 4, -4}) {
                IirSection t = s;
                t.gainCode = std::clamp(s.gainCode + d, minCode, maxCode);
                const double c = Cost(t, residual, fixedDb);
                if (c < best) { best = c; s = t; improved = true; }
                t = s;
                t.qCode = std::clamp(s.qCode + d, 0, kMaxQCode);
                const double cq = Cost(t, residual, fixedDb);
                if (cq < best) { best = cq; s = t; improved = true; }
            }
            if (!improved) break;
        }
        return s;
    }
};

double WeightedRms(const std::vector<double>& e, const std::vector<double>& w) {
    double sum = 0, weight = 0;
    for (std::size_t k = 0; k < e.size(); ++k) {
        sum += w[k] * e[k] * e[k];
        weight += w[k];
    }
    return weight > 0 ? std::sqrt(sum / weight) : 0.0;
}
}  // namespace

std::vector<double> LogGrid(int pointsPerOctave) {
    std::vector<double> f;
    for (double x = 20; x <= 20000.0001; x *= std::exp2(1.0 / pointsPerOctave)) f.push_back(x);
    return f;
}

std::vector<double> SectionsDb(const std::vector<IirSection>& s, std::span<const double> freqs) {
    std::vector<BellBand> bands;
    for (const IirSection& x : s) bands.push_back({double(x.freq), GainDb(x.gainCode), BellQ(x.qCode)});
    return BellBandsDb(bands, freqs);
}

std::vector<std::complex<double>> SectionsResponse(const std::vector<IirSection>& s,
                                                   std::span<const double> freqs) {
    std::vector<std::complex<double>> out(freqs.size(), 1.0);
    for (const IirSection& x : s) {
        const Biquad b = BellSection(x.freq, BellQ(x.qCode), GainDb(x.gainCode));
        for (std::size_t k = 0; k < freqs.size(); ++k) out[k] *= Response(b, freqs[k]);
    }
    return out;
}

namespace {
double LimitAt(const IirFitRequest& r, double f) {
    return r.ceilingAt ? std::min(r.ceilingAt(f), r.maxBoostDb) : r.maxBoostDb;
}

double ExcessAt(const std::vector<Biquad>& s, const IirFitRequest& r, double f) {
    const std::complex<double> z1 = std::polar(1.0, -2 * kPi * f / kSampleRate), z2 = z1 * z1;
    double power = 1;
    for (const Biquad& b : s)
        power *= std::norm((b.b0 + b.b1 * z1 + b.b2 * z2) / (1.0 + b.a1 * z1 + b.a2 * z2));
    return 10.0 * std::log10(std::max(power, 1e-20)) - LimitAt(r, f);
}
}  // namespace

IirExcess HighestExcess(const std::vector<IirSection>& s, const IirFitRequest& r) {
    constexpr double kLowest = 1, kHighest = 24000;
    constexpr int kPerOctave = 96;     // everywhere
    constexpr int kPerBandwidth = 16;  // around each section's centre, over 4 bandwidths each side
    std::vector<Biquad> sections;
    std::vector<double> grid;
    for (double f = kLowest; f < kHighest; f *= std::exp2(1.0 / kPerOctave)) grid.push_back(f);
    grid.push_back(kHighest);
    for (const IirSection& x : s) {
        if (GainDb(x.gainCode) == 0) continue;
        sections.push_back(BellSection(x.freq, BellQ(x.qCode), GainDb(x.gainCode)));
        // The device widens a small gain's Q: its band is narrower than 1/Q octave.
        const double octaves = 1.0 / (2 * BellQ(x.qCode));
        for (int j = -4 * kPerBandwidth; j <= 4 * kPerBandwidth; ++j) {
            const double f = x.freq * std::exp2(octaves * j / kPerBandwidth);
            if (f > kLowest && f < kHighest) grid.push_back(f);
        }
    }
    IirExcess worst{kLowest, ExcessAt(sections, r, kLowest)};
    if (sections.empty() && !r.ceilingAt) return worst;
    std::sort(grid.begin(), grid.end());
    std::vector<double> e(grid.size());
    for (std::size_t i = 0; i < grid.size(); ++i) e[i] = ExcessAt(sections, r, grid[i]);
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const bool highest =
            (i == 0 || e[i] >= e[i - 1]) && (i + 1 == grid.size() || e[i] >= e[i + 1]);
        // Between its neighbours a highest rises less than this above the grid (16 points a
        // bandwidth around each section): only those that may pass the limit are refined.
        constexpr double kRise = 0.1;
        if (!highest || e[i] < std::min(worst.db, 0.0) - kRise) continue;
        // Golden-section search in log frequency between the neighbours.
        double a = std::log2(grid[i == 0 ? 0 : i - 1]),
               b = std::log2(grid[std::min(i + 1, grid.size() - 1)]);
        constexpr double kGolden = 0.6180339887498949;
        double x1 = b - kGolden * (b - a), x2 = a + kGolden * (b - a);
        double e1 = ExcessAt(sections, r, std::exp2(x1)), e2 = ExcessAt(sections, r, std::exp2(x2));
        while (b - a > 1e-9) {
            if (e1 >= e2) {
                b = x2, x2 = x1, e2 = e1;
                x1 = b - kGolden * (b - a);
                e1 = ExcessAt(sections, r, std::exp2(x1));
            } else {
                a = x1, x1 = x2, e1 = e2;
                x2 = a + kGolden * (b - a);
                e2 = ExcessAt(sections, r, std::exp2(x2));
            }
        }
        for (const auto& [f, v] :
             {std::pair{grid[i], e[i]}, std::pair{std::exp2(x1), e1}, std::pair{std::exp2(x2), e2}})
            if (v > worst.db) worst = {f, v};
    }
    return worst;
}

void HoldIirLimits(std::vector<IirSection>& s, const IirFitRequest& r) {
    // Each step lowers the sum where it passes its limits most, at the least cost to the fit
    // (weighted squared error added per dB taken off there): a code off a lift's gain or a
    // narrower band for it, or a code deeper or a wider band for a cut. A small excess at a
    // band's end is then taken off the skirts, or by a cut beside them, wherever that costs
    // least, and not off the strongest lift. Every step lowers the sum at every frequency, so
    // the hold ends.
    const std::size_t n = r.freqs.size();
    const bool fitted = r.wantedDb.size() == n && r.weight.size() == n;
    const double lowest = std::max(-15.0, std::min(r.minGainDb, r.maxGainDb));
    int minCode = NearestGainCode(lowest);
    if (GainDb(minCode) < lowest) ++minCode;
    std::vector<std::vector<double>> own(s.size());
    std::vector<double> sum(n, 0.0);
    if (fitted)
        for (std::size_t i = 0; i < s.size(); ++i) {
            own[i] = SectionDb(s[i], r.freqs);
            for (std::size_t k = 0; k < n; ++k) sum[k] += own[i][k];
        }
    // The fit's cost with section i's response replaced by db.
    const auto costWith = [&](std::size_t i, const std::vector<double>& db) {
        double c = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const double e = r.wantedDb[k] - (sum[k] - own[i][k] + db[k]);
            c += r.weight[k] * e * e;
        }
        return c;
    };
    for (int guard = 0; guard < 2000 && !s.empty(); ++guard) {
        const IirExcess worst = HighestExcess(s, r);
        if (worst.db <= 0) return;
        const double at[] = {worst.freq};
        const double now = fitted ? costWith(0, own[0]) : 0.0;
        double bestScore = 1e300;
        IirSection bestStep;
        std::size_t bestIndex = s.size();
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double was = SectionDb(s[i], at)[0];
            IirSection gain = s[i], band = s[i];
            gain.gainCode -= 1;
            band.qCode += s[i].gainCode > 30 ? 1 : -1;
            for (const IirSection& t : {gain, band}) {
                if (t.qCode > kMaxQCode || t.qCode < 0 || t.gainCode < minCode) continue;
                const double taken = was - SectionDb(t, at)[0];
                if (!(taken > 1e-9)) continue;
                const double cost =
                    fitted ? std::max(0.0, costWith(i, SectionDb(t, r.freqs)) - now) : 1.0;
                const double score = (cost + 1e-9) / std::min(taken, worst.db);
                if (score < bestScore) bestScore = score, bestStep = t, bestIndex = i;
            }
        }
        if (bestIndex == s.size()) return;  // no section can lower the sum there
        s[bestIndex] = bestStep;
        if (fitted) {
            const std::vector<double> db = SectionDb(bestStep, r.freqs);
            for (std::size_t k = 0; k < n; ++k) sum[k] += db[k] - own[bestIndex][k];
            own[bestIndex] = db;
        }
    }
}

namespace {
// The request on a grid that also covers 1 Hz..24 kHz beyond its own points (weight 0 there):
// a section's skirt far outside the fitted points still counts against the limits, which the
// sections must hold everywhere.
IirFitRequest WithOuterPoints(const IirFitRequest& r) {
    constexpr double kLowest = 1, kHighest = 24000, kStep = 1.0 / 12;  // octaves
    if (r.freqs.empty()) return r;
    IirFitRequest x = r;
    x.freqs.clear();
    x.wantedDb.clear();
    x.weight.clear();
    for (double f = r.freqs.front() * std::exp2(-kStep); f > kLowest; f *= std::exp2(-kStep))
        x.freqs.push_back(f);
    std::reverse(x.freqs.begin(), x.freqs.end());
    x.wantedDb.assign(x.freqs.size(), 0.0);
    x.weight.assign(x.freqs.size(), 0.0);
    x.freqs.insert(x.freqs.end(), r.freqs.begin(), r.freqs.end());
    x.wantedDb.insert(x.wantedDb.end(), r.wantedDb.begin(), r.wantedDb.end());
    x.weight.insert(x.weight.end(), r.weight.begin(), r.weight.end());
    for (double f = r.freqs.back() * std::exp2(kStep); f < kHighest; f *= std::exp2(kStep)) {
        x.freqs.push_back(f);
        x.wantedDb.push_back(0.0);
        x.weight.push_back(0.0);
    }
    return x;
}
}  // namespace

IirFit FitIir(const IirFitRequest& request) {
    const IirFitRequest x = WithOuterPoints(request);
    const IirFitRequest& r = x;
    const double lo = std::max(-15.0, std::min(r.minGainDb, r.maxGainDb));
    const double hi = std::min(15.0, std::max(r.minGainDb, r.maxGainDb));
    const int minFreq =
        std::clamp(int(std::ceil(std::isfinite(r.minFreqHz) ? r.minFreqHz : 20.0)), 20, 20000);
    const int maxFreq = std::clamp(
        int(std::floor(std::isfinite(r.maxFreqHz) ? r.maxFreqHz : 20000.0)), minFreq, 20000);
    Fitter fit{r, NearestGainCode(lo), NearestGainCode(hi), minFreq, maxFreq, {}};
    if (GainDb(fit.minCode) < lo) ++fit.minCode;
    if (GainDb(fit.maxCode) > hi) --fit.maxCode;
    const std::size_t n = r.freqs.size();
    fit.ceiling.resize(n);
    for (std::size_t k = 0; k < n; ++k)
        fit.ceiling[k] =
            r.ceilingAt ? std::min(r.ceilingAt(r.freqs[k]), r.maxBoostDb) : r.maxBoostDb;
    IirFit out;
    std::vector<double> fitted(n, 0.0);
    auto residualOf = [&](const std::vector<double>& sum) {
        std::vector<double> e(n);
        for (std::size_t k = 0; k < n; ++k) e[k] = r.wantedDb[k] - sum[k];
        return e;
    };
    out.rmsBeforeDb = WeightedRms(r.wantedDb, r.weight);
    double current = out.rmsBeforeDb;
    const int count = std::clamp(r.count, 0, 50);
    // Sections are added one at a time, each where it lowers the error most.
    const auto grow = [&] {
        fitted = SectionsDb(out.sections, r.freqs);
        current = WeightedRms(residualOf(fitted), r.weight);
        for (int s = int(out.sections.size()); s < count; ++s) {
            const std::vector<double> residual = residualOf(fitted);
            // Start points: the largest weighted residual lobes, each tried; the best one stays.
            std::vector<std::size_t> peaks;
            for (std::size_t k = 0; k < n; ++k) {
                const double v = r.weight[k] * std::abs(residual[k]);
                const double prev = k > 0 ? r.weight[k - 1] * std::abs(residual[k - 1]) : 0.0;
                const double next = k + 1 < n ? r.weight[k + 1] * std::abs(residual[k + 1]) : 0.0;
                const bool inside = r.freqs[k] >= minFreq && r.freqs[k] <= maxFreq;
                if (inside && v >= 0.25 && v >= prev && v > next) peaks.push_back(k);
            }
            std::sort(peaks.begin(), peaks.end(), [&](std::size_t x, std::size_t y) {
                return r.weight[x] * std::abs(residual[x]) > r.weight[y] * std::abs(residual[y]);
            });
            if (peaks.size() > 4) peaks.resize(4);
            if (peaks.empty()) break;
            double rms = 1e300;
            IirSection section;
            std::vector<double> trial;
            for (std::size_t peak : peaks) {
                std::size_t a = peak, b = peak;
                const double half = residual[peak] / 2;
                while (a > 0 && residual[a - 1] * half > half * half) --a;
                while (b + 1 < n && residual[b + 1] * half > half * half) ++b;
                const double octaves = std::max(std::log2(r.freqs[b] / r.freqs[a]), 0.05);
                IirSection start;
                start.freq = std::clamp(int(std::lround(r.freqs[peak])), minFreq, maxFreq);
                start.gainCode =
                    std::clamp(NearestGainCode(residual[peak]), fit.minCode, fit.maxCode);
                start.qCode =
                    NearestQCode(std::sqrt(std::exp2(octaves)) / (std::exp2(octaves) - 1));
                const IirSection candidate = fit.Refine(start, residual, fitted);
                std::vector<double> sum = fitted;
                const std::vector<double> db = SectionDb(candidate, r.freqs);
                for (std::size_t k = 0; k < n; ++k) sum[k] += db[k];
                const double e = WeightedRms(residualOf(sum), r.weight);
                if (e < rms) {
                    rms = e;
                    section = candidate;
                    trial = std::move(sum);
                }
            }
            if (rms > current - 0.01) break;
            current = rms;
            fitted = trial;
            out.sections.push_back(section);
        }
    };
    const auto refit = [&](int passes) {
        for (int pass = 0; pass < passes && out.sections.size() > 1; ++pass)
            for (std::size_t i = 0; i < out.sections.size(); ++i) {
                std::vector<IirSection> others = out.sections;
                others.erase(others.begin() + long(i));
                const std::vector<double> rest = SectionsDb(others, r.freqs);
                out.sections[i] = fit.Refine(out.sections[i], residualOf(rest), rest);
            }
    };
    grow();
    // Two passes re-fitting each section with the others in place.
    refit(2);
    // A Bell lifts a little however far from its centre. Where the limit beyond the lifting
    // sections is 0 dB (where the loudspeaker does not play), those skirts would make the hold
    // drop the lifts themselves: a cut beyond the outermost lift takes them instead, when that
    // costs less than what it replaces.
    const auto totalCost = [&](const std::vector<IirSection>& set) {
        const std::vector<double> sum = SectionsDb(set, r.freqs);
        double c = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const double e = r.wantedDb[k] - sum[k];
            c += r.weight[k] * e * e;
            const double over = sum[k] - fit.Ceiling(k);
            if (over > 0) c += 100 * over * over;
        }
        return c;
    };
    const auto guard = [&] {
        for (int side = 0; side < 2 && count > 0; ++side) {
            double edge = side == 0 ? 1e300 : 0;  // the outermost lift's centre
            for (const IirSection& x : out.sections)
                if (x.gainCode > 30)
                    edge =
                        side == 0 ? std::min(edge, double(x.freq)) : std::max(edge, double(x.freq));
            if (edge == 1e300 || edge == 0) continue;
            const std::vector<double> sum = SectionsDb(out.sections, r.freqs);
            std::size_t worst = n;
            for (std::size_t k = 0; k < n; ++k) {
                const bool beyond = side == 0 ? r.freqs[k] < edge : r.freqs[k] > edge;
                if (beyond && sum[k] > fit.Ceiling(k) &&
                    (worst == n || sum[k] - fit.Ceiling(k) > sum[worst] - fit.Ceiling(worst)))
                    worst = k;
            }
            if (worst == n) continue;
            IirSection start;
            start.freq = std::clamp(int(std::lround(r.freqs[worst])), minFreq, maxFreq);
            start.gainCode =
                std::clamp(NearestGainCode(-std::max(0.5, 2 * (sum[worst] - fit.Ceiling(worst)))),
                           fit.minCode, 30);
            start.qCode = NearestQCode(0.7);
            // Room for it: the section that matters least gives way when the count is reached.
            std::vector<IirSection> base = out.sections;
            if (int(base.size()) >= count) {
                std::size_t least = 0;
                double leastCost = 1e300;
                for (std::size_t i = 0; i < base.size(); ++i) {
                    std::vector<IirSection> fewer = base;
                    fewer.erase(fewer.begin() + long(i));
                    const double c = totalCost(fewer);
                    if (c < leastCost) leastCost = c, least = i;
                }
                base.erase(base.begin() + long(least));
            }
            const std::vector<double> rest = SectionsDb(base, r.freqs);
            std::vector<IirSection> with = base;
            with.push_back(fit.Refine(start, residualOf(rest), rest));
            for (std::size_t i = 0; i < with.size(); ++i) {
                std::vector<IirSection> others = with;
                others.erase(others.begin() + long(i));
                const std::vector<double> others_db = SectionsDb(others, r.freqs);
                with[i] = fit.Refine(with[i], residualOf(others_db), others_db);
            }
            std::vector<IirSection> heldWith = with, heldWithout = out.sections;
            HoldIirLimits(heldWith, r);
            HoldIirLimits(heldWithout, r);
            if (totalCost(heldWith) < totalCost(heldWithout)) out.sections = with;
        }
    };
    // The boost limit and the ceilings are hard ones, at every frequency. Where holding them
    // lowers a section, the others are refitted around it and held again, so the set keeps what
    // it can of its strength; sections held down to nothing make room for new ones.
    const auto holdAndRefit = [&] {
        HoldIirLimits(out.sections, r);
        for (int pass = 0; pass < 3; ++pass) {
            const std::vector<IirSection> held = out.sections;
            refit(1);
            HoldIirLimits(out.sections, r);
            if (out.sections == held) break;
            if (WeightedRms(residualOf(SectionsDb(out.sections, r.freqs)), r.weight) >
                WeightedRms(residualOf(SectionsDb(held, r.freqs)), r.weight)) {
                out.sections = held;
                break;
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        guard();
        holdAndRefit();
        const std::size_t before = out.sections.size();
        std::erase_if(out.sections, [](const IirSection& x) { return x.gainCode == 30; });
        if (out.sections.size() == before || int(out.sections.size()) >= count) break;
        const std::vector<IirSection> kept = out.sections;
        const double keptRms = WeightedRms(residualOf(SectionsDb(kept, r.freqs)), r.weight);
        grow();
        refit(1);
        if (out.sections.size() == kept.size()) break;
        std::vector<IirSection> held = out.sections;
        HoldIirLimits(held, r);
        if (WeightedRms(residualOf(SectionsDb(held, r.freqs)), r.weight) >= keptRms) {
            out.sections = kept;
            break;
        }
    }
    if (out.sections.empty()) out.sections.push_back(IirSection{});
    out.rmsAfterDb = WeightedRms(residualOf(SectionsDb(out.sections, r.freqs)), r.weight);
    return out;
}

}  // namespace Platform::Aeq
