// Band model conversions: nearest-step scans, Q classes and texts, bandwidths, frequencies.
#include "rackpilot/widgets/peqband.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include "rackpilot/widgets/tests/peqtestutil.h"
#include "rackpilot/widgets/typedentry.h"

using namespace PeqModel;

using PeqTest::LocaleScope;

// Gain runs in 0.5 dB steps from -15 dB (index 0) through 0 dB (30) to 15 dB (60). A value midway
// between two steps takes the lower index: -2.75 lies between -3 and -2.5 and gives 24, not 25.
TEST(PeqBandModel, GainScanTiesKeepTheLowerIndexAndEndsClamp) {
    struct Case {
        double db;
        int index;
    };
    const Case kCases[] = {{-2.75, 24}, {0.25, 30},  {0.3, 31},   {-15.2, 0},
                           {15, 60},    {-14.74, 1}, {-14.76, 0}, {99, 60}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.db);
        EXPECT_EQ(GainDbToIndex(c.db), c.index);
    }
}

// The steps differ by class, so one Q can have several indexes. Integer has 4 at index 0 and 10 at
// index 6, so 2 is pulled up to index 0 and the tie at 10.5 stays at 6. Linear has 0.25 at index 3
// and ends with 5.1 at index 100, which is where 6 lands.
TEST(PeqBandModel, QScanPerClass) {
    struct Case {
        double q;
        PeqQClass cls;
        int index;
    };
    const Case kCases[] = {
        {1.5, PeqQClass::Bell, 23},   {1.03, PeqQClass::Bell, 16}, {0.2, PeqQClass::Bell, 0},
        {200, PeqQClass::Bell, 100},  {10, PeqQClass::Integer, 6}, {10.5, PeqQClass::Integer, 6},
        {2, PeqQClass::Integer, 0},   {6, PeqQClass::Linear, 100}, {100, PeqQClass::AllPass, 100},
        {0.25, PeqQClass::Linear, 3},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.q);
        EXPECT_EQ(QToIndex(c.q, c.cls), c.index);
    }
    // QTextToIndex takes a filter type and finds the class itself: a notch is Integer, so 10.4
    // goes to 10, index 6.
    EXPECT_EQ(QTextToIndex(kPeqNotch, 10.4), 6);
    EXPECT_EQ(QClassOf(99), PeqQClass::Linear);
}

TEST(PeqBandModel, QAndBandwidthTexts) {
    LocaleScope en;
    struct Case {
        int type;
        int index;
        const char* q;
        const char* bw;
    };
    const Case kCases[] = {
        {kPeqBell, 0, "0.4", nullptr},     {kPeqBell, 100, "128", "0.011"},
        {kPeqNotch, 0, "4", nullptr},      {kPeqHiShelvingVariQ, 3, "0.25", nullptr},
        {kPeqAllPass2, 0, "0.27", "3.97"}, {kPeqBell, 55, "9.5", "0.15"},
        {kPeqBell, 56, "10.1", "0.143"},   {kPeqBell, 16, "1", "1.39"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.index);
        EXPECT_EQ(QIndexToText(c.type, c.index), QString::fromLatin1(c.q));
        // A null bw leaves the bandwidth text of that row unchecked.
        if (c.bw) {
            EXPECT_EQ(QIndexToBwText(c.type, c.index), QString::fromLatin1(c.bw));
        }
    }
    EXPECT_EQ(GainText(29), "-0.5");
    EXPECT_EQ(GainText(0), "-15");
}

TEST(PeqBandModel, TextsUseTheRegionalSeparator) {
    LocaleScope de(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(QIndexToText(kPeqAllPass1, 0), "0,27");
    EXPECT_EQ(GainText(31), "0,5");
}

TEST(PeqBandModel, BandwidthAndQConversions) {
    // A bandwidth of N octaves has Q = sqrt(2^N) / (2^N - 1), here rounded to one decimal: 1 gives
    // 1.414 and so 1.4, 2 gives 0.667 and so 0.7. Zero has no finite Q and gets 128, the top Bell
    // step.
    EXPECT_DOUBLE_EQ(BwToQ(0), 128);
    EXPECT_DOUBLE_EQ(BwToQ(1), 1.4);
    EXPECT_DOUBLE_EQ(BwToQ(2), 0.7);
    EXPECT_DOUBLE_EQ(BwToQ(3), 0.4);
    // The way back is not exact: bandwidth 1 became Q 1.4, and Q 1.4 gives 1.01. Zero gets a small
    // fixed value.
    EXPECT_DOUBLE_EQ(QToBw(0), 0.0001);
    EXPECT_DOUBLE_EQ(QToBw(1.4), 1.01);
    EXPECT_EQ(BwTextToIndex(kPeqBell, 1), 22);  // Q 1.4
    EXPECT_DOUBLE_EQ(Log10(0), -200);
    EXPECT_DOUBLE_EQ(Log10(-1), -200);
    EXPECT_DOUBLE_EQ(Log10(1000), 3);
}

TEST(PeqBandModel, FrequenciesAreLimitedAndRewritten) {
    struct Case {
        int high, low;
        int hz;
        quint8 newHigh, newLow;
    };
    // The value is high * 256 + low, held between 20 and 20000 Hz, and the bytes are rewritten to
    // match: 255, 255 is 65535, which becomes 20000 = 78 * 256 + 32.
    const Case kCases[] = {{0, 0, 20, 0, 20}, {255, 255, 20000, 78, 32}, {3, 232, 1000, 3, 232}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.hz);
        const Frequency f = ShownFrequency(c.high, c.low);
        EXPECT_EQ(f.Hz, c.hz);
        EXPECT_EQ(f.High, c.newHigh);
        EXPECT_EQ(f.Low, c.newLow);
    }
    // A typed fraction is cut off, not rounded.
    EXPECT_EQ(TypedFrequency(1000.9).Hz, 1000);
    EXPECT_EQ(TypedFrequency(5).Hz, 20);
    EXPECT_EQ(TypedFrequency(25000).Hz, 20000);
    EXPECT_EQ(SplitToBytes(1000), (std::array<quint8, 4>{0, 0, 3, 232}));
    EXPECT_EQ(SplitToBytes(2.5), (std::array<quint8, 4>{0, 0, 0, 2}));
}

