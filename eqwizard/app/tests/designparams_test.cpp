// The initial AEQ parameter sets: the defaults without state files (one unit check of the set
// builder), and through the tool as rackpilot starts it: each kind of state file restored on its
// own, the design a user enters written at exit and back at the next start, and the last
// impulse response restored (the default instead of one that cannot be read).
#include "eqwizard/app/designparams.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <cmath>

#include "eqwizard/app/tests/paramdump.h"
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/measure/irfiles.h"
#include "eqwizard/shell/irchoice.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/engine/aeqengine.h"
#include "platform/savefile.h"
#include "platform/testsupport/testdialogs.h"

namespace {

using namespace StateFiles;
using namespace ToolTest;
using ParamDump::DefaultEngineDump;
using ParamDump::Dump;

TEST(DesignParamsTest, DefaultsWithoutStateFiles) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QDir().mkpath(home.filePath("AEQ/Tmp")));
    const auto sets =
        eqwizard::BuildDesignParamSets(eqwizard::LoadSavedDesignState(home.filePath("AEQ/Tmp")));
    const QStringList expected = DefaultEngineDump();
    EXPECT_EQ(Dump(sets.Engine), expected);
    // The form set differs only in its disabled default bands.
    QStringList form = expected;
    form[5] = form[6] = QString(form[5]).replace(" 1:", " 0:").replace("bands 1:", "bands 0:");
    EXPECT_EQ(Dump(sets.Form), form);
}

class DesignParamsToolTest : public ToolFolderTest {
protected:
    void SetUp() override {
        ToolFolderTest::SetUp();
        ASSERT_TRUE(QDir(home.path()).mkpath("AEQ/Tmp"));
        ASSERT_TRUE(QDir(home.path()).mkpath("AEQ/Target"));
        ASSERT_TRUE(QDir(home.path()).mkpath("IR"));
        TestSupport::MessageBoxes().Clear();
    }
    void TearDown() override {
        tool.reset();
        TestSupport::MessageBoxes().Clear();
        ToolFolderTest::TearDown();
    }
    QString Tmp(const QString& name) const { return home.filePath("AEQ/Tmp/" + name); }
    void Write(const QString& name, const Bytes& bytes) {
        ASSERT_TRUE(Platform::SaveWholeFile(Tmp(name), bytes));
    }
    // The tool started as rackpilot starts it, a running one closed first as its user does;
    // the start-up computation done.
    WizardWindow* Start() {
        EndTool(tool);
        tool = StartTool();
        WizardWindow* w = tool->Wizard();
        EXPECT_TRUE(Exposed(w));
        EXPECT_TRUE(QTest::qWaitFor([this] { return !tool->Engine()->Busy(); }, 60000));
        return w;
    }
    bool Idle() {
        return QTest::qWaitFor(
            [this] {
                return !tool->Engine()->Busy() && !tool->Wizard()->Intake.TimerPlot.isActive();
            },
            60000);
    }

    std::unique_ptr<EqWizardApp> tool;
};

