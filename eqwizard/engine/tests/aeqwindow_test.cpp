#include "eqwizard/engine/aeqwindow.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Platform::Aeq;

// Edges: 0 one sample before the start and on the stop, 1 at the reference, flanks of
// taper % of each half.
TEST(AeqWindow, TukeyWindowHasTheRequestedEdges) {
    struct Case {
        long nl, nr;
        int taper;
        long risingEnd, fallingStart;  // last index of the rising flank, first of the falling
    };
    const Case cases[] = {{96, 480, 100, 96, 97}, {96, 480, 25, 24, 361}, {10, 10, 0, 0, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taper);
        const std::vector<double> w = TukeyWindow(c.nl, c.nr, c.taper);
        ASSERT_EQ(w.size(), std::size_t(c.nl + c.nr + 2));
        EXPECT_EQ(w.front(), 0.0);
        EXPECT_EQ(w.back(), 0.0);
        EXPECT_NEAR(w[std::size_t(c.nl + 1)], 1.0, 1e-12);
        for (long i = 1; i <= c.nl + c.nr; ++i) {
            const double v = w[std::size_t(i)];
            if (i > c.risingEnd && i < c.fallingStart) {
                ASSERT_NEAR(v, 1.0, 1e-12) << i;
            }
            else ASSERT_LE(v, 1.0 + 1e-12);
        }
        if (c.taper > 0) {
            EXPECT_LT(w[1], 0.01);
            EXPECT_NEAR(w[std::size_t(c.risingEnd)], 1.0, 1e-12);
            EXPECT_LT(w[std::size_t(c.nl + c.nr)], 0.01);
            EXPECT_NEAR(w[std::size_t(c.risingEnd / 2)], 0.5, 0.05);
        }
    }
}

TEST(AeqWindow, CutKeepsTheReferenceAndTheWindowTimes) {
    ImpulseResponse ir;
    ir.samples.assign(4800, 1.0);
    ir.reference = 1200;
    const CutIr cut = CutImpulseResponse(ir, {-0.002, 0.010, 0});  // 96 before, 480 after
    ASSERT_EQ(cut.samples.size(), 96u + 480u + 2u);
    EXPECT_EQ(cut.reference, 97u);
    EXPECT_DOUBLE_EQ(cut.FirstTime(), -0.002 - 1 / 48000.0);
    EXPECT_EQ(cut.samples.front(), 0.0);
    EXPECT_EQ(cut.samples[97], 1.0);
    EXPECT_EQ(cut.samples.back(), 0.0);
    // Edges beyond the response are pulled in rather than read outside it.
    const CutIr wide = CutImpulseResponse(ir, {-1.0, 1.0, 25});
    EXPECT_EQ(wide.samples.size(), 1199u + 3598u + 2u);
}

// The automatic window ends before a reflection and is longer without one.
TEST(AeqWindow, AutomaticWindowStopsBeforeTheReflection) {
    ImpulseResponse ir;
    ir.samples.assign(48000, 0.0);
    ir.reference = 12000;
    for (std::size_t i = 0; i < 200; ++i) ir.samples[ir.reference + i] = std::exp(-double(i) / 20);
    const CutWindow clean = AutoCutWindow(ir, 0);
    EXPECT_NEAR(clean.stop, 0.100, 1e-9);
    EXPECT_LT(clean.start, 0.0);
    ir.samples[ir.reference + 480] = 0.4;  // 10 ms later
    const CutWindow w = AutoCutWindow(ir, 0);
    EXPECT_GT(w.stop, 0.008);
    EXPECT_LT(w.stop, 0.010);
    EXPECT_LE(AutoCutWindow(ir, 1).stop, 0.005);
}

// The frequency-dependent window holds a reflection 10 ms late at low frequencies (its comb
// shows there) and leaves it out at high ones; noise shortens the low-frequency windows and
// raises the resolvable limit.
TEST(AeqWindow, FrequencyDependentWindowFollowsPeriodsAndNoise) {
    ImpulseResponse ir;
    ir.samples.assign(65536, 0.0);
    ir.reference = 16384;
    ir.samples[ir.reference] = 1;
    ir.samples[ir.reference + 480] = 0.5;
    FdwSettings s;
    s.minStop = 0.008;
    const std::size_t n = 32768;
    const double df = kSampleRate / double(n);
    const FdwResult clean = FrequencyDependentWindow(ir, s, n);
    const auto bin = [df](double f) { return std::size_t(std::lround(f / df)); };
    // Comb of the reflection: 1.5 at multiples of 100 Hz, 0.5 halfway between.
    EXPECT_NEAR(std::abs(clean.spectrum[bin(200)]), 1.5, 0.05);
    EXPECT_NEAR(std::abs(clean.spectrum[bin(250)]), 0.5, 0.05);
    EXPECT_NEAR(clean.stop[bin(100)], 0.15, 0.01);
    for (double f : {5000.0, 5050.0}) {
        EXPECT_NEAR(std::abs(clean.spectrum[bin(f)]), 1.0, 0.02) << f;
        EXPECT_NEAR(clean.stop[bin(f)], 0.008, 1e-9) << f;
    }
    EXPECT_LT(clean.resolvableHz, 20);
    EXPECT_EQ(NoiseRms(ir), 0.0);

    ImpulseResponse noisy = ir;
    unsigned state = 1;
    for (double& v : noisy.samples) {
        state = state * 1664525u + 1013904223u;
        v += 0.01 * (double(state >> 8) / double(1u << 24) - 0.5) * std::sqrt(12.0);
    }
    EXPECT_NEAR(NoiseRms(noisy), 0.01, 0.001);
    const FdwResult r = FrequencyDependentWindow(noisy, s, n);
    EXPECT_LT(r.stop[bin(100)], 0.05);
    EXPECT_GT(r.resolvableHz, clean.resolvableHz);
}
