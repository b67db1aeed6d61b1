/*
 * Checks the biquad designers of FilterMath. Many tests build one section, turn it into a dB curve
 * over the plot grid and read points of it; others compare coefficients with a formula written out
 * in the test. A bell or shelf of 0 dB and a pass filter of order 0 must give exactly
 * kUnitySection, an unknown type or order the all-zero section.
 */
#include "graphfixture.h"
#include "platform/dspmath.h"

using FilterMath::BiquadCoefs;
namespace T = FilterMath::PeqFilterType;

using CoefsTest = GraphTest;

namespace {

// Grid point k lies at k x 24000 / 8192 Hz: 3000 Hz is point 1024, and point 8000 is 23437.5 Hz.
double DbAt(const BiquadCoefs& s, int k) { return FilterMath::SectionMagnitudeDb(s)[k]; }

}  // namespace

TEST(BellPolyTest, GainDependentQFactor) {
    struct Case {
        double q, gain, result, tolerance;
    };
    // The result is proportional to q: 2 at 9 dB gives 2 x 1.110156 = 2.220312. Up to 3 dB the
    // factor stays at 1.9799, matched exactly below 3 dB and within rounding at 3 dB itself, then
    // it falls as the gain grows.
    const Case kCases[] = {
        {1, 0, 1.9799, 0},       {1, 2, 1.9799, 0},      {1, 3, 1.9799, 1e-12},
        {1, 6, 1.400071, 5e-7},  {1, 9, 1.110156, 5e-7}, {1, 12, 1.025303, 5e-7},
        {1, 15, 0.997019, 5e-7}, {2, 9, 2.220312, 1e-6},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.q << " at " << c.gain << " dB");
        EXPECT_NEAR(FilterMath::BellPoly(c.q, c.gain), c.result, c.tolerance);
    }
    EXPECT_EQ(FilterMath::BellHelper(20000), 48000.0);
}

TEST_F(CoefsTest, BellPeaksByItsGainAndCutIsTheInverseOfBoost) {
    EXPECT_EQ(FilterMath::CalcBellCoefs(1234, 3.3, 0), FilterMath::kUnitySection);
    const int k = GridPoint(3000);
    for (double gain : {-15.0, -6.0, -0.5, 0.5, 6.0, 12.0, 15.0}) {
        SCOPED_TRACE(gain);
        EXPECT_NEAR(DbAt(FilterMath::CalcBellCoefs(3000, 1.4, gain), k), gain, 1e-4);
    }
    const auto boost = FilterMath::SectionMagnitudeDb(FilterMath::CalcBellCoefs(3000, 2.0, 6));
    const auto cut = FilterMath::SectionMagnitudeDb(FilterMath::CalcBellCoefs(3000, 2.0, -6));
    for (int i = 1; i <= 8192; ++i) ASSERT_NEAR(boost[i], -cut[i], 1e-5) << i;
    // Both use Q x 1.400071: the boost's numerator and denominator differ by (V - 1) K / Qe.
    const BiquadCoefs s = FilterMath::CalcBellCoefs(3000, 2.0, 6);
    // In numbers: kk = tan(pi / 16) = 0.19891, kk / qe = 0.07104 and kk squared is 0.03957, so den
    // = 1.11060; with V = 10^(6 / 20) = 1.99526 the numerator is 1.18130 and B0 about 1.06366.
    const double kk = std::tan(std::numbers::pi * 3000 / 48000);
    const double qe = 2.0 * 1.400071;
    const double den = 1 + kk / qe + kk * kk;
    EXPECT_NEAR(s.B0, (1 + std::pow(10, 0.3) * kk / qe + kk * kk) / den, 1e-6);
}

TEST(ShelfHelperTest, WarpedRatesAtTheNodesAndBetween) {
    struct Case {
        qint16 kind;
        double gain, frequency, rate;
    };
    // The rows of 6 dB or less, boost or cut, keep the rate at 48000. The 7 dB row shows that the
    // values between do not follow a straight line: from 48000 at 6 dB to 76500 at 9 dB one would
    // give 57500, not 58555.5556.
    const Case kCases[] = {
        {0, 12, 20, 98000},         {0, 12, 2000, 98000}, {0, 9, 1000, 76500},
        {0, 15, 500, 117000},       {0, -9, 2000, 73000}, {2, 15, 100, 20000},
        {0, 12, 16000, 72000},      {2, 9, 16000, 40800}, {0, 7, 1000, 58555.5556},
        {0, 6.5, 1000, 53427.0833}, {0, 6, 1000, 48000},  {3, -6, 9000, 48000},
        {1, 3, 20000, 48000},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.kind << ", " << c.gain << ", " << c.frequency);
        EXPECT_NEAR(FilterMath::ShelfHelper(c.kind, c.gain, c.frequency), c.rate, 1e-3);
    }
}

