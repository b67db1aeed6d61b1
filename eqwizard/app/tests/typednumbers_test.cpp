// Numbers typed into the running tool's number boxes and grid cells over the text they hold
// (click, Ctrl+A, keys, Enter): each entry gives the typed value, or a message and the value in
// force; a sign or separator is never lost on the way. The target level's stepper clicked, and
// the grids' column tooltips.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QToolTip>

#include "common/widgets/uilayout.h"
#include "common/widgets/updownstepper.h"
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/engine/aeqengine.h"
#include "platform/testsupport/testdialogs.h"
#include "platform/vbnum.h"

namespace {

using namespace ToolTest;

const QString kWrong = QStringLiteral("Wrong value");
const QString kLimited = QStringLiteral("Out of range; set to the nearest limit: ");

class TypedNumbersTest : public ToolFolderTest {
protected:
    // Starts the tool on the design page with every design panel open and the start-up
    // computation done.
    std::unique_ptr<EqWizardApp> Start() {
        auto tool = StartReady();
        WizardWindow* w = tool->Wizard();
        if (w && w->PageDesign) {
            EXPECT_TRUE(OpenDesignPanels(w));
        }
        return tool;
    }
};

TEST_F(TypedNumbersTest, TypedOverTheTextHeldGivesTheTypedValueOrAMessage) {
    auto tool = Start();
    WizardWindow* w = tool->Wizard();
    ASSERT_TRUE(w && w->PageDesign);
    DesignPage& d = *w->PageDesign;
    Platform::AeqEngine* engine = tool->Engine();
    ASSERT_TRUE(TypeRow(w, d.Peq.GridEQTarget, 0, {"500", "-4", "2"}));
    // The window's start edge can reach back to the first sample of the response, at most
    // 100 ms; the edge the user asks for beyond that stops there.
    const double first = w->PlotState.IrFirstTime * 1000;
    ASSERT_LT(first, -2);
    const QString earliest =
        first < -100 ? QStringLiteral("-100") : QString::number(Platform::RoundHalfEven(first, 3));

    struct Entry {
        const char* box;
        QLineEdit* field;
        std::function<double()> inForce;  // the value the engine was given
        const char* typed;
        QString shown;    // the box's text afterwards
        QString message;  // empty: none
    };
    const auto cutStart = [engine] { return engine->Inputs().irCut.Start0 * 1000; };
    const auto level = [engine] { return engine->Inputs().target.Level; };
    const auto gain = [&d] { return d.Rows.TargetPeqRows.Rows[0].Col2.toDouble(); };
    QLineEdit* gainCell = d.Peq.GridEQTarget->Cell(0, 2);
    const Entry entries[] = {
        {"cut start", d.IrCut.TextIrCutWin[0], cutStart, "-5", "-5", {}},
        {"cut start", d.IrCut.TextIrCutWin[0], cutStart, "-1.5", "-2", kLimited + "-2"},
        {"cut start", d.IrCut.TextIrCutWin[0], cutStart, "-3.5", "-3.5", {}},
        {"cut start", d.IrCut.TextIrCutWin[0], cutStart, "-150", earliest, kLimited + earliest},
        {"cut start", d.IrCut.TextIrCutWin[0], cutStart, "1:", earliest, kWrong},
        {"target level", d.Target.TextTargetLevel, level, "12.5", "12.5", {}},
        {"target level", d.Target.TextTargetLevel, level, "3.5", "3.5", {}},
        {"target level", d.Target.TextTargetLevel, level, "-150", "-50", kLimited + "-50"},
        {"target level", d.Target.TextTargetLevel, level, "1:", "-50", kWrong},
        {"target level", d.Target.TextTargetLevel, level, "-2.5", "-2.5", {}},
        {"EQ gain cell", gainCell, gain, "12.5", "12.5", {}},
        {"EQ gain cell", gainCell, gain, "3.5", "3.5", {}},
        {"EQ gain cell", gainCell, gain, "-150", "-15", kLimited + "-15"},
        {"EQ gain cell", gainCell, gain, "1:", "-15", kWrong},
        {"EQ gain cell", gainCell, gain, "-2.5", "-2.5", {}},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(std::string(e.box) + " <- " + e.typed);
        TestSupport::MessageBoxes().Clear();
        ASSERT_TRUE(UserDriver::Type(e.field, QString::fromLatin1(e.typed)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !engine->Busy(); }, 60000));
        EXPECT_EQ(e.field->text(), e.shown);
        EXPECT_NEAR(e.inForce(), e.shown.toDouble(), 1e-4);  // the window edges are floats
        const auto& shown = TestSupport::MessageBoxes().Shown();
        if (e.message.isEmpty()) {
            EXPECT_TRUE(shown.empty()) << shown.front().Text.toStdString();
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown.front().Text, e.message);
        }
    }

    // A ratio pasted in loses its "1:" and ":1" at Enter.
    TestSupport::MessageBoxes().Clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("1:2.5:1"));
    ASSERT_TRUE(UserDriver::Type(d.Target.TextTargetLevel, QString(), false));
    ASSERT_TRUE(UserDriver::Key(d.Target.TextTargetLevel, Qt::Key_V, Qt::ControlModifier));
    EXPECT_EQ(d.Target.TextTargetLevel->text(), "1:2.5:1");
    ASSERT_TRUE(UserDriver::Key(d.Target.TextTargetLevel, Qt::Key_Return));
    EXPECT_EQ(d.Target.TextTargetLevel->text(), "2.5");
    EXPECT_EQ(engine->Inputs().target.Level, 2.5);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());

    // A filter count pasted with a fraction: the box shows the whole count the engine designs
    // with, and nothing was out of range.
    ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelSelCorr[2]));
    QGuiApplication::clipboard()->setText(QStringLiteral("3.5"));
    ASSERT_TRUE(UserDriver::Type(d.Iir.TextnFilterIIR, QString(), false));
    ASSERT_TRUE(UserDriver::Key(d.Iir.TextnFilterIIR, Qt::Key_V, Qt::ControlModifier));
    ASSERT_EQ(d.Iir.TextnFilterIIR->text(), "3.5");
    ASSERT_TRUE(UserDriver::Key(d.Iir.TextnFilterIIR, Qt::Key_Return));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !engine->Busy(); }, 60000));
    EXPECT_EQ(engine->Inputs().iir.FilterCount, 4);
    EXPECT_EQ(d.Iir.TextnFilterIIR->text(), "4");
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty())
        << TestSupport::MessageBoxes().Shown().front().Text.toStdString();
}

