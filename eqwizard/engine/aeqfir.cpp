#include "eqwizard/engine/aeqfir.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "eqwizard/engine/aeqvecmath.h"
#include "platform/fft.h"
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Platform::Aeq {

RealFftPlan& ThreadFftPlan(std::size_t n) {
    // Most recently asked for last: a plan in use is never the one that makes room.
    constexpr std::size_t kKept = 8;
    thread_local std::vector<std::unique_ptr<RealFftPlan>> plans;
    for (auto p = plans.begin(); p != plans.end(); ++p)
        if ((*p)->Size() == n) {
            std::rotate(p, p + 1, plans.end());
            return *plans.back();
        }
    if (plans.size() == kKept) plans.erase(plans.begin());
    plans.push_back(std::make_unique<RealFftPlan>(n));
    return *plans.back();
}

namespace {
// One transform plan for every transform of a design (all of length n).
struct Transforms {
    explicit Transforms(std::size_t n) : plan(ThreadFftPlan(n)) {}
    Spectrum Forward(std::span<const double> x) {
        Spectrum out;
        plan.Forward(x, out);
        return out;
    }
    std::vector<double> Inverse(const Spectrum& bins) {
        std::vector<double> out;
        plan.Inverse(bins, out);
        return out;
    }
    RealFftPlan& plan;
};

// kept (may be null) gives the spectra of recent magnitudes and takes this one's.
Spectrum MinimumPhase(const std::vector<double>& magnitude, Transforms& fft,
                      FirFitCache* kept = nullptr) {
    if (kept) {
        auto& entries = kept->minimumPhase;
        const auto same = std::find_if(entries.begin(), entries.end(), [&magnitude](const auto& e) {
            return e->magnitude == magnitude;
        });
        if (same != entries.end()) {
            std::rotate(same, same + 1, entries.end());
            return entries.back()->spectrum;
        }
    }
    const std::size_t n = fft.plan.Size();
    const std::size_t bins = magnitude.size();
    std::vector<double> a(bins), b(bins);
    for (std::size_t k = 0; k < bins; ++k) a[k] = std::max(magnitude[k], 1e-10);
    Vec::Log(a, a);
    std::vector<double> c = fft.Inverse(Spectrum(a.begin(), a.end()));
    for (std::size_t i = 1; i < n / 2; ++i) c[i] *= 2;
    for (std::size_t i = n / 2 + 1; i < n; ++i) c[i] = 0;
    Spectrum s = fft.Forward(c);
    // exp of each complex value: exp(re) (cos(im), sin(im)).
    std::vector<double> m(bins);
    for (std::size_t k = 0; k < bins; ++k) m[k] = s[k].real(), a[k] = s[k].imag();
    Vec::Exp(m, m);
    Vec::SinCos(a, a, b);
    for (std::size_t k = 0; k < bins; ++k) s[k] = {m[k] * b[k], m[k] * a[k]};
    if (kept) {
        constexpr std::size_t kKept = 4;
        auto& entries = kept->minimumPhase;
        if (entries.size() == kKept) entries.erase(entries.begin());
        entries.push_back(std::make_shared<const FirFitCache::MinimumPhaseEntry>(
            FirFitCache::MinimumPhaseEntry{magnitude, s}));
    }
    return s;
}
}  // namespace

Spectrum MinimumPhaseSpectrum(const std::vector<double>& magnitude, std::size_t n) {
    Transforms fft(n);
    return MinimumPhase(magnitude, fft);
}

namespace {
// Window over the taps: flat, with raised-cosine flanks over 30 % of each side of the
// impulse position (none before it for a front-loaded design).
std::vector<double> TapWindow(int taps, double centre, bool frontLoaded) {
    std::vector<double> w(std::size_t(taps), 1.0);
    const double left = frontLoaded ? 0.0 : std::max(0.0, centre) * 0.3;
    const double right = (double(taps - 1) - std::max(0.0, centre)) * 0.3;
    for (int i = 0; i < taps; ++i) {
        const double x = double(i);
        if (left > 0 && x < left) w[std::size_t(i)] = 0.5 * (1 - std::cos(kPi * (x + 1) / (left + 1)));
        const double fromEnd = double(taps - 1) - x;
        if (right > 0 && fromEnd < right)
            w[std::size_t(i)] *= 0.5 * (1 - std::cos(kPi * (fromEnd + 1) / (right + 1)));
    }
    return w;
}

// TapWindow, kept for the next designs.
const std::vector<double>& KeptTapWindow(FirFitCache& kept, int taps, double centre,
                                         bool frontLoaded) {
    constexpr std::size_t kKept = 64;
    if (kept.windowTaps != taps || kept.windows.size() >= kKept) {
        kept.windows.clear();
        kept.windowTaps = taps;
    }
    auto [at, made] = kept.windows.try_emplace({centre, frontLoaded});
    if (made) at->second = TapWindow(taps, centre, frontLoaded);
    return at->second;
}

struct Candidate {
    std::vector<double> taps;
    double latency = 0;
    double error = 0;
    bool minPhase = false;
    std::vector<double> magnitude;  // the wanted magnitude as lowered for the boost limit
    Spectrum minimumPhase;          // with that magnitude; empty for a linear-phase design
    // A ranked minimum-phase candidate is designed on the whole grid: its realised and wanted
    // spectra, so that it serves as the design when it is chosen.
    Spectrum got, wanted;
};

// The first `taps` samples of the spectrum's impulse response under the tap window: the
// quick design that ranks the latency candidates.
std::vector<double> Realise(const Spectrum& wanted, Transforms& fft, int taps, double centre,
                            bool frontLoaded, FirFitCache& kept) {
    const std::vector<double> h = fft.Inverse(wanted);
    const std::vector<double>& w = KeptTapWindow(kept, taps, centre, frontLoaded);
    std::vector<double> out(static_cast<std::size_t>(taps));
    for (int i = 0; i < taps; ++i) out[std::size_t(i)] = h[std::size_t(i)] * w[std::size_t(i)];
    return out;
}

// Weighted least-squares fit of `taps` coefficients to the wanted spectrum: minimises
// sum_k W_k |H(w_k) - D_k|^2 over the transform's bins. The normal equations are Toeplitz;
// their first row and right side come from two inverse transforms. The row depends on the
// weight alone: made when `row` is empty and kept there for the next fit with that weight.
std::vector<double> LeastSquares(const Spectrum& wanted, const std::vector<double>& lsWeight,
                                 Transforms& fft, int taps, FirFitCache& fit,
                                 std::vector<double>& row) {
    Spectrum wd(lsWeight.size());
    for (std::size_t k = 0; k < wd.size(); ++k) wd[k] = lsWeight[k] * wanted[k];
    if (row.empty()) {
        row = fft.Inverse(Spectrum(lsWeight.begin(), lsWeight.end()));
        row.resize(std::size_t(taps));
        row[0] *= 1 + 1e-9;  // keeps the system definite when the weights leave bands empty
    }
    const std::vector<double>& t = row;
    std::vector<double> p = fft.Inverse(wd);
    p.resize(std::size_t(taps));
    const auto same = std::find_if(fit.entries.begin(), fit.entries.end(),
                                   [&t](const auto& e) { return e->row == t; });
    if (same != fit.entries.end()) {
        std::rotate(same, same + 1, fit.entries.end());
        return fit.entries.back()->inverse.Solve(p);
    }
    auto made = std::make_shared<FirFitCache::Entry>();
    if (!made->inverse.Factor(t)) return {};
    made->row = t;
    ++fit.factored;
    constexpr std::size_t kKept = 4;
    if (fit.entries.size() == kKept) fit.entries.erase(fit.entries.begin());
    fit.entries.push_back(made);
    return made->inverse.Solve(p);
}

// Weight of each bin in the least-squares fit: equal per octave (1/f) down to the lowest
// frequency the taps hold one period of, where the correction counts fully and 5 % elsewhere.
std::vector<double> FitWeights(const FirRequest& r) {
    const std::size_t bins = r.n / 2 + 1;
    const double fLow = kSampleRate / double(r.taps);
    std::vector<double> w(bins);
    for (std::size_t k = 0; k < bins; ++k) {
        const double f = double(k) * kSampleRate / double(r.n);
        const std::vector<double>& fit = r.fitWeight.empty() ? r.weight : r.fitWeight;
        const double inRange = fit.empty() ? 1.0 : std::clamp(fit[k], 0.0, 1.0);
        w[k] = (0.05 + inRange) / std::max(f, fLow);
    }
    return w;
}

// Weighted RMS error (dB) of the realised spectrum got against the wanted one.
// got holds every stride-th bin of the design's grid, wanted every bin, or every stride-th
// when wantedStrided.
double ErrorDb(const FirRequest& r, const Spectrum& got, const Spectrum& wanted, bool complexError,
               std::size_t stride = 1, bool wantedStrided = false) {
    // The bins that count, their weights, and the ratio whose logarithm is the error there.
    std::vector<double> w, ratio;
    w.reserve(got.size());
    ratio.reserve(got.size());
    for (std::size_t j = 1; j < got.size(); ++j) {
        const std::size_t k = j * stride;
        const double wk = r.weight.empty() ? 1.0 : r.weight[k];
        if (wk <= 0) continue;
        w.push_back(wk);
        const std::complex<double> want = wanted[wantedStrided ? j : k];
        if (complexError) {
            ratio.push_back(1 + std::sqrt(std::norm(got[j] - want)) /
                                    std::max(std::sqrt(std::norm(want)), 1e-9));
        } else {
            ratio.push_back(std::max(std::norm(got[j]), 1e-20) / std::max(std::norm(want), 1e-20));
        }
    }
    Vec::Log10(ratio, ratio);
    const double dbPerDecade = complexError ? 20 : 10;
    double sum = 0, weight = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double e = dbPerDecade * ratio[i];
        sum += w[i] * e * e;
        weight += w[i];
    }
    return weight > 0 ? std::sqrt(sum / weight) : 0.0;
}

// How far (dB) the realised spectrum, in series with the fixed part, passes limitDb at its
// worst bin (<= 0: nowhere); where bins pass it, the wanted magnitude there is lowered a little
// more than they pass it when lower is given.
// got may hold every stride-th bin only (then without lower).
double Excess(const FirRequest& r, const Spectrum& got, double limitDb, std::vector<double>* lower,
              std::size_t stride = 1) {
    // Without a fixed part only the bins above the limit's power need a logarithm. The
    // ceiling is one value over most of the grid, so its last power is reused; it is held as it
    // stands (a correction that keeps the level there passes nothing), what passes it between
    // the bins the device check takes off the whole.
    const double limitNorm = std::pow(10.0, limitDb / 10);
    double lastCeilingDb = NAN, ceilingNorm = limitNorm;
    double worst = 0;
    for (std::size_t k = 0; k < got.size(); ++k) {
        double atDb = limitDb, atNorm = limitNorm;
        if (k * stride < r.ceilingDb.size() && r.ceilingDb[k * stride] + 1e-6 < limitDb) {
            atDb = r.ceilingDb[k * stride] + 1e-6;
            if (atDb != lastCeilingDb)
                lastCeilingDb = atDb, ceilingNorm = std::pow(10.0, atDb / 10);
            atNorm = ceilingNorm;
        }
        const double power = std::norm(got[k]);
        if (r.fixedDb.empty() && !(power > atNorm)) continue;
        const double db = 10 * std::log10(std::max(power, 1e-24)) +
                          (r.fixedDb.empty() ? 0.0 : r.fixedDb[k * stride]);
        const double excess = db - atDb;
        if (excess > 0 && lower) (*lower)[k] *= std::pow(10.0, -(excess + 0.02) / 20);
        worst = std::max(worst, excess);
    }
    return worst;
}

// What every candidate of a design shares: the minimum-phase spectrum of the wanted magnitude
// before the boost limit lowers it, and the excess-phase correction as unit phasors.
struct Shared {
    Spectrum minimumPhase, phasors;
};

// Designs one candidate; latency < 0 asks for the minimum-phase design. The wanted magnitude
// is lowered where the realised response would pass the boost limit, and the taps scaled
// down as a last resort, so the limit always holds. A lowering of a hair (kSmallLowering at
// most, at a few bins) the minimum-phase spectrum takes in its magnitude and keeps its phase;
// a larger one makes it anew. A design no fit follows (lsWeight null) hands on the spectrum of
// the magnitude as it lowered it.
Candidate DesignOne(const FirRequest& r, std::vector<double> magnitude, double latency, int passes,
                    Transforms& fft, const Shared& shared, FirFitCache& kept,
                    const std::vector<double>* lsWeight = nullptr, std::size_t rankStride = 1) {
    const bool minPhase = latency < 0;
    const bool complexError = !r.phaseRad.empty();
    // A hair below the limit, so that no frequency between the bins passes it.
    const double limitDb = r.maxBoostDb - 0.05;
    Candidate c;
    c.minPhase = minPhase;
    Spectrum wanted, got;
    std::vector<double> row;  // of the least-squares fit, made by its first pass
    constexpr double kStuck = 0.8;  // a pass that leaves more of the excess than this is the last
    double lastWorst = 0;
    const bool withMinimumPhase = minPhase || complexError;
    if (withMinimumPhase)
        c.minimumPhase = shared.minimumPhase.size() == magnitude.size()
                             ? shared.minimumPhase
                             : MinimumPhase(magnitude, fft, &kept);
    std::vector<double> before;
    constexpr double kSmallLowering = 0.1;  // dB
    const bool handsOn = !lsWeight;
    for (int pass = 0; pass < passes; ++pass) {
        if (minPhase) {
            wanted = c.minimumPhase;
        } else {
            // With a phase correction the magnitude correction is minimum phase and the
            // excess phase is added to it; without, it is linear phase around the latency.
            if (complexError)
                wanted = c.minimumPhase;
            else wanted.assign(magnitude.begin(), magnitude.end());
            // The delay's phase turns by a fixed step per bin; taken exactly every kExact bins.
            constexpr std::size_t kExact = 256;
            const double turnPerBin = -2 * kPi * latency / double(r.n);
            const std::complex<double> step = std::polar(1.0, turnPerBin);
            std::complex<double> turn = 1;
            for (std::size_t k = 0; k < magnitude.size(); ++k) {
                if (k % kExact == 0) turn = std::polar(1.0, turnPerBin * double(k));
                wanted[k] *= complexError ? shared.phasors[k] * turn : turn;
                turn *= step;
            }
            KeepEndsReal(wanted);
        }
        c.taps = lsWeight ? LeastSquares(wanted, *lsWeight, fft, r.taps, kept, row)
                          : std::vector<double>{};
        if (c.taps.empty())
            c.taps = Realise(wanted, fft, r.taps, minPhase ? 0.0 : latency, minPhase, kept);
        got = fft.Forward(c.taps);
        if (withMinimumPhase) before = magnitude;
        const double worst = Excess(r, got, limitDb, &magnitude);
        if (worst <= 0) break;
        // Where lowering the passing bins hardly helps (a peak the taps make of a wider
        // stretch), more passes would not either: the taps are scaled now.
        const bool stuck = pass > 0 && worst > kStuck * lastWorst;
        lastWorst = worst;
        // A fit that passes the limit by a hair is scaled by that hair rather than fitted again.
        const bool hair = lsWeight && worst <= kSmallLowering;
        const bool last = pass == passes - 1 || stuck || hair;
        // The spectrum follows the magnitude for the next pass, and for the fit that starts
        // from the windowed design.
        if (withMinimumPhase && (!last || handsOn)) {
            if (worst > kSmallLowering) {
                c.minimumPhase = MinimumPhase(magnitude, fft, &kept);
            } else {
                for (std::size_t k = 0; k < magnitude.size(); ++k)
                    if (magnitude[k] != before[k]) c.minimumPhase[k] *= magnitude[k] / before[k];
            }
        }
        if (last) {
            const double scale = std::pow(10.0, -worst / 20);
            for (double& t : c.taps) t *= scale;
            for (auto& v : got) v *= scale;
            break;
        }
    }
    if (rankStride > 1) {
        // Ranked on every rankStride-th bin, as the other candidates are.
        const std::size_t coarse = (got.size() - 1) / rankStride + 1;
        Spectrum g(coarse), w(coarse);
        for (std::size_t j = 0; j < coarse; ++j)
            g[j] = got[j * rankStride], w[j] = wanted[j * rankStride];
        c.error = ErrorDb(r, g, w, complexError, rankStride, true);
        if (minPhase) c.got = std::move(got), c.wanted = std::move(wanted);
    } else {
        c.error = ErrorDb(r, got, wanted, complexError);
    }
    c.magnitude = std::move(magnitude);
    if (minPhase) {
        std::size_t peak = 0;
        for (std::size_t i = 0; i < c.taps.size(); ++i)
            if (std::abs(c.taps[i]) > std::abs(c.taps[peak])) peak = i;
        c.latency = double(peak);
    } else {
        c.latency = latency;
    }
    return c;
}
// The one-pass candidate at a whole-sample latency, as DesignOne makes it, from base (the
// wanted spectrum before the delay, its ends made real as DesignOne makes them) and its impulse
// response: a delay by whole samples turns that impulse round the circle, so one inverse
// transform serves every such latency. Its limit and error are taken on every stride-th bin
// only, by the coarse transform (of n / stride points, no fewer than the taps: the same values
// there as the full one).
Candidate ShiftedCandidate(const FirRequest& r, const Spectrum& base,
                           const std::vector<double>& baseImpulse, long latency,
                           Transforms& coarseFft, std::size_t stride, FirFitCache& kept) {
    const std::size_t n = r.n;
    Candidate c;
    c.latency = double(latency);
    const std::vector<double>& w = KeptTapWindow(kept, r.taps, c.latency, false);
    c.taps.resize(std::size_t(r.taps));
    // Sample i of the delayed impulse is sample i - latency of the circle.
    std::size_t from = (n - std::size_t(latency) % n) % n;
    for (std::size_t i = 0; i < c.taps.size(); ++i, from = from + 1 == n ? 0 : from + 1)
        c.taps[i] = baseImpulse[from] * w[i];
    Spectrum got = coarseFft.Forward(c.taps);
    const double worst = Excess(r, got, r.maxBoostDb - 0.05, nullptr, stride);
    if (worst > 0) {
        const double scale = std::pow(10.0, -worst / 20);
        for (double& t : c.taps) t *= scale;
        for (auto& v : got) v *= scale;
    }
    const bool complexError = !r.phaseRad.empty();
    if (!complexError) {
        c.error = ErrorDb(r, got, base, false, stride);  // the delay leaves the magnitude alone
        return c;
    }
    Spectrum wanted(got.size());
    constexpr std::size_t kExact = 32;
    const double turnPerBin = -2 * kPi * c.latency * double(stride) / double(n);
    const std::complex<double> step = std::polar(1.0, turnPerBin);
    std::complex<double> turn = 1;
    for (std::size_t j = 0; j < wanted.size(); ++j) {
        if (j % kExact == 0) turn = std::polar(1.0, turnPerBin * double(j));
        wanted[j] = base[j * stride] * turn;
        turn *= step;
    }
    KeepEndsReal(wanted);
    c.error = ErrorDb(r, got, wanted, true, stride, true);
    return c;
}
}  // namespace

