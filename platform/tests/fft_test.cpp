/*
 * Checks the real and complex transforms against answers known by other means: the flat spectrum
 * of an impulse, a directly summed transform, and the input itself after a forward and inverse
 * pass. The last test runs one plan over several inputs and compares it with the one-shot
 * function, so state left in the plan would show.
 */
#include "platform/fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

TEST(FftTest, ImpulseIsFlatAndRoundTripIsExact) {
    std::vector<double> x(64, 0.0);
    x[0] = 1.0;
    const auto bins = Platform::RealFft(x, 64);
    // 64 / 2 + 1 = 33: the spectrum of a real signal is conjugate symmetric, so the remaining 31
    // bins would add nothing.
    ASSERT_EQ(bins.size(), 33u);
    for (const auto& b : bins) EXPECT_NEAR(std::abs(b), 1.0, 1e-12);

    std::mt19937 rng(7);
    std::normal_distribution<double> nd;
    for (double& v : x) v = nd(rng);
    Platform::RealFftPlan plan(64);
    std::vector<std::complex<double>> spec;
    std::vector<double> back;
    plan.Forward(x, spec);
    // The output is compared with x unscaled, so the inverse itself has to carry the 1/64 factor.
    plan.Inverse(spec, back);
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(back[i], x[i], 1e-12);
}

TEST(FftTest, ComplexTransformMatchesDirectSum) {
    // Five points, so a transform that handled only powers of two would fail here.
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

// A kept plan transforms each input as a fresh one does, whatever it transformed before: a
// shorter input after a longer one, after an inverse, and through the interleaved form.
TEST(FftTest, KeptPlanForgetsEarlierInputs) {
    std::mt19937 rng(3);
    std::normal_distribution<double> nd;
    std::vector<double> longer(60), shorter(9);
    for (double& v : longer) v = nd(rng);
    for (double& v : shorter) v = nd(rng);
    const std::vector<std::complex<double>> want = Platform::RealFft(shorter, 64);
    Platform::RealFftPlan plan(64);
    std::vector<std::complex<double>> got, spec;
    plan.Forward(longer, spec);
    plan.Forward(shorter, got);
    // Exact equality, with no tolerance: samples 9 to 59 of the longer input left in a buffer
    // would change these bins.
    EXPECT_EQ(got, want);
    std::vector<double> back;
    plan.Inverse(spec, back);
    plan.Forward(shorter, got);
    EXPECT_EQ(got, want);
    plan.Forward(longer, spec);
    const std::span<const double> interleaved = plan.ForwardInterleaved(shorter);
    for (std::size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(interleaved[2 * k], want[k].real()) << k;
        EXPECT_EQ(interleaved[2 * k + 1], want[k].imag()) << k;
    }
}