TEST_F(CoefsTest, ShelvesPlateauAndFixedQTypesIgnoreTheBandQ) {
    // The loop and the test for high below rely on the numeric order of the types: the high
    // shelves come first, then the low ones.
    for (qint16 type = T::HiShelving1st; type <= T::LoShelvingVariQ; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(FilterMath::CalcShelfCoefs(type, 1000, 0.7, 0), FilterMath::kUnitySection);
        const bool high = type <= T::HiShelvingVariQ;
        const BiquadCoefs s = FilterMath::CalcShelfCoefs(type, 1000, 0.7, 12);
        EXPECT_NEAR(DbAt(s, 1), high ? 0.0 : 12.0, 0.05);     // 2.9 Hz
        EXPECT_NEAR(DbAt(s, 8000), high ? 12.0 : 0.0, 0.05);  // 23.4 kHz
    }
    // Equality is exact over Q 0.1, 5.1 and 12.85, so the band Q must not enter the computation of
    // these four types at all.
    for (qint16 type : {T::HiShelving1st, T::HiShelving2nd, T::LoShelving1st, T::LoShelving2nd}) {
        SCOPED_TRACE(type);
        const BiquadCoefs s = FilterMath::CalcShelfCoefs(type, 2500, 0.1, 9);
        EXPECT_EQ(FilterMath::CalcShelfCoefs(type, 2500, 5.1, 9), s);
        EXPECT_EQ(FilterMath::CalcShelfCoefs(type, 2500, 12.85, 9), s);
    }
    // Up to 6 dB a fixed-Q shelf is its VariQ twin at the same Q (both at 48000); beyond, the
    // fixed-Q shelf moves to its warped rate.
    struct Twin {
        qint16 fixed, variQ;
        double q;
    };
    for (const Twin& t : {Twin{T::HiShelving1st, T::HiShelvingVariQ, 0.4},
                          Twin{T::LoShelving1st, T::LoShelvingVariQ, 0.4},
                          Twin{T::HiShelving2nd, T::HiShelvingVariQ, 1.3081},
                          Twin{T::LoShelving2nd, T::LoShelvingVariQ, 1.3081}}) {
        SCOPED_TRACE(t.fixed);
        // The fixed-Q call is given Q 3, which it ignores; its twin gets the matching value, 0.4
        // for first order and 1.3081 for second.
        const BiquadCoefs fixed6 = FilterMath::CalcShelfCoefs(t.fixed, 800, 3, 6);
        const BiquadCoefs twin6 = FilterMath::CalcShelfCoefs(t.variQ, 800, t.q, 6);
        EXPECT_NEAR(fixed6.B0, twin6.B0, 1e-12);
        EXPECT_NEAR(fixed6.Fb1, twin6.Fb1, 1e-12);
        EXPECT_GT(std::abs(FilterMath::CalcShelfCoefs(t.fixed, 800, 3, 6.5).Fb1 -
                           FilterMath::CalcShelfCoefs(t.variQ, 800, t.q, 6.5).Fb1),
                  1e-4);
    }
    // VariQ shape factor: Q 0.5 gives X = 2, Q 2 gives X = 0.81 (beta = sin w0 X sqrt(A)).
    const double a = std::pow(10.0, 6.0 / 40.0);
    const double w0 = 2 * std::numbers::pi * 1000 / 48000;
    for (const auto& [q, x] : {std::pair{0.5, 2.0}, std::pair{2.0, 0.81}}) {
        SCOPED_TRACE(q);
        // For Q 0.5, sin w0 = 0.13053 and sqrt(A) = 1.18850 give beta = 0.31026, den = 3.13181 and
        // B0 = 1.0436.
        const BiquadCoefs s = FilterMath::CalcShelfCoefs(T::LoShelvingVariQ, 1000, q, 6);
        const double beta = std::sin(w0) * x * std::sqrt(a);
        const double den = (a + 1) + (a - 1) * std::cos(w0) + beta;
        EXPECT_NEAR(s.B0, a * ((a + 1) - (a - 1) * std::cos(w0) + beta) / den, 1e-12);
    }
}

