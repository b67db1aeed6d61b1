/*
 * Checks the helpers shared by the link code: bit access, level and power conversion, amplifier
 * gain steps, lock and password decisions, number text, peak search and folder creation. Most are
 * called with plain values and compared with tables of cases. The gain, lock and password tests
 * instead write raw bytes into slot 1 of the global device tables, which the helpers then read by
 * slot number. The decimal comma is another global setting, and the test that changes it has to
 * put it back.
 */
#include "rackpilot/link/commonhelpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <cmath>

#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/localefacts.h"
#include "rackpilot/link/tests/linktestutil.h"

using namespace CommonHelpers;

TEST(CommonHelpersBitsTest, SingleBitsAndPairs) {
    quint8 b = 0xFF;
    SetBit(3, -1, b);  // only exactly 1 sets; -1 clears
    EXPECT_EQ(b, 0xF7);
    SetBit(3, 2, b);
    EXPECT_EQ(b, 0xF7);
    SetBit(3, 1, b);
    EXPECT_EQ(b, 0xFF);
    EXPECT_EQ(GetBit(7, 0x80), 1);  // exactly 1, not the mask
    EXPECT_EQ(GetBit(6, 0x80), 0);
    EXPECT_EQ(GetBitPair(0, 0x09), 1);
    EXPECT_EQ(GetBitPair(1, 0x09), 2);
    EXPECT_EQ(GetBitPair(3, 0xC0), 3);
}

TEST(CommonHelpersBitsTest, WordBitsOutOfRangeAreZero) {
    struct Case {
        int n;
        quint8 b3, b2, b1, b0;
        qint16 bit, pair;
    };
    // n is a bit number for GetBit32 and a pair number for GetBitPair32. Pair 15 is bits 30 and
    // 31, so b3 = 0xC0 gives 3, while bit 15 lies in b1 and is 0. Numbers outside the word, such
    // as -1 or 32, give 0 even when all bits are set.
    const Case kCases[] = {{0, 0, 0, 0, 0x01, 1, 1},           {9, 0, 0, 0x02, 0, 1, 0},
                           {5, 0, 0, 0x0C, 0, 0, 3},           {31, 0x80, 0, 0, 0, 1, 0},
                           {15, 0xC0, 0, 0, 0, 0, 3},          {32, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0},
                           {16, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0}, {-1, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(GetBit32(c.n, c.b3, c.b2, c.b1, c.b0), c.bit);
        EXPECT_EQ(GetBitPair32(c.n, c.b3, c.b2, c.b1, c.b0), c.pair);
    }
}

TEST(CommonHelpersBitsTest, SetBit32ReturnsTheWordWithTheBitChanged) {
    EXPECT_EQ(ToHex(SetBit32(9, 1, 0x11, 0x22, 0x00, 0x44)), "11 22 02 44");
    EXPECT_EQ(ToHex(SetBit32(30, -1, 0x40, 0, 0, 0)), "00 00 00 00");          // -1 clears
    EXPECT_EQ(ToHex(SetBit32(32, 1, 0x01, 0x02, 0x03, 0x04)), "01 02 03 04");  // no such bit
}

TEST(CommonHelpersBitsTest, BigEndian32) {
    struct Case {
        double value;
        const char* bytes;
    };
    // A value is rounded to a whole number before it is split into bytes: 16384 * 3 + 192 = 49344
    // = 0xC0C0, and -20.5 becomes -20, which is FF FF FF EC. The last row is the largest unsigned
    // 32-bit value, so the range reaches beyond that of a signed word.
    const Case kCases[] = {{192, "00 00 00 C0"},         {16384 * 3 + 192, "00 00 C0 C0"},
                           {0x123456, "00 12 34 56"},    {2.5, "00 00 00 02"},  // halves to even
                           {3.5, "00 00 00 04"},         {-1, "FF FF FF FF"},   // two's complement
                           {-192, "FF FF FF 40"},        {-20.5, "FF FF FF EC"},
                           {4294967295.0, "FF FF FF FF"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ToHex(BigEndian32(c.value)), c.bytes);
    }
}

TEST(CommonHelpersLevelsTest, DbuConversionsRoundHalfEven) {
    // 0 dBu is about 0.7746 V, shown with two decimals. At 20 dBu the voltage is ten times that,
    // 7.746 V, and its square of about 60 is divided by the load: 7.5 W into 8 ohms, 15 W into 4
    // and 30 W into 2.
    EXPECT_DOUBLE_EQ(DbuToVrms(0), 0.77);
    EXPECT_DOUBLE_EQ(DbuToVrms(20), 7.75);
    EXPECT_DOUBLE_EQ(DbuToWatt8Ohm(20), 7.5);  // 7.50007
    EXPECT_DOUBLE_EQ(DbuToWatt4Ohm(20), 15.0);
    EXPECT_DOUBLE_EQ(DbuToWatt2Ohm(20), 30.0);
}

// Decimals follow the size of the power: 2 below 10 W, 1 below 100 W, none from 100 W.
TEST(CommonHelpersLevelsTest, WattDecimalsChangeAtTenAndHundred) {
    struct Case {
        double watts;  // wanted power into 8 ohms
        double shown;
    };
    const Case kCases[] = {{5.678, 5.68}, {9.994, 9.99}, {9.996, 10.0},
                           {10.04, 10.0}, {12.34, 12.3}, {99.94, 99.9},
                           {99.96, 100},  {123.4, 123},  {150.2, 150}};
    const double vSquared = 0.7746 * 0.7746;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.watts);
        // Turns the wanted power back into a level: 0.125 is 1 / 8 ohms, so vSquared * 0.125 is
        // the power at 0 dBu. The rows sit close to 10 W and 100 W, where the number of decimals
        // changes: 9.994 keeps two and gives 9.99, 12.34 keeps one and gives 12.3.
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
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.model * 100 + c.gainByte);
        DeviceTables::DeviceTable[1].ModelCode = c.model;
        DeviceTables::ProgramImages[1][1026] = c.gainByte;
        EXPECT_EQ(GetAmpGainDb(1)[0], c.first);
    }
    DeviceTables::DeviceTable[1].ModelCode = 0;
    DeviceTables::ProgramImages[1][1026] = 0x05;
    // The first entry is the one computed from model and gain bits. Eight steps of 3 dB lead from
    // 41 down to 17, then four steps of 6 dB lead to -7.
    const std::array<qint16, 13> expected = {41, 38, 35, 32, 29, 26, 23, 20, 17, 11, 5, -1, -7};
    EXPECT_EQ(GetAmpGainDb(1), expected);
}

