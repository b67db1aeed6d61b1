// The verification measurement from the listen page as the program runs it: a stored correction
// loaded and stored in the amplifier with STORE, the verification button, the measurement with the
// simulated interface through the simulated amplifier behind rackpilot's bridge, and the verify
// plots drawn with the result; an IIR correction stored the same way as the output's PEQ bands; a
// correction stored into an amplifier whose blocks are bypassed, as it comes from the factory; a
// store whose last answer was lost, told as the amplifier holds it.
#include <QScopeGuard>

#include "eqwizard/app/fircrossoverquestion.h"
#include "eqwizard/app/statefilestore.h"
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/engine/aeqiir.h"
#include "eqwizard/listen/listencurves.h"
#include "eqwizard/listen/listenplot.h"
#include "eqwizard/plotengine/plotimages.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/plotengine/plottoolbar.h"
#include "eqwizard/results/aeqresults.h"
#include "eqwizard/shell/irchoice.h"
#include "eqwizard/store/aequpload.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/store/sessionstore.h"
#include "eqwizard/store/verification.h"
#include "eqwizard/verify/verifyplot.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "systemtests/measurefixture.h"

namespace {

using namespace MeasureTest;

constexpr qint16 kAfter = 1;  // "IR-C After" of every kind
constexpr int kDeleteFile = 2, kStore = 4;  // the session panel's "delete file" and STORE

class VerifyProgramTest : public AmpLoopProgramTest {
protected:
    // The output's FIR switched on by the user, its PEQ still bypassed as from the factory.
    void BeforeRackpilot() override {
        AmpLoopProgramTest::BeforeRackpilot();
        const quint8 firBypass = sim.Memory(192 + 415, 1)[0] & ~(1 << (kChannel - 4));
        sim.SetMemory(192 + 415, std::vector<quint8>{firBypass});
    }

    // A measured response, its correction auto-stored on entering the listen page and loaded
    // there; STORE is offered once the tool has finished computing.
    void MeasureAndLoadCorrection() {
        EW::WizardWindow& w = *tool->Wizard();
        Measure([](EW::MeasureDialog& d) { ASSERT_TRUE(UserDriver::Click(d.BtnStart)); });
        ASSERT_TRUE(LastRunSucceeded());
        ASSERT_TRUE(QTest::qWaitFor([this] { return tool->Engine()->Results().AeqReady; }, 20000));
        ShowPage(3);  // the correction is stored and loaded once the engine delivered it
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.Listen.ListenLoaded; }, 20000));
        ASSERT_EQ(w.Listen.ListenFile, kFile);
        ASSERT_TRUE(QTest::qWaitFor([&w] { return !w.TimerProcessing.isActive(); }, 20000));
        ASSERT_TRUE(w.Controls.BtnSession[kStore]->ClickEnabled());
        ASSERT_FALSE(w.Controls.BtnAsio[2]->ClickEnabled());
        sim.ClearLog();
        TestSupport::MessageBoxes().Clear();
    }

    // The session panel's STORE, the crossover question answered YES should it come; true when
    // it came.
    bool Store() {
        EW::WizardWindow& w = *tool->Wizard();
        bool asked = false;
        UserDriver::WhenModal([&asked](QWidget* dialog) {
            auto* warning = qobject_cast<AskAgainDialog*>(dialog);
            if (!warning) return;
            asked = true;
            EXPECT_TRUE(UserDriver::Click(warning->LabelBtn[0]));
        });
        EXPECT_TRUE(UserDriver::Click(w.Controls.BtnSession[kStore]));
        UserDriver::CancelWaits();
        return asked;
    }

    // After a complete store the panel offers the verification instead of STORE, and says
    // nothing.
    void ExpectStored() {
        EW::WizardWindow& w = *tool->Wizard();
        EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty())
            << TestSupport::MessageBoxes().Shown()[0].Text.toStdString();
        EXPECT_FALSE(w.Controls.BtnSession[kStore]->ClickEnabled());
        EXPECT_TRUE(UserDriver::Reachable(w.Controls.BtnAsio[2]));
        EXPECT_TRUE(w.Controls.BtnAsio[2]->ClickEnabled());
    }

    // The default correction, a FIR, stored with STORE: it replaces the output's FIR crossover,
    // which the warning asks first; the taps reach the output through rackpilot, which loads
    // them and marks the channel as the tool's.
    void LoadStoredCorrection() {
        MeasureAndLoadCorrection();
        EXPECT_TRUE(Store());

        constexpr int kOutput = kChannel - 4;
        const std::vector<quint8> taps = CorrectionUpload::FirTapPayload(
            ListenCurves::ListenUploadData(tool->Wizard()->Listen).FirTaps);
        EXPECT_EQ(sim.Memory(2048 + 1536 * kOutput, 1536), taps);
        const std::vector<std::string> frames = Frames();
        ASSERT_GE(frames.size(), 2u);
        EXPECT_EQ(frames[frames.size() - 2], "F0 46 01 10 01 00 00 00 00 00 00 00 F7");  // load
        EXPECT_EQ(frames.back(), kToolFlagFrame);
        ExpectStored();
        sim.ClearLog();
    }

    const QString kFile = QStringLiteral("0_AutoSavedAeq");
    const std::string kToolFlagFrame = "F0 46 01 15 00 04 D8 00 01 20 F7";  // channel 5's bit
};

