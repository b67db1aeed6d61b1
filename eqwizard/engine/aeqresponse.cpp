/*
 * Converts an impulse response to a frequency response and back, and refuses input whose size,
 * order or values do not suit the conversion. Samples pass CheckSamples, are scaled to a peak of
 * 1, transformed around the direct sound and checked again as a response. ResponseToIr goes the
 * other way, resampling when the axis is not uniform, and leaves CheckResponse to its caller. Both
 * directions count phase from the sample FindDirectSoundIndex picks. A spectrum runs from 0 Hz to
 * half of kSampleRate inclusive, n / 2 + 1 bins for n samples.
 */
#include "eqwizard/engine/aeqresponse.h"

#include <algorithm>
#include <cmath>

#include "eqwizard/engine/aeqfir.h"
#include "eqwizard/engine/aeqvecmath.h"
#include "platform/fft.h"

namespace Platform::Aeq {

// Smallest power of two not below n: 5 gives 8, 8 stays 8, 0 gives 1. n must not exceed the
// largest power of two a size_t holds, or p shifts to 0 and the loop never ends.
std::size_t NextPowerOfTwo(std::size_t n) {
    std::size_t p = 1;
    while (p < n) p <<= 1;
    return p;
}

std::size_t FindIrPeakIndex(std::span<const double> s) {
    double max = 0, min = 0;
    std::size_t maxIndex = 0, minIndex = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] > max) {
            max = s[i];
            maxIndex = i;
        } else if (s[i] < min) {
            min = s[i];
            minIndex = i;
        }
    }
    // The trough wins only when it is more than twice as deep as the peak is high and does not
    // come later. With 0.4 at index 120 and -1.0 at 100, 0.5 > 0.4 gives 100; the same trough at
    // 130 leaves 120.
    return (-(min * 0.5) > max && maxIndex >= minIndex) ? minIndex : maxIndex;
}

// Finds the first arrival rather than the loudest one, since a reflection may exceed the direct
// sound. The polarity does not matter, and scaling the samples does not move the result.
std::size_t FindDirectSoundIndex(std::span<const double> s) {
    if (s.empty()) return 0;
    std::size_t loudest = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (std::abs(s[i]) > std::abs(s[loudest])) loudest = i;
    const double threshold = std::abs(s[loudest]) * std::pow(10.0, -kDirectSoundDb / 20);
    // The scan starts at most kDirectSoundLookBack samples before the loudest one, clamped to 0 as
    // the index is unsigned. It needs no end check: the loudest sample itself reaches the
    // threshold.
    std::size_t first = loudest > kDirectSoundLookBack ? loudest - kDirectSoundLookBack : 0;
    while (std::abs(s[first]) < threshold) ++first;
    std::size_t direct = first;
    // The first sample over the threshold may still be on the rising edge, so the largest one
    // within kDirectSoundSpan samples of it is taken.
    for (std::size_t i = first; i < std::min(s.size(), first + kDirectSoundSpan); ++i)
        if (std::abs(s[i]) > std::abs(s[direct])) direct = i;
    return direct;
}

QString CheckSamples(std::span<const double> s) {
    if (s.size() < 2) return QStringLiteral("The impulse response holds no samples.");
    if (s.size() > kMaxIrSamples)
        return QStringLiteral("The impulse response is too long (more than %1 samples).")
            .arg(kMaxIrSamples);
    double peak = 0;
    for (double v : s) {
        if (!std::isfinite(v)) return QStringLiteral("The impulse response holds invalid numbers.");
        peak = std::max(peak, std::abs(v));
    }
    // How quiet is too quiet is judged on the response (CheckResponse): a low-passed
    // measurement's peak sample lies far below its passband level.
    if (peak == 0) return QStringLiteral("The impulse response is silent.");
    return {};
}