TEST_F(SlotTableTest, LockWordsAndPasswordDecisions) {
    auto& settings = DeviceTables::DeviceSettings[1];
    auto& image = DeviceTables::ProgramImages[1];
    settings[47] = 0x08;  // device lock bit 3
    image[1046] = 0x01;   // program lock bit 8
    // Each lock word is tested alone, then both together: bit 3 is set only in the device word and
    // bit 8 only in the program word, yet IsLockedAny finds both. Bit 4 is set in neither. Byte
    // 1046 holds the high half of the program word, so its lowest bit is bit 8.
    EXPECT_EQ(IsFunctionLocked(1, 3), 1);
    EXPECT_EQ(IsFunctionLocked(1, 8), 0);
    EXPECT_EQ(IsProgramFunctionLocked(1, 8), 1);
    EXPECT_EQ(IsLockedAny(1, 3), 1);
    EXPECT_EQ(IsLockedAny(1, 8), 1);
    EXPECT_EQ(IsLockedAny(1, 4), 0);

    struct Case {
        const char* programPwd;  // image 1040..1045; "" = none
        const char* adminPwd;    // settings 39..44
        const char* typed;
        qint16 admin, unlocked, adminEdit;
    };
    // A program counts as unlocked when it has no password, when the typed text matches it, or
    // when the admin state is on and the program password equals the admin password. Equal
    // passwords alone do not unlock, as the fifth row shows. In every row admin editing needs both
    // the admin state and an unlocked program.
    const Case kCases[] = {{"", "ADMIN1", "", 0, 1, 0},
                           {"", "ADMIN1", "", 1, 1, 1},
                           {"SECRET", "ADMIN1", "", 1, 0, 0},
                           {"SECRET", "SECRET", "", 1, 1, 1},
                           {"SECRET", "SECRET", "", 0, 0, 0},
                           {"SECRET", "ADMIN1", "SECRET", 0, 1, 0},
                           {"SECRET", "ADMIN1", "SECRET", 1, 1, 1},
                           {"SECRET", "ADMIN1", "SECRES", 1, 0, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.programPwd) + "/" + c.typed + "/" + std::to_string(c.admin));
        for (int i = 0; i < 6; ++i) {
            // The test of the first character writes zeros for an absent password and keeps the
            // index from running past the end of the empty literal.
            image[1040 + i] = c.programPwd[0] ? quint8(c.programPwd[i]) : 0;
            settings[39 + i] = quint8(c.adminPwd[i]);
            DeviceTables::TypedProgramPwd[1][i] = c.typed[0] ? quint8(c.typed[i]) : 0;
        }
        DeviceTables::ProgramLists[1].AdminState = c.admin;
        EXPECT_EQ(IsProgramUnlocked(1), c.unlocked);
        EXPECT_EQ(IsAdminEditAllowed(1), c.adminEdit);
    }
    // These checks use the bytes left by the last row, where the three passwords differ, so a new
    // last row can change their results. IsTypedProgramPwd reports a match as -1, not 1, so
    // callers must not compare it with 1.
    EXPECT_EQ(IsProgramPwdAdminPwd(1), 0);
    EXPECT_EQ(IsTypedProgramPwd(1), 0);
    DeviceTables::TypedProgramPwd[1] = {'S', 'E', 'C', 'R', 'E', 'T'};
    EXPECT_EQ(IsTypedProgramPwd(1), -1);
}

