#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>

#include "platform/vbnum.h"

using Platform::RoundHalfEven;

TEST(VbNumTest, RoundHalfEvenToIntegers) {
    struct Case {
        double in, out;
    };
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
    const Case kCases[] = {{2.675, 2, 2.68}, {2.665, 2, 2.66}, {0.125, 2, 0.12},
                           {0.135, 2, 0.14}, {7.50007, 1, 7.5}, {-0.125, 2, -0.12},
                           {1.005, 2, 1.0},  {12.25, 1, 12.2},  {0.7746, 2, 0.77}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.in);
        EXPECT_DOUBLE_EQ(RoundHalfEven(c.in, c.decimals), c.out);
    }
}

TEST(VbNumTest, IntIsFloor) {
    EXPECT_EQ(Platform::Int(1.7), 1);
    EXPECT_EQ(Platform::Int(-1.5), -2);
    EXPECT_EQ(Platform::Int(-2.0), -2);
}

TEST(VbNumTest, NumberToTextAsShown) {
    struct Case {
        double in;
        const char* dot;
        const char* comma;
    };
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
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.dot);
        EXPECT_EQ(Platform::NumberToText(c.in, QChar('.')), QString::fromLatin1(c.dot));
        EXPECT_EQ(Platform::NumberToText(c.in, QChar(',')), QString::fromLatin1(c.comma));
    }
}

TEST(VbNumTest, ToInt16RefusesOverflow) {
    EXPECT_EQ(Platform::ToInt16(32767.4), qint16(32767));
    EXPECT_EQ(Platform::ToInt16(-32768.5), qint16(-32768));  // half to even stays in range
    EXPECT_EQ(Platform::ToInt16(2.5), qint16(2));
    EXPECT_FALSE(Platform::ToInt16(32767.5).has_value());
    EXPECT_FALSE(Platform::ToInt16(-32769).has_value());
    EXPECT_FALSE(Platform::ToInt16(std::nan("")).has_value());
}

TEST(VbNumTest, NumberToTextTakesTheDefaultLocaleSeparator) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Platform::NumberToText(-1234.5), "-1234,5");  // no group separators
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(Platform::NumberToText(0.25), "0.25");
    QLocale::setDefault(saved);
}
