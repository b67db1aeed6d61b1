/*
 * Generates an exponential sine sweep, builds its regularised inverse in the frequency domain and
 * uses that inverse to turn a recorded sweep into an impulse response. ExpSweep and InverseSweep
 * need the same SweepParams, because the inverse takes its band edges from them. Convolving the
 * sweep with its inverse and passing the result to FindPeak gives the filter's delay, which
 * Deconvolve needs to place time zero. No state is kept between calls.
 */
#include "platform/audio/sweepmath.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "platform/fft.h"

namespace Platform {
namespace {

std::size_t NextPowerOfTwo(std::size_t n) {
    std::size_t p = 1;
    while (p < n) p <<= 1;
    return p;
}

// Regularisation weight at f, relative to the sweep's largest power: tiny inside the flat band,
// 1 outside the sweep's range, log-interpolated across the two edge regions.
double Regularisation(double f, const SweepParams& p) {
    constexpr double kInside = 1e-6;
    constexpr double kOutside = 1.0;
    // With the default 10 to 22000 Hz the weight is 1 up to 2.5 Hz, 1e-6 from 15 to 19800 Hz, and
    // 1 again from 22000 Hz.
    const double lowEdge = 0.25 * p.StartHz, lowFlat = 1.5 * p.StartHz;
    const double highFlat = 0.9 * p.StopHz, highEdge = p.StopHz;
    auto blend = [&](double t) {  // t = 0 inside .. 1 outside, raised cosine on log scale
        const double w = 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(t, 0.0, 1.0));
        return std::exp(std::log(kInside) + w * (std::log(kOutside) - std::log(kInside)));
    };
    // Must come before the logarithms: the DC bin has f = 0 and would divide by zero in lowFlat /
    // f.
    if (f <= lowEdge || f >= highEdge) return kOutside;
    if (f < lowFlat) return blend(std::log(lowFlat / f) / std::log(lowFlat / lowEdge));
    if (f > highFlat) return blend(std::log(f / highFlat) / std::log(highEdge / highFlat));
    return kInside;
}

}  // namespace

std::vector<double> ExpSweep(const SweepParams& p) {
    const std::size_t n = std::size_t(std::llround(p.Seconds * kAudioSampleRate));
    std::vector<double> x(n);
    if (n == 0) return x;
    const double rate = std::log(p.StopHz / p.StartHz);
    const double t = p.Seconds;
    const std::size_t fadeIn = std::max<std::size_t>(1, n / 20);
    const std::size_t fadeOut = std::max<std::size_t>(1, n / 100);
    for (std::size_t i = 0; i < n; ++i) {
        const double s = double(i) / kAudioSampleRate;
        // The integral of the frequency StartHz * exp(s / t * rate), which reaches StopHz at s =
        // t; halfway through the default sweep it is sqrt(10 * 22000), about 469 Hz.
        const double phase =
            2.0 * std::numbers::pi * p.StartHz * t / rate * (std::exp(s / t * rate) - 1.0);
        double g = p.Amplitude;
        if (i < fadeIn) g *= 0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(fadeIn));
        if (i >= n - fadeOut)
            g *= 0.5 - 0.5 * std::cos(std::numbers::pi * double(n - 1 - i) / double(fadeOut));
        x[i] = g * std::sin(phase);
    }
    return x;
}

std::vector<double> InverseSweep(std::span<const double> sweep, const SweepParams& p) {
    if (sweep.empty()) return {};
    const std::size_t m = NextPowerOfTwo(2 * sweep.size());
    RealFftPlan plan(m);
    std::vector<std::complex<double>> s;
    plan.Forward(sweep, s);
    double maxPower = 0.0;
    for (const auto& v : s) maxPower = std::max(maxPower, std::norm(v));
    // A silent sweep would make lambda 0 and every bin 0 / 0.
    if (maxPower <= 0.0) return std::vector<double>(m, 0.0);
    // conj(S) / (|S|^2 + lambda), delayed so that the time-reversed sweep and the tails the
    // regularisation spreads on both sides of it all lie inside the m samples.
    const double delay = double(sweep.size() + (m - sweep.size()) / 2);
    for (std::size_t k = 0; k < s.size(); ++k) {
        const double f = double(k) * kAudioSampleRate / double(m);
        const double lambda = Regularisation(f, p) * maxPower;
        const double w = -2.0 * std::numbers::pi * double(k) * delay / double(m);
        // Sweep times inverse becomes |S|^2 / (|S|^2 + lambda): close to 1 where the sweep is
        // strong, at most 0.5 where the weight is 1. The polar factor only shifts the impulse to
        // `delay`.
        s[k] = std::conj(s[k]) / (std::norm(s[k]) + lambda) * std::polar(1.0, w);
    }
    std::vector<double> inv;
    plan.Inverse(s, inv);
    return inv;
}

std::vector<double> Convolve(std::span<const double> a, std::span<const double> b) {
    if (a.empty() || b.empty()) return {};
    const std::size_t size = a.size() + b.size() - 1;
    // The FFT product is a circular convolution; a plan of at least `size` samples keeps the tail
    // from wrapping onto the start.
    RealFftPlan plan(NextPowerOfTwo(size));
    std::vector<std::complex<double>> fa, fb;
    plan.Forward(a, fa);
    plan.Forward(b, fb);
    for (std::size_t k = 0; k < fa.size(); ++k) fa[k] *= fb[k];
    std::vector<double> y;
    plan.Inverse(fa, y);
    y.resize(size);
    return y;
}

std::size_t FindPeak(std::span<const double> x) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < x.size(); ++i)
        if (std::abs(x[i]) > std::abs(x[best])) best = i;
    return best;
}

std::vector<double> Deconvolve(std::span<const double> recording, std::span<const double> inverse,
                               std::size_t referencePeak, std::size_t offset, std::size_t length) {
    const std::vector<double> y = Convolve(recording, inverse);
    std::vector<double> ir(length, 0.0);
    // For a 240000-sample sweep m is 524288 and the filter delay 382144; with an offset of 12000,
    // time zero is y[394144], and a latency of 480 samples shows up at ir[480].
    const std::size_t zero = offset + referencePeak;
    for (std::size_t k = 0; k < length && zero + k < y.size(); ++k) ir[k] = y[zero + k];
    return ir;
}

}  // namespace Platform
