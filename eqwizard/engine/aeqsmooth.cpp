#include "eqwizard/engine/aeqsmooth.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "eqwizard/engine/aeqresponse.h"
#include "eqwizard/engine/aeqvecmath.h"

namespace Platform::Aeq {

std::vector<SmoothBand> MakeSmoothBands(std::span<const double> start, std::span<const double> stop,
                                        std::span<const double> octave) {
    const std::size_t n = std::min({start.size(), stop.size(), octave.size()});
    std::vector<SmoothBand> bands;
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(start[i]) || !std::isfinite(stop[i]) || !std::isfinite(octave[i]))
            continue;
        bands.push_back({std::min(start[i], stop[i]), std::max(start[i], stop[i]),
                         std::clamp(octave[i], 0.0, 4.0)});
    }
    return bands;
}

namespace {
double WidthAt(double f, const std::vector<SmoothBand>& bands) {
    for (const SmoothBand& b : bands)
        if (f >= b.start && f <= b.stop) return b.octave;
    return 0;
}

// Each point's window over the bands, lo[k]..hi[k]; lo[k] > hi[k] where no band smooths it.
struct Windows {
    std::vector<std::size_t> lo, hi;
};

Windows WindowsOf(std::size_t n, double df, const std::vector<SmoothBand>& bands) {
    Windows w{std::vector<std::size_t>(n, 1), std::vector<std::size_t>(n, 0)};
    for (std::size_t k = 1; k < n; ++k) {
        const double f = double(k) * df;
        const double b = WidthAt(f, bands);
        if (b <= 0) continue;
        const double half = std::exp2(b / 2);
        w.lo[k] = std::min(k, std::size_t(std::max(1.0, std::ceil(f / half / df))));
        w.hi[k] = std::max(k, std::min(n - 1, std::size_t(std::floor(f * half / df))));
    }
    return w;
}

// Mean of values over each point's window, from prefix sums (O(n) for any width).
std::vector<double> MeanOver(std::span<const double> values, std::span<const std::size_t> lo,
                             std::span<const std::size_t> hi) {
    const std::size_t n = values.size();
    std::vector<double> prefix(n + 1, 0.0);
    for (std::size_t k = 0; k < n; ++k) prefix[k + 1] = prefix[k] + values[k];
    std::vector<double> out(values.begin(), values.end());
    for (std::size_t k = 1; k < n; ++k) {
        if (lo[k] <= hi[k])
            out[k] = (prefix[hi[k] + 1] - prefix[lo[k]]) / double(hi[k] - lo[k] + 1);
    }
    return out;
}

std::vector<double> WindowMean(std::span<const double> values, double df,
                               const std::vector<SmoothBand>& bands) {
    const Windows w = WindowsOf(values.size(), df, bands);
    return MeanOver(values, w.lo, w.hi);
}

std::vector<double> SmoothOver(std::span<const double> magDb, std::span<const std::size_t> lo,
                               std::span<const std::size_t> hi) {
    std::vector<double> power(magDb.size());
    const double perDb = std::log(10.0) / 10;
    for (std::size_t k = 0; k < power.size(); ++k) power[k] = magDb[k] * perDb;
    Vec::Exp(power, power);
    std::vector<double> out = MeanOver(power, lo, hi), db(out.size());
    Vec::Log10(out, db);
    for (std::size_t k = 0; k < out.size(); ++k)
        out[k] = out[k] > 0 ? std::max(10.0 * db[k], kFloorDb) : kFloorDb;
    return out;
}
}  // namespace

