#include "eqwizard/engine/aeqresponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "eqwizard/engine/aeqvecmath.h"

using namespace Platform::Aeq;

namespace {
std::vector<double> ImpulseAt(std::size_t n, std::size_t at, double value = 1.0) {
    std::vector<double> x(n, 0.0);
    x[at] = value;
    return x;
}
}  // namespace

// A pure delay of d samples: flat 0 dB and a group delay of d / 48 ms at every frequency.
TEST(AeqResponse, PureDelayIsFlatWithItsGroupDelay) {
    const std::size_t n = 4096, d = 96;
    const Spectrum s = SpectrumAt(ImpulseAt(n, d), 0, n);
    std::vector<double> freq, freqLog;
    MakeFreqAxes(s.size(), freq, freqLog);
    const std::vector<double> magn = MagnitudeDb(s);
    const std::vector<double> delay = GroupDelayMs(freq, UnwrapPhase(PhaseRad(s)));
    for (std::size_t k = 1; k + 1 < s.size(); ++k) {
        ASSERT_NEAR(magn[k], 0.0, 1e-9) << k;
        ASSERT_NEAR(delay[k], 2.0, 1e-9) << k;  // 96 samples = 2 ms
    }
}

// The reference sample decides the time origin: the same delayed impulse measured from
// its own position has no delay left.
TEST(AeqResponse, ReferenceSampleIsTimeZero) {
    const std::size_t n = 2048;
    const Spectrum s = SpectrumAt(ImpulseAt(n, 300, 0.5), 300, n);
    for (const auto& v : s) {
        ASSERT_NEAR(v.real(), 0.5, 1e-12);
        ASSERT_NEAR(v.imag(), 0.0, 1e-12);
    }
}

// Samples to file arrays and back: the rebuilt response has its peak at t = 0 and the
// samples around it in order, whatever the delay in the capture.
TEST(AeqResponse, SamplesRoundTripThroughResponseArrays) {
    std::vector<double> x(10000, 0.0);
    x[700] = -0.2;
    x[701] = 0.9;
    x[705] = 0.3;
    std::vector<double> f, m, p;
    ASSERT_TRUE(SamplesToResponse(x, f, m, p));
    EXPECT_EQ(f.size(), 8193u);  // 16384-point transform
    EXPECT_DOUBLE_EQ(f.back(), 24000.0);
    EXPECT_NEAR(m[1], 20 * std::log10(std::abs(-0.2 * std::polar(1.0, 2 * kPi / 16384) + 0.9 +
                                               0.3 * std::polar(1.0, -4 * 2 * kPi / 16384))),
                1e-9);
    const ImpulseResponse ir = ResponseToIr(f, m, p);
    ASSERT_EQ(ir.samples.size(), 16384u);
    EXPECT_NEAR(ir.samples[ir.reference], 0.9, 1e-9);
    EXPECT_NEAR(ir.samples[ir.reference - 1], -0.2, 1e-9);
    EXPECT_NEAR(ir.samples[ir.reference + 4], 0.3, 1e-9);
    EXPECT_DOUBLE_EQ(ir.FirstTime(), -4096 / 48000.0);
}

// A response on a log-spaced axis (as text exports have) is resampled, not misread.
TEST(AeqResponse, NonUniformAxisIsResampled) {
    std::vector<double> f, m, p;
    for (double x = 10; x <= 24000; x *= 1.01) {
        f.push_back(x);
        m.push_back(-6.0);
        p.push_back(-360.0 * x * 0.001);  // 1 ms delay
    }
    const ImpulseResponse ir = ResponseToIr(f, m, p);
    EXPECT_NEAR(ir.samples[ir.reference], 0.5, 0.02);
    double rest = 0;
    for (std::size_t i = 0; i < ir.samples.size(); ++i)
        if (i != ir.reference) rest = std::max(rest, std::abs(ir.samples[i]));
    EXPECT_LT(rest, 0.05);
}