QString CheckResponse(std::span<const double> freq, std::span<const double> magDb,
                      std::span<const double> phaseDeg) {
    if (freq.size() < 2) return QStringLiteral("The response holds no values.");
    if (freq.size() > kMaxResponsePoints)
        return QStringLiteral("The response is too long (more than %1 points).")
            .arg(kMaxResponsePoints);
    if (magDb.size() != freq.size() || phaseDeg.size() != freq.size())
        return QStringLiteral("The response arrays differ in length.");
    // Finite values are checked before anything is compared, since a NaN would slip through the
    // range tests and upset minmax_element below.
    for (std::size_t i = 0; i < freq.size(); ++i) {
        if (!std::isfinite(freq[i]) || !std::isfinite(magDb[i]) || !std::isfinite(phaseDeg[i]))
            return QStringLiteral("The response holds invalid numbers.");
        if (std::abs(phaseDeg[i]) > kMaxPhaseDeg)
            return QStringLiteral("The response's phases are out of range (beyond %1 degrees).")
                .arg(kMaxPhaseDeg, 0, 'g', 3);
        // Equal neighbours are refused too (100, 100): ResponseToIr divides by the difference of
        // adjacent frequencies.
        if (i > 0 && !(freq[i] > freq[i - 1]))
            return QStringLiteral("The response's frequencies do not rise.");
    }
    if (freq[0] < 0 || freq.back() > 1e6)
        return QStringLiteral("The response's frequencies are out of range.");
    const auto [lo, hi] = std::minmax_element(magDb.begin(), magDb.end());
    if (*hi > kMaxLevelDb || *lo < -kMaxLevelDb)
        return QStringLiteral("The response's levels are out of range (beyond %1 dB).").arg(kMaxLevelDb);
    if (*hi < kSilentLevelDb)
        return QStringLiteral("The response is silent (its loudest point lies below %1 dB).")
            .arg(kSilentLevelDb);
    return {};
}

// The outputs are cleared before the samples are read, so samples must not view one of them. A
// refusal at either check leaves all three empty; error may be null and is emptied on success.
bool SamplesToResponse(std::span<const double> samples, std::vector<double>& freq,
                       std::vector<double>& magDb, std::vector<double>& phaseDeg, QString* error) {
    freq.clear();
    magDb.clear();
    phaseDeg.clear();
    const auto refuse = [&](const QString& why) {
        freq.clear();
        magDb.clear();
        phaseDeg.clear();
        if (error) *error = why;
        return false;
    };
    if (const QString why = CheckSamples(samples); !why.isEmpty()) return refuse(why);
    // At a peak of 1 the dB floor lies far below anything a measurement holds.
    double peak = 0;
    for (double v : samples) peak = std::max(peak, std::abs(v));
    std::vector<double> normalised(samples.begin(), samples.end());
    for (double& v : normalised) v /= peak;
    const std::size_t n = NextPowerOfTwo(samples.size());
    const Spectrum s = SpectrumAt(normalised, FindDirectSoundIndex(normalised), n);
    magDb = MagnitudeDb(s);
    // Puts back the level the scaling took out: a peak of 0.01 adds -40 dB to every bin.
    const double levelDb = 20 * std::log10(peak);
    for (double& m : magDb) m += levelDb;
    phaseDeg = PhaseRad(s);
    for (double& p : phaseDeg) p *= 180.0 / kPi;
    std::vector<double> unusedLog;
    MakeFreqAxes(s.size(), freq, unusedLog);
    // The response must pass the same check as any response handed to the engine.
    if (const QString why = CheckResponse(freq, magDb, phaseDeg); !why.isEmpty()) return refuse(why);
    if (error) error->clear();
    return true;
}

namespace {
// True when the points already are FFT bins from 0 Hz to half of kSampleRate, within a millionth
// of a step; such a response is used without resampling. Needs at least two points, as the step
// divides by n - 1.
bool IsUniformFullBand(std::span<const double> freq) {
    const std::size_t n = freq.size();
    const double df = kSampleRate / 2 / double(n - 1);
    for (std::size_t i = 0; i < n; ++i)
        if (std::abs(freq[i] - double(i) * df) > 1e-6 * df) return false;
    return true;
}

// Value of the piecewise-linear curve (x, y) at t, holding the end values outside.
double Interpolate(std::span<const double> x, std::span<const double> y, double t) {
    if (t <= x.front()) return y.front();
    if (t >= x.back()) return y.back();
    // The first point above t. The two returns before it ensure that a point exists on either
    // side, so i - 1 is valid.
    const auto it = std::upper_bound(x.begin(), x.end(), t);
    const std::size_t i = std::size_t(it - x.begin());
    const double a = (t - x[i - 1]) / (x[i] - x[i - 1]);
    return y[i - 1] + a * (y[i] - y[i - 1]);
}
}  // namespace

