// Level meters: which segments light in which colour, lamps, write-on-change, scale texts.
#include <gtest/gtest.h>

#include <QFontMetrics>

#include "rackpilot/link/devicetables.h"
#include "rackpilot/meters/barmeter.h"
#include "rackpilot/meters/channelmeter.h"
#include "rackpilot/meters/meterdevice.h"

namespace {
using namespace MeterScale;

// Works on slot 1 of the global device table and program images. Both are cleared before and after
// each test, so no model or gain setting reaches the next one.
class MeterTest : public testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        DeviceTables::DeviceTable[1] = DeviceEntry{};
        DeviceTables::ProgramImages[1] = {};
    }
    // Model and gain setting (image byte 1026) of slot 1.
    static void Device(qint16 model, quint8 gain) {
        DeviceTables::DeviceTable[1].ModelCode = model;
        DeviceTables::ProgramImages[1][DeviceTables::ProgramField::kAmpGain] = gain;
    }
    // One letter per segment of a bar: . off, g green, o orange.
    static QString Bar(const MeterFace& f, int bar) {
        QString s;
        // Position 0 is the top segment, so the string reads from +12 on the left down to -36 on
        // the right. An unexpected colour becomes a question mark and fails the comparison.
        for (int j = 0; j < kSegments; ++j) {
            const QColor c = f.Segments[bar * kSegments + j];
            s += c == kOff ? '.' : c == kGreen ? 'g' : c == kOrange ? 'o' : '?';
        }
        return s;
    }
    static QString Labels(const MeterFace& f) {
        QStringList l;
        // Captions 0 and 1 belong to the lamps and 15 is the unit, so only the thirteen scale
        // labels are joined.
        for (int j = 2; j < 15; ++j) l << f.ScaleCaptions[j];
        return l.join(' ');
    }
};

TEST_F(MeterTest, SegmentsLightAtOrAboveTheirMarks) {
    struct Case { qint16 db; const char* input; };
    const Case cases[] = {{15, "ogggggggggggg"}, {12, "ogggggggggggg"}, {11, ".gggggggggggg"},
                          {0, "....ggggggggg"},   {-36, "............g"}, {-37, "............."},
                          {-48, "............."}};
    // One meter serves all cases, and the levels never rise, so the test also proves that segments
    // lit by an earlier level are switched off again.
    BarMeter m;
    Device(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.db);
        // Channel 2 is an input, so the gain marks play no part in the colours. Level 11 misses
        // the +12 mark and lights from position 1 down, which leaves no orange segment.
        m.ShowMeterLevel(1, 2, c.db, 0, 0);
        EXPECT_EQ(Bar(m.Face(), 0), QString(c.input));
    }
}

// Output colours follow the device's gain marks and the group's threshold.
TEST_F(MeterTest, OutputOrangeThresholds) {
    struct Case { qint16 model; quint8 gain; const char* bar; };
    const Case cases[] = {{0, 0, "ogggggggggggg"},   // G = 41: only +12 reaches 40
                          {0, 2, "ooogggggggggg"},    // G = 47
                          {1, 0, "ogggggggggggg"},    // 1/4 before any scale: threshold 34 (T = 36, 33, ..)
                          {9, 0, "............."}};   // unknown model paints nothing
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model * 10 + c.gain);
        // A new meter for each case starts with scale index 0, which selects the last threshold
        // column for model 1.
        ChannelMeter m;
        Device(c.model, c.gain);
        // Level 12 lights all thirteen segments of an output bar, so the string shows the colour
        // choice alone. Model 9 has no group, so the call ends before it reaches the face and the
        // bar stays off.
        m.ShowMeterLevel(1, 5, 0, 12, 0, 0);
        EXPECT_EQ(Bar(m.Face(), 0), QString(c.bar));
    }
}

