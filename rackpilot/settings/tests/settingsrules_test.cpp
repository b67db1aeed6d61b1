// The settings pages' plain rules: LAN entry bounds, name checks, option clicks on bit fields,
// the new-password check and the wait after wrong passwords.
#include <gtest/gtest.h>

#include "rackpilot/settings/settingsrules.h"

using namespace SettingsRules;

TEST(SettingsRulesTest, LanBoxesClampToTheirPartsBounds) {
    struct Case {
        LanRow row;
        int index;
        const char* typed;
        const char* shown;
    };
    // The same "300" gives three results: 223 in the first IP box, 255 in mask box 5 and an
    // unchanged 300 in IP box 5. Mask boxes are clamped at display indexes too, while those of the
    // IP row are not.
    const Case kCases[] = {
        {LanRow::Ip, 0, "300", "223"},     {LanRow::Ip, 0, "0", "1"},
        {LanRow::Ip, 3, "255", "254"},     {LanRow::Ip, 1, "-5", "0"},
        {LanRow::Gateway, 0, "224", "223"}, {LanRow::Gateway, 2, "12", "12"},
        {LanRow::Mask, 0, "256", "255"},   {LanRow::Mask, 3, "256", "255"},
        {LanRow::Mask, 0, "0", "0"},       {LanRow::Mask, 5, "300", "255"},
        {LanRow::Ip, 1, "a", ""},          {LanRow::Mask, 2, "1a", ""},
        {LanRow::Ip, 5, "300", "300"},     {LanRow::Gateway, 6, "x", ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(LanBoxText(c.row, c.index, QString::fromLatin1(c.typed)),
                  QString::fromLatin1(c.shown));
    }
    // 12.5 lies midway between 12 and 13 and goes to the even 12; rounding halves up would give
    // 13.
    EXPECT_EQ(LanBoxByte("12.5"), quint8(12));  // halves to even
    EXPECT_FALSE(LanBoxByte("").has_value());
}

TEST(SettingsRulesTest, NamesNeedACharacterAndPlainAscii) {
    EXPECT_EQ(CheckLabelName(QStringLiteral("   ")), 1);
    EXPECT_EQ(CheckLabelName(QString()), 1);
    // Only leading spaces are ignored, and the trailing one does no harm. The next name fails
    // because its last letter has code 233, above 127.
    EXPECT_EQ(CheckLabelName(QStringLiteral("  ok ")), 0);
    EXPECT_EQ(CheckLabelName(QStringLiteral("ab\u00e9")), 2);
}

TEST(SettingsRulesTest, RecallOptionClicksKeepTheOtherBits) {
    struct Case {
        quint8 before;
        int option;
        quint8 after;
    };
    // 0x0C has bits 2 and 3 set. Option 2 then clears bit 3 and leaves bit 2, giving 0x04, whereas
    // from 0x04 the same click flips bit 2 off. The cases with 0x80 show that bit 7 survives.
    const Case kCases[] = {{0x0C, 2, 0x04}, {0x04, 3, 0x0C}, {0x0C, 3, 0x04},
                           {0x00, 2, 0x04}, {0x04, 2, 0x00}, {0x84, 3, 0x8C}, {0x80, 6, 0xC0}};
    for (const Case& c : kCases) {
        // Options stay below 100, so the trace number names the case: 0x0C with option 2 prints
        // 1202.
        SCOPED_TRACE(c.before * 100 + c.option);
        EXPECT_EQ(ClickRecallOption(c.before, c.option), c.after);
    }
    EXPECT_FALSE(RecallMarkOn(0x0C, 2));
    EXPECT_TRUE(RecallMarkOn(0x0C, 3));
    EXPECT_TRUE(RecallMarkOn(0x04, 2));
}

TEST(SettingsRulesTest, AmpGainClicksAndCaptions) {
    AmpGainSel s{1, 1, 0};  // 21 dBu, high gain
    s = ClickAmpGain(s, 4);
    EXPECT_EQ(s.LowGain, 1);
    s = ClickAmpGain(s, 4);  // a second click returns to the high gain chosen before
    EXPECT_EQ(s.LowGain, 0);
    EXPECT_EQ(s.Gain, 1);
    s = ClickAmpGain(ClickAmpGain(s, 4), 2);  // middle turns low gain off
    EXPECT_EQ(s.LowGain, 0);
    EXPECT_EQ(s.Gain, 0);
    // MaxInput and Gain are now 0 and LowGain is 1, which makes 0x04; joined to the kept upper
    // bits 0xF8 this gives 0xFC.
    s = ClickAmpGain(ClickAmpGain(s, 4), 0);  // 15 dBu keeps bit 2
    EXPECT_EQ(AmpGainByte(0xF8, s), 0xFC);
    EXPECT_EQ(AmpGainCaptions(0), (std::array<QString, 3>{"17dB", "23dB", "29dB"}));
    EXPECT_EQ(AmpGainCaptions(4), (std::array<QString, 3>{"12dB", "18dB", "24dB"}));
    EXPECT_EQ(AmpGainCaptions(7), (std::array<QString, 3>{"25dB", "31dB", "37dB"}));
}

TEST(SettingsRulesTest, LockBitsByFunction) {
    // Function 11 is bit 11 - 8 = 3 of the first byte, hence 0x08; function 0 sits in the second
    // byte.
    EXPECT_EQ(FlipLockBit({0, 0}, 11), (std::array<quint8, 2>{0x08, 0}));
    EXPECT_EQ(FlipLockBit({0x08, 0x01}, 0), (std::array<quint8, 2>{0x08, 0}));
    EXPECT_TRUE(LockBitSet({0x80, 0}, 15));
    EXPECT_FALSE(LockBitSet({0x80, 0}, 7));
}

TEST(SettingsRulesTest, NewPasswordsArePaddedOrRefused) {
    struct Case {
        QString typed;
        int error;
        QString padded;
    };
    // Trailing blanks go before the length is measured, so six blanks count as empty while leading
    // ones are kept. Code 127 is the highest accepted. A refused password leaves Padded empty.
    const Case kCases[] = {
        {"ab", 0, "ab    "},
        {"ab  ", 0, "ab    "},
        {"  ab", 0, "  ab  "},
        {"      ", 1, ""},
        {"abcdefg", 1, ""},
        {QStringLiteral("abcde\u00e9"), 2, ""},
        {QStringLiteral("abcde\u007f"), 0, QStringLiteral("abcde\u007f")},
        {QStringLiteral("a\u0001"), 2, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed.toStdString());
        const PasswordCheck r = VerifyNewPassword(c.typed);
        EXPECT_EQ(r.Error, c.error);
        EXPECT_EQ(r.Padded, c.padded);
    }
    EXPECT_EQ(PasswordBytes("ab    "), (std::array<quint8, 6>{0x61, 0x62, 0x20, 0x20, 0x20, 0x20}));
}

TEST(SettingsRulesTest, TheWaitAfterWrongPasswordsGrows) {
    RetryDelay d;
    EXPECT_FALSE(d.Waiting());
    d.Wrong();
    EXPECT_EQ(d.RemainingMs(), 1000);
    d.Elapse(500);
    EXPECT_TRUE(d.Waiting());
    d.Elapse(500);
    EXPECT_FALSE(d.Waiting());
    // Letting the wait run out does not reset the count, so this is the second wrong try in a row
    // and costs 2 s.
    d.Wrong();
    EXPECT_EQ(d.RemainingMs(), 2000);
    // Twelve wrong tries in a row would give 2^11 s; the 32 s limit is already reached at the
    // sixth.
    for (int i = 0; i < 10; ++i) d.Wrong();
    EXPECT_EQ(d.RemainingMs(), 32000);
    d.Right();
    EXPECT_FALSE(d.Waiting());
    d.Wrong();
    EXPECT_EQ(d.RemainingMs(), 1000);
}
