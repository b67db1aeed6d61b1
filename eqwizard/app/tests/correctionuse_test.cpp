// The IR window and correction panels of the running tool worked by a user: the automatic window
// switched on shows the engine's window and a taper change takes that window over; the FIR and IIR
// switches, steppers and boxes clicked and typed reach the engine; and what was set this way is
// the design of the next start.
#include <QLineEdit>
#include <QMenu>

#include "common/widgets/uilayout.h"
#include "common/widgets/updownstepper.h"
#include "eqwizard/app/tests/paramdump.h"
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designcontrols.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "eqwizard/engine/aeqengine.h"
#include "platform/testsupport/testdialogs.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace ToolTest;

class CorrectionUseTest : public ReadyToolTest {
protected:
    bool Idle() { return QTest::qWaitFor([&] { return !tool->Engine()->Busy(); }, 60000); }
    const Platform::AeqInputs& In() { return tool->Engine()->Inputs(); }
    // The pixel of a stepper's half (0 down, 1 up).
    static QPoint Half(UpDownStepper* s, int i) {
        const QPointF c = s->FaceTwips(i).center();
        return QPoint(UiLayout::Px(c.x()), UiLayout::Px(c.y()));
    }
    // An edge in seconds as its box shows it: ms in single precision.
    static QString EdgeText(double s) {
        return QString::number(double(float(s) * 1000.0f), 'g', 7);
    }

};

// The automatic window is the one the engine chose for the response; switching it on shows that
// window (boxes and plot markers), and a taper typed then keeps it as the manual window.
TEST_F(CorrectionUseTest, AutomaticWindowShowsTheEnginesWindowAndTheTaperKeepsIt) {
    WizardWindow* w = Start();
    ASSERT_TRUE(w);
    DesignPage& d = *w->PageDesign;
    ASSERT_TRUE(OpenPanel(w, 2, 1));
    ASSERT_TRUE(In().irCut.AutoWindow);
    ASSERT_TRUE(UserDriver::Type(d.IrCut.TextIrCutWin[0], "-30"));
    ASSERT_TRUE(Idle());
    ASSERT_FALSE(In().irCut.AutoWindow);
    EXPECT_EQ(w->Controls.LabelAutoIrCutWin->Status(), 0);
    const double autoStart = w->Intake.LatestResult.AutoCut.MagnStart,
                 autoStop = w->Intake.LatestResult.AutoCut.MagnStop;
    ASSERT_NE(EdgeText(autoStart), "-30");
    ASSERT_NE(EdgeText(autoStart), "-20");  // the start-up default

    struct Step {
        const char* what;
        QWidget* control;
        const char* typed;  // nullptr: a click
        bool automatic;
        QString start, stop;  // the boxes afterwards
    };
    const QString start = EdgeText(autoStart), stop = EdgeText(autoStop);
    FlatPushButton* automatic = w->Controls.LabelAutoIrCutWin;
    const Step steps[] = {
        {"automatic on", automatic, nullptr, true, start, stop},
        {"automatic off", automatic, nullptr, false, "-30", "100"},
        {"automatic on again", automatic, nullptr, true, start, stop},
        {"taper typed", d.IrCut.TextTaper, "37", false, start, stop},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(s.typed ? UserDriver::Type(s.control, QString::fromLatin1(s.typed))
                            : UserDriver::Click(s.control));
        ASSERT_TRUE(Idle());
        EXPECT_EQ(In().irCut.AutoWindow, s.automatic);
        EXPECT_EQ(w->Controls.LabelAutoIrCutWin->Status(), s.automatic ? 1 : 0);
        EXPECT_EQ(d.IrCut.TextIrCutWin[0]->text(), s.start);
        EXPECT_EQ(d.IrCut.TextIrCutWin[1]->text(), s.stop);
        EXPECT_NEAR(w->PlotState.IrCutStart, s.start.toDouble() / 1000, 1e-6);  // marker
    }
    // The shown window became the manual one; the taper went to its step of 5.
    EXPECT_NEAR(In().irCut.Start0, autoStart, 1e-6);
    EXPECT_NEAR(In().irCut.Stop0, autoStop, 1e-6);
    EXPECT_EQ(In().irCut.Taper, 35);
    EXPECT_EQ(w->Controls.UpDownTaper->Value(), 7);
    ASSERT_TRUE(UserDriver::Click(w->Controls.UpDownTaper, Half(w->Controls.UpDownTaper, 1)));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(In().irCut.Taper, 40);
    EXPECT_EQ(d.IrCut.TextTaper->text(), "40");
}