// State files written past the tool: Param.tmp with another tag restores nothing, each other
// file restores its own kind, in the engine and in the boxes. (The channel takes at most 512
// taps: the design page brings the restored 1024 down to that once it is shown.)
TEST_F(DesignParamsToolTest, EachKindIsRestoredOnItsOwn) {
    for (double taper : {12.5, 37.5}) {
        SCOPED_TRACE(taper);
        EndTool(tool);
        Write("Param.tmp", {4, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x34, 0x40});
        Write("AeqFir.tmp", EncodeFir({1024, 9.7, 0, -1, 0, -1, 0}));
        SmoothFile smooth;
        smooth.Start = {0, 100, 200, 300, 400};
        smooth.Stop = {100, 200, 300, 400, 24000};
        smooth.Octave = {0, 0.5, 0.333, 0.1667, 0.0833};
        Write("SmoothMagn.tmp", EncodeSmooth(kSmoothMagnTag, smooth));
        PeqFile peq;  // saved with the target off: it starts on anyway
        peq.Header = {0, -6, 1};
        Write("Peq.tmp", EncodePeq(peq));
        Write("IrCutParam.tmp", EncodeIrCut({0, -0.01, 0.05, 0, 0, -0.002, 0.002, 0, 0, taper, 0}));
        WizardWindow* w = Start();
        ASSERT_TRUE(w && w->PageDesign);
        const Platform::AeqInputs& in = tool->Engine()->Inputs();
        EXPECT_EQ(in.irCut.Taper, taper == 12.5 ? 12 : 38);
        EXPECT_FALSE(in.irCut.AutoWindow);
        EXPECT_EQ(in.irCut.Start0, -0.01);
        EXPECT_EQ(in.aeqMode, 0);
        EXPECT_EQ(in.corrType, 0);
        EXPECT_EQ(in.fir.Taps, 1024);
        EXPECT_EQ(in.fir.Latency, 9.7);
        EXPECT_FALSE(in.fir.AutoLatency);
        EXPECT_EQ(in.smoothMagn.BandStart().size(), 5u);
        EXPECT_EQ(in.smoothPhase.BandStart().size(), 1u);
        EXPECT_TRUE(in.target.Enabled);
        EXPECT_EQ(in.target.Level, -6);
        EXPECT_EQ(in.target.Bands()[0]->Frequency, 0);  // the saved bands
        EXPECT_EQ(in.postEq.Bands()[0]->Frequency, 31);  // no PostPeq.tmp
        ASSERT_TRUE(OpenDesignPanels(w));
        ASSERT_TRUE(Idle());
        DesignPage& d = *w->PageDesign;
        EXPECT_EQ(d.IrCut.TextTaper->text(), taper == 12.5 ? "12" : "38");
        EXPECT_EQ(d.IrCut.TextIrCutWin[0]->text(), "-10");
        EXPECT_EQ(d.IrCut.TextIrCutWin[1]->text(), "50");
        EXPECT_EQ(d.Fir.TextLatency->text(), "9.7");
        EXPECT_EQ(d.Target.TextTargetLevel->text(), "-6");
        EXPECT_EQ(d.Fir.TextTaps->text(), "512");
        EXPECT_EQ(in.fir.Taps, 512);
    }
}

// The design a user enters (correction type, boost, taps, range, a phase band, segments, the
// post EQ, a named target preset) is written at exit and is the design of the next start: the
// engine gets the same set, the boxes, grids and the preset list show it.
TEST_F(DesignParamsToolTest, DesignEnteredInOneRunIsTheDesignOfTheNext) {
    DeviceViewRecord device;  // SHOW on both: the switches start off all the same
    device.ShowCorrPoints = {-1, -1};
    device.PlotView = 1;
    Write("Device.tmp", EncodeDevice(device));
    WizardWindow* w = Start();
    ASSERT_TRUE(w && w->PageDesign);
    EXPECT_EQ(w->PlotState.ShowCorrPoints, (std::array<qint16, 2>{0, 0}));
    EXPECT_EQ(w->PlotState.PlotViewIndex, 1);
    DesignPage* d = w->PageDesign.get();
    ASSERT_TRUE(OpenDesignPanels(w));
    ASSERT_TRUE(UserDriver::Click(d->CorrType.LabelSelCorr[2]));
    ASSERT_TRUE(UserDriver::Type(d->Fir.TextBoost, "12"));
    ASSERT_TRUE(UserDriver::Type(d->Fir.TextTaps, "256"));
    if (w->DesignForm.AeqTypeParams.MagnCorr->AutoRange) {
        ASSERT_TRUE(UserDriver::Click(w->Controls.LabelAutoFreq[0]));
    }
    ASSERT_TRUE(UserDriver::Type(d->Ranges.TextFreqMinMax[0], "120"));
    ASSERT_TRUE(TypeRow(w, d->CorrBands.GridAEQPhase, 0, {"2000", nullptr, "50"}));
    ASSERT_TRUE(TypeRow(w, d->Peq.GridEQpostTarget, 0, {"700", "-4.5", "1"}));
    ASSERT_TRUE(TypeRow(w, d->Target.GridTargetSeg, 0, {"20", "2000", "-1"}));
    AnswerNameEntry({QStringLiteral("Wärme")});
    ASSERT_TRUE(UserDriver::Click(w->Controls.LabelSaveTarget));
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(TestSupport::MessageBoxes().Shown().empty())
        << TestSupport::MessageBoxes().Shown()[0].Text.toStdString();
    const Platform::AeqInputs& in = tool->Engine()->Inputs();
    ASSERT_EQ(in.corrType, 2);
    ASSERT_EQ(in.maxBoostDb, 12);
    ASSERT_EQ(in.fir.Taps, 256);
    ASSERT_EQ(in.magnCorr.MinFreq, 120);
    ASSERT_EQ(in.phaseCorr.Band(0)->Amount, 0.5);
    ASSERT_EQ(in.postEq.Bands()[0]->Gain, -4.5);
    ASSERT_EQ(in.target.SegSlopes(), std::vector<double>{-1});
    const QStringList expected = Dump(in);

    const QString tmp = w->Context.TmpFolder();  // the state files' folder of the run
    EndTool(tool);
    const auto saved = eqwizard::LoadSavedDesignState(tmp);
    for (bool present : {saved.Device.has_value(), saved.Peq.has_value(), saved.PostPeq.has_value(),
                         saved.SmoothMagn.has_value(), saved.SmoothPhase.has_value(),
                         saved.IrCut.has_value(), saved.MagnCorr.has_value(),
                         saved.PhaseCorr.has_value(), saved.Fir.has_value(), saved.Iir.has_value(),
                         saved.Param.has_value()})
        EXPECT_TRUE(present);

    w = Start();
    ASSERT_TRUE(w && w->PageDesign);
    d = w->PageDesign.get();
    EXPECT_EQ(Dump(tool->Engine()->Inputs()), expected);
    ASSERT_TRUE(OpenDesignPanels(w));
    EXPECT_EQ(d->Fir.TextBoost->text(), "12");
    EXPECT_EQ(d->Fir.TextTaps->text(), "256");
    EXPECT_EQ(d->Ranges.TextFreqMinMax[0]->text(), "120");
    EXPECT_EQ(d->CorrBands.GridAEQPhase->CellText(0, 3), "50");
    EXPECT_EQ(d->Peq.GridEQpostTarget->CellText(0, 2), "-4.5");
    EXPECT_EQ(d->Target.GridTargetSeg->CellText(0, 1), "20");
    EXPECT_EQ(w->Controls.LabelFileList->MyCaption, QStringLiteral("Wärme"));
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
}

