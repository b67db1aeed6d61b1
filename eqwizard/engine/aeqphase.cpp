#include "eqwizard/engine/aeqphase.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "eqwizard/engine/aeqvecmath.h"

namespace Platform::Aeq {

namespace {
constexpr double kOnsetDb = 30;         // the onset: the first sample within this of the largest
constexpr double kOnsetLead = 0.002;    // s ahead of the reference searched for it
constexpr double kOnsetNoiseRatio = 5;  // and this many times the noise RMS
// Magnitude error (dB RMS) a phase correction may add before the FIR falls back to minimum
// phase.
constexpr double kPhaseCostDb = 0.25;
// The phase corrections tried: the excess phase through windows of the smoothing's periods
// times each of kPhaseShares (fewer periods hold less of the room and the noise), corrected in
// full or by a smaller amount, down to kMinPhaseAmount, found to within 1 / 2^kAmountHalvings;
// a full design that rings is tried again at 0.8 times the amount, kDesignAttempts in all.
constexpr double kPhaseShares[] = {1, 0.125};
constexpr double kMinPhaseAmount = 0.1;
constexpr int kAmountHalvings = 4;
constexpr int kDesignAttempts = 4;
// The filter before the fit is held this much quieter (dB) than the limit, so the fitted one
// seldom rings where it did not.
constexpr double kPredictionMarginDb = 2;
// A window whose whole excess phase the filter before the fit predicts within this much (dB)
// above the limit is designed whole and checked, ahead of a smaller amount.
constexpr double kBorderDb = 1;
// A smaller amount tried after a design rang is designed only when its filter before the fit
// comes within this much (dB) of the limit: a design's pre-onset energy stays within a few dB
// of that filter's.
constexpr double kHopelessDb = 10;
// The latency keeps at least this many taps after the impulse (1 ms). With MinimizeLatency the
// shortest latency is taken whose filter leaves no more than (1 + slack) times the least
// energy outside the taps: kLatencySlackError with MinimizeError, else kLatencySlack.
constexpr long kLatencyMargin = 48;
constexpr double kLatencySlack = 1, kLatencySlackError = 0.3;

std::size_t LargestTap(const std::vector<double>& taps) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < taps.size(); ++i)
        if (std::abs(taps[i]) > std::abs(taps[at])) at = i;
    return at;
}
}  // namespace

long DirectSoundOnset(const ImpulseResponse& ir, double noiseRms) {
    const std::vector<double>& h = ir.samples;
    if (ir.reference >= h.size()) return 0;
    double largest = 0;
    for (double v : h) largest = std::max(largest, std::abs(v));
    double threshold = largest * std::pow(10.0, -kOnsetDb / 20);
    if (std::isfinite(noiseRms)) threshold = std::max(threshold, kOnsetNoiseRatio * noiseRms);
    threshold = std::min(threshold, std::abs(h[ir.reference]));
    const std::size_t lead = std::size_t(kOnsetLead * kSampleRate);
    std::size_t first = ir.reference > lead ? ir.reference - lead : 0;
    while (first < ir.reference && std::abs(h[first]) < threshold) ++first;
    return long(first) - long(ir.reference);
}

Spectrum FromOnset(const Spectrum& response, std::size_t n, long onset) {
    std::vector<double> h = SpectrumToSamples(response, n);
    // Negative times wrap to the end of the circle; the first half counts as t >= 0.
    for (long t = -long(n / 2); t < onset; ++t) h[std::size_t((t + long(n)) % long(n))] = 0;
    return SpectrumAt(h, 0, n);
}

double PreOnsetDb(const Spectrum& response, const std::vector<double>& taps, std::size_t n,
                  long onset) {
    RealFftPlan& plan = ThreadFftPlan(n);
    Spectrum y;
    plan.Forward(taps, y);
    for (std::size_t k = 0; k < y.size(); ++k) y[k] *= response[k];
    std::vector<double> h;
    plan.Inverse(y, h);
    double all = 0, pre = 0;
    for (double v : h) all += v * v;
    const long end = onset + long(LargestTap(taps));
    for (long t = onset; t < end; ++t) {
        const double v = h[std::size_t((t % long(n) + long(n)) % long(n))];
        pre += v * v;
    }
    return pre > 0 && all > 0 ? std::max(10 * std::log10(pre / all), kFloorDb) : kFloorDb;
}

