// Numbers typed into the design page's boxes: a value moved to a limit, or a key the box does not
// take, says so; a value on the box's own steps or inside its range is taken in silence.
#include "eqwizard/design/tests/designfixture.h"

namespace eqwizard {
namespace {

TEST_F(DesignTest, ALimitedOrRefusedEntrySaysSo) {
    device = DeviceState{};  // no device: the channel's limits are the defaults
    struct Case {
        const char* name;
        QLineEdit* box;
        const char* typed;
        const char* shown;
        const char* title;  // nullptr: no message
        const char* text;
    };
    const Case kCases[] = {
        {"boost above 30", d->Fir.TextBoost, "45", "30", "StrMaxBoostlc", "StrValueLimited 30"},
        {"boost inside", d->Fir.TextBoost, "12", "12", nullptr, nullptr},
        {"taper above 100", d->IrCut.TextTaper, "150", "100", "StrLabelIRWin_3", "StrValueLimited 100"},
        {"latency below 1", d->Fir.TextLatency, "0.5", "1", "StrLatencylc", "StrValueLimited 1"},
        {"level below -50", d->Target.TextTargetLevel, "-60", "-50", "StrTargetLevel",
         "StrValueLimited -50"},
        {"level on its step", d->Target.TextTargetLevel, "7.3", "7.5", nullptr, nullptr},
        {"lower edge below 20", d->Ranges.TextFreqMinMax[0], "10", "20", "StrFrequencylc",
         "StrValueLimited 20"},
        {"filters below 1", d->Iir.TextnFilterIIR, "0", "1", "StrNumberFilters", "StrValueLimited 1"},
        {"taps: no minus", d->Fir.TextTaps, "-", "512", "StrTapslc", "StrWrongValue"},
        {"boost: no separator", d->Fir.TextBoost, ".", "12", "StrMaxBoostlc", "StrWrongValue"},
        {"level: a letter", d->Target.TextTargetLevel, "x", "7.5", "StrTargetLevel", "StrWrongValue"},
    };
    d->Fir.TextTaps->setText(QStringLiteral("512"));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TestSupport::MessageBoxes().Clear();
        Type(c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.shown));
        const auto& shown = TestSupport::MessageBoxes().Shown();
        if (!c.title) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].Title, QString::fromLatin1(c.title));
        EXPECT_EQ(shown[0].Text, QString::fromLatin1(c.text));
    }
}

// After a refused key the value in force is selected: the next keys start a new entry.
TEST_F(DesignTest, ARefusedKeyLeavesTheValueInForceSelected) {
    Type(d->Target.TextTargetLevel, QStringLiteral("6"));
    QTest::keyClicks(d->Target.TextTargetLevel, QStringLiteral("3x"));
    EXPECT_EQ(d->Target.TextTargetLevel->text(), QStringLiteral("6"));
    EXPECT_EQ(d->Target.TextTargetLevel->selectedText(), QStringLiteral("6"));
    QTest::keyClicks(d->Target.TextTargetLevel, QStringLiteral("-4"));
    QTest::keyClick(d->Target.TextTargetLevel, Qt::Key_Return);
    EXPECT_EQ(In().target.Level, -4);
}

}  // namespace
}  // namespace eqwizard

namespace eqwizard {
namespace {

// Where the user writes a decimal comma: the boxes read it and write it back, the point key types
// it, and the values reach the engine unchanged.
class DecimalCommaTest : public DesignTest {
protected:
    void SetUp() override {
        env.DecimalComma = 1;
        DesignTest::SetUp();
        views.IrFirstTime = -0.2;
        views.IrLastTime = 1;
    }
};

TEST_F(DecimalCommaTest, BoxesReadAndWriteTheComma) {
    struct Case {
        const char* name;
        QLineEdit* box;
        const char* typed;
        const char* shown;
        std::function<double()> inForce;  // what the engine holds
        double value;
    };
    const auto start = [this] { return In().irCut.Start0; };
    const auto stop = [this] { return In().irCut.Stop0; };
    const auto latency = [this] { return In().fir.Latency; };
    const Case kCases[] = {
        {"cut start", d->IrCut.TextIrCutWin[0], "-3,5", "-3,5", start, -0.0035},
        {"cut start, point key", d->IrCut.TextIrCutWin[0], "-4.25", "-4,25", start, -0.00425},
        {"cut stop", d->IrCut.TextIrCutWin[1], "77,125", "77,125", stop, 0.077125},
        {"latency", d->Fir.TextLatency, "3,456", "3,46", latency, 3.46},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TestSupport::MessageBoxes().Clear();
        Type(c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.shown));
        EXPECT_FLOAT_EQ(float(c.inForce()), float(c.value));
        EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    }
    EXPECT_EQ(d->IrCut.LabelIrCutWin->text(), QStringLiteral("81,375"));
    // A range edge dragged to a tenth of a hertz shows it, and comes back unrounded after the
    // automatic range was on and off.
    d->Ranges.CorrRange_Dragged(false, 0, 315.5, 8000);
    EXPECT_EQ(d->Ranges.TextFreqMinMax[0]->text(), QStringLiteral("315,5"));
    EXPECT_EQ(In().magnCorr.MinFreq, 315.5);
    d->Ranges.LabelAutoFreq_Click(0);
    d->Ranges.LabelAutoFreq_Click(0);
    EXPECT_EQ(d->Ranges.TextFreqMinMax[0]->text(), QStringLiteral("315,5"));
}

}  // namespace
}  // namespace eqwizard