namespace {
FirRequest Clamped(const FirRequest& r0) {
    FirRequest r = r0;
    r.taps = std::clamp(r.taps, kMinFirTaps, kMaxFirTaps);
    return r;
}

// The excess-phase correction as unit phasors; empty without one.
Spectrum Phasors(const FirRequest& r) {
    if (r.phaseRad.empty()) return {};
    const std::size_t bins = r.n / 2 + 1;
    std::vector<double> sine(bins, 0.0), cosine(bins);
    std::copy_n(r.phaseRad.begin(), std::min(bins, r.phaseRad.size()), sine.begin());
    Vec::SinCos(sine, sine, cosine);
    Spectrum p(bins);
    for (std::size_t k = 0; k < bins; ++k) p[k] = {cosine[k], sine[k]};
    return p;
}
}  // namespace

FirDesign DesignFir(const FirRequest& r0) {
    const FirRequest r = Clamped(r0);
    const std::size_t bins = r.n / 2 + 1;
    // The wanted magnitude, from its dB as natural logarithms.
    std::vector<double> magnitude(bins, 0.0);
    const double fadeEnd = std::min(r.freqLimitHz * 1.1, kSampleRate / 2);
    const double perDb = std::log(10.0) / 20;
    for (std::size_t k = 0; k < bins && k < r.magnitudeDb.size(); ++k) {
        const double f = double(k) * kSampleRate / double(r.n);
        double fade = 1;
        if (f >= fadeEnd) fade = 0;
        else if (f > r.freqLimitHz) fade = 0.5 * (1 + std::cos(kPi * (f - r.freqLimitHz) / (fadeEnd - r.freqLimitHz)));
        const double rest = std::min(r.restDb, r.maxBoostDb);
        magnitude[k] = (rest + (std::min(r.magnitudeDb[k], r.maxBoostDb) - rest) * fade) * perDb;
    }
    Vec::Exp(magnitude, magnitude);
    // The impulse keeps at least 48 samples (1 ms) after it.
    const double maxLatency = std::max(1.0, double(r.taps - 48));
    const bool phase = !r.phaseRad.empty();
    FirFitCache own;
    FirFitCache& kept = r.fitCache ? *r.fitCache : own;
    Transforms fft(r.n);
    Shared shared;
    if (phase || r.minimumPhase || r.autoLatency)
        shared.minimumPhase = MinimumPhase(magnitude, fft, &kept);
    shared.phasors = Phasors(r);
    // The latency designed for; -1 asks for the minimum-phase design.
    double latency;
    std::optional<Candidate> ranked;  // the minimum-phase candidate, when chosen
    if (!r.autoLatency) {
        if (!phase && r.minimumPhase)
            latency = -1;
        else if (!phase && r.linearPhase)
            latency = (r.taps - 1) / 2.0;
        else
            latency = std::clamp(r.latencyMs * kSampleRate / 1000, 1.0, maxLatency);
    } else {
        // Ranked on a coarser grid: every stride-th bin, still two or more per tap.
        const std::size_t coarse =
            std::min(r.n, std::max<std::size_t>(4096, NextPowerOfTwo(2 * std::size_t(r.taps))));
        const std::size_t stride = r.n / coarse;
        Transforms coarseFft(coarse);
        std::vector<Candidate> candidates;
        if (!phase)
            candidates.push_back(
                DesignOne(r, magnitude, -1, 1, fft, shared, kept, nullptr, stride));
        const double step = std::max(24.0, double(r.taps) / 16);
        Spectrum base(magnitude.begin(), magnitude.end());
        if (phase)
            for (std::size_t k = 0; k < bins; ++k)
                base[k] = shared.minimumPhase[k] * shared.phasors[k];
        KeepEndsReal(base);
        const std::vector<double> baseImpulse = fft.Inverse(base);
        for (double l = 48; l <= maxLatency; l += step)
            candidates.push_back(
                l == std::floor(l)
                    ? ShiftedCandidate(r, base, baseImpulse, long(l), coarseFft, stride, kept)
                    : DesignOne(r, magnitude, l, 1, fft, shared, kept, nullptr, stride));
        if (candidates.empty())
            candidates.push_back(DesignOne(r, magnitude, maxLatency, 1, fft, shared, kept));
        double best = 1e300;
        const Candidate* chosen = &candidates.front();
        for (const Candidate& c : candidates)
            if (c.error < best) {
                best = c.error;
                chosen = &c;
            }
        if (r.minimizeLatency) {
            // The lowest latency whose error stays near the best one.
            const double slack = r.minimizeError ? best * 0.15 + 0.05 : best * 0.5 + 0.1;
            for (const Candidate& c : candidates)
                if (c.error <= best + slack && c.latency < chosen->latency) chosen = &c;
        }
        latency = chosen->minPhase ? -1.0 : chosen->latency;
        if (chosen->minPhase) ranked = std::move(candidates.front());
    }
    // The candidates are ranked on one pass each. The chosen latency is designed again on the
    // whole grid, in one pass with its taps scaled to the boost limit (the minimum-phase
    // candidate already is, and is only scored on every bin); the weighted least-squares fit
    // starts from the magnitude lowered where that design passed the limit, and is kept when it
    // is closer.
    Candidate windowed;
    if (ranked) {
        windowed = std::move(*ranked);
        windowed.error = ErrorDb(r, windowed.got, windowed.wanted, false);
    } else {
        windowed = DesignOne(r, std::move(magnitude), latency, 1, fft, shared, kept);
    }
    FirDesign out{std::move(windowed.taps),
                  windowed.latency,
                  windowed.error,
                  latency,
                  std::move(windowed.magnitude),
                  std::move(windowed.minimumPhase)};
    return r.leastSquares ? FitFir(r, out) : out;
}