PreOnsetMeter::PreOnsetMeter(Spectrum response, std::size_t n, long onset)
    : m_response(std::move(response)), m_n(n), m_onset(onset) {
    const std::vector<double> h = SpectrumToSamples(m_response, n);
    Spectrum power(m_response.size());
    for (std::size_t k = 0; k < power.size(); ++k) power[k] = std::norm(m_response[k]);
    m_autocorr = SpectrumToSamples(power, n);
    m_autocorr.resize(n / 2 + 1);
    m_head.resize(n / 2);
    for (std::size_t i = 0; i < m_head.size(); ++i)
        m_head[i] = h[std::size_t(((onset + long(i)) % long(n) + long(n)) % long(n))];
}

double PreOnsetMeter::Db(const std::vector<double>& taps) const {
    // Through transforms of twice the filter's length: the filter's autocorrelation, and the
    // corrected response up to the main delay (the head of the response holds every sample
    // that reaches it, and the filter's own wrap falls outside it).
    const std::size_t m = NextPowerOfTwo(2 * taps.size());
    if (taps.empty() || m > m_n) return PreOnsetDb(m_response, taps, m_n, m_onset);
    RealFftPlan& plan = ThreadFftPlan(m);
    Spectrum head, g, power(m / 2 + 1);
    plan.Forward(std::span(m_head).first(m / 2), head);
    plan.Forward(taps, g);
    for (std::size_t k = 0; k < g.size(); ++k) power[k] = std::norm(g[k]), g[k] *= head[k];
    std::vector<double> t;
    plan.Inverse(power, t);
    double all = m_autocorr[0] * t[0];
    for (std::size_t d = 1; d < taps.size(); ++d) all += 2 * m_autocorr[d] * t[d];
    plan.Inverse(g, t);
    double pre = 0;
    const std::size_t main = LargestTap(taps);
    for (std::size_t i = 0; i < main; ++i) pre += t[i] * t[i];
    return pre > 0 && all > 0 ? std::max(10 * std::log10(pre / all), kFloorDb) : kFloorDb;
}

double MagnitudeErrorDb(const std::vector<double>& taps, const std::vector<double>& wantedDb,
                        const std::vector<double>& weight, const Spectrum& fixed, std::size_t n,
                        const std::vector<SmoothBand>& bands) {
    Spectrum got;
    ThreadFftPlan(n).Forward(taps, got);
    for (std::size_t k = 0; k < got.size(); ++k) got[k] *= fixed[k];
    const std::vector<double> gotDb =
        SmoothMagnitudeDb(MagnitudeDb(got), kSampleRate / double(n), bands);
    double sum = 0, total = 0;
    for (std::size_t k = 1; k < got.size(); ++k) {
        const double w = weight[k] / double(k);
        sum += w * (gotDb[k] - wantedDb[k]) * (gotDb[k] - wantedDb[k]);
        total += w;
    }
    return total > 0 ? std::sqrt(sum / total) : 0.0;
}

