// The number boxes' key rules: which keys pass, drop or become the separator, judged on the text a
// key leaves, and Enter's clean-up; the filter that applies them to a box.
#include "common/widgets/numerickeyfilter.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <string>

TEST(NumericKeyFilterTest, KeyRulesOfAStrictBox) {
    struct Case {
        const char* text;
        int caret;
        char key;
        qint16 allowDecimal, strict, comma;
        char keyAfter;
        qint16 result;
        const char* textAfter;
    };
    const Case kCases[] = {{"12", 2, '7', 0, 1, 0, '7', 0, "12"},
                           {"12", 2, 8, 0, 1, 0, 8, 0, "12"},    // backspace
                           {"12", 2, 22, 0, 1, 0, 22, 0, "12"},  // paste
                           {"12", 2, 'a', 0, 1, 0, 0, 0, "12"},  // strict drops letters
                           {"12", 2, 'a', 0, 0, 0, 'a', 0, "12"},
                           {"", 0, '-', 0, 1, 0, '-', 0, ""},
                           {"5", 1, '-', 0, 1, 0, 0, 0, "5"},        // strict: only at the start
                           {"-5", 0, '-', 0, 1, 0, 0, 0, "-5"},      // strict: only one
                           {"-5-", 3, '-', 0, 0, 0, '-', 0, "-5-"},  // not strict: any number
                           {"1", 1, '.', 0, 0, 0, 0, 0, "1"},
                           {"1", 1, ',', 1, 0, 0, '.', 0, "1"},  // becomes the locale's separator
                           {"1", 1, '.', 1, 0, 1, ',', 0, "1"},
                           {"1.5", 3, '.', 1, 0, 0, 0, 0, "1.5"},  // only one separator
                           {"1", 1, '+', 1, 0, 0, 0, 0, "1"},
                           {"4:1", 3, 13, 0, 1, 0, 13, 1, "4"},
                           {"1:4", 3, 13, 0, 1, 0, 13, 1, "4"},
                           {"1:4:1", 5, 13, 0, 1, 0, 13, 1, "4"},
                           {"12", 2, 13, 0, 1, 0, 13, 1, "12"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.text) + " key " + std::to_string(int(c.key)));
        QLineEdit box;
        box.setText(c.text);
        box.setCursorPosition(c.caret);
        qint16 key = c.key;
        const QChar separator = c.comma == 1 ? QLatin1Char(',') : QLatin1Char('.');
        EXPECT_EQ(FilterNumericKey(box, key, c.allowDecimal, c.strict, 1, separator), c.result);
        EXPECT_EQ(key, qint16(c.keyAfter));
        EXPECT_EQ(box.text(), c.textAfter);
    }
}

// A key typed over a selection replaces it: "-" and the separator are judged against the text
// that stays, with the caret at the selection's start (Ctrl+A leaves the cursor at the end).
TEST(NumericKeyFilterTest, KeysOverASelectionAreJudgedOnTheTextThatStays) {
    struct Case {
        const char* text;
        int from, length;  // the selection
        char key, keyAfter;
    };
    const Case kCases[] = {{"-40", 0, 3, '-', '-'}, {"12", 0, 2, '-', '-'},  {"-40", 1, 2, '-', 0},
                           {"12", 1, 1, '-', 0},    {"1.5", 0, 3, '.', '.'}, {"1.5", 2, 1, '.', 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.from));
        QLineEdit box;
        box.setText(c.text);
        box.setSelection(c.from, c.length);
        qint16 key = c.key;
        EXPECT_EQ(FilterNumericKey(box, key, 1, 1, 1, QLatin1Char('.')), 0);
        EXPECT_EQ(key, qint16(c.keyAfter));
    }
}

// The number-box key filter judges the text the key will leave: a key typed over a selection
// replaces it, so a sign or separator inside the selection does not count.
TEST(NumericKeyFilterTest, KeysAreJudgedOnTheTextTheyLeave) {
    struct Case {
        const char* text;
        int selStart, selLength;  // selLength 0: the caret at selStart
        char key;
        qint16 decimals, numericOnly, negative;
        QChar separator;
        int result;  // the key as it goes on; 0 dropped
    };
    const Case kCases[] = {
        {"-5", 0, 2, '-', 1, 1, 1, '.', '-'},  // over the whole text
        {"-5", 0, 0, '-', 1, 1, 1, '.', 0},    // a second minus
        {"5", 1, 0, '-', 1, 1, 1, '.', 0},     // not in front
        {"-5", 0, 2, '-', 1, 1, 0, '.', 0},    // no minus in this box
        {"x-5", 1, 2, '-', 1, 1, 1, '.', 0},   // in front of the selection, not of the text
        {"12.5", 0, 4, '.', 1, 1, 1, '.', '.'},
        {"12.5", 1, 3, '.', 1, 1, 1, '.', '.'},  // the selection holds the separator
        {"12.5", 4, 0, '.', 1, 1, 1, '.', 0},
        {"12,5", 0, 4, '.', 1, 1, 1, ',', ','},  // the locale's separator
        {"12", 2, 0, ',', 0, 1, 1, '.', 0},      // no decimals in this box
        {"12", 0, 2, 'a', 1, 1, 1, '.', 0},
        {"12", 0, 2, 'a', 1, 0, 1, '.', 'a'},  // letters pass unless numbers only
        {"12", 0, 2, ':', 1, 1, 1, '.', 0},
        {"12", 2, 0, 1, 1, 1, 1, '.', 1},    // Ctrl+A
        {"12", 0, 2, 22, 1, 1, 1, '.', 22},  // paste
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.text) + " key " + std::to_string(int(c.key)));
        QLineEdit box(QString::fromLatin1(c.text));
        if (c.selLength > 0)
            box.setSelection(c.selStart, c.selLength);
        else
            box.setCursorPosition(c.selStart);
        qint16 key = c.key;
        EXPECT_EQ(FilterNumericKey(box, key, c.decimals, c.numericOnly, c.negative, c.separator),
                  0);
        EXPECT_EQ(key, c.result);
        EXPECT_EQ(box.text(), QString::fromLatin1(c.text));  // a key check changes no text
    }
}

TEST(NumericKeyFilterTest, EnterTakesTheRatioMarksOut) {
    struct Case {
        const char* text;
        const char* after;
    };
    const Case kCases[] = {{"1:2.5:1", "2.5"}, {"1:", ""},   {":1", ""},    {"1:1", "1"},
                           {"2:15", "2"},      {"12", "12"}, {"-1:", "-1:"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        QLineEdit box(QString::fromLatin1(c.text));
        qint16 key = 13;
        EXPECT_EQ(FilterNumericKey(box, key, 1, 1, 1, '.'), 1);
        EXPECT_EQ(key, 13);
        EXPECT_EQ(box.text(), QString::fromLatin1(c.after));
    }
}

TEST(NumericKeyFilterTest, TheFilterReportsEnterAndRefusedKeysAndTypesTheSeparator) {
    QLineEdit box;
    NumericKeyFilter filter(&box, true, true, [] { return QLatin1Char(','); });
    QSignalSpy enter(&filter, &NumericKeyFilter::Enter);
    QSignalSpy refused(&filter, &NumericKeyFilter::Refused);
    QTest::keyClicks(&box, "-1.5x");
    EXPECT_EQ(box.text(), "-1,5");
    EXPECT_EQ(refused.count(), 1);
    QTest::keyClick(&box, Qt::Key_Tab);  // keys that type nothing stay the box's own
    EXPECT_EQ(refused.count(), 1);
    box.setText("1:4");
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.text(), "4");
    EXPECT_EQ(enter.count(), 1);
}
