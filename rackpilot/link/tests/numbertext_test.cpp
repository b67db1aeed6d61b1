/*
 * Tests the parsing of numbers with a chosen decimal separator, and zero-padded two-digit and hex
 * texts. A parse must use up the whole text apart from outer spaces; on failure it returns 0 and
 * sets ok to false.
 */
#include "rackpilot/link/numbertext.h"

#include <gtest/gtest.h>

#include "rackpilot/link/localefacts.h"

using namespace NumberText;

TEST(NumberTextTest, ParseNumberTextReadsDecimalExponents) {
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
        // Starts as the opposite of the expected flag, so a parser that does not write ok fails
        // the check.
        bool ok = !c.ok;
        EXPECT_DOUBLE_EQ(ParseNumberText(c.text, QLatin1Char('.'), &ok), c.value);
        EXPECT_EQ(ok, c.ok);
    }
}

TEST(NumberTextTest, ParseNumberTextUsesTheDecimalCommaSetting) {
    LocaleFacts::Facts facts;
    facts.DecimalComma = 1;
    const QChar comma = LocaleFacts::DecimalSeparator(facts);
    bool ok = false;
    EXPECT_DOUBLE_EQ(ParseNumberText("1,5E3", comma, &ok), 1500);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(ParseNumberText("-0,25", comma, &ok), -0.25);
    // With the comma set, a point is not accepted as the separator; ok is still true from the
    // calls before, so the parser has to clear it.
    EXPECT_DOUBLE_EQ(ParseNumberText("1.5", comma, &ok), 0);
    EXPECT_FALSE(ok);
}

TEST(NumberTextTest, SmallTextFormats) {
    EXPECT_EQ(TwoDigitText(7), "07");
    EXPECT_EQ(TwoDigitText(0), "00");
    EXPECT_EQ(TwoDigitText(50), "50");
    EXPECT_EQ(ByteToHex(10), "0A");
    EXPECT_EQ(ByteToHex(0), "00");
    EXPECT_EQ(ByteToHex(255), "FF");
}