ExcessPhase::ExcessPhase(const ImpulseResponse& ir, double start, long onset, double noiseRms,
                         std::size_t n, const std::vector<SmoothBand>& smoothing)
    : m_n(n),
      m_inverted(ir.reference < ir.samples.size() && ir.samples[ir.reference] < 0),
      m_periods(n / 2 + 1, kMaxPeriods) {
    // A smoothing of b octaves resolves what a window of 1 / (b ln 2) periods does.
    const double df = kSampleRate / double(n);
    for (std::size_t k = 0; k < m_periods.size(); ++k) {
        const double f = double(k) * df;
        for (const SmoothBand& b : smoothing)
            if (f >= b.start && f <= b.stop) {
                if (b.octave > 0)
                    m_periods[k] = std::min(kMaxPeriods, 1 / (b.octave * std::log(2.0)));
                break;
            }
    }
    const double after = (double(ir.samples.size()) - double(ir.reference) - 2) / kSampleRate;
    const double maxStop = std::max(std::min(kMaxStop, after), 2 / kSampleRate);
    for (double t = std::min(kMinStop, maxStop); t < maxStop * 1.0001; t *= 2) m_stops.push_back(t);
    if (m_stops.back() < maxStop * 0.999) m_stops.push_back(maxStop);
    RealFftPlan& plan = ThreadFftPlan(n);
    std::vector<double> buffer(n);
    m_spectra.resize(m_stops.size());
    for (std::size_t j = 0; j < m_stops.size(); ++j) {
        CutWindow w;
        w.start = start;
        w.stop = m_stops[j];
        w.taperPercent = 50;
        const CutIr cut = CutImpulseResponse(ir, w);
        // t = 0 at the reference, nothing before the onset; earlier samples wrap to the end.
        std::fill(buffer.begin(), buffer.end(), 0.0);
        for (std::size_t i = 0; i < cut.samples.size(); ++i) {
            const long t = long(i) - long(cut.reference);
            if (t >= onset) buffer[std::size_t((t + long(n)) % long(n))] += cut.samples[i];
        }
        plan.Forward(buffer, m_spectra[j]);
    }
    // The longest window whose noise (sigma^2 times the window's energy per bin) stays kSnrDb
    // below the response's one-octave level.
    const std::size_t bins = n / 2 + 1;
    m_longest.assign(bins, m_stops.back());
    const auto judge = [this] { m_judged = Blended([](std::size_t) { return kJudgePeriods; }); };
    if (!std::isfinite(noiseRms) || !(noiseRms > 0)) {
        judge();
        return;
    }
    // Between the last window that passes and the first that does not, the length where the
    // margin crosses zero (interpolated over log time): a little more noise then shortens the
    // window a little, where taking the last passing one would halve it.
    std::vector<bool> quiet(bins, true);
    std::vector<double> passed(bins, 1.0);  // the last passing window's power over the least
    m_longest.assign(bins, m_stops.front());
    for (std::size_t j = 0; j < m_stops.size(); ++j) {
        const CutIr cut = CutImpulseResponse(ir, CutWindow{start, m_stops[j], 50});
        const std::vector<double> w = TukeyWindow(
            long(cut.reference) - 1, long(cut.samples.size()) - long(cut.reference) - 1, 50);
        double energy = 0;
        for (double v : w) energy += v * v;
        // The response's mean power over an octave around each bin (as the smoothing takes it),
        // from running sums.
        const double least = noiseRms * noiseRms * energy * std::pow(10.0, kSnrDb / 10);
        std::vector<double> sum(bins + 1, 0.0);
        for (std::size_t k = 0; k < bins; ++k) sum[k + 1] = sum[k] + std::norm(m_spectra[j][k]);
        for (std::size_t k = 0; k < bins; ++k) {
            const std::size_t lo = std::size_t(double(k) * std::sqrt(0.5));
            const std::size_t hi = std::min(bins - 1, std::size_t(double(k) * std::sqrt(2.0)));
            if (!quiet[k]) continue;
            const double ratio = (sum[hi + 1] - sum[lo]) / double(hi - lo + 1) / least;
            if (ratio >= 1) {
                m_longest[k] = m_stops[j];
                passed[k] = ratio;
                continue;
            }
            if (j > 0) {
                const double above = std::log(passed[k]),
                             below = ratio > 0 ? std::log(ratio) : -kSnrDb * std::log(10.0) / 10;
                m_longest[k] =
                    m_stops[j - 1] * std::pow(m_stops[j] / m_stops[j - 1],
                                              std::clamp(above / (above - below), 0.0, 1.0));
            }
            quiet[k] = false;
        }
    }
    judge();
}

std::vector<double> ExcessPhase::Through(double share, const std::vector<double>& weight) const {
    const std::size_t bins = m_n / 2 + 1;
    std::vector<double> excess = Blended([&](std::size_t k) { return share * m_periods[k]; });
    double sum = 0, total = 0;
    for (std::size_t k = 1; k < bins && k < weight.size(); ++k) {
        sum += weight[k] / double(k) * excess[k];
        total += weight[k] / double(k);
    }
    const double mean = total > 0 ? sum / total : 0.0;
    const double polarity = m_inverted ? kPi : 0.0;
    const double constant = polarity + 2 * kPi * std::round((mean - polarity) / (2 * kPi));
    for (double& p : excess) p -= constant;
    return excess;
}