// Number boxes at and beyond their ends, empty and with a key they refuse: a number beyond an end
// is held to that end with a message saying so, and garbage or an empty box gets the wrong-value
// message and the value in force back. Each entry that stands reaches the engine.
TEST_F(TypedNumbersTest, BoxesAtAndBeyondTheirEndsAndEmpty) {
    auto tool = Start();
    WizardWindow* w = tool->Wizard();
    ASSERT_TRUE(w && w->PageDesign);
    DesignPage& d = *w->PageDesign;
    Platform::AeqEngine* engine = tool->Engine();
    const Platform::AeqInputs& in = engine->Inputs();
    ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelSelCorr[2]));  // FIR and IIR: every option box shown
    ASSERT_TRUE(QTest::qWaitFor([&] { return !engine->Busy(); }, 60000));

    enum Said { kNothing, kWrongValue, kHeld };
    struct Entry {
        const char* box;
        QLineEdit* field;
        std::function<double()> inForce;
        const char* typed;  // "" empties the box
        const char* shown;
        Said said;
    };
    const auto taper = [&] { return double(in.irCut.Taper); };
    const auto boost = [&] { return in.maxBoostDb; };
    const auto taps = [&] { return double(in.fir.Taps); };
    const auto latency = [&] { return in.fir.Latency; };
    const auto low = [&] { return in.magnCorr.MinFreq; };
    const auto high = [&] { return in.magnCorr.MaxFreq; };
    const Entry entries[] = {
        {"taper", d.IrCut.TextTaper, taper, "150", "100", kHeld},
        {"taper", d.IrCut.TextTaper, taper, "37", "35", kNothing},  // down to a step of 5
        {"taper", d.IrCut.TextTaper, taper, "-5", "5", kWrongValue},  // the minus spoils the entry
        {"taper", d.IrCut.TextTaper, taper, "", "5", kWrongValue},
        {"taper", d.IrCut.TextTaper, taper, "99999", "5", kWrongValue},  // beyond a 16-bit number
        {"boost", d.Fir.TextBoost, boost, "45", "30", kHeld},
        {"boost", d.Fir.TextBoost, boost, "0", "0", kNothing},
        {"boost", d.Fir.TextBoost, boost, "", "0", kWrongValue},
        {"taps", d.Fir.TextTaps, taps, "1000", "512", kHeld},
        {"taps", d.Fir.TextTaps, taps, "100", "256", kHeld},
        {"taps", d.Fir.TextTaps, taps, "", "256", kWrongValue},
        {"latency", d.Fir.TextLatency, latency, "12", "4.3", kHeld},  // the limit of 256 taps
        {"latency", d.Fir.TextLatency, latency, "0.5", "1", kHeld},
        {"latency", d.Fir.TextLatency, latency, "", "1", kWrongValue},
        {"lowest frequency", d.Ranges.TextFreqMinMax[0], low, "10", "20", kHeld},
        {"highest frequency", d.Ranges.TextFreqMinMax[1], high, "30000", "20000", kHeld},
        {"lowest frequency", d.Ranges.TextFreqMinMax[0], low, "", "20", kWrongValue},
        {"highest frequency", d.Ranges.TextFreqMinMax[1], high, "", "20000", kWrongValue},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(std::string(e.box) + " <- \"" + e.typed + "\"");
        TestSupport::MessageBoxes().Clear();
        const QString typed = QString::fromLatin1(e.typed);
        if (typed.isEmpty()) {
            ASSERT_TRUE(UserDriver::Type(e.field, typed, false));
            ASSERT_TRUE(UserDriver::Key(e.field, Qt::Key_Delete));
            ASSERT_TRUE(e.field->text().isEmpty());
            ASSERT_TRUE(UserDriver::Key(e.field, Qt::Key_Return));
        } else {
            ASSERT_TRUE(UserDriver::Type(e.field, typed));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !engine->Busy(); }, 60000));
        const QString shown = QString::fromLatin1(e.shown);
        EXPECT_EQ(e.field->text(), shown);
        EXPECT_NEAR(e.inForce(), shown.toDouble(), 1e-9);
        const auto& said = TestSupport::MessageBoxes().Shown();
        if (e.said == kNothing) {
            EXPECT_TRUE(said.empty()) << said.front().Text.toStdString();
            continue;
        }
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said.front().Text, e.said == kWrongValue ? kWrong : kLimited + shown);
    }
}