TEST_F(MeterTest, LampsBarsAndWritesOnlyOnChange) {
    ChannelMeter m;
    Device(0, 0);
    // The lamps only test for nonzero, so 64 and 128 light them just as 1 would. The 1 after the
    // channel selects the middle bar.
    m.ShowMeterLevel(1, 5, 1, 0, 64, 128);
    EXPECT_EQ(m.Face().Red, kRed);
    EXPECT_EQ(m.Face().Yellow, kYellow);
    EXPECT_EQ(Bar(m.Face(), 0), ".............");  // only bar 1 touched
    // Level 0 lights from position 4 down. The only mark that reaches 40 for this device is at the
    // top, which stays off, so the lit part is all green.
    EXPECT_EQ(Bar(m.Face(), 1), "....ggggggggg");
    EXPECT_EQ(Bar(m.Face(), 2), ".............");
    const int writes = m.Face().Writes;
    // The same values again find every colour already in place, so the write count must stand
    // still.
    m.ShowMeterLevel(1, 5, 1, 0, 64, 128);
    EXPECT_EQ(m.Face().Writes, writes);
    const auto before = m.Face().ScaleCaptions;
    // 8 is neither an input nor an output channel, so the call returns before any caption is set.
    m.ChangeLabelMeterType(8);
    EXPECT_EQ(m.Face().ScaleCaptions, before);
}