namespace {
// WindowsOf, kept on this thread for the latest few axes and bands (a computation smooths on
// the same ones again and again).
const Windows& KeptWindows(std::size_t n, double df, const std::vector<SmoothBand>& bands) {
    struct Entry {
        std::size_t n;
        double df;
        std::vector<SmoothBand> bands;
        Windows windows;
    };
    constexpr std::size_t kKept = 4;
    thread_local std::vector<std::unique_ptr<Entry>> kept;  // most recent last
    const auto same = [&](const std::unique_ptr<Entry>& e) {
        return e->n == n && e->df == df &&
               std::equal(e->bands.begin(), e->bands.end(), bands.begin(), bands.end(),
                          [](const SmoothBand& a, const SmoothBand& b) {
                              return a.start == b.start && a.stop == b.stop && a.octave == b.octave;
                          });
    };
    const auto at = std::find_if(kept.begin(), kept.end(), same);
    if (at != kept.end()) {
        std::rotate(at, at + 1, kept.end());
    } else {
        if (kept.size() == kKept) kept.erase(kept.begin());
        kept.push_back(std::make_unique<Entry>(Entry{n, df, bands, WindowsOf(n, df, bands)}));
    }
    return kept.back()->windows;
}
}  // namespace

std::vector<double> SmoothMagnitudeDb(std::span<const double> magDb, double df,
                                      const std::vector<SmoothBand>& bands) {
    constexpr std::size_t kKeptPoints = std::size_t(1) << 17;  // longer axes are rare
    if (magDb.size() > kKeptPoints) {
        const Windows w = WindowsOf(magDb.size(), df, bands);
        return SmoothOver(magDb, w.lo, w.hi);
    }
    const Windows& w = KeptWindows(magDb.size(), df, bands);
    return SmoothOver(magDb, w.lo, w.hi);
}

std::vector<double> SmoothLinear(std::span<const double> values, double df,
                                 const std::vector<SmoothBand>& bands) {
    return WindowMean(values, df, bands);
}

namespace {
// Points lo..hi of the window centred on point k from f / half to f * half (k always inside).
std::pair<std::size_t, std::size_t> WindowOf(std::size_t k, double half, double df, std::size_t n) {
    const double f = double(k) * df;
    const std::size_t lo = std::min(k, std::size_t(std::max(1.0, std::ceil(f / half / df))));
    const std::size_t hi = std::max(k, std::min(n - 1, std::size_t(std::floor(f * half / df))));
    return {lo, hi};
}
// The same for a window of b octaves.
std::pair<std::size_t, std::size_t> WindowAt(std::size_t k, double b, double df, std::size_t n) {
    return WindowOf(k, std::exp2(b / 2), df, n);
}

// Local-linear fits (in log frequency) of one curve over windows of any width, from prefix
// sums (O(1) a point).
class LocalLinearFit {
public:
    LocalLinearFit(std::span<const double> values, double df)
        : m_df(df), m_values(values.begin(), values.end()), m_x(values.size()) {
        const std::size_t n = values.size();
        m_s1.assign(n + 1, 0.0), m_s2.assign(n + 1, 0.0), m_t0.assign(n + 1, 0.0), m_t1.assign(n + 1, 0.0);
        for (std::size_t k = 0; k < n; ++k) {
            m_x[k] = std::log2(std::max(double(k), 0.5) * df);
            m_s1[k + 1] = m_s1[k] + m_x[k];
            m_s2[k + 1] = m_s2[k] + m_x[k] * m_x[k];
            m_t0[k + 1] = m_t0[k] + values[k];
            m_t1[k + 1] = m_t1[k] + m_x[k] * values[k];
        }
    }
    // The fit at point k (k > 0) over the window from f / half to f * half.
    double At(std::size_t k, double half) const {
        const auto [lo, hi] = WindowOf(k, half, m_df, m_values.size());
        const double xk = m_x[k];
        const double c0 = double(hi - lo + 1);
        const double c1 = (m_s1[hi + 1] - m_s1[lo]) - c0 * xk;
        const double c2 = (m_s2[hi + 1] - m_s2[lo]) - 2 * xk * (m_s1[hi + 1] - m_s1[lo]) + c0 * xk * xk;
        const double y0 = m_t0[hi + 1] - m_t0[lo];
        const double y1 = (m_t1[hi + 1] - m_t1[lo]) - xk * y0;
        const double det = c0 * c2 - c1 * c1;
        return det > 1e-12 * c0 * c2 ? (c2 * y0 - c1 * y1) / det : y0 / c0;
    }
    // The fit over each point's window of width[k] octaves; the value itself where the width
    // is 0.
    std::vector<double> Over(std::span<const double> width) const {
        std::vector<double> out = m_values;
        for (std::size_t k = 1; k < out.size(); ++k)
            if (width[k] > 0) out[k] = At(k, std::exp2(width[k] / 2));
        return out;
    }

private:
    double m_df;
    std::vector<double> m_values, m_x;  // the curve, log2(f)
    std::vector<double> m_s1, m_s2, m_t0, m_t1;  // prefix sums of x, x^2, values, x * values
};
}  // namespace

