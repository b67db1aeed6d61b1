// eqwizard/engine/tests/preonset.h — what is heard before the sound, measured as the quality
// tool does: for tests that judge a correction on the loudspeaker itself.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/fft.h"

namespace AeqTest {

// Energy of the response times the filter ahead of the response's onset (its first sample
// within 30 dB of its largest) plus the filter's main delay (its largest tap), dB re the
// whole corrected response.
inline double PreOnsetDb(const std::vector<double>& x, const std::vector<double>& taps) {
    double largest = 0;
    for (double v : x) largest = std::max(largest, std::abs(v));
    std::size_t onset = 0;
    while (std::abs(x[onset]) < largest * std::pow(10.0, -1.5)) ++onset;
    std::size_t delay = 0;
    for (std::size_t i = 0; i < taps.size(); ++i)
        if (std::abs(taps[i]) > std::abs(taps[delay])) delay = i;
    std::size_t n = 1;
    while (n < x.size() + taps.size()) n *= 2;
    auto a = Platform::RealFft(x, n);
    const auto b = Platform::RealFft(taps, n);
    for (std::size_t k = 0; k < a.size(); ++k) a[k] *= b[k];
    const std::vector<double> y = Platform::InverseRealFft(a, n);
    double all = 0, before = 0;
    for (std::size_t i = 0; i < n; ++i) {
        all += y[i] * y[i];
        if (i < onset + delay) before += y[i] * y[i];
    }
    return 10 * std::log10(std::max(before / all, 1e-30));
}

}  // namespace AeqTest
