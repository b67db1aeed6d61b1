/*
 * Feeds FIR records with a single non-zero tap, or none, through ComputeFirResponse and checks the
 * magnitude in dB and the phase. Records are turned into coefficients first, and the outputs are
 * filled beforehand so that a point left unwritten shows.
 */
#include "rackpilot/link/firresponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/dspmath.h"

namespace {
using DeviceSlots::kFirResponsePoints;

struct Response {
    std::vector<float> magnitude = std::vector<float>(kFirResponsePoints, 99.0f);
    std::vector<float> phase = std::vector<float>(kFirResponsePoints, 99.0f);
};

Response ImpulseResponseAt(int tap, qint32 value) {
    DeviceTables::FirTapRecord record;
    record.Taps[tap] = value;
    Response r;
    const auto c = DeviceSlots::FirCoefficients(record);
    EXPECT_TRUE(DeviceSlots::ComputeFirResponse(c, tap, r.magnitude, r.phase));
    return r;
}
}  // namespace

TEST(FirResponseTest, UnitImpulseIsFlatWithZeroPhase) {
    const Response r = ImpulseResponseAt(0, 2097152);
    for (int k = 0; k < kFirResponsePoints; ++k) {
        ASSERT_NEAR(r.magnitude[k], 0.0, 1e-4) << k;
        ASSERT_NEAR(r.phase[k], 0.0, 1e-4) << k;
    }
}

TEST(FirResponseTest, PeakCorrectionRemovesTheDelayOfTheMainPeak) {
    DeviceTables::FirTapRecord record;
    record.Taps[10] = 2097152;
    Response r;
    Platform::RealFftPlan plan(DeviceSlots::kFirResponseLength);
    ASSERT_TRUE(DeviceSlots::ComputeFirResponse(plan, DeviceSlots::FirCoefficients(record), 10,
                                                r.magnitude, r.phase));
    // A lone tap at 10 delays by ten samples, which would give a sloping phase; naming 10 as the
    // peak takes that slope out.
    for (int k = 0; k < kFirResponsePoints; ++k) {
        ASSERT_NEAR(r.magnitude[k], 0.0, 1e-4) << k;
        ASSERT_NEAR(r.phase[k], 0.0, 1e-4) << k;
    }
}

TEST(FirResponseTest, DeviceFormNegativeTapAndSilenceStayFinite) {
    // Taps are 24-bit two's complement: 16777215 is 2^24 - 1 and so reads as -1, about -126.4 dB
    // after scaling. The minus sign turns the phase by pi, in either direction, hence the abs
    // below.
    const Response negative = ImpulseResponseAt(0, 16777215);  // FF FF FF = -1 / 2^21
    EXPECT_NEAR(negative.magnitude[100], 20.0 * std::log10(std::ldexp(1.0, -21)), 1e-3);
    EXPECT_NEAR(std::abs(negative.phase[100]), M_PI, 1e-4);

    const Response silent = ImpulseResponseAt(0, 0);
    for (int k = 0; k < kFirResponsePoints; ++k) {
        // Zero has no finite logarithm, so silence sits at the floor value.
        ASSERT_EQ(silent.magnitude[k], float(Platform::kLinTodBFloorDb)) << k;
        ASSERT_TRUE(std::isfinite(silent.phase[k])) << k;
    }
}

TEST(FirResponseTest, ShortOutputIsRefused) {
    std::vector<double> c(512, 0.0);
    std::vector<float> mag(kFirResponsePoints - 1, 5.0f), phase(kFirResponsePoints, 5.0f);
    EXPECT_FALSE(DeviceSlots::ComputeFirResponse(c, 0, mag, phase));
    mag.resize(kFirResponsePoints, 5.0f);
    Platform::RealFftPlan wrongLength(8192);
    EXPECT_FALSE(DeviceSlots::ComputeFirResponse(wrongLength, c, 0, mag, phase));
    // The fill value 5 is still there, so both refusals came before the first point was written.
    EXPECT_EQ(phase[0], 5.0f);
    EXPECT_EQ(mag[0], 5.0f);
}
