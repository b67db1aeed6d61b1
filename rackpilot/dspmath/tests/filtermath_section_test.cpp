/*
 * Checks the plot grid and the section curves computed on it. A biquad section passes through
 * SectionMagnitudeDb and SectionPhase, which return one value per grid point, and the results are
 * compared with fixed values or with the fixture's direct evaluation of the transfer function. The
 * arctangent and logarithm helpers are tested without the fixture.
 */
#include <random>

#include "graphfixture.h"
#include "platform/dspmath.h"
#include "rackpilot/dspmath/responsefileimport.h"

using FilterMath::BiquadCoefs;

using SectionTest = GraphTest;

// The axis has 8193 points spaced 24000 / 8192 = 2.9296875 Hz. The logarithmic axis holds log10(f
// / 10), so 24 kHz gives log10(2400), while 0 Hz is pinned to -10.
TEST_F(SectionTest, PlotGridAndSineTable) {
    EXPECT_EQ(PlotCurves::FreqAxis()[0], 0.0f);
    EXPECT_EQ(PlotCurves::FreqAxis()[1], 2.9296875f);
    EXPECT_EQ(PlotCurves::FreqAxis()[8192], 24000.0f);
    EXPECT_EQ(PlotCurves::LogFreqAxis()[0], -10.0f);
    EXPECT_NEAR(PlotCurves::LogFreqAxis()[1], std::log10(0.29296875), 1e-6);  // about -0.533
    EXPECT_NEAR(PlotCurves::LogFreqAxis()[8192], std::log10(2400.0), 1e-6);
    EXPECT_EQ(ResponseFileImport::GridFrequencies()[8193], 8193 * 2.9296875);
    EXPECT_EQ(FilterMath::SinSqTable()[0], 0.0);
    // Entries are the squared sine of half the angular frequency: 12 kHz at a 48 kHz rate gives
    // sin(pi / 4) squared, which is 0.5.
    EXPECT_NEAR(FilterMath::SinSqTable()[4096], 0.5, 1e-12);  // 12 kHz
    EXPECT_NEAR(FilterMath::SinSqTable()[8192], 1.0, 1e-12);
    // A device slot that is not listed keeps the single point; groups have the full grid.
    EXPECT_EQ(curves.Band(5, 0).Magnitude.size(), 1u);
    EXPECT_EQ(curves.GroupBand(7, 11).Phase.size(), 8193u);
}

TEST_F(SectionTest, UnitySectionIsFlatAndZeroHertzIsTheFloor) {
    const auto magnitude = FilterMath::SectionMagnitudeDb(FilterMath::kUnitySection);
    const auto phase = FilterMath::SectionPhase(FilterMath::kUnitySection);
    ASSERT_EQ(magnitude.size(), 8193u);
    ASSERT_EQ(phase.size(), 8193u);
    for (int k = 1; k <= 8192; ++k) ASSERT_EQ(magnitude[k], 0.0f) << k;
    for (int k = 0; k <= 8192; ++k) ASSERT_EQ(phase[k], 0.0f) << k;
    // Point 0 has amplitude 0 for every section: a finite floor, phase 0.
    const BiquadCoefs bell = FilterMath::CalcBellCoefs(1000, 1, 6);
    EXPECT_EQ(magnitude[0], float(Platform::kLinTodBFloorDb));
    EXPECT_EQ(FilterMath::SectionMagnitudeDb(bell)[0], float(Platform::kLinTodBFloorDb));
    EXPECT_EQ(FilterMath::SectionPhase(bell)[0], 0.0f);
}

TEST_F(SectionTest, RandomStableSectionsAgreeWithDirectEvaluation) {
    std::mt19937 rng(20261214);
    // Radii up to 0.95 keep the poles stable and the numerator at least 0.1 * 0.05 * 0.05 in size,
    // so the expected decibels stay finite.
    std::uniform_real_distribution<double> radius(0.0, 0.95), angle(0.0, std::numbers::pi),
        gain(0.1, 4.0);
    std::uniform_int_distribution<int> point(1, 8192);
    for (int n = 0; n < 200; ++n) {
        // Conjugate pole and zero pairs inside the unit circle.
        const double rp = radius(rng), tp = angle(rng), rz = radius(rng), tz = angle(rng);
        const double g = gain(rng);
        BiquadCoefs s;
        s.B0 = g;
        s.B1 = -2.0 * g * rz * std::cos(tz);
        s.B2 = g * rz * rz;
        // Feedback terms carry the opposite sign to the denominator's: a double pole at 0.5 gives
        // Fb1 = 1 and Fb2 = -0.25, for 1 - z1 + 0.25 * z1 * z1.
        s.Fb1 = 2.0 * rp * std::cos(tp);
        s.Fb2 = -rp * rp;
        const auto magnitude = FilterMath::SectionMagnitudeDb(s);
        const auto phase = FilterMath::SectionPhase(s);
        EXPECT_EQ(FilterMath::SectionMagnitudeDbCopy(s), magnitude);
        EXPECT_EQ(FilterMath::SectionPhaseCopy(s), phase);
        for (int i = 0; i < 50; ++i) {
            const int k = point(rng);
            const std::complex<double> h = GraphTest::Response(s, PlotCurves::FreqAxis()[k]);
            SCOPED_TRACE(testing::Message() << "section " << n << " point " << k);
            ASSERT_NEAR(magnitude[k], 20.0 * std::log10(std::abs(h)), 1e-4);
            // Compare on the circle: a value at +-pi may come out on either side.
            ASSERT_NEAR(std::abs(std::remainder(phase[k] - std::arg(h), 2 * std::numbers::pi)), 0.0,
                        1e-6);
        }
    }
}

TEST(SectionHelpersTest, ArctangentQuadrantsAndLogarithms) {
    struct Case {
        double y, x, result;
    };
    // The constants stop at 15 digits on purpose of the comparison: EXPECT_DOUBLE_EQ allows 4
    // units in the last place, and full-precision pi lies about 7 away from 3.14159265358979.
    const Case kAtan[] = {{0, -1, 3.14159265358979},
                          {0, 0, 0},
                          {2, 0, 1.5707963267949},
                          {-2, 0, -1.5707963267949},
                          {1, -1, std::atan(-1.0) + 3.14159265358979},
                          {-1, -1, std::atan(1.0) - 3.14159265358979},
                          {1, 1, std::atan(1.0)}};
    for (const Case& c : kAtan) {
        SCOPED_TRACE(testing::Message() << c.y << ", " << c.x);
        EXPECT_DOUBLE_EQ(FilterMath::Atan(c.y, c.x), c.result);
    }
    // Zero and negative input give a finite -200 where std::log10 would give minus infinity or
    // NaN.
    EXPECT_EQ(FilterMath::Log10(0), -200.0);
    EXPECT_EQ(FilterMath::Log10(-5), -200.0);
    EXPECT_DOUBLE_EQ(FilterMath::Log10(1000), 3.0);
    EXPECT_DOUBLE_EQ(FilterMath::Log2(8), 3.0);
}