TEST_F(VerifyProgramTest, VerificationMeasuresWithTheCorrectionOnAndDrawsTheAfterTraces) {
    LoadStoredCorrection();
    EW::WizardWindow& w = *tool->Wizard();
    ASSERT_TRUE(w.Controls.BtnAsio[2]->ClickEnabled());
    // Before a verification the view button is shown but takes no click: the arrow pointer.
    EXPECT_TRUE(UserDriver::Reachable(w.Controls.BtnAsio[3]));
    EXPECT_FALSE(w.Controls.BtnAsio[3]->ClickEnabled());
    EXPECT_EQ(w.Controls.BtnAsio[3]->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(w.VerifyPlots[0]->isHidden());

    Measure(
        [](EW::MeasureDialog& d) {
            // The correction under test stays on: only the dynamics are switched off.
            EXPECT_EQ(d.MeasureOptions, (std::array<bool, 3>{true, false, false}));
            ASSERT_TRUE(UserDriver::Click(d.BtnStart));
        },
        2);
    EXPECT_TRUE(LastRunSucceeded());
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    std::vector<quint8> dynamics = AllOptionCommands();
    dynamics.resize(16);
    std::vector<quint8> expected = dynamics;
    expected.insert(expected.end(), dynamics.begin(), dynamics.end());
    EXPECT_EQ(Commands(), expected);

    // The measurement is kept as the verification, not as the current response.
    const auto stored = Platform::ReadWholeFile(home.filePath("AEQ/Tmp/IrVerify.tmp"));
    ASSERT_TRUE(stored);
    const auto verify = EW::DecodeIrFile(*stored);
    ASSERT_TRUE(verify);
    EXPECT_EQ(verify->Name, "tmpIRVerify");
    EXPECT_GT(verify->Freq.size(), 1000u);
    EXPECT_EQ(tool->Wizard()->Ir.CurrentIrName, "tmpIRMis");

    // The after curves, on the stored cut time axis shifted by the FIR latency of a FIR.
    const VerifyResultArrays& v = w.Listen.VerifyResults;
    const ListenResultArrays& l = w.Listen.ListenResults;
    ASSERT_GT(v.IrcAfterMagn.size(), 100u);
    ASSERT_EQ(v.IrcAfterTimeAxis.size(), l.IrcTimeAxis.size());
    const bool fir = w.Listen.ListenCorrType != 1;
    ASSERT_TRUE(fir);  // the default design: a FIR with its latency
    ASSERT_GT(w.Listen.ListenFirLatency, 0.0);
    EXPECT_DOUBLE_EQ(v.IrcAfterTimeAxis[0], l.IrcTimeAxis[0] + w.Listen.ListenFirLatency);

    // The verify view is shown with the after traces; button 3 lit and usable.
    EXPECT_EQ(tool->Wizard()->Audio.VerifyAvailable, -1);
    EXPECT_EQ(w.Listen.VerifyViewOn, 1);
    EXPECT_TRUE(w.Controls.BtnAsio[3]->ClickEnabled());
    EXPECT_EQ(w.Controls.BtnAsio[3]->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(w.Controls.BtnAsio[3]->Status(), 1);
    EXPECT_EQ(w.Controls.BtnAsio[2]->Status(), 0);
    EXPECT_FALSE(w.VerifyPlots[0]->isHidden());
    EXPECT_TRUE(w.ListenPlots[0]->isHidden());
    for (auto* plot : w.VerifyPlots) {
        EXPECT_TRUE(plot->PlotEnabled());
        for (qint16 kind = 0; kind < 5; ++kind)
            EXPECT_EQ(plot->Traces().Kind(kind).Colors[kAfter].ColorSet, -1) << kind;
    }

    // Button 3 toggles between the listen and the verify plots.
    ASSERT_TRUE(UserDriver::Click(w.Controls.BtnAsio[3]));
    EXPECT_EQ(w.Listen.VerifyViewOn, 0);
    EXPECT_EQ(w.Controls.BtnAsio[3]->Status(), 0);
    EXPECT_FALSE(w.ListenPlots[0]->isHidden());
    EXPECT_TRUE(w.VerifyPlots[0]->isHidden());
    ASSERT_TRUE(UserDriver::Click(w.Controls.BtnAsio[3]));
    EXPECT_EQ(w.Listen.VerifyViewOn, 1);
    EXPECT_FALSE(w.VerifyPlots[0]->isHidden());

    // Unloading the file (deleting it from the session panel) takes both verification buttons
    // and the verify view away.
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
    ASSERT_TRUE(UserDriver::Click(w.Controls.BtnSession[kDeleteFile]));
    ASSERT_FALSE(w.Listen.ListenLoaded);
    EXPECT_FALSE(w.Controls.BtnAsio[2]->ClickEnabled());
    EXPECT_FALSE(w.Controls.BtnAsio[3]->ClickEnabled());
    EXPECT_EQ(w.Listen.VerifyViewOn, 0);
    EXPECT_EQ(w.Controls.BtnAsio[3]->Status(), 0);
}

TEST_F(VerifyProgramTest, DialogClosedWithoutAResultChangesNothing) {
    LoadStoredCorrection();
    EW::WizardWindow& w = *tool->Wizard();
    Measure([](EW::MeasureDialog& d) { ASSERT_TRUE(UserDriver::Key(&d, Qt::Key_Escape)); }, 2);
    EXPECT_FALSE(LastRunSucceeded());
    EXPECT_TRUE(sim.Frames().empty());
    EXPECT_FALSE(QFile::exists(home.filePath("AEQ/Tmp/IrVerify.tmp")));
    EXPECT_EQ(tool->Wizard()->Audio.VerifyAvailable, 0);
    EXPECT_EQ(w.Listen.VerifyViewOn, 0);
    EXPECT_FALSE(w.Controls.BtnAsio[3]->ClickEnabled());
    EXPECT_EQ(w.Controls.BtnAsio[2]->Status(), 0);
    EXPECT_TRUE(w.VerifyPlots[0]->isHidden());
}

// The verify plots start from the verification's own ranges: "X to original" and the time
// kind's automatic range both return to the span of the three time axes, not to the start-up
// -100..100 ms; the two verification buttons say what they do.
TEST_F(VerifyProgramTest, BackToStartGivesTheVerificationsTimeRange) {
    LoadStoredCorrection();
    EW::WizardWindow& w = *tool->Wizard();
    EXPECT_EQ(w.Controls.BtnAsio[2]->Caption(), "VERIFY");
    EXPECT_EQ(w.Controls.BtnAsio[3]->Caption(), "SHOW");
    EXPECT_EQ(w.Controls.BtnAsio[3]->toolTip(), "Show or hide the verification plot");
    EXPECT_EQ(w.Controls.BtnSelPage[3]->Caption(), "LISTEN");
    Measure([](EW::MeasureDialog& d) { ASSERT_TRUE(UserDriver::Click(d.BtnStart)); }, 2);
    ASSERT_EQ(w.Listen.VerifyViewOn, 1);

    const ListenResultArrays& l = w.Listen.ListenResults;
    const VerifyResultArrays& v = w.Listen.VerifyResults;
    const double tMin =
        std::min({l.IrcTimeAxis.front(), l.IrcEqTimeAxis.front(), v.IrcAfterTimeAxis.front()});
    const double tMax =
        std::max({l.IrcTimeAxis.back(), l.IrcEqTimeAxis.back(), v.IrcAfterTimeAxis.back()});
    ASSERT_NE(tMax - tMin, 0.2);
    VerifyPlot* plot = w.VerifyPlots[0];
    ASSERT_EQ(plot->PlotTypeIndex(), 0);  // time
    const auto showsTheVerification = [&] {
        EXPECT_EQ(plot->Rec(0).XMin, tMin);
        EXPECT_EQ(plot->Rec(0).XMax, tMax);
        EXPECT_NEAR(QString(plot->TextAxisLimit(0)->text()).replace(',', '.').toDouble(),
                    tMin * 1000, 0.01);
        EXPECT_NEAR(QString(plot->TextAxisLimit(1)->text()).replace(',', '.').toDouble(),
                    tMax * 1000, 0.01);
    };
    showsTheVerification();
    const PlotToolbar& tb = plot->Toolbar();
    for (PlotImage* back : {tb.ToOriginal, tb.Adapt}) {
        SCOPED_TRACE(back->toolTip().toStdString());
        ASSERT_TRUE(UserDriver::Click(tb.ZoomX[1]));  // zoom in
        ASSERT_LT(plot->Rec(0).XMax - plot->Rec(0).XMin, tMax - tMin);
        ASSERT_TRUE(UserDriver::Click(back));
        showsTheVerification();
    }
    // A time limit typed into the plot's box is kept in whole hundredths of a second, apart from
    // the listen plot's range; undo gives the verification's range back.
    ASSERT_LT(tMin, 0.01);
    const PlotCore::RangeRecord listenTime = w.ListenPlots[0]->Rec(0);
    ASSERT_TRUE(UserDriver::Type(plot->TextAxisLimit(1), "17"));
    EXPECT_DOUBLE_EQ(plot->Rec(0).XMax, 0.02);
    EXPECT_EQ(plot->TextAxisLimit(1)->text(), "20");
    EXPECT_EQ(w.ListenPlots[0]->Rec(0).XMax, listenTime.XMax);
    ASSERT_TRUE(UserDriver::Click(tb.UndoRedo[0]));  // history entries are single precision
    EXPECT_NEAR(plot->Rec(0).XMin, tMin, 1e-7);
    EXPECT_NEAR(plot->Rec(0).XMax, tMax, 1e-7);
}

// IIR chosen on the design page before measuring: STORE on the listen page sends the designed
// sections as PEQ bands of the output, nothing about its FIR crossover is asked, and rackpilot
// sends each band to the amplifier, then marks the channel as the tool's.
TEST_F(VerifyProgramTest, AnIirCorrectionIsStoredAsTheOutputsPeqBands) {
    EW::WizardWindow& w = *tool->Wizard();
    ASSERT_TRUE(ToolTest::OpenPanel(&w, 2, 4));
    ASSERT_TRUE(UserDriver::Click(w.PageDesign->CorrType.LabelSelCorr[1]));
    ASSERT_EQ(w.DesignForm.AeqTypeParams.CorrType, 1);
    MeasureAndLoadCorrection();
    ASSERT_EQ(w.Listen.ListenCorrType, 1);
    const CorrectionUpload::UploadData data = ListenCurves::ListenUploadData(w.Listen);
    ASSERT_FALSE(data.IirFreq.empty());
    ASSERT_LE(data.IirFreq.size(), 22u);

    EXPECT_FALSE(Store());
    // The output's PEQ is bypassed in the stored program: the bands are in, but not in effect.
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text,
              tool->Context().Language.GetLangText(QStringLiteral("StrStoredBypassed")) + " IIR");
    TestSupport::MessageBoxes().Clear();
    std::vector<std::string> expected;
    for (std::size_t b = 0; b < data.IirFreq.size(); ++b) {
        const quint32 f = quint32(data.IirFreq[b]);
        // PEQ band: output bank, output 1, band, bell, frequency high and low, Q and gain codes.
        expected.push_back(Hex({0xF0, 0x46, 0x01, 0x09, 0x01, 0x01, quint8(b), 0x00, quint8(f >> 8),
                                quint8(f & 0xFF), quint8(data.IirQCode[b]),
                                quint8(data.IirGainCode[b]), 0xF7}));
    }
    expected.push_back(kToolFlagFrame);
    EXPECT_EQ(Frames(), expected);
    ExpectStored();

    // Its verification with only the IIR option ticked: the output's PEQ is made active for the
    // sweep, then set back to its stored bypass (bit 1 of the stored bits is set).
    sim.ClearLog();
    Measure(
        [](EW::MeasureDialog& d) {
            EXPECT_TRUE(d.ImgOptions[2]->isHidden());
            ASSERT_TRUE(UserDriver::Click(d.ImgOptions[0]));
            ASSERT_TRUE(UserDriver::Click(d.LabelOptionCorr[1]));
            EXPECT_EQ(d.MeasureOptions, (std::array<bool, 3>{false, true, false}));
            ASSERT_TRUE(UserDriver::Click(d.BtnStart));
        },
        2);
    EXPECT_TRUE(LastRunSucceeded());
    EXPECT_EQ(Frames(), (std::vector<std::string>{"F0 46 01 08 01 01 00 00 00 00 00 00 F7",
                                                   "F0 46 01 08 01 01 01 00 00 00 00 00 F7"}));
}

// The amplifier as it comes from the factory: every output's FIR and PEQ bypassed. rackpilot
// reads it on connecting and hands it over when it starts the tool, as it does for a user.
class FactoryBypassTest : public VerifyProgramTest {
protected:
    void BeforeTool() override {
        const std::vector<quint8> bypassed{0x0F};
        sim.SetMemory(192 + 415, bypassed);  // FIR bypass bits
        sim.SetMemory(192 + 525, bypassed);  // output PEQ bypass bits
        const QString handOver = home.filePath("Bin/bin.ini");
        const quint16 port = server.Port;
        server.Run([this, handOver, port](BridgeServer&) {
            Grouping::GroupState groups;  // no groups: the amplifier joins none
            const Grouping::GroupServiceHooks groupServices;
            const DeviceSlots::CurveStoreHooks noCurves;  // no main window: no curves to fill
            ASSERT_TRUE(DeviceSlots::ReadAllFromDevice(kSlot, groups, groupServices, noCurves));
            session.BridgePort = port;
            ASSERT_TRUE(Handover::WriteBinIni(session, handOver, kSlot, kChannel, 0));
        });
    }
    void SetImage() override {}  // the tool's copy is the amplifier's, from the hand-over file

    // The control lies whole in the listen page's side-panel view as it stands (not scrolled).
    static bool InView(EW::WizardWindow& w, QWidget* control) {
        QWidget* view = w.Stacks.FrameParamFixListen;
        const QRect r(control->mapTo(view, QPoint(0, 0)), control->size());
        return control->isVisible() && view->rect().contains(r);
    }
};

// The design uploaded from the design page's toolbar into the bypassed FIR: the taps reach the
// amplifier and the tool says they are stored but bypassed, not plainly stored; on the listen
// page the enable buttons are in view and the FIR button switches the block on in the amplifier.
TEST_F(FactoryBypassTest, ToolbarUploadIntoABypassedFirSaysSoAndTheListenPageSwitchesItOn) {
    EW::WizardWindow& w = *tool->Wizard();
    Measure([](EW::MeasureDialog& d) { ASSERT_TRUE(UserDriver::Click(d.BtnStart)); });
    ShowPage(2);  // the upload waits for the engine's correction
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return tool->Engine()->Results().AeqReady && !w.TimerProcessing.isActive(); },
        20000));
    TestSupport::MessageBoxes().Clear();
    UserDriver::WhenModal([](QWidget* dialog) {
        if (auto* warning = qobject_cast<AskAgainDialog*>(dialog)) {
            EXPECT_TRUE(UserDriver::Click(warning->LabelBtn[0]));  // replace the crossover
        }
    });
    ASSERT_TRUE(UserDriver::Click(w.Image(QStringLiteral("ToolbarUpload"))));
    constexpr int kOutput = kChannel - 4;
    EXPECT_EQ(sim.Memory(2048 + 1536 * kOutput, 1536),
              CorrectionUpload::FirTapPayload(
                  CorrectionUpload::UploadTapCodes(tool->Engine()->Results().AeqFirTaps)));
    EXPECT_EQ(sim.Memory(192 + 415, 1)[0], 0x0F);  // still bypassed
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text,
              tool->Context().Language.GetLangText(QStringLiteral("StrStoredBypassed")) + " FIR");

    ShowPage(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Listen.ListenLoaded; }, 20000));
    EXPECT_TRUE(InView(w, w.Controls.BtnByp[0]));
    EXPECT_TRUE(InView(w, w.Controls.BtnByp[1]));
    EXPECT_EQ(w.Controls.BtnByp[1]->Status(), 0);  // FIR off
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(w.Controls.BtnByp[1]));
    EXPECT_EQ(w.Controls.BtnByp[1]->Status(), 1);
    const std::vector<std::string> frames = Frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0], "F0 46 01 21 01 00 00 00 00 00 00 00 F7");  // output 2's FIR on
}

