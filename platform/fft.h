// platform/fft.h — the one FFT every numeric part uses (FFTW3, double precision). Keeping the
// library behind this header lets it be replaced in one place. Safe to call from any thread.
#pragma once
#include <complex>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace Platform {

// A planned real transform of a fixed length n (n >= 1). Reuse one plan for repeated
// transforms of the same length; a plan is not shared between threads.
class RealFftPlan {
public:
    explicit RealFftPlan(std::size_t n);
    ~RealFftPlan();
    RealFftPlan(const RealFftPlan&) = delete;
    RealFftPlan& operator=(const RealFftPlan&) = delete;

    std::size_t Size() const { return m_n; }
    // in: n samples (shorter input is zero-padded, longer is cut); out: n/2+1 bins, unscaled.
    void Forward(std::span<const double> in, std::vector<std::complex<double>>& out);
    // The same transform without a copy: the bins as re, im pairs (2 x (n/2+1) values) straight
    // from the plan's own buffer, valid until the plan's next transform.
    std::span<const double> ForwardInterleaved(std::span<const double> in);
    // in: n/2+1 bins; out: n samples, scaled by 1/n so Inverse(Forward(x)) == x.
    void Inverse(std::span<const std::complex<double>> in, std::vector<double>& out);

private:
    struct Impl;
    std::size_t m_n;
    std::unique_ptr<Impl> m_impl;
};

// One-shot helpers around a temporary plan.
std::vector<std::complex<double>> RealFft(std::span<const double> in, std::size_t n);
std::vector<double> InverseRealFft(std::span<const std::complex<double>> bins, std::size_t n);
// Complex transform of length in.size(); inverse is scaled by 1/n.
std::vector<std::complex<double>> ComplexFft(std::span<const std::complex<double>> in,
                                             bool inverse);

}  // namespace Platform