TEST(CommonHelpersTextTest, ParseNumberTextReadsDecimalExponents) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case kCases[] = {{"1.5E-3", true, 0.0015}, {"2E+2", true, 200},  {"1.5E3", true, 1500},
                           {"2.5E-1", true, 0.25},   {"1e2", true, 100},   {"-0.5", true, -0.5},
                           {" 3.25 ", true, 3.25},   {"12", true, 12},     {"1.5E", false, 0},
                           {"1.5E+", false, 0},      {"E3", false, 0},     {"abc", false, 0},
                           {"", false, 0},           {"1.5E3x", false, 0}, {"1e2e3", false, 0},
                           {"1,5", false, 0},        {"inf", false, 0},    {"1E999", false, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        // Starts as the opposite of the expected result, so a call that leaves the flag unwritten
        // fails the test.
        bool ok = !c.ok;
        EXPECT_DOUBLE_EQ(ParseNumberText(c.text, &ok), c.value);
        EXPECT_EQ(ok, c.ok);
    }
}

TEST(CommonHelpersTextTest, ParseNumberTextUsesTheDecimalCommaSetting) {
    LocaleFacts::DecimalComma = 1;
    bool ok = false;
    EXPECT_DOUBLE_EQ(ParseNumberText("1,5E3", &ok), 1500);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(ParseNumberText("-0,25", &ok), -0.25);
    EXPECT_DOUBLE_EQ(ParseNumberText("1.5", &ok), 0);
    EXPECT_FALSE(ok);
    // The setting is global, and the other number tests expect a decimal point.
    LocaleFacts::DecimalComma = 0;
}

TEST(CommonHelpersTextTest, SmallTextFormats) {
    EXPECT_EQ(TwoDigitText(7), "07");
    EXPECT_EQ(TwoDigitText(0), "00");
    EXPECT_EQ(TwoDigitText(50), "50");
    EXPECT_EQ(ByteToHex(10), "0A");
    EXPECT_EQ(ByteToHex(0), "00");
    EXPECT_EQ(ByteToHex(255), "FF");
}

TEST(CommonHelpersTextTest, FindPeakIndex) {
    struct Case {
        std::vector<double> a;
        int index;
    };
    // The largest value competes with half the size of the most negative one. In the first row 2.0
    // / 2 = 1.0 is above 0.8, so the result is the smaller of the two positions, 1 and 2. In the
    // second, 0.75 is below 1.0 and the position of the largest value stands. An empty list gives
    // 0, so the result is not proof that an element exists.
    const Case kCases[] = {{{0.5, -2.0, 0.8}, 1},  // half of 2.0 beats 0.8: the smaller index
                           {{1.0, -1.5, 0.2}, 0},
                           {{0.1, 0.3, -0.6}, 1},    // -(min/2) equal to max: the max
                           {{-0.1, -3.0, -0.2}, 0},  // max stays 0 at index 0
                           {{}, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(FindPeakIndex(c.a), c.index);
    }
}

TEST(CommonHelpersFilesTest, EnsureFolderCreatesOnlyUnderAnExistingParent) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString folder = tmp.filePath("AEQ");
    EXPECT_TRUE(EnsureFolder(folder));
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_TRUE(EnsureFolder(folder));  // already there
    // Only the last folder of a path is created. A missing parent makes the call fail and leaves
    // nothing behind.
    EXPECT_FALSE(EnsureFolder(tmp.filePath("missing/Sessions")));
    EXPECT_FALSE(QDir(tmp.filePath("missing")).exists());
}
