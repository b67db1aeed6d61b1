#include "platform/fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

TEST(FftTest, ImpulseIsFlatAndRoundTripIsExact) {
    std::vector<double> x(64, 0.0);
    x[0] = 1.0;
    const auto bins = Platform::RealFft(x, 64);
    ASSERT_EQ(bins.size(), 33u);
    for (const auto& b : bins) EXPECT_NEAR(std::abs(b), 1.0, 1e-12);

    std::mt19937 rng(7);
    std::normal_distribution<double> nd;
    for (double& v : x) v = nd(rng);
    Platform::RealFftPlan plan(64);
    std::vector<std::complex<double>> spec;
    std::vector<double> back;
    plan.Forward(x, spec);
    plan.Inverse(spec, back);
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(back[i], x[i], 1e-12);
}

TEST(FftTest, ComplexTransformMatchesDirectSum) {
    std::vector<std::complex<double>> x = {{1, 0}, {0, 1}, {-1, 0}, {0.5, -0.5}, {2, 0}};
    const auto y = Platform::ComplexFft(x, false);
    const double pi = std::acos(-1.0);
    for (std::size_t k = 0; k < x.size(); ++k) {
        std::complex<double> s{};
        for (std::size_t n = 0; n < x.size(); ++n)
            s += x[n] * std::polar(1.0, -2 * pi * double(k * n) / double(x.size()));
        EXPECT_NEAR(std::abs(y[k] - s), 0.0, 1e-12);
    }
    const auto z = Platform::ComplexFft(y, true);
    for (std::size_t n = 0; n < x.size(); ++n) EXPECT_NEAR(std::abs(z[n] - x[n]), 0.0, 1e-12);
}