// Expects a response that passes CheckResponse: equal lengths, two or more points, rising
// frequencies. The result is circular in time, turned so that the direct sound lies at
// ir.reference.
ImpulseResponse ResponseToIr(std::span<const double> freq, std::span<const double> magDb,
                             std::span<const double> phaseDeg) {
    std::vector<double> phase(phaseDeg.size());
    for (std::size_t i = 0; i < phase.size(); ++i) phase[i] = phaseDeg[i] * kPi / 180.0;
    std::vector<double> mag(magDb.begin(), magDb.end());
    if (!IsUniformFullBand(freq)) {
        // Resample onto a uniform axis. Below the first point the phase falls linearly to 0
        // at 0 Hz; above the last it keeps its last slope (constant group delay).
        const std::vector<double> unwrapped = UnwrapPhase(phase);
        // At least 16384 and at most 1048576 samples: 500 points ask for 998, rounded to 1024 and
        // raised to 16384; 20001 points ask for 40000 and get 65536.
        const std::size_t n = std::min<std::size_t>(
            std::max<std::size_t>(NextPowerOfTwo(2 * (freq.size() - 1)), 16384), 1u << 20);
        const std::size_t bins = n / 2 + 1;
        const double df = kSampleRate / double(n);
        const std::size_t last = freq.size() - 1;
        // Taken from the unwrapped phase: a step from 170 to -170 degrees is a rise of 20, where
        // the wrapped values would give a fall of 340.
        const double slope = (unwrapped[last] - unwrapped[last - 1]) / (freq[last] - freq[last - 1]);
        mag.assign(bins, 0);
        phase.assign(bins, 0);
        for (std::size_t k = 0; k < bins; ++k) {
            const double f = double(k) * df;
            mag[k] = Interpolate(freq, magDb, f);
            if (f < freq.front())
                phase[k] = freq.front() > 0 ? unwrapped.front() * f / freq.front() : unwrapped.front();
            else if (f > freq.back())
                phase[k] = unwrapped.back() + slope * (f - freq.back());
            else
                phase[k] = Interpolate(freq, unwrapped, f);
        }
    }
    const std::size_t bins = mag.size();
    const std::size_t n = 2 * (bins - 1);
    Spectrum s(bins);
    for (std::size_t k = 0; k < bins; ++k)
        s[k] = std::polar(std::pow(10.0, std::clamp(mag[k], -300.0, 300.0) / 20.0), phase[k]);
    // The 0 Hz and Nyquist bins of a real signal are real.
    for (std::size_t k : {std::size_t(0), bins - 1})
        s[k] = std::abs(s[k]) * (std::cos(phase[k]) < 0 ? -1.0 : 1.0);
    const std::vector<double> circular = SpectrumToSamples(s, n);
    // The search runs on the circle unrolled with the loudest sample in the middle, so the
    // arrivals before it are seen in their order.
    std::size_t loudest = 0;
    for (std::size_t i = 1; i < n; ++i)
        if (std::abs(circular[i]) > std::abs(circular[loudest])) loudest = i;
    std::vector<double> unrolled(n);
    // Index n / 2 holds the loudest sample. With n = 8 and loudest = 1, an arrival at circular
    // index 7 lands at 2, ahead of the loudest at 4; the next line maps 2 back to (2 + 1 + 4) % 8
    // = 7.
    for (std::size_t i = 0; i < n; ++i) unrolled[i] = circular[(loudest + n / 2 + i) % n];
    const std::size_t peak = (FindDirectSoundIndex(unrolled) + loudest + n / 2) % n;
    ImpulseResponse ir;
    // A quarter of the samples precede the direct sound. Adding n below keeps the unsigned index
    // from going under 0: for n = 8 and peak = 7, samples[2] reads circular[15 % 8], the peak.
    ir.reference = n / 4;
    ir.samples.resize(n);
    for (std::size_t i = 0; i < n; ++i) ir.samples[i] = circular[(peak + n - ir.reference + i) % n];
    return ir;
}

namespace {
// Longer transforms (whole long measurements) get a plan of their own, not kept.
constexpr std::size_t kKeptPlanSize = std::size_t(1) << 17;
}  // namespace

// Turns x so that the reference sample lands at index 0 and the earlier ones wrap to the end: for
// n = 8 and reference 3, x[3] goes to 0 and x[2] to 7. This takes the reference's delay out of the
// phase. Shorter input is padded with zeros, longer input is cut at n.
Spectrum SpectrumAt(std::span<const double> x, std::size_t reference, std::size_t n) {
    std::vector<double> buffer(n, 0.0);
    for (std::size_t i = 0; i < x.size() && i < n; ++i)
        buffer[(i + n - reference % n) % n] += x[i];
    if (n > kKeptPlanSize) return Platform::RealFft(buffer, n);
    Spectrum out;
    ThreadFftPlan(std::max<std::size_t>(n, 1)).Forward(buffer, out);
    return out;
}

// The samples come back in circular order, time 0 first and earlier times at the end; the caller
// turns them, as ResponseToIr does.
std::vector<double> SpectrumToSamples(const Spectrum& bins, std::size_t n) {
    if (n > kKeptPlanSize) return Platform::InverseRealFft(bins, n);
    std::vector<double> out;
    ThreadFftPlan(std::max<std::size_t>(n, 1)).Inverse(bins, out);
    return out;
}