// The FIR switches clicked on their labels and pictures, the latency typed and the steppers
// clicked: each reaches the engine, the pictures show the flags, and at most one latency mode
// holds while the phase correction is off.
TEST_F(CorrectionUseTest, FirAndIirControlsClickedReachTheEngine) {
    WizardWindow* w = Start();
    ASSERT_TRUE(w);
    DesignPage& d = *w->PageDesign;
    ASSERT_TRUE(OpenPanel(w, 2, 4));
    ASSERT_TRUE(In().phaseCorr.Enabled);
    struct Flags {
        bool min, lin, autoLatency, minLatency, minError;
    };
    struct Step {
        const char* what;
        QWidget* control;
        const char* typed;  // nullptr: a click
        Flags fir;
    };
    const Step steps[] = {
        {"min phase with the phase correction on", d.Fir.LabelCheckMinPhase, nullptr, {0, 0, 1, 1, 1}},
        {"minimize latency off", d.Fir.ImgCheckMinLatency, nullptr, {0, 0, 1, 0, 1}},
        {"minimize error: the other comes on", d.Fir.LabelCheckMinError, nullptr, {0, 0, 1, 1, 0}},
        {"phase correction off", d.CorrType.LabelOptionCorr[1], nullptr, {0, 0, 1, 1, 0}},
        {"min phase", d.Fir.ImgCheckMinPhase, nullptr, {1, 0, 0, 1, 0}},
        {"linear phase", d.Fir.LabelCheckLinearPhase, nullptr, {0, 1, 0, 1, 0}},
        {"minimize error without auto latency", d.Fir.LabelCheckMinError, nullptr, {0, 1, 0, 1, 0}},
        {"auto latency", d.Fir.LabelAutoLatency, nullptr, {0, 0, 1, 1, 0}},
        {"latency typed", d.Fir.TextLatency, "3.456", {0, 0, 0, 1, 0}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(s.typed ? UserDriver::Type(s.control, QString::fromLatin1(s.typed))
                            : UserDriver::Click(s.control));
        ASSERT_TRUE(Idle());
        const Platform::FirParam& f = In().fir;
        EXPECT_EQ(f.MinimumPhase, s.fir.min);
        EXPECT_EQ(f.LinearPhase, s.fir.lin);
        EXPECT_EQ(f.AutoLatency, s.fir.autoLatency);
        EXPECT_EQ(f.MinimizeLatency, s.fir.minLatency);
        EXPECT_EQ(f.MinimizeError, s.fir.minError);
        const bool phaseOn = In().phaseCorr.Enabled;
        EXPECT_EQ(d.Fir.ImgCheckMinPhase->Picture(), !phaseOn && f.MinimumPhase ? 1 : 0);
        EXPECT_EQ(d.Fir.ImgCheckLinearPhase->Picture(), !phaseOn && f.LinearPhase ? 1 : 0);
        EXPECT_EQ(d.Fir.ImgCheckMinLatency->Picture(), f.AutoLatency && f.MinimizeLatency ? 1 : 0);
        EXPECT_EQ(d.Fir.ImgCheckMinError->Picture(), f.AutoLatency && f.MinimizeError ? 1 : 0);
    }
    EXPECT_EQ(In().fir.Latency, 3.46);
    EXPECT_EQ(d.Fir.TextLatency->text(), "3.46");

    // The boost stepper steps a decibel; the filter count stepper stops at the channel's limit.
    ASSERT_TRUE(UserDriver::Click(w->Controls.UpDownBoost, Half(w->Controls.UpDownBoost, 0)));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(In().maxBoostDb, 19);
    EXPECT_EQ(d.Fir.TextBoost->text(), "19");
    ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelSelCorr[2]));
    const qint32 limit = w->Device.GetPeqBandCount(w->Device.AeqChannel);
    ASSERT_TRUE(UserDriver::Type(d.Iir.TextnFilterIIR, QString::number(limit)));
    ASSERT_TRUE(UserDriver::Click(w->Controls.UpDownIirCount, Half(w->Controls.UpDownIirCount, 1)));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(In().iir.FilterCount, limit);
    EXPECT_EQ(d.Iir.TextnFilterIIR->text(), QString::number(limit));
    ASSERT_TRUE(UserDriver::Click(w->Controls.UpDownIirCount, Half(w->Controls.UpDownIirCount, 0)));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(In().iir.FilterCount, limit - 1);
    EXPECT_EQ(w->Controls.UpDownIirCount->Value(), limit - 1);
}