// STORE on the listen page into the bypassed FIR says the same (the page says nothing when a
// store is in effect), with the enable buttons in view.
TEST_F(FactoryBypassTest, StoreIntoABypassedFirSaysSoWithTheEnableButtonsInView) {
    EW::WizardWindow& w = *tool->Wizard();
    MeasureAndLoadCorrection();
    EXPECT_TRUE(Store());
    constexpr int kOutput = kChannel - 4;
    EXPECT_EQ(sim.Memory(2048 + 1536 * kOutput, 1536),
              CorrectionUpload::FirTapPayload(ListenCurves::ListenUploadData(w.Listen).FirTaps));
    EXPECT_EQ(sim.Memory(192 + 415, 1)[0], 0x0F);
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text,
              tool->Context().Language.GetLangText(QStringLiteral("StrStoredBypassed")) + " FIR");
    EXPECT_TRUE(InView(w, w.Controls.BtnByp[0]));
    EXPECT_TRUE(InView(w, w.Controls.BtnByp[1]));
}

// The simulated loudspeaker measured and corrected by IIR sections at the default boost limit of
// 20 dB over the automatic range: the bands sent to the amplifier lift nothing at the top of the
// band it plays or above (no bell at 20 kHz), and together never pass 20 dB at any frequency.
TEST_F(VerifyProgramTest, IirBandsSentToTheAmplifierLiftNothingAboveThePlayingBand) {
    EW::WizardWindow& w = *tool->Wizard();
    ASSERT_TRUE(ToolTest::OpenPanel(&w, 2, 4));
    ASSERT_TRUE(UserDriver::Click(w.PageDesign->CorrType.LabelSelCorr[1]));
    ASSERT_EQ(w.DesignForm.AeqTypeParams.MaxBoost, 20.0);
    ASSERT_TRUE(w.DesignForm.AeqTypeParams.MagnCorr->AutoRange);
    MeasureAndLoadCorrection();
    const Platform::AeqEngineResults& found = tool->Engine()->Results();
    const double playsTo = found.PlaysToHz;
    // The wizard took what the engine found about the measurement with the results.
    EXPECT_LT(playsTo, 20000);
    const eqwizard::AeqResults::DesignResult& kept = w.Intake.LatestResult;
    EXPECT_EQ(kept.PlaysFromHz, found.PlaysFromHz);
    EXPECT_EQ(kept.PlaysToHz, playsTo);
    EXPECT_EQ(kept.IirNoHelp, found.IirNoHelp);
    EXPECT_GT(kept.NoiseSamples, 0);
    EXPECT_EQ(kept.NoiseDb, found.NoiseDb);
    EXPECT_FALSE(Store());
    std::vector<Platform::Aeq::IirSection> sections;
    for (const auto& f : sim.Frames()) {
        if (f.size() != 13 || f[3] != 0x09) continue;
        // Output bank, output, band, bell, frequency high and low, Q and gain codes.
        sections.push_back({f[8] * 256 + f[9], f[11], f[10]});
    }
    ASSERT_FALSE(sections.empty());
    std::vector<double> fine;
    for (double f = 1; f < 24000; f *= std::exp2(1.0 / 4096)) fine.push_back(f);
    const std::vector<double> db = Platform::Aeq::SectionsDb(sections, fine);
    for (std::size_t k = 0; k < fine.size(); ++k) {
        ASSERT_LE(db[k], 20.0 + 1e-9) << fine[k];
        if (fine[k] >= playsTo) {
            ASSERT_LE(db[k], 1e-9) << fine[k];
        }
    }
    EXPECT_LE(Platform::Aeq::SectionsDb(sections, std::vector<double>{20000})[0], 1e-9);
}