FirDesign FitFir(const FirRequest& r0, const FirDesign& windowed) {
    const FirRequest r = Clamped(r0);
    FirFitCache own;
    FirFitCache& kept = r.fitCache ? *r.fitCache : own;
    Transforms fft(r.n);
    const std::vector<double> lsWeight = FitWeights(r);
    Shared settled;  // the windowed design's magnitude is its own
    settled.minimumPhase = windowed.settledMinimumPhase;
    settled.phasors = Phasors(r);
    Candidate fitted = DesignOne(r, windowed.settledMagnitude, windowed.designLatency, 3, fft,
                                 settled, kept, &lsWeight);
    if (!(fitted.error < windowed.errorDb)) return windowed;
    return {std::move(fitted.taps),
            fitted.latency,
            fitted.error,
            windowed.designLatency,
            windowed.settledMagnitude,
            windowed.settledMinimumPhase};
}

namespace {
// The forward predictor a (a[0] = 1) of order n - 1 of the Toeplitz matrix with first row t:
// T a = err e1, by the Levinson-Durbin recursion; tr is t reversed, so each step's sum runs
// forward through memory. False when the recursion breaks down. Each step's sum is sixteen
// partial sums, independent chains the processor overlaps; the wide form keeps them in four
// vectors and reverses the update's upper half in registers, so both forms make the same
// operations in the same order and give the same predictor to the last bit.
double StepGain(double (&d)[16], double err) {
    double q[4];
    for (std::size_t j = 0; j < 4; ++j) q[j] = (d[j] + d[4 + j]) + (d[8 + j] + d[12 + j]);
    return -((q[0] + q[1]) + (q[2] + q[3])) / err;
}

bool PredictorNarrow(const double* tr, std::size_t n, double* a, double& err) {
    for (std::size_t m = 1; m < n; ++m) {
        const double* tm = tr + (n - 1 - m);  // tm[i] = t[m - i]
        double d[16] = {};
        std::size_t i = 0;
        for (; i + 16 <= m; i += 16)
            for (std::size_t j = 0; j < 16; ++j) d[j] += a[i + j] * tm[i + j];
        for (; i < m; ++i) d[0] += a[i] * tm[i];
        const double k = StepGain(d, err);
        for (std::size_t i = 0, j = m; i <= j; ++i, --j) {
            const double ai = a[i], aj = a[j];
            a[i] = ai + k * aj;
            a[j] = aj + k * ai;
            if (j == 0) break;
        }
        err *= 1 - k * k;
        if (!(err > 0)) return false;
    }
    return true;
}

#if defined(__x86_64__)
[[gnu::target("avx2")]] bool PredictorWide(const double* tr, std::size_t n, double* a,
                                           double& err) {
    for (std::size_t m = 1; m < n; ++m) {
        const double* tm = tr + (n - 1 - m);
        __m256d s[4] = {_mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd(),
                        _mm256_setzero_pd()};
        std::size_t i = 0;
        for (; i + 16 <= m; i += 16)
            for (std::size_t q = 0; q < 4; ++q)
                s[q] = _mm256_add_pd(s[q], _mm256_mul_pd(_mm256_loadu_pd(a + i + 4 * q),
                                                         _mm256_loadu_pd(tm + i + 4 * q)));
        double d[16];
        for (std::size_t q = 0; q < 4; ++q) _mm256_storeu_pd(d + 4 * q, s[q]);
        for (; i < m; ++i) d[0] += a[i] * tm[i];
        const double k = StepGain(d, err);
        const __m256d kk = _mm256_set1_pd(k);
        std::size_t j = m;
        i = 0;
        for (; i + 7 <= j; i += 4, j -= 4) {  // a[i..i+3] and a[j-3..j], apart
            const __m256d x = _mm256_loadu_pd(a + i);
            const __m256d y = _mm256_permute4x64_pd(_mm256_loadu_pd(a + j - 3), 0x1b);
            _mm256_storeu_pd(a + i, _mm256_add_pd(x, _mm256_mul_pd(kk, y)));
            _mm256_storeu_pd(a + j - 3,
                             _mm256_permute4x64_pd(_mm256_add_pd(y, _mm256_mul_pd(kk, x)), 0x1b));
        }
        for (; i <= j; ++i, --j) {
            const double ai = a[i], aj = a[j];
            a[i] = ai + k * aj;
            a[j] = aj + k * ai;
            if (j == 0) break;
        }
        err *= 1 - k * k;
        if (!(err > 0)) return false;
    }
    return true;
}
#endif
}  // namespace