std::vector<double> ExcessPhase::Blended(const std::function<double(std::size_t)>& periods) const {
    const std::size_t bins = m_n / 2 + 1;
    const double df = kSampleRate / double(m_n);
    Spectrum s(bins);
    for (std::size_t k = 0; k < bins; ++k) {
        const double f = std::max(double(k) * df, df / 2);
        const double want = std::clamp(periods(k) / f, m_stops.front(), m_longest[k]);
        std::size_t j = 0;
        while (j + 1 < m_stops.size() && m_stops[j + 1] <= want) ++j;
        const std::size_t j1 = std::min(j + 1, m_stops.size() - 1);
        const double a =
            j1 > j ? std::clamp(std::log(want / m_stops[j]) / std::log(m_stops[j1] / m_stops[j]),
                                0.0, 1.0)
                   : 0.0;
        s[k] = (1 - a) * m_spectra[j][k] + a * m_spectra[j1][k];
    }
    std::vector<double> magnitude(bins);
    for (std::size_t k = 0; k < bins; ++k) magnitude[k] = std::abs(s[k]);
    const std::vector<double> minPhase =
        UnwrapPhase(PhaseRad(MinimumPhaseSpectrum(magnitude, m_n)));
    std::vector<double> excess = UnwrapPhase(PhaseRad(s));
    for (std::size_t k = 0; k < bins; ++k) excess[k] -= minPhase[k];
    return excess;
}

PhaseReach MeasurePhaseReach(const std::vector<double>& judged, const Spectrum& correction,
                             std::size_t n, double latency, double lo, double hi) {
    PhaseReach out;
    const std::size_t bins = n / 2 + 1;
    const double df = kSampleRate / double(n);
    if (judged.size() != bins || correction.size() != bins || !(hi > lo) || !(lo > 0)) return out;
    // The correction's own excess phase, its latency taken out.
    std::vector<double> magnitude(bins);
    for (std::size_t k = 0; k < bins; ++k) magnitude[k] = std::abs(correction[k]);
    const std::vector<double> minPhase = UnwrapPhase(PhaseRad(MinimumPhaseSpectrum(magnitude, n)));
    std::vector<double> left = UnwrapPhase(PhaseRad(correction));
    for (std::size_t k = 0; k < bins; ++k)
        left[k] += judged[k] - minPhase[k] + 2 * kPi * double(k) * latency / double(n);
    const std::size_t k0 = std::max<std::size_t>(1, std::size_t(std::ceil(lo / df)));
    const std::size_t k1 = std::min(bins - 1, std::size_t(std::floor(hi / df)));
    if (k1 <= k0) return out;
    // Less the best constant and delay (equal weight per octave).
    const auto detrended = [&](std::vector<double> p) {
        double sw = 0, sf = 0, sp = 0, sff = 0, sfp = 0;
        for (std::size_t k = k0; k <= k1; ++k) {
            const double w = 1 / double(k), f = double(k) * df;
            sw += w, sf += w * f, sp += w * p[k], sff += w * f * f, sfp += w * f * p[k];
        }
        const double det = sw * sff - sf * sf;
        const double b = det != 0 ? (sw * sfp - sf * sp) / det : 0.0, a = (sp - b * sf) / sw;
        for (std::size_t k = k0; k <= k1; ++k) p[k] -= a + b * double(k) * df;
        return p;
    };
    const std::vector<double> before = detrended(judged), after = detrended(std::move(left));
    // RMS over a band.
    const auto spread = [&](const std::vector<double>& p, std::size_t a, std::size_t b) {
        double sum = 0;
        for (std::size_t k = a; k <= b; ++k) sum += p[k] * p[k];
        return std::sqrt(sum / double(b - a + 1));
    };
    for (double centre = 1000 * std::exp2(std::round(3 * std::log2(lo / 1000)) / 3);
         centre * std::exp2(1.0 / 6) <= hi * 1.0001; centre *= std::exp2(1.0 / 3)) {
        const double bandLo = centre * std::exp2(-1.0 / 6), bandHi = centre * std::exp2(1.0 / 6);
        if (bandLo < lo * 0.9999) continue;
        const std::size_t a = std::max(k0, std::size_t(std::ceil(bandLo / df)));
        const std::size_t b = std::min(k1, std::size_t(std::floor(bandHi / df)));
        if (b < a + 2) continue;
        const double was = spread(before, a, b), is = spread(after, a, b);
        out.bandHz.push_back(centre);
        out.share.push_back(was > 0 ? is / was : 1.0);
        if (was >= kReachFloorRad && is <= kReachShare * was) out.upToHz = bandHi;
    }
    return out;
}