// The rest of what a user sets on the design page (target level and EQ band, both smoothing
// lists, a manual cut window, the one-plot view) is there at the next start, in the engine, the
// boxes and the grids.
TEST_F(DesignParamsToolTest, TargetSmoothingWindowAndViewOfOneRunAreThoseOfTheNext) {
    WizardWindow* w = Start();
    ASSERT_TRUE(w && w->PageDesign);
    DesignPage* d = w->PageDesign.get();
    ASSERT_TRUE(OpenDesignPanels(w));
    ASSERT_TRUE(UserDriver::Type(d->Target.TextTargetLevel, "-6.5"));
    ASSERT_TRUE(TypeRow(w, d->Peq.GridEQTarget, 0, {"500", "-4", "2"}));
    for (GridTab* g : {d->Smoothing.GridSmoothMagn, d->Smoothing.GridSmoothPhase}) {
        ASSERT_TRUE(TypeRow(w, g, 0, {"40", "16000"}));
        ASSERT_TRUE(UserDriver::Click(g->Cell(0, 3)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->SmothingOctMenu->isVisible(); }, 2000));
        ASSERT_TRUE(UserDriver::ChooseMenuItem(QStringLiteral("1/6")));
    }
    ASSERT_TRUE(UserDriver::Type(d->IrCut.TextIrCutWin[0], "-7.5"));
    ASSERT_TRUE(UserDriver::Type(d->IrCut.TextIrCutWin[1], "60"));
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ImagePlotView(0)"))));
    ASSERT_TRUE(Idle());
    const Platform::AeqInputs& in = tool->Engine()->Inputs();
    ASSERT_EQ(in.target.Level, -6.5);
    ASSERT_EQ(in.smoothMagn.BandStart(), std::vector<double>{40});
    ASSERT_EQ(in.smoothPhase.BandStop(), std::vector<double>{16000});
    ASSERT_FALSE(in.irCut.AutoWindow);
    ASSERT_TRUE(TestSupport::MessageBoxes().Shown().empty())
        << TestSupport::MessageBoxes().Shown()[0].Text.toStdString();
    // The post EQ was left alone: its flat default bands (the engine's enabled, the page's
    // disabled) are flat either way and are left out.
    const auto kept = [](QStringList dump) {
        dump.removeAt(6);
        return dump.join('\n').toStdString();
    };
    const std::string expected = kept(Dump(in));

    w = Start();
    ASSERT_TRUE(w && w->PageDesign);
    d = w->PageDesign.get();
    EXPECT_EQ(kept(Dump(tool->Engine()->Inputs())), expected);
    EXPECT_EQ(w->PlotState.PlotViewIndex, 0);
    ASSERT_TRUE(OpenDesignPanels(w));
    EXPECT_EQ(d->Target.TextTargetLevel->text(), "-6.5");
    EXPECT_EQ(d->Peq.GridEQTarget->CellText(0, 2), "-4");
    for (GridTab* g : {d->Smoothing.GridSmoothMagn, d->Smoothing.GridSmoothPhase}) {
        EXPECT_EQ(g->CellText(0, 1), "40");
        EXPECT_EQ(g->CellText(0, 2), "16000");
        EXPECT_EQ(g->CellText(0, 3), "1/6");
    }
    EXPECT_EQ(d->IrCut.TextIrCutWin[0]->text(), "-7.5");
    EXPECT_EQ(d->IrCut.TextIrCutWin[1]->text(), "60");
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
}

