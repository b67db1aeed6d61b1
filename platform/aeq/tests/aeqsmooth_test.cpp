#include "platform/aeq/aeqresponse.h"
#include "platform/aeq/aeqsmooth.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Platform::Aeq;

namespace {
// Magnitude (dB) of the comb 1 + 0.5 z^-d on a 32768-point grid.
std::vector<double> Comb(std::size_t d) {
    std::vector<double> x(32768, 0.0);
    x[0] = 1;
    x[d] = 0.5;
    return MagnitudeDb(SpectrumAt(x, 0, x.size()));
}
}  // namespace

// 1/3-octave smoothing of a comb (teeth 200 Hz apart, ±3.5 dB) leaves the mean power
// 10 log10(1.25) = 0.97 dB. A window W Hz wide leaves at most a power ripple of
// 0.8 / (pi W / 200) of it, which bounds the smoothed curve at every frequency.
TEST(AeqSmooth, ThirdOctaveSmoothingOfACombStaysWithinTheExpectedRipple) {
    const std::vector<double> comb = Comb(240);
    const double df = 48000.0 / 32768;
    const std::vector<double> s = SmoothMagnitudeDb(comb, df, {{0, 24000, 1.0 / 3}});
    double rawRipple = 0;
    for (std::size_t k = std::size_t(2000 / df); k < std::size_t(20000 / df); ++k) {
        const double f = double(k) * df;
        const double width = f * (std::exp2(1.0 / 6) - std::exp2(-1.0 / 6));
        const double bound = 10 * std::log10(1 + 0.8 / (3.14159265358979 * width / 200));
        rawRipple = std::max(rawRipple, std::abs(comb[k] - 0.969));
        ASSERT_LE(std::abs(s[k] - 0.969), bound + 0.05) << f;
    }
    EXPECT_GT(rawRipple, 3.0);
}

// Bands choose the width per frequency; outside every band and with "OFF" nothing changes.
TEST(AeqSmooth, BandsSelectTheWidth) {
    const std::vector<double> comb = Comb(240);
    const double df = 48000.0 / 32768;
    const std::vector<SmoothBand> bands = MakeSmoothBands(std::vector<double>{0, 5000},
                                                          std::vector<double>{4000, 10000},
                                                          std::vector<double>{0, 1});
    const std::vector<double> s = SmoothMagnitudeDb(comb, df, bands);
    for (double f : {1000.0, 3000.0, 15000.0}) {
        const std::size_t k = std::size_t(f / df);
        EXPECT_NEAR(s[k], comb[k], 1e-9) << f;
    }
    const std::size_t k = std::size_t(7000 / df);
    EXPECT_NEAR(s[k], 0.969, 0.1);
}

// The plain average smooths values linearly (for unwrapped phase) and keeps a straight line.
TEST(AeqSmooth, LinearSmoothingKeepsAConstant) {
    const std::vector<double> v(1000, -2.5);
    const std::vector<double> s = SmoothLinear(v, 24.0, {{0, 24000, 1.0}});
    for (double x : s) EXPECT_DOUBLE_EQ(x, -2.5);
}
