/*
 * Checks the decibel and phase functions of DspMathLib, which take spans and no count. The sizes
 * of the spans set how many points are handled, and a shorter output limits the work instead of
 * causing a refusal. Phase results are checked by folding a known ramp and rebuilding it, and by
 * single values at the ends of the range.
 */
#include "platform/dspmathlib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {
constexpr double kPi = std::numbers::pi;
}

TEST(DspMathLibTest, AmplitudeToDbWithAFiniteFloor) {
    struct Case {
        double amplitude, db;
    };
    // 1e-10 gives 20 * -10 = -200 dB by the formula, while 1e-30 would give -600 and is raised to
    // the floor. Without the floor, zero would give minus infinity, and a negative or NaN input
    // would give NaN.
    const Case kCases[] = {{1.0, 0.0},
                           {10.0, 20.0},
                           {0.5, 20.0 * std::log10(0.5)},
                           {1e-10, -200.0},
                           {0.0, DspMathLib::kDbFloor},
                           {-1.0, DspMathLib::kDbFloor},
                           {1e-30, DspMathLib::kDbFloor},
                           {std::numeric_limits<double>::quiet_NaN(), DspMathLib::kDbFloor}};
    std::vector<double> in, out(std::size(kCases)), magn(std::size(kCases));
    for (const Case& c : kCases) in.push_back(c.amplitude);
    DspMathLib::LinTodB(in, out);
    DspMathLib::fdMagnToMagndB(in, magn);
    for (std::size_t k = 0; k < in.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(out[k], kCases[k].db, 1e-12);
        // The comparison is exact, so both functions must produce the same bits for the same
        // amplitude.
        EXPECT_EQ(magn[k], out[k]);
        EXPECT_TRUE(std::isfinite(out[k]));
    }
}

TEST(DspMathLibTest, ShortOutputIsNeverOverrun) {
    const std::vector<double> in = {1.0, 10.0, 100.0};
    std::vector<double> out = {7.0, 7.0, 7.0, 7.0};
    // Three inputs meet room for two: 1.0 and 10.0 become 0 and 20 dB, and the last two elements
    // keep their 7.0.
    DspMathLib::LinTodB(in, std::span(out).first(2));
    EXPECT_EQ(out, (std::vector<double>{0.0, 20.0, 7.0, 7.0}));
    DspMathLib::fdUnwrapPhase(in, std::span(out).first(1));
    // The 20.0 left by the call before lies just past the one-element span, so it shows whether
    // unwrapping wrote too far.
    EXPECT_EQ(out[1], 20.0);
}

TEST(DspMathLibTest, UnwrapRemovesWholeTurnsOnly) {
    // A ramp of 0.9 rad per point, folded into one turn, unwraps back to the ramp.
    std::vector<double> ramp(200), wrapped(200), unwrapped(200);
    // Neighbours differ by 0.9, less than pi, which is what lets the unwrapping tell a real step
    // from a fold.
    for (std::size_t k = 0; k < ramp.size(); ++k) ramp[k] = 0.3 - 0.9 * double(k);
    DspMathLib::fdWrapPhase(ramp, wrapped);
    for (double w : wrapped) {
        EXPECT_GT(w, -kPi);
        EXPECT_LE(w, kPi);
    }
    DspMathLib::fdUnwrapPhase(wrapped, unwrapped);
    for (std::size_t k = 0; k < ramp.size(); ++k) EXPECT_NEAR(unwrapped[k], ramp[k], 1e-9);

    // In place, with a start outside one turn kept as it is and a NaN that shifts nothing.
    std::vector<double> v = {7.0, 7.0 + 2 * kPi - 0.1, std::nan(""), 7.0 + 4 * kPi - 0.2};
    // Input and output are the same array, so each step must still work after earlier elements
    // were overwritten. v[3] is 7 + 4 pi - 0.2; two turns off gives 6.8, close to the 6.9 before
    // the NaN.
    DspMathLib::fdUnwrapPhase(v, v);
    EXPECT_DOUBLE_EQ(v[0], 7.0);
    EXPECT_NEAR(v[1], 6.9, 1e-12);
    EXPECT_TRUE(std::isnan(v[2]));
    EXPECT_NEAR(v[3], 6.8, 1e-12);
}

TEST(DspMathLibTest, WrapFoldsIntoOneTurnWithHalfATurnPositive) {
    struct Case {
        double in, out;
    };
    // 3 pi loses one turn and -pi gains one, and both end at +pi, the closed end of the range.
    // -0.25 is already inside and must pass unchanged.
    const Case kCases[] = {
        {0.0, 0.0},      {kPi, kPi},           {-kPi, kPi},    {3 * kPi, kPi},
        {-3 * kPi, kPi}, {2 * kPi + 0.5, 0.5}, {-0.25, -0.25}, {-5 * kPi + 0.1, -kPi + 0.1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.in);
        double out = 99.0;
        DspMathLib::fdWrapPhase(std::span(&c.in, 1), std::span(&out, 1));
        EXPECT_NEAR(out, c.out, 1e-12);
    }
}