TEST_F(CoefsTest, PassBandPassNotchAndAllPass) {
    const int k = GridPoint(3000);
    struct Pass {
        qint16 order, pass;
        double q, db, tolerance;
    };
    // At the corner a second-order section's amplitude equals its Q, so 0.707 gives 20 log10 0.707
    // = -3.0116 dB and 2.0 gives +6.0206 dB; a first-order one is at 1 / sqrt(2), -3.0103 dB.
    for (const Pass& p : {Pass{1, 1, 1.0, -3.0103, 1e-3}, Pass{1, 0, 1.0, -3.0103, 1e-3},
                          Pass{2, 1, 0.707, -3.0116, 1e-3}, Pass{2, 0, 0.707, -3.0116, 1e-3},
                          Pass{2, 1, 2.0, 6.0206, 1e-3}}) {
        SCOPED_TRACE(testing::Message() << p.order << ", pass " << p.pass << ", Q " << p.q);
        EXPECT_NEAR(DbAt(FilterMath::CalcPassCoefs(p.order, p.pass, 3000, p.q), k), p.db,
                    p.tolerance);
    }
    // High-pass: any pass selector other than 1.
    EXPECT_EQ(FilterMath::CalcPassCoefs(2, 7, 3000, 0.707),
              FilterMath::CalcPassCoefs(2, 0, 3000, 0.707));
    EXPECT_EQ(FilterMath::CalcPassCoefs(0, 1, 3000, 0.707), FilterMath::kUnitySection);

    for (double gain : {-15.0, -3.5, 0.0, 7.5, 15.0}) {
        SCOPED_TRACE(gain);
        EXPECT_NEAR(DbAt(FilterMath::CalcBandPassNotchCoefs(T::BandPass, 3000, 14, gain), k), gain,
                    1e-4);
        EXPECT_EQ(FilterMath::CalcBandPassNotchCoefs(T::Notch, 3000, 14, gain),
                  FilterMath::CalcBandPassNotchCoefs(T::Notch, 3000, 14, 0));
    }
    // The notch's zero lies on the grid point: the floor, never NaN.
    EXPECT_LT(DbAt(FilterMath::CalcBandPassNotchCoefs(T::Notch, 3000, 14, 0), k), -100.0);

    // An all-pass numerator is its denominator in reverse order, so the leading 1 of the
    // denominator turns up as B2.
    EXPECT_EQ(FilterMath::CalcAllPassCoefs(2, 3000, 0.7).B2, 1.0);
    for (qint16 order : {1, 2}) {
        const auto m =
            FilterMath::SectionMagnitudeDb(FilterMath::CalcAllPassCoefs(order, 3000, 0.7));
        for (int i = 1; i <= 8192; ++i) ASSERT_NEAR(m[i], 0.0, 1e-4) << order << " at " << i;
    }
}

TEST(CoefsInvalidTest, OrderOrTypeOutOfRangeGivesTheAllZeroSection) {
    // An all-zero section has a numerator of 0 and lets nothing through, so it cannot be mistaken
    // for kUnitySection, a filter without effect.
    const BiquadCoefs zero{};
    EXPECT_EQ(FilterMath::CalcPassCoefs(3, 1, 1000, 0.7), zero);
    EXPECT_EQ(FilterMath::CalcPassCoefs(-1, 0, 1000, 0.7), zero);
    EXPECT_EQ(FilterMath::CalcBandPassNotchCoefs(12, 1000, 4, 6), zero);
    EXPECT_EQ(FilterMath::CalcAllPassCoefs(0, 1000, 0.7), zero);
    EXPECT_EQ(FilterMath::CalcAllPassCoefs(3, 1000, 0.7), zero);
    EXPECT_EQ(FilterMath::CalcShelfCoefs(7, 1000, 0.7, 6), zero);
    EXPECT_EQ(FilterMath::CalcShelfCoefs(0, 1000, 0.7, 6), zero);
    // The same 12 dB at 2000 Hz gives kind 0 a rate of 98000; an unknown kind must fall back to
    // 48000.
    EXPECT_EQ(FilterMath::ShelfHelper(4, 12, 1000), 48000.0);  // no table rows to read
}