// STORE of an IIR correction whose last band the amplifier left unanswered: rackpilot finds the
// amplifier again and reads the output back, and the tool is told what it holds. A lost frame
// leaves the correction not stored (STORE still offered); a lost answer to a band the amplifier
// took leaves it stored, as an answered store does.
TEST_F(VerifyProgramTest, AStoreWhoseLastAnswerIsLostTellsWhatTheAmplifierHolds) {
    // rackpilot looks for the amplifier again at its address, on the simulator's port.
    qputenv("RACKPILOT_DEVICE_PORT", QByteArray::number(sim.Port()));
    const auto unset = qScopeGuard([] { qunsetenv("RACKPILOT_DEVICE_PORT"); });
    EW::WizardWindow& w = *tool->Wizard();
    ASSERT_TRUE(ToolTest::OpenPanel(&w, 2, 4));
    ASSERT_TRUE(UserDriver::Click(w.PageDesign->CorrType.LabelSelCorr[1]));
    MeasureAndLoadCorrection();
    const int bands = int(ListenCurves::ListenUploadData(w.Listen).IirFreq.size());
    ASSERT_GT(bands, 0);
    const QString notStored = InstalledText(QStringLiteral("StrAeqCorrectionNotStored"));
    const QString failed = tool->Context().Language.GetLangText(QStringLiteral("StrUploadFailed"));
    const QString stored =
        tool->Context().Language.GetLangText(QStringLiteral("StrStoredBypassed")) + " IIR";
    struct Case {
        const char* name;
        AmpSim::Fault fault;
        bool stored;
    };
    const Case kCases[] = {{"frame lost", AmpSim::Fault::FailNthFrame, false},
                           {"answer lost", AmpSim::Fault::LoseReplyAtNthFrame, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        sim.ClearLog();
        TestSupport::MessageBoxes().Clear();
        sim.SetFault(c.fault, bands);
        EXPECT_FALSE(Store());
        sim.SetFault(AmpSim::Fault::None);
        QStringList texts;
        for (const auto& b : TestSupport::MessageBoxes().Shown()) texts << b.Text;
        // The tool says it; rackpilot adds no box.
        EXPECT_FALSE(texts.contains(notStored)) << texts.join(" | ").toStdString();
        EXPECT_EQ(texts.contains(failed), !c.stored) << texts.join(" | ").toStdString();
        EXPECT_EQ(texts.contains(stored), c.stored) << texts.join(" | ").toStdString();
        // The lost band's frame, then the amplifier identified again and read back; the tool's
        // mark only for a stored correction.
        const std::vector<quint8> commands = Commands();
        ASSERT_GT(commands.size(), std::size_t(bands + 1));
        EXPECT_EQ(commands[std::size_t(bands - 1)], DeviceLink::CmdPeqBand);
        EXPECT_EQ(commands[std::size_t(bands)], DeviceLink::CmdIdentify);
        EXPECT_EQ(Frames().back() == kToolFlagFrame, c.stored);
        EXPECT_EQ(w.Controls.BtnSession[kStore]->ClickEnabled(), !c.stored);
        EXPECT_EQ(w.Controls.BtnAsio[2]->ClickEnabled(), c.stored);
    }
}

}  // namespace
