/*
 * Applies each function element by element, through libmvec in pairs when AEQ_VECTOR_MATH is
 * defined and through the standard library otherwise. The first input's length sets the count and
 * no other span is checked, so the rest must be at least as long.
 */
#include "eqwizard/engine/aeqvecmath.h"

#include <cmath>

#if defined(AEQ_VECTOR_MATH)
#include <emmintrin.h>

#include <cstdint>

// The SSE2 forms of the GNU C library's vector math (libmvec).
extern "C" {
// These names follow the x86 vector ABI: b for SSE2, N for unmasked, 2 for the lanes, then one v
// per vector argument. The linker needs them exactly so.
__m128d _ZGVbN2v_log(__m128d);
__m128d _ZGVbN2v_log10(__m128d);
__m128d _ZGVbN2v_exp(__m128d);
// Returns nothing: the two integer vectors hold an address per lane, where each sine and cosine is
// stored.
void _ZGVbN2vvv_sincos(__m128d, __m128i, __m128i);
__m128d _ZGVbN2vv_atan2(__m128d, __m128d);
}
#endif

namespace Platform::Aeq::Vec {

#if defined(AEQ_VECTOR_MATH)
namespace {
// Pairs through f; an odd last value goes through it twice, so every value takes the same path.
template <typename F>
void Pairs(std::span<const double> x, std::span<double> y, F f) {
    const std::size_t n = x.size();
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) _mm_storeu_pd(y.data() + i, f(_mm_loadu_pd(x.data() + i)));
    // Filling both lanes with the last value avoids a load past the end; of five values, index 4
    // is done here.
    if (i < n) y[i] = _mm_cvtsd_f64(f(_mm_set1_pd(x[i])));
}
}  // namespace

void Log(std::span<const double> x, std::span<double> y) { Pairs(x, y, _ZGVbN2v_log); }
void Log10(std::span<const double> x, std::span<double> y) { Pairs(x, y, _ZGVbN2v_log10); }
void Exp(std::span<const double> x, std::span<double> y) { Pairs(x, y, _ZGVbN2v_exp); }

void SinCos(std::span<const double> x, std::span<double> sine, std::span<double> cosine) {
    const std::size_t n = x.size();
    // Results land here first, so an odd last value's second lane never writes past the outputs.
    alignas(16) double s[2], c[2];
    // The high lane comes first in _mm_set_epi64x, so s[0] receives the sine of the lower element.
    const __m128i ps =
        _mm_set_epi64x(std::int64_t(std::intptr_t(s + 1)), std::int64_t(std::intptr_t(s)));
    const __m128i pc =
        _mm_set_epi64x(std::int64_t(std::intptr_t(c + 1)), std::int64_t(std::intptr_t(c)));
    for (std::size_t i = 0; i < n; i += 2) {
        const bool pair = i + 1 < n;
        _ZGVbN2vvv_sincos(pair ? _mm_loadu_pd(x.data() + i) : _mm_set1_pd(x[i]), ps, pc);
        sine[i] = s[0];
        cosine[i] = c[0];
        if (pair) {
            sine[i + 1] = s[1];
            cosine[i + 1] = c[1];
        }
    }
}

void Atan2(std::span<const double> y, std::span<const double> x, std::span<double> out) {
    const std::size_t n = y.size();
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2)
        _mm_storeu_pd(out.data() + i,
                      _ZGVbN2vv_atan2(_mm_loadu_pd(y.data() + i), _mm_loadu_pd(x.data() + i)));
    // As in Pairs, an odd last element fills both lanes and only the low result is kept.
    if (i < n) out[i] = _mm_cvtsd_f64(_ZGVbN2vv_atan2(_mm_set1_pd(y[i]), _mm_set1_pd(x[i])));
}
#else
void Log(std::span<const double> x, std::span<double> y) {
    for (std::size_t i = 0; i < x.size(); ++i) y[i] = std::log(x[i]);
}
void Log10(std::span<const double> x, std::span<double> y) {
    for (std::size_t i = 0; i < x.size(); ++i) y[i] = std::log10(x[i]);
}
void Exp(std::span<const double> x, std::span<double> y) {
    for (std::size_t i = 0; i < x.size(); ++i) y[i] = std::exp(x[i]);
}
void SinCos(std::span<const double> x, std::span<double> sine, std::span<double> cosine) {
    for (std::size_t i = 0; i < x.size(); ++i) {
        // The copy matters when sine is the same array as x: the cosine would otherwise be taken
        // of the sine just written.
        const double v = x[i];
        sine[i] = std::sin(v);
        cosine[i] = std::cos(v);
    }
}
void Atan2(std::span<const double> y, std::span<const double> x, std::span<double> out) {
    for (std::size_t i = 0; i < y.size(); ++i) out[i] = std::atan2(y[i], x[i]);
}
#endif

}  // namespace Platform::Aeq::Vec
