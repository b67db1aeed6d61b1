/*
 * Pins the rounding of dBu conversions to volts and watts, and the thirteen amplifier gain
 * thresholds derived from a slot's model code and a gain byte in its program image. The gain test
 * uses the slot fixture because it writes those globals directly.
 */
#include "rackpilot/link/levelunits.h"

#include <gtest/gtest.h>

#include <cmath>

#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/tests/linktestutil.h"

using namespace LevelUnits;

TEST(LevelUnitsTest, DbuConversionsRoundHalfEven) {
    EXPECT_DOUBLE_EQ(DbuToVrms(0), 0.77);
    EXPECT_DOUBLE_EQ(DbuToVrms(20), 7.75);
    EXPECT_DOUBLE_EQ(DbuToWatt8Ohm(20), 7.5);  // 7.50007
    EXPECT_DOUBLE_EQ(DbuToWatt4Ohm(20), 15.0);
    EXPECT_DOUBLE_EQ(DbuToWatt2Ohm(20), 30.0);
}

// Decimals follow the size of the power: 2 below 10 W, 1 below 100 W, none from 100 W.
TEST(LevelUnitsTest, WattDecimalsChangeAtTenAndHundred) {
    struct Case {
        double watts;  // wanted power into 8 ohms
        double shown;
    };
    const Case kCases[] = {{5.678, 5.68}, {9.994, 9.99}, {9.996, 10.0},
                           {10.04, 10.0}, {12.34, 12.3}, {99.94, 99.9},
                           {99.96, 100},  {123.4, 123},  {150.2, 150}};
    // Inverts the conversion: the power into 8 ohms is vSquared / 8 * 10^(dBu / 10), so 12.34 W
    // becomes about 22.16 dBu and must come back as 12.3.
    const double vSquared = 0.7746 * 0.7746;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.watts);
        const double dbu = 10 * std::log10(c.watts / (vSquared * 0.125));
        EXPECT_DOUBLE_EQ(DbuToWatt8Ohm(dbu), c.shown);
    }
}

TEST_F(SlotTableTest, AmpGainThresholdsByModelAndGainBits) {
    struct Case {
        qint16 model;
        quint8 gainByte;
        qint16 first;
    };
    // b0 set: 18 + (g0 if b2, else g1 if !b1, else g2); b0 clear: 12 + (g1 if !b1, else g2).
    const Case kCases[] = {{0, 0x05, 41}, {7, 0x00, 49}, {7, 0x02, 55}, {8, 0x01, 50},
                           {8, 0x03, 56}, {8, 0x07, 44}, {4, 0x04, 36}, {6, 0x05, 47}};
    // For model 8, 0x03 gives 18 + 38 = 56 and 0x07 gives 18 + 26 = 44, as bit 2 wins over bit 1.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.model * 100 + c.gainByte);
        DeviceTables::DeviceTable[1].ModelCode = c.model;
        DeviceTables::ProgramImages[1][1026] = c.gainByte;
        EXPECT_EQ(GetAmpGainDb(1)[0], c.first);
    }
    DeviceTables::DeviceTable[1].ModelCode = 0;
    DeviceTables::ProgramImages[1][1026] = 0x05;
    // Nine thresholds 3 dB apart from 41 to 17, then steps of 6 dB down to -7.
    const std::array<qint16, 13> expected = {41, 38, 35, 32, 29, 26, 23, 20, 17, 11, 5, -1, -7};
    EXPECT_EQ(GetAmpGainDb(1), expected);
}
