// Number text reading and writing with the separator passed in, whatever the process locale.
#include "eqwizard/widgets/numtext.h"

#include <gtest/gtest.h>

#include "kittestutil.h"
#include <optional>

using eqwizard::NumberText;
using eqwizard::ParseNumberText;

TEST(NumText, ReadsOnlyNumbersWithTheGivenSeparator) {
    struct Case {
        const char* text;
        char sep;
        std::optional<double> want;
    };
    // An empty want means the text must be refused: "1.5" fails when the separator is a comma,
    // while "1e3" and the blanks around " -12.5 " are accepted.
    const Case kCases[] = {
        {"30000", '.', 30000}, {" -12.5 ", '.', -12.5}, {"+5", '.', 5},    {"0,1", ',', 0.1},
        {"1e3", '.', 1000},    {"-", '.', {}},          {"", '.', {}},      {"1.5", ',', {}},
        {"1,5", '.', {}},      {"1.2.3", '.', {}},      {"a", '.', {}},     {"--1", '.', {}},
        {"1e", '.', {}},       {".5", '.', 0.5},        {"5-", '.', {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseNumberText(QString::fromLatin1(c.text), QChar(c.sep)), c.want);
    }
}

TEST(NumText, ProcessLocaleChangesNothing) {
    KitTest::CommaLocale comma;
    // Stops the test without the comma locale, as the checks below would then prove nothing about
    // it.
    ASSERT_TRUE(comma.Active()) << "the test locale de_DE.UTF-8 was not built";
    // A reader tied to the C locale would stop at the point here and give 12.
    EXPECT_EQ(ParseNumberText("12.5", '.'), 12.5);
    EXPECT_EQ(ParseNumberText("12,5", ','), 12.5);
    EXPECT_EQ(NumberText(0.1, ','), "0,1");
    EXPECT_EQ(NumberText(0.1, '.'), "0.1");
    // No grouping mark may appear, though German number formatting can write 20.000.
    EXPECT_EQ(NumberText(20000, ','), "20000");
}