// Label texts of the worked rows.
TEST_F(MeterTest, ScaleTexts) {
    struct Case {
        Meter meter; qint16 model; quint8 gain; qint16 scale; const char* texts;
    };
    // Each row lists the labels from top to bottom. For model 0 with gain 0 the top mark is 41;
    // less 6 it is 35, which reads +35 in dBu and 43.6 in volts.
    const Case cases[] = {
        {Meter::Chn, 0, 0, 5, "+35 +32 +29 +26 +23 +20 +17 +14 +11 +5 -1 -7 -13"},
        {Meter::Chn, 0, 0, 2, "43.6 30.8 21.8 15.5 10.9 7.8 5.5 3.9 2.8 1.4 0.7 0.4 0.2"},
        {Meter::Chn, 0, 1, 4, "--- --- 237 119 59.6 29.9 15 7.5 3.76 0.94 0.24 0.06 0.01"},
        {Meter::Chn, 1, 0, 2, "34.6 24.5 17.3 12.3 8.7 6.2 4.4 3.1 2.2 1.1 0.6 0.3 0.1"},
        {Meter::Chn, 1, 0, 6, "300 150 75.4 37.8 18.9 9.49 4.75 2.38 1.19 0.3 0.08 0.02 0"},
        {Meter::Chn, 1, 0, 4, "--- 150 75 37.6 18.8 9.44 4.73 2.37 1.19 0.3 0.08 0.02 0"},
        {Meter::Chn, 3, 1, 6, "--- --- 2383 1194 599 300 150 75.4 37.8 9.49 2.38 0.6 0.15"},
        {Meter::Label, 3, 1, 6, "--- 4755 2383 1194 599 300 150 75.4 37.8 9.49 2.38 0.6 0.15"},
        {Meter::Chn, 7, 3, 5, "--- --- --- --- +43 +40 +37 +34 +31 +25 +19 +13 +7"},
        {Meter::Chn, 7, 3, 1, "+18 +15 +12 + 9 + 6 + 3    0 - 3 - 6 -12 -18 -24 -30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts);
        Device(c.model, c.gain);
        // The face is driven directly so that both kinds can share the table. They differ for
        // model 3 on scale 6: the second value, 42, is above the Chn limit of 41 but meets the
        // Label limit of 42, so only Label shows 4755.
        MeterFace f(c.meter, c.meter == Meter::Chn ? 3 : 1);
        // The dereference relies on slot 1 being valid and the rows using model codes within 0..8;
        // another code would leave the optional empty.
        ASSERT_TRUE(f.SetLabelScale(*DeviceScaleOf(1), c.scale));
        EXPECT_EQ(Labels(f), c.texts);
    }
    MeterFace f(Meter::Chn, 3);
    // Scale 6 is the last one, so 7 is refused and no text is written.
    EXPECT_FALSE(f.SetLabelScale(*DeviceScaleOf(1), 7));
}

TEST_F(MeterTest, ScaleIndexAndLampCaptions) {
    Device(1, 0);
    BarMeter m;
    // Model 1 is in group 1, one of the groups that remember the scale, so the index becomes 4.
    m.SetLabelScale(1, 4, 4);
    EXPECT_EQ(m.Face().CurrentScaleIndex, 4);
    EXPECT_EQ(m.Face().ScaleCaptions[0], "Limit");
    m.SetLabelScale(1, 0, 0);  // input scales keep the index
    EXPECT_EQ(m.Face().CurrentScaleIndex, 4);
    EXPECT_EQ(m.Face().ScaleCaptions[0], "Comp");
    m.SetLabelScale(1, 4, 2);
    // The volts scale moves the caption's left edge from 30 to 0 and widens it from 750 to 765
    // twips; its top and height stay.
    EXPECT_EQ(m.UnitCaptionTwips(), QRect(0, 2280, 765, 195));
    Device(0, 0);
    ChannelMeter other;
    other.SetLabelScale(1, 4, 4);  // group 0 keeps no scale
    // 0 is the index a new face starts with, so the accepted scale 4 was shown but not remembered.
    EXPECT_EQ(other.Face().CurrentScaleIndex, 0);
}

// Every text of every scale, model and gain setting fits where the control draws it ("+43" was
// drawn as "+4", "W @8Ohm" as "W @8Ohn").
TEST_F(MeterTest, EveryScaleTextFitsItsLabel) {
    // Returns the texts that do not fit, joined together, so a failure names them and an empty
    // string means success. It repeats the rectangles and fonts of MeterFace::Paint and has to
    // follow any change there.
    const auto fits = [](const MeterFace& f, const MeterFace::Geometry& g, int width) {
        QStringList cut;
        for (int i = 0; i < 15; ++i) {
            const QRect r = f.LabelRect(g, i, width);
            const QFont font =
                MeterFace::FittedFont(MeterFace::LabelFont(), f.ScaleCaptions[i], r.width());
            // The second condition catches a rectangle that reaches past the control, where the
            // text would be clipped even if it fits the rectangle.
            if (QFontMetrics(font).horizontalAdvance(f.ScaleCaptions[i]) > r.width() ||
                r.right() >= width)
                cut << f.ScaleCaptions[i];
        }
        const QRect unit = MeterFace::UnitRect(g, width);
        // As in painting, the three-bar meter starts its unit caption from the default font and
        // the one-bar meter from the small label font.
        const QFont base = f.Kind == Meter::Chn ? QFont() : MeterFace::LabelFont();
        const QFont font = MeterFace::FittedFont(base, f.ScaleCaptions[15], unit.width());
        if (QFontMetrics(font).horizontalAdvance(f.ScaleCaptions[15]) > unit.width() ||
            unit.right() >= width)
            cut << f.ScaleCaptions[15];
        return cut.join(' ').toStdString();
    };
    // Nine models, three gain settings and seven scales make 189 combinations, each checked on
    // both controls.
    for (qint16 model = 0; model <= 8; ++model)
        for (quint8 gain : {0, 1, 3})
            for (qint16 scale = 0; scale <= 6; ++scale) {
                SCOPED_TRACE(QStringLiteral("model %1 gain %2 scale %3").arg(model).arg(gain).arg(scale).toStdString());
                Device(model, gain);
                // New controls in each round keep a label width or the wider volts rectangle from
                // carrying over into the next scale.
                ChannelMeter chn;
                BarMeter label;
                chn.SetLabelScale(1, 4, scale);
                label.SetLabelScale(1, 4, scale);
                EXPECT_EQ(fits(chn.Face(), chn.FaceGeometry(), chn.width()), "");
                EXPECT_EQ(fits(label.Face(), label.FaceGeometry(), label.width()), "");
            }
}

TEST(MeterValueText, RoundingAndKilowatts) {
    struct Case { double dbu; const char* volts; };
    // The rows for 8 and -7 show the double rounding: 1.95 becomes 2, printed without a decimal,
    // and 0.35 becomes 0.4. The row for 10 shows a tie going to the even digit, 2.45 to 2.4.
    const Case volts[] = {{8, "2"}, {-7, "0.4"}, {10, "2.4"}, {43, "109.4"}, {0, "0.8"}};
    for (const Case& c : volts) {
        SCOPED_TRACE(c.dbu);
        EXPECT_EQ(VoltsText(c.dbu), c.volts);
    }
    // 9999 is the largest value kept in watts, because the kilowatt form starts only above it.
    EXPECT_EQ(WattsText(9999), "9999");
    EXPECT_EQ(WattsText(12345), "12.3K");
}

}  // namespace