TEST(AeqResponse, BadSamplesAndResponsesAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::vector<double> samples;
    };
    const Case cases[] = {{"empty", {}},
                          {"one sample", {1.0}},
                          {"NaN", {0.0, nan, 1.0}},
                          {"infinite", {0.0, inf}},
                          {"silent", std::vector<double>(100, 0.0)},
                          {"huge", std::vector<double>(kMaxIrSamples + 1, 0.5)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(CheckSamples(c.samples).isEmpty());
        std::vector<double> f{1}, m{1}, p{1};
        EXPECT_FALSE(SamplesToResponse(c.samples, f, m, p));
        EXPECT_TRUE(f.empty() && m.empty() && p.empty());
    }
    const std::vector<double> f{0, 100, 200}, ok{0, 0, 0};
    EXPECT_TRUE(CheckResponse(f, ok, ok).isEmpty());
    EXPECT_FALSE(CheckResponse(std::vector<double>{}, std::vector<double>{}, std::vector<double>{}).isEmpty());
    EXPECT_FALSE(CheckResponse(f, std::vector<double>{0, 0}, ok).isEmpty());                 // lengths differ
    EXPECT_FALSE(CheckResponse(std::vector<double>{0, 200, 100}, ok, ok).isEmpty());         // not rising
    EXPECT_FALSE(CheckResponse(f, std::vector<double>{0, nan, 0}, ok).isEmpty());
    const std::vector<double> huge(kMaxResponsePoints + 1, 0.0);
    EXPECT_FALSE(CheckResponse(huge, huge, huge).isEmpty());
}

TEST(AeqResponse, PeakSearchPrefersAnEarlierLargeNegativePeak) {
    struct Case {
        std::vector<double> s;
        std::size_t peak;
    };
    const Case cases[] = {{{0, 1, -1.5, 0}, 1},     // negative comes later
                          {{0, -2.5, 1, 0}, 1},     // half of 2.5 beats 1, earlier
                          {{0, -1.8, 1, 0}, 2},     // half of 1.8 does not
                          {{0, 1, 0, 1}, 1}};       // ties keep the earlier
    for (const Case& c : cases) EXPECT_EQ(FindIrPeakIndex(c.s), c.peak);
}

TEST(AeqResponse, AxesAndLogAmplitude) {
    const std::vector<double> t = MakeTimeAxis(3, -0.001);
    EXPECT_DOUBLE_EQ(t[2], -0.001 + 2 / 48000.0);
    std::vector<double> lin, log;
    MakeFreqAxes(5, lin, log);
    EXPECT_EQ(lin, (std::vector<double>{0, 6000, 12000, 18000, 24000}));
    EXPECT_DOUBLE_EQ(log[0], 3000);  // half a step: a logarithm exists
    EXPECT_DOUBLE_EQ(log[1], 6000);
    const std::vector<double> db = AmpToLog(std::vector<double>{1.0, -0.1, 0.0});
    EXPECT_DOUBLE_EQ(db[0], 0);
    EXPECT_DOUBLE_EQ(db[1], -20);
    EXPECT_DOUBLE_EQ(db[2], kFloorDb);
}

// The array forms agree with the scalar functions to a few units in the last place, on every
// element of any length (a pair at a time, an odd last one alone), in place as well.
TEST(AeqResponse, ArrayFunctionsMatchTheScalarOnes) {
    const auto close = [](double got, double want) {
        if (std::isinf(want)) return got == want;
        return std::abs(got - want) <=
               8 * std::numeric_limits<double>::epsilon() * std::max(std::abs(want), 1e-300);
    };
    for (const std::size_t n : {0, 1, 2, 3, 17}) {
        SCOPED_TRACE(n);
        std::vector<double> x(n), y(n), s(n), c(n), out(n);
        for (std::size_t i = 0; i < n; ++i) {
            x[i] = 1e-3 + 37.1 * double(i * i);
            y[i] = (i % 2 ? -1.0 : 1.0) * (0.3 + double(i));
        }
        if (n == 3) x[2] = 0;  // log: -inf
        Vec::Log(x, out);
        for (std::size_t i = 0; i < n; ++i) EXPECT_PRED2(close, out[i], std::log(x[i])) << i;
        Vec::Log10(x, out);
        for (std::size_t i = 0; i < n; ++i) EXPECT_PRED2(close, out[i], std::log10(x[i])) << i;
        Vec::Exp(y, out);
        for (std::size_t i = 0; i < n; ++i) EXPECT_PRED2(close, out[i], std::exp(y[i])) << i;
        Vec::Atan2(y, x, out);
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_PRED2(close, out[i], std::atan2(y[i], x[i])) << i;
        std::vector<double> inPlace = y;
        Vec::SinCos(inPlace, inPlace, c);
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_NEAR(inPlace[i], std::sin(y[i]), 4e-16) << i;
            EXPECT_NEAR(c[i], std::cos(y[i]), 4e-16) << i;
        }
    }
}
