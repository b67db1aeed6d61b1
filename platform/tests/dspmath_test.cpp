#include "platform/dspmath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using Platform::fdUnwrapPhase;
using Platform::LinTodB;

TEST(DspMathTest, LinTodBGivesDecibelsAndAFiniteFloor) {
    const std::vector<double> in = {1.0, 10.0, 0.5, 0.0, -1.0, std::nan("")};
    std::vector<double> out(in.size());
    ASSERT_EQ(LinTodB(in, out, qint32(in.size())), 0);
    EXPECT_DOUBLE_EQ(out[0], 0.0);
    EXPECT_DOUBLE_EQ(out[1], 20.0);
    EXPECT_NEAR(out[2], -6.0206, 1e-4);
    for (std::size_t k = 3; k < out.size(); ++k) EXPECT_EQ(out[k], Platform::kLinTodBFloorDb) << k;
}

TEST(DspMathTest, UnwrapFollowsALinearPhaseThroughManyTurns) {
    // A delay of 10 samples on a 16384-point grid: 10 turns over the half spectrum.
    const int n = 8193;
    const double pi = std::numbers::pi;
    std::vector<double> wrapped(n), expected(n), out(n);
    for (int k = 0; k < n; ++k) {
        expected[k] = -2.0 * pi * 10.0 * k / 16384.0;
        wrapped[k] = std::remainder(expected[k], 2.0 * pi);
    }
    ASSERT_EQ(fdUnwrapPhase(wrapped, out, 0, n), 0);
    for (int k = 0; k < n; ++k) ASSERT_NEAR(out[k], expected[k], 1e-9) << k;
    // In place gives the same.
    ASSERT_EQ(fdUnwrapPhase(wrapped, wrapped, 0, n), 0);
    EXPECT_EQ(wrapped, out);
}

TEST(DspMathTest, CountLargerThanAnArrayWritesNothing) {
    std::vector<double> in(4, 1.0), out(3, 7.0);
    EXPECT_EQ(LinTodB(in, out, 4), -1);
    EXPECT_EQ(fdUnwrapPhase(in, out, 0, 4), -1);
    EXPECT_EQ(fdUnwrapPhase(in, out, 0, -1), -1);
    EXPECT_EQ(out, std::vector<double>(3, 7.0));
}