// What the IR window and correction panels were set to by the user (manual window and taper, a
// phase option, FIR + IIR, filter count and reset option, an added band, the range made manual)
// is the design of the next start: in the engine and in the panels.
TEST_F(CorrectionUseTest, PanelsSetInOneRunAreTheDesignOfTheNext) {
    WizardWindow* w = Start();
    ASSERT_TRUE(w);
    DesignPage* d = w->PageDesign.get();
    ASSERT_TRUE(OpenDesignPanels(w));
    ASSERT_TRUE(UserDriver::Type(d->IrCut.TextIrCutWin[0], "-7.5"));
    ASSERT_TRUE(UserDriver::Type(d->IrCut.TextIrCutWin[1], "80.25"));
    ASSERT_TRUE(UserDriver::Type(d->IrCut.TextTaper, "15"));
    ASSERT_TRUE(UserDriver::Click(d->CorrType.LabelOptionCorr[1]));
    ASSERT_TRUE(UserDriver::Click(d->Fir.LabelCheckLinearPhase));
    ASSERT_TRUE(UserDriver::Click(d->CorrType.LabelSelCorr[2]));
    ASSERT_TRUE(UserDriver::Type(d->Iir.TextnFilterIIR, "7"));
    ASSERT_TRUE(UserDriver::Click(d->Iir.LabelOptionIIR));
    GridTab* g = d->CorrBands.GridAEQMagn;
    ASSERT_TRUE(UserDriver::Click(g->ButtonWidget(0)));
    ASSERT_TRUE(UserDriver::Click(g->Cell(1, 2)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->BWCorrMenu->isVisible(); }, 2000));
    ASSERT_TRUE(UserDriver::ChooseMenuItem("1/6 Oct"));
    ASSERT_TRUE(TypeRow(w, g, 1, {"2000", nullptr, "50"}));
    ASSERT_TRUE(UserDriver::Click(w->Controls.LabelAutoFreq[0]));
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    const Platform::AeqInputs& in = In();
    ASSERT_FALSE(in.irCut.AutoWindow);
    ASSERT_EQ(in.irCut.Taper, 15);
    ASSERT_TRUE(in.fir.LinearPhase);
    ASSERT_EQ(in.iir.FilterCount, 7);
    ASSERT_EQ(in.magnCorr.Band(1)->Bandwidth, 0.166);
    ASSERT_FALSE(in.magnCorr.AutoRange);
    // The lines of the panels' objects (the target and post-EQ lines belong to other panels).
    const auto panelLines = [](const Platform::AeqInputs& i) {
        QStringList out;
        for (const QString& l : ParamDump::Dump(i))
            if (!l.startsWith("bands") && !l.startsWith("target") && !l.startsWith("smooth"))
                out << l;
        return out;
    };
    const QStringList expected = panelLines(in);

    EndTool(tool);
    w = Start();
    ASSERT_TRUE(w);
    d = w->PageDesign.get();
    EXPECT_EQ(panelLines(In()), expected);
    ASSERT_TRUE(OpenDesignPanels(w));
    EXPECT_EQ(d->IrCut.TextIrCutWin[0]->text(), "-7.5");
    EXPECT_EQ(d->IrCut.TextIrCutWin[1]->text(), "80.25");
    EXPECT_EQ(d->IrCut.TextTaper->text(), "15");
    EXPECT_EQ(w->Controls.UpDownTaper->Value(), 3);
    EXPECT_EQ(w->Controls.LabelAutoIrCutWin->Status(), 0);
    EXPECT_EQ(d->CorrType.ImgOptionCorr[1]->Picture(), 0);
    EXPECT_EQ(d->Fir.ImgCheckLinearPhase->Picture(), 1);
    EXPECT_TRUE(w->PanelLayout.FrameIir->isVisible());
    EXPECT_EQ(d->Iir.TextnFilterIIR->text(), "7");
    EXPECT_EQ(w->Controls.UpDownIirCount->Value(), 7);
    EXPECT_EQ(d->Iir.ImgOptionIIR->Picture(), 1);
    EXPECT_EQ(w->Controls.LabelAutoFreq[0]->Status(), 0);
    g = d->CorrBands.GridAEQMagn;
    EXPECT_EQ(QStringList({g->CellText(1, 1), g->CellText(1, 2), g->CellText(1, 3)}),
              QStringList({"2000", "1/6", "50"}));
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
}

}  // namespace