// RiTA text: the header, then 256 rows "time,value" (an impulse at sample 5 in a little noise).
QByteArray RitaImpulse() {
    QByteArray t = "FREQUENCY,VALUES\r\n";
    for (int i = 0; i < 256; ++i)
        t += QByteArray::number(i / 48.0, 'g', 10) + "," +
             (i == 5 ? QByteArray("1") : QByteArray::number(0.01 * std::sin(i))) + "\r\n";
    return t;
}

// A response imported in one run is the response of the next start; a stored response of another
// version or one that does not read whole is set aside with a message for the default response.
TEST_F(DesignParamsToolTest, LastResponseIsRestoredAndAnUnusableOneIsSetAsideForTheDefault) {
    const QString file = home.filePath("IR/Measured.txt");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(RitaImpulse());
    }
    WizardWindow* w = Start();
    ASSERT_TRUE(w);
    ASSERT_EQ(tool->Engine()->Inputs().ir->freq.size(), 6001u);  // no Ir.tmp: the default
    ASSERT_TRUE(OpenPanel(w, 1, 2));
    TestSupport::FileDialogs().QueueAnswer(file);
    ASSERT_TRUE(UserDriver::Click(w->Image("ImageImportIr")));
    ASSERT_EQ(w->Label("LabelImportExportIR")->text(), "Measured");
    const auto imported = tool->Engine()->Inputs().ir;
    ASSERT_TRUE(imported);
    ASSERT_NE(imported->freq.size(), 6001u);

    w = Start();
    ASSERT_TRUE(OpenPanel(w, 1, 2));
    EXPECT_EQ(w->Label("LabelImportExportIR")->text(), "Measured");
    EXPECT_EQ(w->Ir.CurrentIrName, "Measured");
    ASSERT_TRUE(tool->Engine()->Inputs().ir);
    EXPECT_EQ(tool->Engine()->Inputs().ir->freq, imported->freq);
    EXPECT_EQ(tool->Engine()->Inputs().ir->magnDb, imported->magnDb);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());

    // Another version: set aside with a message, like every unusable one, and the default
    // response stored in its place.
    EndTool(tool);
    const auto stored = Platform::ReadWholeFile(Tmp("Ir.tmp"));
    ASSERT_TRUE(stored);
    Bytes v3 = *stored;
    v3[0] = 3;
    Write("Ir.tmp", v3);
    w = Start();
    EXPECT_EQ(w->Ir.CurrentIrName, "Default");
    EXPECT_NE(w->Label("LabelImportExportIR")->text(), "Measured");
    EXPECT_EQ(tool->Engine()->Inputs().ir->freq.size(), 6001u);
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown()[0].Text.contains("Ir.tmp.bad"));
    EXPECT_EQ(Platform::ReadWholeFile(Tmp("Ir.tmp.bad")), v3);
    const auto rewritten = Platform::ReadWholeFile(Tmp("Ir.tmp"));
    ASSERT_TRUE(rewritten);
    const auto ir = DecodeIr(*rewritten);
    ASSERT_TRUE(ir);
    EXPECT_EQ(ir->Name, "Default");
    EXPECT_EQ(ir->First.size(), 6001u);
    EXPECT_EQ(ir->First[6000], 24000.0);

    // A file that does not read whole: set aside with a message, the default in its place.
    EndTool(tool);
    Bytes cut = *stored;
    cut.resize(cut.size() / 2);
    Write("Ir.tmp", cut);
    TestSupport::MessageBoxes().Clear();
    w = Start();
    EXPECT_EQ(w->Ir.CurrentIrName, "Default");
    EXPECT_EQ(tool->Engine()->Inputs().ir->freq.size(), 6001u);
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown()[0].Text.contains("Ir.tmp.bad"));
}

}  // namespace
