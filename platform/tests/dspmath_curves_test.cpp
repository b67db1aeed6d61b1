/*
 * Checks the decibel and phase functions that take an explicit point count beside their arrays.
 * They return 0 on success and -1 for a count that is negative or larger than an array, and a
 * refused call must leave the output as it was. The phase tests use wrapping and unwrapping as
 * inverses: a known ramp is folded, then rebuilt.
 */
#include "platform/dspmath.h"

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
    // 2e-10 is about -194 dB and still converts, while 1e-30 would be -600 dB and takes the floor.
    // Zero, negative and NaN amplitudes have no finite logarithm, so they take it too.
    const Case kCases[] = {{1.0, 0.0},
                           {10.0, 20.0},
                           {0.5, 20.0 * std::log10(0.5)},
                           {2e-10, 20.0 * std::log10(2e-10)},
                           {0.0, Platform::kLinTodBFloorDb},
                           {-1.0, Platform::kLinTodBFloorDb},
                           {1e-30, Platform::kLinTodBFloorDb},
                           {std::numeric_limits<double>::quiet_NaN(), Platform::kLinTodBFloorDb}};
    const qint32 n = qint32(std::size(kCases));
    std::vector<double> in, out(n), magn(n);
    for (const Case& c : kCases) in.push_back(c.amplitude);
    ASSERT_EQ(Platform::LinTodB(in, out, n), 0);
    ASSERT_EQ(Platform::fdMagnToMagndB(in, magn, n), 0);
    for (qint32 k = 0; k < n; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(out[k], kCases[k].db, 1e-12);
        EXPECT_EQ(magn[k], out[k]);
    }
}

TEST(DspMathLibTest, CountBeyondAnArrayWritesNothing) {
    const std::vector<double> in = {1.0, 10.0, 100.0};
    // The 7.0 filler matches none of the results expected from these inputs, so a partial write
    // would show.
    std::vector<double> out(2, 7.0);
    EXPECT_EQ(Platform::LinTodB(in, out, 3), -1);
    EXPECT_EQ(Platform::fdMagnToMagndB(in, out, -1), -1);
    EXPECT_EQ(Platform::fdUnwrapPhase(in, out, 0, 3), -1);
    EXPECT_EQ(Platform::fdWrapPhase(in, out, 3), -1);
    EXPECT_EQ(out, std::vector<double>(2, 7.0));
    EXPECT_EQ(Platform::LinTodB(in, out, 2), 0);  // a shorter count is fine
    EXPECT_EQ(out, (std::vector<double>{0.0, 20.0}));
}

TEST(DspMathLibTest, UnwrapRemovesWholeTurnsOnly) {
    // A ramp of 0.9 rad per point, folded into one turn, unwraps back to the ramp.
    const qint32 n = 200;
    std::vector<double> ramp(n), wrapped(n), unwrapped(n);
    // Steps of 0.9 are below half a turn, so each jump has one nearest reading. The ramp starts at
    // 0.3, already inside one turn, and ends at 0.3 - 179.1 = -178.8, about 28 turns down.
    for (qint32 k = 0; k < n; ++k) ramp[k] = 0.3 - 0.9 * double(k);
    ASSERT_EQ(Platform::fdWrapPhase(ramp, wrapped, n), 0);
    for (double w : wrapped) {
        EXPECT_GT(w, -kPi);
        EXPECT_LE(w, kPi);
    }
    ASSERT_EQ(Platform::fdUnwrapPhase(wrapped, unwrapped, 0, n), 0);
    for (qint32 k = 0; k < n; ++k) EXPECT_NEAR(unwrapped[k], ramp[k], 1e-9);

    // In place, with a start outside one turn kept as it is and a NaN that shifts nothing.
    std::vector<double> v = {7.0, 7.0 + 2 * kPi - 0.1, std::nan(""), 7.0 + 4 * kPi - 0.2};
    // v[1] lies 2 pi - 0.1 above v[0], so one turn comes off and leaves 6.9. The NaN is passed
    // over, and v[3] loses two turns to land at 6.8, next to v[1].
    ASSERT_EQ(Platform::fdUnwrapPhase(v, v, 0, 4), 0);
    EXPECT_DOUBLE_EQ(v[0], 7.0);
    EXPECT_NEAR(v[1], 6.9, 1e-12);
    EXPECT_TRUE(std::isnan(v[2]));
    EXPECT_NEAR(v[3], 6.8, 1e-12);
}

TEST(DspMathLibTest, WrapFoldsIntoOneTurnWithHalfATurnPositive) {
    struct Case {
        double in, out;
    };
    // The range is open at -pi and closed at pi, so odd multiples of pi come out as +pi: -3 pi
    // gains two turns. -5 pi + 0.1 also gains two turns and stays just inside the lower end.
    const Case kCases[] = {
        {0.0, 0.0},      {kPi, kPi},           {-kPi, kPi},    {3 * kPi, kPi},
        {-3 * kPi, kPi}, {2 * kPi + 0.5, 0.5}, {-0.25, -0.25}, {-5 * kPi + 0.1, -kPi + 0.1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.in);
        // Starts far outside the range, so an output that was not written fails the comparison.
        double out = 99.0;
        ASSERT_EQ(Platform::fdWrapPhase(std::span(&c.in, 1), std::span(&out, 1), 1), 0);
        EXPECT_NEAR(out, c.out, 1e-12);
    }
}