TEST(PeqBandModel, TypeTablesAndClasses) {
    EXPECT_EQ(ShortLabel(kPeqLoShelving1), "LS1");
    EXPECT_EQ(ShortLabel(kPeqHiShelving1), "HS-1");
    EXPECT_EQ(LongLabel(kPeqBandPass, 0), "Band Pass Filter");
    EXPECT_EQ(LongLabel(kPeqBell, 1), QString::fromUtf8("贝尔滤波器"));
    EXPECT_EQ(LongLabel(kPeqBell, 2), "Bell");  // only language 1 is Chinese here
    EXPECT_TRUE(TypeHasGain(kPeqBandPass));
    EXPECT_FALSE(TypeHasGain(kPeqNotch));
    // This type has no Q control, yet QIndexToText still returns a text for it.
    EXPECT_FALSE(TypeHasQ(kPeqAllPass1));
    EXPECT_TRUE(TypeHasQ(kPeqAllPass2));
    EXPECT_DOUBLE_EQ(QValue(PeqQClass::Linear, 100), 5.1);
}

// Typed numbers: "." and "," (and the regional separator) read alike in any locale.
TEST(TypedEntry, NumbersReadByOneRuleInEveryLocale) {
    for (auto lang : {QLocale::English, QLocale::German}) {
        LocaleScope scope(
            QLocale(lang, lang == QLocale::German ? QLocale::Germany : QLocale::UnitedStates));
        SCOPED_TRACE(int(lang));
        EXPECT_EQ(ParseTypedNumber("1.5"), 1.5);
        EXPECT_EQ(ParseTypedNumber(" 1,5 "), 1.5);
        EXPECT_EQ(ParseTypedNumber("-3"), -3.0);
        EXPECT_EQ(ParseTypedNumber(".5"), 0.5);
        // Two separators are refused even when they differ, because a comma is read as a point:
        // "1,2.3" is the same as "1.2.3". Exponents are refused too.
        for (const char* bad : {"", "-", "abc", "1.2.3", "1,2.3", "1-2", "1e3", "--1"}) {
            SCOPED_TRACE(bad);
            EXPECT_FALSE(ParseTypedNumber(QString::fromLatin1(bad)).has_value());
        }
    }
    // 400 digits go beyond the largest double, about 1.8e308, and give no value rather than
    // infinity.
    EXPECT_FALSE(ParseTypedNumber(QString(400, QLatin1Char('9'))).has_value());
}

TEST(TypedEntry, KeyFilter) {
    struct Case {
        const char* text;
        int caret;
        char key;
        bool allowDecimal;
        bool decimalComma;
        char result;  // 0 dropped
    };
    // Text and caret are the state before the key. A minus needs caret 0 and no minus in the text;
    // a separator typed either way comes out as the one decimalComma selects; \x08 and \x16 are
    // Backspace and Ctrl+V, which pass.
    const Case kCases[] = {
        {"12", 2, '5', true, false, '5'},      {"12", 2, 'a', true, false, 0},
        {"", 0, '-', true, false, '-'},        {"12", 1, '-', true, false, 0},
        {"-1", 0, '-', true, false, 0},        {"1", 1, ',', true, false, '.'},
        {"1", 1, '.', true, true, ','},        {"1.5", 3, '.', true, false, 0},
        {"100", 3, '.', false, false, 0},      {"1", 1, '\x08', true, false, '\x08'},
        {"1", 1, '\x16', true, false, '\x16'}, {"1", 1, '+', true, false, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.text << " + " << int(c.key));
        const FilterKeyResult r = FilterKey(QString::fromLatin1(c.text), c.caret, QChar(c.key),
                                            c.allowDecimal, true, c.decimalComma);
        EXPECT_EQ(r.Key, QChar(c.result));
        EXPECT_FALSE(r.Enter);
    }
    EXPECT_TRUE(FilterKey("1", 1, QChar(13), true, true, false).Enter);
    EXPECT_EQ(FilterKey("1", 1, QChar('x'), true, false, false).Key, QChar('x'));
}

// Ctrl+A selects the whole entry, and what is typed next replaces it: a minus sign and a
// decimal point are judged against the text that stays, not the text selected.
TEST(TypedEntryFilterTest, KeysTypedOverTheSelectionReplaceIt) {
    QLineEdit box;
    const bool comma = false;
    // The filter belongs to box and reads comma through the pointer at each checked key, so the
    // flag must live as long as keys arrive.
    new TypedEntryFilter(&box, true, true, &comma);
    box.setText(QStringLiteral("-1.5"));
    box.setCursorPosition(4);
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(box.selectedText(), QStringLiteral("-1.5"));
    // Judged against the selected "-1.5", the first minus would be dropped and the entry would end
    // as "2.5".
    QTest::keyClicks(&box, QStringLiteral("-2.5"));
    EXPECT_EQ(box.text(), QStringLiteral("-2.5"));
}
