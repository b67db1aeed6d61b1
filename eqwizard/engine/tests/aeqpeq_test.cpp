/*
 * Checks the Bell filter's coefficients, its gain curve, and the integer codes for Q and gain. The
 * curve tests cross-check independent routes to one answer, while the code tests pin table values
 * and rounding.
 */
#include "eqwizard/engine/aeqpeq.h"
#include "eqwizard/engine/aeqresponse.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Platform::Aeq;

// The section's analytic response equals the spectrum of its impulse response run through
// the difference equation, so coefficients and evaluation agree.
TEST(AeqPeq, BellSectionMatchesItsDifferenceEquation) {
    const Biquad s = BellSection(1000, 2, 9);
    // Over a second of samples, so the section's ringing has died away and truncation stays below
    // the 1e-9 tolerance.
    const std::size_t n = 65536;
    std::vector<double> h(n, 0.0);
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = i == 0 ? 1.0 : 0.0;
        h[i] = s.b0 * x + s.b1 * x1 + s.b2 * x2 - s.a1 * y1 - s.a2 * y2;
        // Older values shift first; reversing either pair would copy the new sample into both
        // delays.
        x2 = x1, x1 = x, y2 = y1, y1 = h[i];
    }
    const Spectrum spectrum = SpectrumAt(h, 0, n);
    // Bin 1365 is about 999.8 Hz, beside the peak; 32768 is Nyquist.
    for (std::size_t k : {1u, 100u, 1365u, 5000u, 20000u, 32768u}) {
        const double f = double(k) * kSampleRate / double(n);
        EXPECT_NEAR(std::abs(Response(s, f) - spectrum[k]), 0.0, 1e-9) << f;
    }
}

// The Bell peaks by its gain at its frequency, is flat far away, and a cut inverts a boost.
TEST(AeqPeq, BellGainAndSymmetry) {
    struct Case {
        double freq, q, gain;
    };
    const Case cases[] = {{100, 1, 6}, {1000, 4, -12}, {10000, 0.4, 15}, {3000, 128, -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freq);
        const std::vector<double> db = BellBandsDb({{c.freq, c.gain, c.q}}, std::vector<double>{c.freq, 1.0});
        EXPECT_NEAR(db[0], c.gain, 1e-9);
        EXPECT_NEAR(db[1], 0.0, 0.05);
        // Measured off centre, on the slope, so bandwidth must mirror as well as peak gain.
        const double boost = std::abs(Response(BellSection(c.freq, c.q, std::abs(c.gain)), c.freq * 1.3));
        const double cut = std::abs(Response(BellSection(c.freq, c.q, -std::abs(c.gain)), c.freq * 1.3));
        EXPECT_NEAR(boost * cut, 1.0, 1e-12);
    }
    const Biquad unity = BellSection(1000, 1, 0);
    EXPECT_EQ(std::abs(Response(unity, 500)), 1.0);
}

TEST(AeqPeq, CodesAndQTable) {
    EXPECT_DOUBLE_EQ(BellQ(0), 0.4);
    EXPECT_DOUBLE_EQ(BellQ(16), 1.0);
    EXPECT_DOUBLE_EQ(BellQ(100), 128.0);
    EXPECT_DOUBLE_EQ(BellQ(500), 128.0);  // clamped
    // Bell code 0 gives 0.4, not this entry, so Bell codes are not direct table indexes.
    EXPECT_DOUBLE_EQ(kQValueTable[0], 0.27);
    EXPECT_EQ(NearestQCode(1.0), 16);
    EXPECT_EQ(NearestQCode(1000), 100);
    EXPECT_EQ(NearestQCode(1.27), 20);  // Q 1.26
    EXPECT_DOUBLE_EQ(GainDb(0), -15);
    EXPECT_DOUBLE_EQ(GainDb(30), 0);
    // Half-dB steps from -15: (3.2 + 15) * 2 = 36.4, nearest 36; out-of-range gains clamp to the
    // end codes.
    EXPECT_EQ(NearestGainCode(3.2), 36);
    EXPECT_EQ(NearestGainCode(40), 60);
    EXPECT_EQ(NearestGainCode(-40), 0);
}