NoiseAwareSmoother::NoiseAwareSmoother(std::span<const double> magDb, double df, std::size_t n, double sigma,
                                       std::vector<SmoothBand> bands)
    : m_df(df), m_bands(std::move(bands)), m_widening(magDb.size(), 0.0) {
    const std::size_t bins = magDb.size();
    {
        Windows w = WindowsOf(bins, df, m_bands);
        m_lo = std::move(w.lo);
        m_hi = std::move(w.hi);
    }
    if (!(std::isfinite(sigma) && sigma > 0) || bins < 3 || n == 0) return;
    const std::vector<double> narrow = SmoothMagnitudeDb(magDb, df, m_bands);
    // Energy (time domain) of the response inside a window of b octaves around each point:
    // both halves of the transform, 1/n of the bins' power (Parseval).
    std::vector<double> prefix(bins + 1, 0.0);
    for (std::size_t k = 0; k < bins; ++k) prefix[k + 1] = prefix[k] + std::pow(10.0, magDb[k] / 10.0);
    const auto spreadDb = [&](std::size_t k, double b) {
        const auto [lo, hi] = WindowAt(k, b, df, bins);
        const double energy = 2 * (prefix[hi + 1] - prefix[lo]) / double(n);
        return energy > 0 ? 20 / std::log(10.0) * 2 * sigma / std::sqrt(energy) : 1e9;
    };
    std::vector<double> own(bins, 0.0), spread0(bins, 0.0);
    for (std::size_t k = 1; k < bins; ++k) {
        own[k] = WidthAt(double(k) * df, m_bands);
        spread0[k] = spreadDb(k, std::max(own[k], 1e-3));
    }
    // The fit's width: F times the user's (F from 1 up to kNoiseMaxWidthOctaves), the one
    // whose predicted mean square error is least. Its noise variance is the user-smoothed
    // level's, sd^2, over F. Its bias shows in what it removes from the user-smoothed curve:
    // over the window, the mean square of that is its bias^2 plus the noise it removes,
    // sd^2 (1 - 1/F); so the error, bias^2 + sd^2 / F, is that mean square + sd^2 (2/F - 1).
    // The spread is 20 log10 of the power's relative deviation: twice sd in dB.
    const LocalLinearFit fit(narrow, df);
    std::vector<double> bestF(bins, 1.0), bestError(bins, 0.0);
    double widest = 1;
    for (std::size_t k = 1; k < bins; ++k) {
        bestError[k] = spread0[k] * spread0[k] / 4;
        if (own[k] > 0) widest = std::max(widest, kNoiseMaxWidthOctaves / own[k]);
    }
    const double widthStep = (widest - 1) / kNoiseWidthSteps;
    // Only points whose choice reaches a point that may widen (through the averaging below)
    // are weighed, and the fits are needed only inside their windows.
    const auto near = [&](const std::vector<char>& marked) {
        std::vector<double> count(bins + 1, 0.0);
        for (std::size_t k = 0; k < bins; ++k) count[k + 1] = count[k] + marked[k];
        std::vector<char> out(bins, 0);
        for (std::size_t k = 1; k < bins; ++k) {
            const auto [lo, hi] = WindowAt(k, kNoiseMaxWidthOctaves, df, bins);
            out[k] = count[hi + 1] > count[lo];
        }
        return out;
    };
    std::vector<char> mayWiden(bins, 0);
    for (std::size_t k = 1; k < bins; ++k) mayWiden[k] = own[k] > 0 && spread0[k] > kNoiseSpreadDb;
    const std::vector<char> weighed = near(mayWiden), fitted = near(weighed);
    // Half-widths (as factors) of each point's fit and window, one step wider each round.
    std::vector<double> step(bins, 1.0), fitHalf(bins, 1.0), windowHalf(bins, 1.0), removed(bins + 1, 0.0);
    for (std::size_t k = 1; k < bins; ++k) {
        step[k] = std::exp2(own[k] * widthStep / 2);
        windowHalf[k] = std::exp2(own[k] / 2);
    }
    for (int rung = 1; rung <= kNoiseWidthSteps && widest > 1; ++rung) {
        const double F = 1 + rung * widthStep;
        for (std::size_t k = 1; k < bins; ++k) {
            fitHalf[k] *= step[k];
            windowHalf[k] *= step[k];
            const double d = own[k] > 0 && fitted[k] ? fit.At(k, fitHalf[k]) - narrow[k] : 0.0;
            removed[k + 1] = removed[k] + d * d;
        }
        for (std::size_t k = 1; k < bins; ++k) {
            if (!weighed[k] || !(own[k] > 0) || own[k] * F > kNoiseMaxWidthOctaves * (1 + 1e-9)) continue;
            const auto [lo, hi] = WindowOf(k, windowHalf[k], df, bins);
            const double sd2 = spread0[k] * spread0[k] / 4;
            const double error = (removed[hi + 1] - removed[lo]) / double(hi - lo + 1) + sd2 * (2 / F - 1);
            if (error < bestError[k]) bestError[k] = error, bestF[k] = F;
        }
    }
    // The choice follows the noise of the curve it is made on: the width (octaves) averaged
    // over the widest window changes little when the noise does.
    for (std::size_t k = 1; k < bins; ++k) bestF[k] *= own[k];
    bestF = WindowMean(bestF, df, {{0, std::numeric_limits<double>::infinity(), kNoiseMaxWidthOctaves}});
    for (std::size_t k = 1; k < bins; ++k) bestF[k] = own[k] > 0 ? std::max(bestF[k] / own[k], 1.0) : 1.0;
    // Never wider than it takes to bring the spread down to kNoiseSpreadDb (it falls with the
    // square root of the width); the wider curve may leave the narrow one by no more than
    // kNoiseSpreadRange of the narrow one's spread.
    std::vector<double> range(bins, 0.0);
    for (std::size_t k = 1; k < bins; ++k) {
        if (!(own[k] > 0) || spread0[k] <= kNoiseSpreadDb) continue;
        const double ratio = spread0[k] / kNoiseSpreadDb;
        m_widening[k] = own[k] * (std::min(ratio * ratio, bestF[k]) - 1);
        range[k] = kNoiseSpreadRange * spread0[k];
    }
    m_wide = fit.Over(m_widening);
    for (std::size_t k = 0; k < bins; ++k) m_wide[k] = narrow[k] + std::clamp(m_wide[k] - narrow[k], -range[k], range[k]);
    m_narrow = narrow;
}

std::vector<double> NoiseAwareSmoother::Apply(std::span<const double> magDb) const {
    std::vector<double> out = magDb.size() == m_lo.size() ? SmoothOver(magDb, m_lo, m_hi)
                                                          : SmoothMagnitudeDb(magDb, m_df, m_bands);
    if (out.size() != m_wide.size()) return out;
    // The user's smoothing of (measurement + change), minus the measurement's, is what the
    // change adds; the measurement's part is its noise-aware curve.
    for (std::size_t k = 0; k < out.size(); ++k) out[k] += m_wide[k] - m_narrow[k];
    return out;
}

std::vector<double> NoiseAwareSmoother::Widen(std::span<const double> curve) const {
    if (curve.size() != m_widening.size()) return {curve.begin(), curve.end()};
    return LocalLinearFit(curve, m_df).Over(m_widening);
}

}  // namespace Platform::Aeq
