/*
 * Wraps FFTW for real and complex transforms in double precision. RealFftPlan keeps its plans and
 * buffers between calls, which suits repeated transforms of one length, while the free functions
 * build a plan, use it once and discard it. Forward transforms are unscaled and inverse ones are
 * divided by the length, so a round trip returns the input. Planning is serialised by a mutex but
 * execution is not; calls on one RealFftPlan share its buffers and must not overlap.
 */
#include "platform/fft.h"

#include <fftw3.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace Platform {
namespace {
// FFTW's planner is not thread-safe; plan creation and destruction are serialised here.
std::mutex& PlannerMutex() {
    // A function-local static is initialised once, even when several threads arrive together.
    static std::mutex m;
    return m;
}
}  // namespace

struct RealFftPlan::Impl {
    double* time = nullptr;
    fftw_complex* freq = nullptr;
    fftw_plan forward = nullptr;
    fftw_plan inverse = nullptr;
    std::size_t dirty = 0;  // leading samples of time that may not be zero
};

RealFftPlan::RealFftPlan(std::size_t n) : m_n(std::max<std::size_t>(n, 1)), m_impl(new Impl) {
    std::lock_guard lock(PlannerMutex());
    m_impl->time = fftw_alloc_real(m_n);
    // Fresh memory is uninitialised, so all of it counts as dirty until the first transform.
    m_impl->dirty = m_n;
    m_impl->freq = fftw_alloc_complex(m_n / 2 + 1);
    // Both plans are bound to these two buffers, which must stay in place for as long as the plans
    // exist.
    m_impl->forward = fftw_plan_dft_r2c_1d(int(m_n), m_impl->time, m_impl->freq, FFTW_ESTIMATE);
    m_impl->inverse = fftw_plan_dft_c2r_1d(int(m_n), m_impl->freq, m_impl->time, FFTW_ESTIMATE);
}

RealFftPlan::~RealFftPlan() {
    std::lock_guard lock(PlannerMutex());
    fftw_destroy_plan(m_impl->forward);
    fftw_destroy_plan(m_impl->inverse);
    fftw_free(m_impl->time);
    fftw_free(m_impl->freq);
}

void RealFftPlan::Forward(std::span<const double> in, std::vector<std::complex<double>>& out) {
    // Longer input is cut to m_n samples and shorter input is padded with zeros.
    const std::size_t take = std::min(in.size(), m_n);
    std::copy_n(in.begin(), take, m_impl->time);
    // r2c keeps its input: only what earlier inputs left past this one is cleared.
    if (m_impl->dirty > take) std::fill(m_impl->time + take, m_impl->time + m_impl->dirty, 0.0);
    // With m_n = 8, an input of 6 samples followed by one of 4 clears only samples 4 and 5; the
    // last two are zero already.
    m_impl->dirty = take;
    fftw_execute(m_impl->forward);
    // fftw_complex is laid out as std::complex<double>.
    const auto* bins = reinterpret_cast<const std::complex<double>*>(m_impl->freq);
    out.assign(bins, bins + (m_n / 2 + 1));
}

std::span<const double> RealFftPlan::ForwardInterleaved(std::span<const double> in) {
    const std::size_t take = std::min(in.size(), m_n);
    std::copy_n(in.begin(), take, m_impl->time);
    if (m_impl->dirty > take) std::fill(m_impl->time + take, m_impl->time + m_impl->dirty, 0.0);
    m_impl->dirty = take;
    fftw_execute(m_impl->forward);
    // Real and imaginary parts alternate: 10 doubles for m_n = 8. The span views the plan's own
    // buffer, so the next transform on this object overwrites it and destruction ends it.
    return {&m_impl->freq[0][0], 2 * (m_n / 2 + 1)};
}

void RealFftPlan::Inverse(std::span<const std::complex<double>> in, std::vector<double>& out) {
    const std::size_t bins = m_n / 2 + 1;
    for (std::size_t k = 0; k < bins; ++k) {
        // Missing high bins count as zero, and any beyond m_n / 2 are ignored.
        const std::complex<double> v = k < in.size() ? in[k] : std::complex<double>{};
        m_impl->freq[k][0] = v.real();
        m_impl->freq[k][1] = v.imag();
    }
    fftw_execute(m_impl->inverse);  // c2r destroys its input; it is refilled on every call
    // The output filled the whole time buffer, so the next forward transform must clear everything
    // past its input.
    m_impl->dirty = m_n;
    out.assign(m_impl->time, m_impl->time + m_n);
    // FFTW leaves its inverse unnormalised, m_n times too large.
    const double scale = 1.0 / double(m_n);
    for (double& v : out) v *= scale;
}

std::vector<std::complex<double>> RealFft(std::span<const double> in, std::size_t n) {
    RealFftPlan plan(n);
    std::vector<std::complex<double>> out;
    plan.Forward(in, out);
    return out;
}

std::vector<double> InverseRealFft(std::span<const std::complex<double>> bins, std::size_t n) {
    RealFftPlan plan(n);
    std::vector<double> out;
    plan.Inverse(bins, out);
    return out;
}

std::vector<std::complex<double>> ComplexFft(std::span<const std::complex<double>> in,
                                             bool inverse) {
    const std::size_t n = in.size();
    if (n == 0) return {};
    fftw_complex* buf = nullptr;
    fftw_plan plan = nullptr;
    {
        std::lock_guard lock(PlannerMutex());
        buf = fftw_alloc_complex(n);
        // The same buffer serves as input and output, so the transform overwrites the copied input
        // and leaves in untouched.
        plan = fftw_plan_dft_1d(int(n), buf, buf, inverse ? FFTW_BACKWARD : FFTW_FORWARD,
                                FFTW_ESTIMATE);
    }
    for (std::size_t i = 0; i < n; ++i) {
        buf[i][0] = in[i].real();
        buf[i][1] = in[i].imag();
    }
    fftw_execute(plan);
    std::vector<std::complex<double>> out(n);
    const double scale = inverse ? 1.0 / double(n) : 1.0;
    for (std::size_t i = 0; i < n; ++i) out[i] = {buf[i][0] * scale, buf[i][1] * scale};
    {
        // Destroying a plan touches planner state, so the lock is taken again; it was released
        // during execution to let other threads plan.
        std::lock_guard lock(PlannerMutex());
        fftw_destroy_plan(plan);
        fftw_free(buf);
    }
    return out;
}

}  // namespace Platform