MixedPhaseFir DesignMixedPhase(const MixedPhaseRequest& in) {
    const std::size_t bins = in.fir.n / 2 + 1;
    const auto stop = [&] { return in.cancelled && in.cancelled(); };
    MixedPhaseFir out;
    FirRequest r = in.fir;
    // Where the phase is corrected fully; outside, the correction ends in the whole half
    // turns nearest the excess phase at that edge.
    std::size_t first = bins, last = 0;
    for (std::size_t k = 0; k < bins && k < in.phaseWeight.size(); ++k)
        if (in.phaseWeight[k] >= 1 - 1e-9) first = std::min(first, k), last = k;
    // The excess phase through each window, taken once.
    ExcessThrough own;
    ExcessThrough& kept = in.excessKept ? *in.excessKept : own;
    if (first <= last && in.excess && (kept.weight != in.phaseWeight || kept.through.empty())) {
        kept = {in.phaseWeight, {}, in.fixedPhase, {}};
        for (double share : kPhaseShares)
            kept.through.push_back(in.excess->Through(share, in.phaseWeight));
    }
    if (kept.fixedPhase != in.fixedPhase) kept.fixedPhase = in.fixedPhase, kept.phasors.clear();
    const std::vector<std::vector<double>>& excessThrough =
        first <= last && in.excess ? kept.through : own.through;
    // The phase correcting `amount` of the excess phase through window `window`, into phase.
    const auto phaseOf = [&](std::size_t window, double amount, std::vector<double>& phase) {
        const std::vector<double>& excess = excessThrough[window];
        // Outside the range the correction goes on as a pure delay, from the excess phase at
        // the edge to the whole turns nearest it at 0 Hz (below) or at the top of the
        // transform (above): a delay rings nowhere, where a correction that just ended would
        // ring at the edge. Whole turns of the corrected amount: a real filter's phase at either
        // end is a whole number of half turns, and whole ones keep its polarity.
        const auto wholeTurns = [amount](double phase) {
            return 2 * kPi * std::round(amount * phase / (2 * kPi)) / amount;
        };
        const double below = wholeTurns(excess[first]), above = wholeTurns(excess[last]);
        const double top = double(bins - 1);
        phase.assign(bins, 0.0);
        for (std::size_t k = 0; k < bins; ++k) {
            const double w = in.phaseWeight[k];
            const double beyond = k < first
                                      ? below + (excess[first] - below) * double(k) / double(first)
                                      : above + (excess[last] - above) * (top - double(k)) /
                                                    std::max(top - double(last), 1.0);
            phase[k] = -amount * (w * excess[k] + (1 - w) * beyond) -
                       (in.fixedPhase.empty() ? 0.0 : in.fixedPhase[k]);
        }
    };
    std::vector<double> weight(bins);
    // The request correcting `amount` of the excess phase through window `window`.
    const auto correct = [&](std::size_t window, double amount) {
        phaseOf(window, amount, r.phaseRad);
        r.weight.assign(bins, 0.0);
        r.fitWeight.assign(bins, 0.0);
        for (std::size_t k = 0; k < bins; ++k) {
            const double w = in.phaseWeight[k];
            r.weight[k] = std::max(in.magnWeight[k], w);
            r.fitWeight[k] =
                std::max(in.fir.fitWeight.empty() ? in.magnWeight[k] : in.fir.fitWeight[k], w);
            weight[k] = amount * w;
        }
    };
    // Its unit phasor, kept: it stays while the magnitude correction changes.
    constexpr std::size_t kPhasorsKept = 32;
    const auto phasor = [&](std::size_t window, double amount) -> const Spectrum& {
        const auto found = kept.phasors.find({window, amount});
        if (found != kept.phasors.end()) return found->second;
        if (kept.phasors.size() >= kPhasorsKept) kept.phasors.clear();
        std::vector<double> phase, sine(bins), cosine(bins);
        phaseOf(window, amount, phase);
        Vec::SinCos(phase, sine, cosine);
        Spectrum p(bins);
        for (std::size_t k = 0; k < bins; ++k) p[k] = {cosine[k], sine[k]};
        return kept.phasors[{window, amount}] = std::move(p);
    };
    const auto quiet = [&](const std::vector<double>& taps, double marginDb = 0) {
        return in.check->Db(taps) <= kMaxPreOnsetDb - marginDb;
    };
    // The correction as a filter of the FIR's length, before any fit: the minimum-phase
    // magnitude (within the boost limit) times the phase correction at the latency. A
    // correction whose filter so rings is not designed.
    Spectrum magnitude(bins);
    {
        std::vector<double> linear(bins);
        const double perDb = std::log(10.0) / 20;
        for (std::size_t k = 0; k < bins; ++k)
            linear[k] =
                std::min(k < r.magnitudeDb.size() ? r.magnitudeDb[k] : 0.0, r.maxBoostDb) * perDb;
        Vec::Exp(linear, linear);
        magnitude = MinimumPhaseSpectrum(linear, r.n);
    }
    // With the automatic latency each window gets the one that leaves the least of its full
    // correction's filter outside the taps (with the FIR options' preference for a short
    // one); it serves every amount of that window.
    const bool autoLatency = r.autoLatency;
    r.autoLatency = false;
    const double maxLatency = std::max(1.0, double(r.taps - kLatencyMargin));
    const auto predictedPreOnset = [&](std::size_t window, double amount, bool findLatency) {
        const Spectrum& p = phasor(window, amount);
        Spectrum c(bins);
        for (std::size_t k = 0; k < bins; ++k) c[k] = magnitude[k] * p[k];
        KeepEndsReal(c);
        std::vector<double> h;
        ThreadFftPlan(r.n).Inverse(c, h);
        long latency = std::lround(std::clamp(r.latencyMs * kSampleRate / 1000, 1.0, maxLatency));
        if (findLatency) {
            // Energy outside the taps for an impulse at l: the circle's samples from
            // taps - l up to n - l. A running sum over the circle gives each in one step.
            const std::size_t n = r.n, taps = std::size_t(r.taps);
            std::vector<double> sum(2 * n + 1, 0.0);
            for (std::size_t i = 0; i < 2 * n; ++i) sum[i + 1] = sum[i] + h[i % n] * h[i % n];
            const auto outside = [&](long l) {
                return sum[n - std::size_t(l)] - sum[taps - std::size_t(l)];
            };
            const long lowest = std::min<long>(kLatencyMargin, long(maxLatency));
            long best = lowest;
            for (long l = lowest; l <= long(maxLatency); ++l)
                if (outside(l) < outside(best)) best = l;
            const double slack = r.minimizeError ? kLatencySlackError : kLatencySlack;
            latency = best;
            if (r.minimizeLatency)
                for (long l = lowest; l < best; ++l)
                    if (outside(l) <= outside(best) * (1 + slack) + 1e-6 * sum[n]) {
                        latency = l;
                        break;
                    }
            r.latencyMs = double(latency) * 1000 / kSampleRate;
        }
        std::vector<double> taps(std::size_t(r.taps));
        for (std::size_t i = 0; i < taps.size(); ++i)
            taps[i] = h[(i + r.n - std::size_t(latency)) % r.n];
        return in.check->Db(taps);
    };
    const auto predictedQuiet = [&](std::size_t window, double amount, bool findLatency) {
        return predictedPreOnset(window, amount, findLatency) <=
               kMaxPreOnsetDb - kPredictionMarginDb;
    };
    // For each window the largest amount predicted quiet (found by halving between a quiet and
    // a loud one, so it moves little with the measurement); the window with the largest amount
    // is kept, the longer one of equals. The whole excess phase through the longest window
    // ends the search.
    const double fixedLatencyMs = r.latencyMs;
    std::size_t window = 0;
    double amount = 0, latencyMs = fixedLatencyMs;
    // The whole excess phase of a window whose filter before the fit comes near the limit: the
    // prediction's margin would decide it, where a little more noise moves the prediction by
    // as much; its design decides instead (a smaller amount often rings more than the whole).
    std::size_t border = excessThrough.size();
    double borderDb = kMaxPreOnsetDb + kBorderDb, borderLatencyMs = fixedLatencyMs;
    for (std::size_t i = 0; i < excessThrough.size() && amount < 1; ++i) {
        if (stop()) {
            out.cancelled = true;
            return out;
        }
        r.latencyMs = fixedLatencyMs;
        double quietAmount = 0;
        const double fullDb = predictedPreOnset(i, 1, autoLatency);
        if (fullDb > kMaxPreOnsetDb - kPredictionMarginDb && fullDb <= borderDb)
            border = i, borderDb = fullDb, borderLatencyMs = r.latencyMs;
        if (fullDb <= kMaxPreOnsetDb - kPredictionMarginDb) {
            quietAmount = 1;
        } else if (predictedQuiet(i, kMinPhaseAmount, false)) {
            double lo = kMinPhaseAmount, hi = 1;
            // Once hi is no more than the amount kept, this window cannot beat it.
            for (int step = 0; step < kAmountHalvings && hi > amount; ++step) {
                const double mid = 0.5 * (lo + hi);
                (predictedQuiet(i, mid, false) ? lo : hi) = mid;
            }
            quietAmount = lo;
        }
        if (quietAmount > amount) window = i, amount = quietAmount, latencyMs = r.latencyMs;
    }
    // The choice designed quickly (windowed) and, when that stays quiet, in full (the
    // least-squares fit, kept when it stays quiet too); while the quick design rings, a smaller
    // amount.
    const auto designed = [&](std::size_t w, double a) {
        correct(w, a);
        r.leastSquares = false;
        FirDesign quick = DesignFir(r);
        if (!quiet(quick.taps)) return false;
        r.leastSquares = true;
        FirDesign fitted = FitFir(r, quick);
        if (quiet(fitted.taps)) quick = std::move(fitted);
        out.design = std::move(quick);
        out.phaseWeight = weight;
        out.upToHz = in.upToHz;
        out.amount = a;
        out.share = kPhaseShares[w];
        return true;
    };
    bool found = false;
    if (amount < 1 && border < excessThrough.size() && !stop()) {
        r.latencyMs = borderLatencyMs;
        found = designed(border, 1);
    }
    r.latencyMs = latencyMs;
    for (int attempt = 0;
         !found && amount >= kMinPhaseAmount && attempt < kDesignAttempts && !stop();
         ++attempt, amount *= 0.8) {
        if (attempt > 0 && predictedPreOnset(window, amount, false) > kMaxPreOnsetDb + kHopelessDb)
            continue;
        found = designed(window, amount);
    }
    if (stop()) {
        out.cancelled = true;
        return out;
    }
    // Minimum phase where no phase correction is quiet, or where the one found costs the
    // magnitude clearly more than the minimum-phase design does.
    FirRequest m = in.fir;
    m.phaseRad.clear();
    m.weight = in.magnWeight;
    m.autoLatency = false;
    m.minimumPhase = true;
    m.linearPhase = false;
    std::optional<FirDesign> quick;
    if (out.upToHz > 0) {
        // Weighed against the quick minimum-phase design; the full one only when it is kept.
        // An error within the cost is kept without it: the cost is at most the error.
        const double errorDb = MagnitudeErrorDb(out.design.taps, in.wantedDb, in.magnWeight,
                                                in.fixed, r.n, in.smoothBands);
        if (errorDb <= kPhaseCostDb) return out;
        m.leastSquares = false;
        quick = DesignFir(m);
        const double costDb = errorDb - MagnitudeErrorDb(quick->taps, in.wantedDb, in.magnWeight,
                                                         in.fixed, r.n, in.smoothBands);
        if (costDb <= kPhaseCostDb) return out;
        m.leastSquares = true;
    }
    out.design = quick ? FitFir(m, *quick) : DesignFir(m);
    out.phaseWeight.assign(bins, 0.0);
    out.upToHz = 0;
    out.amount = out.share = 0;
    return out;
}

}  // namespace Platform::Aeq