std::vector<double> MagnitudeDb(const Spectrum& s) {
    std::vector<double> power(s.size()), db(s.size());
    // Squared magnitudes spare a square root per bin, hence the factor 10 below: 0.1 gives 0.01
    // and -20 dB. Zero, or a square that underflows to it, takes kFloorDb.
    for (std::size_t k = 0; k < s.size(); ++k) power[k] = std::norm(s[k]);
    Vec::Log10(power, db);
    for (std::size_t k = 0; k < s.size(); ++k) {
        if (power[k] == HUGE_VAL)  // a magnitude past the square's range
            db[k] = 20.0 * std::log10(std::abs(s[k]));
        else
            db[k] = power[k] > 0 ? std::max(10.0 * db[k], kFloorDb) : kFloorDb;
    }
    return db;
}

// Drops the imaginary parts at 0 Hz and Nyquist, so a purely imaginary end becomes 0. ResponseToIr
// instead keeps the magnitude there and picks a sign.
void KeepEndsReal(Spectrum& s) {
    if (s.empty()) return;
    s.front() = s.front().real();
    s.back() = s.back().real();
}

std::vector<double> PhaseRad(const Spectrum& s) {
    std::vector<double> re(s.size()), im(s.size()), out(s.size());
    for (std::size_t k = 0; k < s.size(); ++k) re[k] = s[k].real(), im[k] = s[k].imag();
    Vec::Atan2(im, re, out);
    return out;
}

std::vector<double> UnwrapPhase(std::span<const double> wrapped) {
    std::vector<double> out(wrapped.begin(), wrapped.end());
    double offset = 0;
    for (std::size_t i = 1; i < out.size(); ++i) {
        const double d = wrapped[i] - wrapped[i - 1];
        // Removes the whole turns nearest to the step. From 3.0 to -3.0, d is -6, which rounds to
        // -1 turn, so the offset grows by 6.283 and the value becomes 3.283. A true step beyond
        // half a turn cannot be told from a wrap.
        offset -= 2 * kPi * std::round(d / (2 * kPi));
        out[i] = wrapped[i] + offset;
    }
    return out;
}

std::vector<double> WrapPhase(std::span<const double> unwrapped) {
    std::vector<double> out(unwrapped.size());
    // Whole turns off, the nearest turn to the value (an exact remainder is several times slower
    // and no closer at the precision the phase has).
    constexpr double kTurn = 2 * kPi, kPerTurn = 1 / kTurn;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = unwrapped[i] - kTurn * std::nearbyint(unwrapped[i] * kPerTurn);
    return out;
}

// Negative slope of phase over angular frequency: a fall of 0.628 rad across 100 Hz is 1 ms. The
// phase must be unwrapped, or each wrap shows as a spike. A repeated frequency takes the previous
// delay instead of dividing by 0.
std::vector<double> GroupDelayMs(std::span<const double> freq, std::span<const double> unwrapped) {
    const std::size_t n = std::min(freq.size(), unwrapped.size());
    std::vector<double> out(n, 0.0);
    for (std::size_t i = 1; i < n; ++i) {
        const double dw = 2 * kPi * (freq[i] - freq[i - 1]);
        out[i] = dw != 0 ? -(unwrapped[i] - unwrapped[i - 1]) / dw * 1000.0 : out[i - 1];
    }
    // Central differences where both neighbours exist: the curve then sits on the points.
    std::vector<double> centred = out;
    for (std::size_t i = 1; i + 1 < n; ++i) centred[i] = 0.5 * (out[i] + out[i + 1]);
    // out[0] has no left neighbour and is a placeholder, so the first point copies the second. The
    // last keeps its one-sided difference.
    if (n > 1) centred[0] = centred[1];
    return centred;
}

std::vector<double> AmpToLog(std::span<const double> linear) {
    std::vector<double> out(linear.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = std::abs(linear[i]);
    std::vector<double> db(out.size());
    Vec::Log10(out, db);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = out[i] > 0 ? std::max(20.0 * db[i], kFloorDb) : kFloorDb;
    return out;
}

// first is the time of sample 0 in seconds; minus reference / kSampleRate puts 0 at the reference.
// Computing each time from i keeps rounding errors from adding up.
std::vector<double> MakeTimeAxis(std::size_t n, double first) {
    std::vector<double> t(n);
    for (std::size_t i = 0; i < n; ++i) t[i] = first + double(i) / kSampleRate;
    return t;
}

void MakeFreqAxes(std::size_t n, std::vector<double>& lin, std::vector<double>& log) {
    lin.assign(n, 0.0);
    const double df = n > 1 ? kSampleRate / 2 / double(n - 1) : 0.0;
    for (std::size_t k = 0; k < n; ++k) lin[k] = double(k) * df;
    log = lin;
    // A logarithmic axis cannot show 0 Hz, so its first point moves to half a step; the other
    // points equal the linear ones.
    if (n > 1) log[0] = df / 2;
}

}  // namespace Platform::Aeq
