// The FIR tap code: values scaled, rounded and held to 24 bits, patterns and bytes both ways.
#include "common/device/tapcode.h"

#include <gtest/gtest.h>

#include <QString>
#include <cmath>
#include <limits>

// Tap sets as uploaded: scaled down when a tap passes 4, clamped so the largest positive tap
// cannot wrap to a negative code.
TEST(TapCodeTest, TapSetsScaleAndSaturate) {
    struct Case {
        std::vector<double> taps;
        std::vector<qint32> codes;
        std::vector<quint32> patterns;
    };
    const Case kCases[] = {
        {{0.5, -1.0, 1.0 / 2097152}, {1048576, -2097152, 1}, {0x100000, 0xE00000, 0x000001}},
        {{0.5, -0.5}, {1048576, -1048576}, {0x100000, 0xF00000}},
        {{8.0, -2.0}, {8388607, -2097152}, {0x7FFFFF, 0xE00000}},  // +4.0 saturates
        {{-6.0, 3.0}, {-8388608, 4194304}, {0x800000, 0x400000}},  // -6 scaled to -4.0
        {{4.0, -4.0}, {8388607, -8388608}, {0x7FFFFF, 0x800000}},  // exactly 4: not scaled
        {{4.0, 1.0}, {8388607, 2097152}, {0x7FFFFF, 0x200000}},
        {{NAN, 8.0, INFINITY},
         {0, 8388607, 0},
         {0, 0x7FFFFF, 0}},  // non-finite: 0, no say in the scale
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.taps[0]);
        EXPECT_EQ(TapCode::FromValues(c.taps), c.codes);
        for (std::size_t i = 0; i < c.codes.size(); ++i) {
            EXPECT_EQ(TapCode::Pattern(c.codes[i]), c.patterns[i]) << i;
            EXPECT_EQ(TapCode::FromPattern(c.patterns[i]), c.codes[i]) << i;
        }
    }
}

TEST(TapCodeTest, ValuesRoundHalfToEvenAndBytesAreMsbFirst) {
    struct Case {
        double value;
        qint32 code;
        const char* bytes;
    };
    const Case kCases[] = {
        {1.0, 2097152, "20 00 00"},
        {-1.0, -2097152, "E0 00 00"},
        {-1.0 / 2097152, -1, "FF FF FF"},
        {2.5 / 2097152, 2, "00 00 02"},  // ties to even
        {3.5 / 2097152, 4, "00 00 04"},
        {-2.5 / 2097152, -2, "FF FF FE"},
        {-4.0, -8388608, "80 00 00"},
        {3.9999999, 8388607, "7F FF FF"},  // rounds to 2^23: held to the top code
        {-0.5, -1048576, "F0 00 00"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.value);
        const qint32 code = TapCode::FromValue(c.value);
        EXPECT_EQ(code, c.code);
        const TapCode::Bytes b = TapCode::ToBytes(code);
        EXPECT_EQ(QString::asprintf("%02X %02X %02X", b[0], b[1], b[2]), QString(c.bytes));
        EXPECT_EQ(TapCode::FromPattern(TapCode::FromBytes(b)), code);
        EXPECT_EQ(TapCode::FromBytes(b), TapCode::Pattern(code));
    }
    EXPECT_DOUBLE_EQ(TapCode::ToValue(TapCode::FromPattern(0x800000)), -4.0);
    EXPECT_DOUBLE_EQ(TapCode::ToValue(TapCode::FromPattern(0x7FFFFF)), 8388607.0 / 2097152.0);
    EXPECT_DOUBLE_EQ(TapCode::ToValue(TapCode::FromPattern(0xF00000)), -0.5);
}
