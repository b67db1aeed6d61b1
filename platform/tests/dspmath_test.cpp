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

TEST(DspMathTest, InterpolateMeasureResamplesOntoThePlotGrid) {
    // Unsorted rows, one unusable, a phase that crosses +-180 degrees between rows.
    const std::vector<double> f = {2000.0, 0.0, 1000.0, NAN, 20000.0};
    const std::vector<double> db = {-6.0, 0.0, -6.0, 0.0, -26.0};
    const std::vector<double> deg = {-170.0, 0.0, 170.0, 0.0, 170.0};
    std::vector<double> mag(8194, -1.0), ph(8194, -1.0);
    ASSERT_EQ(Platform::fdInterpolateMeasure(f, db, deg, 5, mag, ph, 16385, 48000), 0);
    const double deg2rad = std::numbers::pi / 180.0;
    EXPECT_DOUBLE_EQ(mag[0], 1.0);
    // Bin 512 is 1500 Hz: halfway from 1000 Hz to 2000 Hz, phase 180 on the unwrapped path.
    EXPECT_NEAR(20 * std::log10(mag[512]), -6.0, 1e-9);
    EXPECT_NEAR(ph[512], 180.0 * deg2rad, 1e-9);
    EXPECT_NEAR(ph[2048 / 3 * 1],
                170.0 * deg2rad + (2048 / 3 * 2.9296875 - 1000) / 1000 * 20 * deg2rad, 1e-9);
    // Held beyond the last row; every bin of both outputs is written.
    EXPECT_NEAR(20 * std::log10(mag[8193]), -26.0, 1e-9);
    EXPECT_NEAR(ph[8193], ph[8192], 1e-12);
    // Refused: more rows than the columns hold, no usable row.
    EXPECT_EQ(Platform::fdInterpolateMeasure(f, db, deg, 6, mag, ph, 16385, 48000), -1);
    const std::vector<double> none = {NAN};
    EXPECT_EQ(Platform::fdInterpolateMeasure(none, none, none, 1, mag, ph, 16385, 48000), -1);
}

TEST(DspMathTest, SmoothingAveragesWithinItsBandOnly) {
    const int n = 8194;
    std::vector<double> mag(n, 1.0), ph(n, 0.0), outMag(n), outPh(n);
    mag[1000] = 0.0;  // a one-bin notch near 2.9 kHz
    ph[1000] = 1.0;
    mag[3] = 0.0;  // below 20 Hz: left alone
    ASSERT_EQ(Platform::fdSmoothing(mag, ph, outMag, outPh, -1.0, -1, 20, 20000, 48000, 16385), -1);
    ASSERT_EQ(Platform::fdSmoothing(mag, ph, outMag, outPh, 0.0, -1, 20, 20000, 48000, 16385), 0);
    EXPECT_EQ(outMag, mag);  // width 0 copies
    ASSERT_EQ(Platform::fdSmoothing(mag, ph, outMag, outPh, 1.0 / 3, -1, 20, 20000, 48000, 16385),
              0);
    EXPECT_GT(outMag[1000], 0.99);  // the notch fills in
    EXPECT_LT(outPh[1000], 0.01);
    EXPECT_GT(outPh[1000], 0.0);
    EXPECT_DOUBLE_EQ(outMag[3], 0.0);
    EXPECT_NEAR(outMag[4000], 1.0, 1e-12);  // a flat stretch stays flat
    // The same arrays in and out.
    std::vector<double> same = mag, samePh = ph;
    ASSERT_EQ(
        Platform::fdSmoothing(same, samePh, same, samePh, 1.0 / 3, -1, 20, 20000, 48000, 16385), 0);
    EXPECT_EQ(same, outMag);
    // Inputs whose sums overflow are refused, the outputs untouched, rather than read as silence.
    std::vector<double> loud(n, 1e200), wild(n, 1e308);
    const std::vector<double> kept = outMag;
    EXPECT_EQ(Platform::fdSmoothing(loud, ph, outMag, outPh, 0.5, -1, 20, 20000, 48000, 16385), -1);
    EXPECT_EQ(Platform::fdSmoothing(mag, wild, outMag, outPh, 0.5, -1, 20, 20000, 48000, 16385), -1);
    EXPECT_EQ(outMag, kept);
}
