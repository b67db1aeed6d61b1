/*
 * Checks the number helpers of Platform against tables of literal inputs and results, and each
 * table loop puts its input in a trace so that a failure names the row. The formatting and parsing
 * tables run once under each process locale in the shared list, always with the separator passed
 * in. The parsing test then feeds the formatter's output back to the parser, so the two must agree
 * on one syntax. The last test instead changes Qt's default locale, which is shared by the whole
 * process, and restores it.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <optional>
#include <string>

#include "platform/testsupport/localescope.h"
#include "platform/vbnum.h"

using Platform::RoundHalfEven;

TEST(VbNumTest, RoundHalfEvenToIntegers) {
    struct Case {
        double in, out;
    };
    // Ties go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. A double still
    // holds 1e15 + 0.5 exactly, so that row is a true tie as well. The result for -0.4 may be
    // negative zero, which compares equal to 0.
    const Case kCases[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},   {-2.5, -2}, {-1.5, -2},
                           {2.4, 2},  {2.6, 3},   {-0.4, 0},  {3.5, 4},   {1e15 + 0.5, 1e15}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(RoundHalfEven(c.in), c.out);
    }
}

// Halves written in decimal stay halves although binary cannot hold them exactly.
TEST(VbNumTest, RoundHalfEvenToDecimals) {
    struct Case {
        double in;
        int decimals;
        double out;
    };
    // 2.675 is stored slightly below its decimal value, yet must round as a tie to the even 2.68.
    // 7.50007 is no tie and simply goes to the nearest tenth.
    const Case kCases[] = {{2.675, 2, 2.68}, {2.665, 2, 2.66}, {0.125, 2, 0.12},
                           {0.135, 2, 0.14}, {7.50007, 1, 7.5}, {-0.125, 2, -0.12},
                           {1.005, 2, 1.0},  {12.25, 1, 12.2},  {0.7746, 2, 0.77}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.in);
        // Allows a few units in the last place, since a rounded decimal fraction need not match
        // the literal bit for bit.
        EXPECT_DOUBLE_EQ(RoundHalfEven(c.in, c.decimals), c.out);
    }
}

TEST(VbNumTest, IntIsFloor) {
    EXPECT_EQ(Platform::Int(1.7), 1);
    // Rounds down, not towards zero: truncation would give -1 here.
    EXPECT_EQ(Platform::Int(-1.5), -2);
    EXPECT_EQ(Platform::Int(-2.0), -2);
}

// The same text under every process locale: only the separator passed in changes it.
TEST(VbNumTest, NumberToTextAsShown) {
    struct Case {
        double in;
        const char* dot;
        const char* comma;
    };
    // Text carries at most 15 significant digits, so 0.30000000000000004 shows as 0.3. The
    // 15-digit integer stays plain, but 1e15 needs 16 digits and switches to an exponent; on the
    // small side the switch lies between 0.0001 and 0.00001.
    const Case kCases[] = {{0, "0", "0"},
                           {-0.0, "0", "0"},
                           {1.5, "1.5", "1,5"},
                           {-2.25, "-2.25", "-2,25"},
                           {100, "100", "100"},
                           {0.1 + 0.2, "0.3", "0,3"},
                           {1.0 / 3, "0.333333333333333", "0,333333333333333"},
                           {123456789012345, "123456789012345", "123456789012345"},
                           {1e15, "1E+15", "1E+15"},
                           {0.0001, "0.0001", "0,0001"},
                           {0.00001, "1E-05", "1E-05"},
                           {1.5e-7, "1.5E-07", "1,5E-07"}};
    for (const char* locale : TestSupport::kTableLocales) {
        TestSupport::ProcessLocaleScope scope(locale);
        // Stops the test when a locale is missing, because the rows would otherwise pass without
        // having been tried under it.
        ASSERT_TRUE(scope.Active()) << locale << " missing: run scripts/install-deps.sh";
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(locale) + " " + c.dot);
            EXPECT_EQ(Platform::NumberToText(c.in, QChar('.')), QString::fromLatin1(c.dot));
            EXPECT_EQ(Platform::NumberToText(c.in, QChar(',')), QString::fromLatin1(c.comma));
        }
    }
}

// One reader for typed entries, dialog boxes and imported text files, under every locale.
TEST(VbNumTest, ParseNumberReadsOneSyntaxWithTheSeparatorPassedIn) {
    struct Case {
        const char* text;
        char separator;
        bool exponent;
        std::optional<double> value;
    };
    // An empty optional marks refused text, which keeps a refusal distinct from a parsed 0.
    const std::optional<double> no;
    // Blanks around a number are accepted but not inside it, and group separators are refused.
    // 1E999 is well formed but exceeds the range of a double.
    const Case kCases[] = {
        {"1.5", '.', true, 1.5},       {"1,5", ',', true, 1.5},      {"1,5", '.', true, no},
        {"1.5", ',', true, no},        {" -0.25\t", '.', true, -0.25}, {"+3", '.', true, 3},
        {".5", '.', true, 0.5},        {"5.", '.', true, 5},         {"1.5E3", '.', true, 1500},
        {"2,5e-1", ',', true, 0.25},   {"2E+2", '.', true, 200},     {"1e3", '.', false, no},
        {"1.5E", '.', true, no},       {"E3", '.', true, no},        {"-", '.', true, no},
        {"", '.', true, no},           {"1.2.3", '.', true, no},     {"1,234.5", '.', true, no},
        {"1 000", '.', true, no},      {"--1", '.', true, no},       {"1-2", '.', true, no},
        {"inf", '.', true, no},        {"nan", '.', true, no},       {"0x10", '.', true, no},
        {"1E999", '.', true, no},      {"12abc", '.', true, no},     {"-0", '.', true, 0}};
    for (const char* locale : TestSupport::kTableLocales) {
        TestSupport::ProcessLocaleScope scope(locale);
        ASSERT_TRUE(scope.Active()) << locale << " missing: run scripts/install-deps.sh";
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(locale) + " [" + c.text + "]");
            EXPECT_EQ(Platform::ParseNumber(QString::fromLatin1(c.text), QChar(c.separator),
                                            c.exponent),
                      c.value);
        }
        // Formatted numbers read back to their 15 significant digits.
        for (double x : {1.0 / 3, -2.5e-7, 123456.789, 1e15}) {
            // A refused text becomes 0 and misses x by its whole size, so it fails too. Cutting to
            // 15 digits costs at most about 5e-15 of the value, inside the tolerance of 1e-14.
            for (QChar sep : {QChar('.'), QChar(',')})
                EXPECT_NEAR(Platform::ParseNumber(Platform::NumberToText(x, sep), sep).value_or(0),
                            x, std::fabs(x) * 1e-14);
        }
    }
}

TEST(VbNumTest, ToInt16RefusesOverflow) {
    EXPECT_EQ(Platform::ToInt16(32767.4), qint16(32767));
    EXPECT_EQ(Platform::ToInt16(-32768.5), qint16(-32768));  // half to even stays in range
    EXPECT_EQ(Platform::ToInt16(2.5), qint16(2));
    // Rounding comes before the range check: this tie goes to the even 32768, one too many,
    // whereas 32767.4 above comes down to 32767 and fits.
    EXPECT_FALSE(Platform::ToInt16(32767.5).has_value());
    EXPECT_FALSE(Platform::ToInt16(-32769).has_value());
    EXPECT_FALSE(Platform::ToInt16(std::nan("")).has_value());
}

TEST(VbNumTest, NumberToTextTakesTheDefaultLocaleSeparator) {
    // A default-constructed QLocale copies the current default.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Platform::NumberToText(-1234.5), "-1234,5");  // no group separators
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(Platform::NumberToText(0.25), "0.25");
    // Reached even after a mismatch, because the checks above are EXPECT and not ASSERT; later
    // tests would otherwise inherit the C locale.
    QLocale::setDefault(saved);
}