bool ToeplitzInverse::Factor(const std::vector<double>& t) {
    const std::size_t n = t.size();
    m_n = 0;
    if (n == 0 || !(t[0] > 0)) return false;
    std::vector<double> a(n, 0.0);
    a[0] = 1;
    double err = t[0];
    const std::vector<double> tr(t.rbegin(), t.rend());
#if defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("avx2");
    const auto predictor = wide ? PredictorWide : PredictorNarrow;
#else
    const auto predictor = PredictorNarrow;
#endif
    if (!predictor(tr.data(), n, a.data(), err)) return false;
    // T^-1 = (L(a) L(a)' - L(b) L(b)') / err, L(v) lower triangular Toeplitz with first column
    // v, b = (0, a[n-1], ..., a[1]); products with them are linear convolutions of length 2n.
    RealFftPlan& plan = ThreadFftPlan(NextPowerOfTwo(2 * n));
    std::vector<double> back(n, 0.0);
    for (std::size_t i = 1; i < n; ++i) back[i] = a[n - i];
    plan.Forward(a, m_a);
    plan.Forward(back, m_back);
    m_err = err;
    m_n = n;
    return true;
}

std::vector<double> ToeplitzInverse::Solve(const std::vector<double>& b) const {
    const std::size_t n = m_n;
    RealFftPlan& plan = ThreadFftPlan(NextPowerOfTwo(2 * n));
    Spectrum sb;
    plan.Forward(b, sb);
    // L(v)' b: the correlation, conj(V) B; L(v) u: the convolution, V U; each cut to n samples.
    Spectrum s1(sb.size()), s2(sb.size());
    for (std::size_t k = 0; k < sb.size(); ++k) {
        s1[k] = std::conj(m_a[k]) * sb[k];
        s2[k] = std::conj(m_back[k]) * sb[k];
    }
    std::vector<double> u1, u2;
    plan.Inverse(s1, u1);
    plan.Inverse(s2, u2);
    u1.resize(n);
    u2.resize(n);
    plan.Forward(u1, s1);
    plan.Forward(u2, s2);
    for (std::size_t k = 0; k < s1.size(); ++k) s1[k] = m_a[k] * s1[k] - m_back[k] * s2[k];
    std::vector<double> x;
    plan.Inverse(s1, x);
    x.resize(n);
    for (double& v : x) v /= m_err;
    return x;
}

}  // namespace Platform::Aeq