// Numbers take the user's decimal separator: either key types it, the box shows it, and the value
// reaches the engine whole. (Run once more under de_DE.UTF-8, where it is a comma.)
TEST_F(TypedNumbersTest, DecimalSeparatorIsTheUsers) {
    auto tool = Start();
    WizardWindow* w = tool->Wizard();
    ASSERT_TRUE(w && w->PageDesign);
    DesignPage& d = *w->PageDesign;
    Platform::AeqEngine* engine = tool->Engine();
    const Platform::AeqInputs& in = engine->Inputs();
    const QString sep = QLocale::system().decimalPoint();
    if (qgetenv("LC_ALL").startsWith("de_DE")) {
        ASSERT_EQ(sep, QStringLiteral(",")) << "the locale de_DE.UTF-8 is not installed";
    }
    ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelSelCorr[2]));
    ASSERT_TRUE(TypeRow(w, d.Peq.GridEQpostTarget, 0, {"700", "-1", "1"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !engine->Busy(); }, 60000));
    const auto postBand = [&](int col) {
        const auto& b = *in.postEq.Bands()[0];
        return col == 2 ? b.Gain : b.Q;
    };
    struct Entry {
        const char* box;
        QWidget* field;
        std::function<double()> inForce;
        const char* typed;
        const char* shown;  // with "." for the separator
        double value;
    };
    const auto stopMs = [&] { return in.irCut.Stop0 * 1000; };
    const Entry entries[] = {
        {"cut stop", d.IrCut.TextIrCutWin[1], stopMs, "77,5", "77.5", 77.5},
        {"cut stop", d.IrCut.TextIrCutWin[1], stopMs, "80.25", "80.25", 80.25},
        {"target level", d.Target.TextTargetLevel, [&] { return in.target.Level; }, "-3,5", "-3.5", -3.5},
        {"latency", d.Fir.TextLatency, [&] { return in.fir.Latency; }, "3.456", "3.46", 3.46},
        {"post EQ gain", d.Peq.GridEQpostTarget->Cell(0, 2), [&] { return postBand(2); }, "-4,5",
         "-4.5", -4.5},
        {"post EQ Q", d.Peq.GridEQpostTarget->Cell(0, 3), [&] { return postBand(3); }, "1.5", "1.5",
         1.5},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(std::string(e.box) + " <- " + e.typed);
        TestSupport::MessageBoxes().Clear();
        ASSERT_TRUE(UserDriver::Type(e.field, QString::fromLatin1(e.typed)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !engine->Busy(); }, 60000));
        EXPECT_EQ(UserDriver::ShownText(e.field), QString::fromLatin1(e.shown).replace('.', sep));
        EXPECT_NEAR(e.inForce(), e.value, 1e-4);  // the window edges are floats
        EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty())
            << TestSupport::MessageBoxes().Shown().front().Text.toStdString();
    }
    // The time plot's axis limit: its box takes either key too.
    DesignPlot* time = w->DesignPlots[0];
    ASSERT_TRUE(UserDriver::Type(time->TextAxisLimit(1), QStringLiteral("120,5")));
    EXPECT_NEAR(w->PlotState.TimeRanges[0].XMax, 0.1205, 1e-9);
    EXPECT_EQ(time->TextAxisLimit(1)->text(), QStringLiteral("120") + sep + QStringLiteral("5"));
}

// The target level's stepper: each click on a half is one 0.5 dB step in the box and at the
// engine, and a click at a limit changes nothing.
TEST_F(TypedNumbersTest, TargetLevelStepperStepsHalfDecibels) {
    auto tool = Start();
    WizardWindow* w = tool->Wizard();
    ASSERT_TRUE(w && w->PageDesign);
    DesignPage& d = *w->PageDesign;
    Platform::AeqEngine* engine = tool->Engine();
    UpDownStepper* stepper = w->Controls.UpDownTargetLevel;
    ASSERT_NE(stepper, nullptr);
    const auto half = [stepper](int i) {
        const QPointF c = stepper->FaceTwips(i).center();
        return QPoint(UiLayout::Px(c.x()), UiLayout::Px(c.y()));
    };
    struct Step {
        const char* typed;  // typed first (nullptr: none)
        int half;           // 0 down, 1 up
        QString shown;
    };
    const Step steps[] = {
        {"0", 1, "0.5"}, {nullptr, 1, "1"}, {nullptr, 0, "0.5"},
        {"-10", 0, "-10.5"}, {"50", 1, "50"}, {"-50", 0, "-50"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.typed ? s.typed : "") + (s.half ? " up" : " down"));
        if (s.typed) {
            ASSERT_TRUE(UserDriver::Type(d.Target.TextTargetLevel, QString::fromLatin1(s.typed)));
        }
        ASSERT_TRUE(UserDriver::Click(stepper, half(s.half)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !engine->Busy(); }, 60000));
        EXPECT_EQ(d.Target.TextTargetLevel->text(), s.shown);
        EXPECT_EQ(engine->Inputs().target.Level, s.shown.toDouble());
    }
    EXPECT_FALSE(d.Presets.TargetModified);
}

// Every grid column names what it holds; the pointer over a column title shows it. (The start
// and stop texts are the language table's trimmed words joined to "Frequency [Hz]" as they are.)
TEST_F(TypedNumbersTest, EveryGridColumnShowsItsTooltip) {
    auto tool = Start();
    WizardWindow* w = tool->Wizard();
    ASSERT_TRUE(w && w->PageDesign);
    DesignPage& d = *w->PageDesign;
    using Tips = std::array<QString, 3>;
    const Tips peq{"EQ Frequency [Hz]", "EQ Gain [dB]", "EQ Q"};
    const Tips smooth{"StartFrequency [Hz]", "StopFrequency [Hz]", "Smoothing [Oct]"};
    const Tips corr{"Frequency [Hz]", "Bandwidth [Oct]", "Correction [%]"};
    struct Case {
        const char* name;
        GridTab* grid;
        Tips tips;
        bool shown;  // on the design page as it starts (the IIR grid shows with an IIR design)
    };
    const Case cases[] = {
        {"segments",
         d.Target.GridTargetSeg,
         {"StartFrequency [Hz]", "StopFrequency [Hz]", "Slope [dB/Oct]"},
         true},
        {"target EQ", d.Peq.GridEQTarget, peq, true},
        {"post EQ", d.Peq.GridEQpostTarget, peq, true},
        {"smoothing magnitude", d.Smoothing.GridSmoothMagn, smooth, true},
        {"smoothing phase", d.Smoothing.GridSmoothPhase, smooth, true},
        {"correction magnitude", d.CorrBands.GridAEQMagn, corr, true},
        {"correction phase", d.CorrBands.GridAEQPhase, corr, true},
        {"IIR filters",
         d.Iir.GridIIRAeq,
         {"Filter Frequency [Hz]", "Filter Gain [dB]", "Filter Q"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int col = 1; col <= 3; ++col) {
            SCOPED_TRACE(col);
            QWidget* title = c.grid->ColumnTitle(col);
            EXPECT_EQ(title->toolTip(), c.tips[std::size_t(col - 1)]);
            if (!c.shown || col != 2) continue;  // one column of each grid under the pointer
            ASSERT_TRUE(UserDriver::Reachable(title));
            QToolTip::hideText();
            ASSERT_TRUE(UserDriver::Hover(title, title->rect().center()));
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return QToolTip::isVisible() &&
                           QToolTip::text() == c.tips[std::size_t(col - 1)];
                },
                3000))
                << QToolTip::text().toStdString();
        }
    }
    QToolTip::hideText();
}

}  // namespace
