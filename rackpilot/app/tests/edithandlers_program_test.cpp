// The edit handlers in the running program: real clicks, keys and control events on the edit
// window opened from a tile, and the frames the simulated amplifier receives.
#include <QLineEdit>
#include <QMenu>

#include "common/widgets/choicebox.h"
#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "common/widgets/updownstepper.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/dynamics/hardlimiterpanel.h"
#include "rackpilot/dynamics/loudnessfilterpanel.h"
#include "rackpilot/dynamics/noisegatepanel.h"
#include "rackpilot/dynamics/peaklimiterpanel.h"
#include "rackpilot/dynamics/rmscompressorpanel.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/editwin/eqeditor.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/meters/barmeter.h"
#include "rackpilot/widgets/editpagebar.h"
#include "rackpilot/widgets/inputpeqeditor.h"
#include "rackpilot/widgets/outputpeqeditor.h"

namespace {
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;

// A processing frame of bus id 1: "F0 46 01 <cmd and parameters, padded to 8> F7".
QString Frame(const QString& body) {
    QStringList parts = body.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    while (parts.size() < 9) parts << QStringLiteral("00");
    return QStringLiteral("F0 46 01 ") + parts.join(QLatin1Char(' ')) + QStringLiteral(" F7");
}

class EditHandlersProgramTest : public ProgramTest {
protected:
    void SetUp() override {
        AmpSim::Identity id;
        id.modelByte = 0x20;  // model 2, four outputs
        sim.SetIdentity(id);
        ProgramTest::SetUp();
        for (int c = 0; c < 4; ++c) {  // every channel at 0 dB
            program[PF::kInputGainHigh + c] = program[PF::kOutputGainHigh + c] = 2;
            program[PF::kInputGainLow + c] = program[PF::kOutputGainLow + c] = 88;
        }
    }

    // The simulator takes settings and program, the program connects (reading them) and the
    // tile's EDIT opens the window on page.
    void OpenOnPage(qint16 page) {
        StoreInSimulator(settings, program);
        ListSimulator();
        ConnectThroughToolbar(1);
        ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
        OpenEditWindow();
        ShowPage(page);
        sim.ClearLog();
        TestSupport::MessageBoxes().Clear();
    }

    DeviceEditWindow& W() { return app->EditWindow().Window(); }

    void ShowPage(qint16 page) { ShowEditPage(page); }

    static quint8 P(int offset) { return DeviceTables::ProgramImages[kSlot][offset]; }

    // Every frame the simulator received except the meter tick's reads, as hex.
    QStringList Sent() const {
        QStringList out;
        for (const auto& f : DeviceFrames()) out << ProgramTesting::Hex(f);
        return out;
    }

    static void Type(QLineEdit* box, const QString& text) {
        ASSERT_TRUE(UserDriver::Type(box, text));
    }

    // Item index of the shared popup that the last click opened.
    void Choose(int item) {
        ASSERT_TRUE(Main().GenericMenuItem[item]->isVisible());
        ASSERT_TRUE(UserDriver::ChooseMenuItem(Main().GenericMenuItem[item]->text()));
    }

    DeviceTables::SettingsBlock settings{};
    DeviceTables::ProgramImage program{};
};
}  // namespace

TEST_F(EditHandlersProgramTest, LinkedFaderMovesTheGroupAndTypedDelayReachesTheAmplifier) {
    program[PF::kInputLink] = 0x55;  // inputs 0..3 in the input group
    program[PF::kLinkFlag1] = 1;
    const int before[4] = {100, 150, 280, 50};
    for (int k = 0; k < 4; ++k) {
        program[PF::kInputGainHigh + k] = quint8((before[k] + 420) >> 8);
        program[PF::kInputGainLow + k] = quint8((before[k] + 420) & 255);
    }
    OpenOnPage(8);
    Type(W().GainFaders[0]->ValueBox(0), "-5");  // index 130
    const int after[4] = {120, 170, 300, 70};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(P(PF::kInputGainHigh + k) * 256 + P(PF::kInputGainLow + k) - 420, after[k]);
    EXPECT_EQ(Sent(), QStringList({Frame("04 00 00 02 1C"), Frame("04 00 01 02 4E"),
                                   Frame("04 00 02 02 D0"), Frame("04 00 03 01 EA")}));
    EXPECT_EQ(W().GainFaders[2]->ValueBox(0)->text(), "12");

    ShowPage(5);
    sim.ClearLog();
    Type(W().TextDly, "12.5");
    EXPECT_EQ(P(PF::kDelayHigh + 1), 0);
    EXPECT_EQ(P(PF::kDelayLow + 1), 12);
    EXPECT_EQ(P(PF::kDelayFine + 1), 24);
    EXPECT_EQ(W().TextDly->text(), "12.5");
    EXPECT_EQ(Sent(), QStringList({Frame("06 01 01 00 0C 18")}));
}

TEST_F(EditHandlersProgramTest, PlotDragAndEqModeChange) {
    program[PF::kInPeqGain + 4 * 3 + 1] = 128 + 30;  // band 3 of input 1 bypassed
    OpenOnPage(1);
    W().Eq().ReceivePEQFromPlot(3, 1000, 36, 0);
    EXPECT_EQ(P(145), 3);
    EXPECT_EQ(P(193), 232);
    EXPECT_EQ(P(289), 164);
    // The frame carries the dragged frequency and gain with the band's type, Q and bypass.
    EXPECT_EQ(Sent(), QStringList({Frame(QStringLiteral("09 00 01 03 %1 03 E8 %2 A4")
                                             .arg(P(PF::kInPeqType + 13), 2, 16, QLatin1Char('0'))
                                             .arg(P(PF::kInPeqQ + 13), 2, 16, QLatin1Char('0'))
                                             .toUpper())}));

    ShowPage(4);
    sim.ClearLog();
    auto& boxes = TestSupport::MessageBoxes();
    boxes.QueueAnswer(Platform::MsgResult::No);
    ASSERT_TRUE(UserDriver::Click(W().ComboEqMode[0]));
    EXPECT_EQ(Main().GenericMenuOwner, 3);
    Choose(1);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(P(PF::kOutputEqMode), 0);

    boxes.QueueAnswer(Platform::MsgResult::Yes);
    ASSERT_TRUE(UserDriver::Click(W().BtnEqOpen[0]));  // the expanded equalizer
    ASSERT_TRUE(UserDriver::Click(W().ComboEqMode[1]));
    Choose(1);
    EXPECT_EQ(P(PF::kOutputEqMode), 1);
    EXPECT_EQ(W().ComboEqMode[0]->MyCaption, Texts().EqModeNames[1]);
    QStringList want = {Frame("1A 00 01")};
    const int hz[22] = {31,   45,   62,   90,    125, 180, 250, 350,  500,  700, 1000,
                        2000, 4000, 8000, 16000, 62,  125, 250, 500, 1000, 2000, 4000};
    for (int b = 0; b < 22; ++b)
        want << Frame(QStringLiteral("09 01 00 %1 00 %2 %3 %4 1E")
                          .arg(b, 2, 16, QLatin1Char('0'))
                          .arg(hz[b] >> 8, 2, 16, QLatin1Char('0'))
                          .arg(hz[b] & 255, 2, 16, QLatin1Char('0'))
                          .arg(b < 15 ? 56 : 21, 2, 16, QLatin1Char('0'))
                          .toUpper());
    want << Frame("08 01 00 01") << Frame("08 02 00 01");
    EXPECT_EQ(Sent(), want);
}

TEST_F(EditHandlersProgramTest, CompressorFollowsThePairAndHardLimiterStoresInverted) {
    program[PF::kOutputLink] = 0x0A;  // outputs 1 and 2 a stereo pair
    // Output 2's compressor: threshold index 40, knee 50, on with release index 10, attack 20,
    // makeup 30, ratio 2:1, no AUTO.
    const std::pair<int, quint8> seeded[] = {
        {PF::kCompThreshold + 1, 55}, {PF::kCompKnee + 1, 50},   {PF::kCompRelease + 1, 138},
        {PF::kCompAttack + 1, 20},    {PF::kCompMakeup + 1, 30}, {PF::kCompRatio + 1, 0}};
    for (auto [offset, value] : seeded) program[offset] = value;
    OpenOnPage(5);
    ASSERT_TRUE(UserDriver::Type(W().OutRmsCmp->ValueBox(RmsCompressorPanel::kRatio), "4"));
    const std::pair<int, int> bytes[] = {{968, 55}, {976, 138}, {972, 20}, {980, 2},
                                         {984, 50}, {988, 30},  {992, 0}};
    for (auto [offset, value] : bytes) EXPECT_EQ(P(offset), value) << offset;
    EXPECT_EQ(Sent(), QStringList({Frame("0A 01 14 8A 37 02 32 1E 00"),
                                   Frame("0A 00 14 8A 37 02 32 1E 00")}));
    // The hard limiter's editor is never on show (the window places it hidden): no user path
    // leads to it, so its event is raised here to check the inverted store.
    ASSERT_FALSE(UserDriver::Reachable(W().HardLimiter));
    emit W().HardLimiter->UpdateHardLimiter(0, 1);
    EXPECT_EQ(P(1008), 22);
    // Stored only: the program never raises the flag the hard limiter is sent under.
    EXPECT_EQ(Main().Slots().LimiterFlag, 0);
    EXPECT_EQ(Sent().size(), 2);
}

TEST_F(EditHandlersProgramTest, RoutingCellsAndNoiseGenerator) {
    program[PF::kOutputSource + 3] = 3;  // CH-D: (IN-A + IN-B) / 2
    program[330] = 128 + 10;             // cell 5 on at -20 dB
    OpenOnPage(9);
    ASSERT_TRUE(UserDriver::Click(W().ComboSrc[2]));
    EXPECT_EQ(Main().GenericMenuOwner, 2);
    Choose(5);  // IN-D for CH-C
    EXPECT_EQ(P(19), 5);
    EXPECT_EQ(P(20), 7);
    EXPECT_EQ(Sent(), QStringList({Frame("07 00 00 00 00 00 05 07")}));

    sim.ClearLog();
    Type(W().MixerCells[5]->ValueBox(), "5");
    EXPECT_EQ(P(330), 128 + 30);
    EXPECT_EQ(W().MixerCells[5]->ValueBox()->text(), "0");
    EXPECT_EQ(Sent(), QStringList({Frame("07 01 01 02 9E")}));

    sim.ClearLog();
    SignalGeneratorPanel* gen = W().SignalGenerator;
    ASSERT_TRUE(UserDriver::Click(gen->LabelOptionNoiseGenType(1)));  // PINK while off
    EXPECT_EQ(DeviceTables::DeviceSettings[kSlot][SF::kNoiseGenerator + 1], 0);
    EXPECT_TRUE(Sent().isEmpty());
    Type(gen->ValueBox(), "-12");
    EXPECT_EQ(DeviceTables::DeviceSettings[kSlot][59], 28);
    EXPECT_EQ(Sent(), QStringList({Frame("0E 00 00 1C")}));
}

TEST_F(EditHandlersProgramTest, LinksWriteOneBlockAndSpeakerDriveRefreshesTheScales) {
    Main().Shared().OutputUnit = 3;        // watts: the scale depends on the load
    program[PF::kOutputModes + 1] = 0x11;  // outputs 3 and 4 on a 100 V line: read in volts
    OpenOnPage(9);
    ASSERT_TRUE(UserDriver::Click(W().InpLink->LinkButton(1)));  // B into the input group
    ASSERT_TRUE(UserDriver::Click(W().OutLink->LinkButton(5)));  // outputs 3 && 4
    EXPECT_EQ(Sent(), QStringList({"F0 46 01 15 00 04 C3 00 04 04 00 00 00 F7",
                                   "F0 46 01 15 00 04 C3 00 04 04 A0 00 00 F7"}));
    EXPECT_EQ(DeviceTables::ProgramLists[kSlot].LinkMode[1], 1);
    EXPECT_EQ(DeviceTables::ProgramLists[kSlot].LinkMode[6], 2);

    const auto scaleBefore = W().LevelMeters[7]->Face().ScaleCaptions;
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(W().BlockOut[3]->LabelSpeakerDrive()));
    EXPECT_EQ(Main().GenericMenuOwner, 6);
    EXPECT_EQ(Main().GenericMenuArg, 3);
    Choose(2);  // "2 Ohm"
    EXPECT_EQ(P(1024), 0x44);
    EXPECT_EQ(Sent(), QStringList({Frame("12 02 44")}));
    EXPECT_EQ(W().BlockOut[2]->LabelSpeakerDriveFix()->text(), "2 Ohm");
    EXPECT_NE(W().LevelMeters[7]->Face().ScaleCaptions, scaleBefore);
    EXPECT_EQ(W().LevelMeters[7]->Face().ScaleCaptions[15], "W @8Ohm");  // 2 ohms unknown here
}

TEST_F(EditHandlersProgramTest, AFailedExchangeIsReportedOnceAndTheOldGainStays) {
    OpenOnPage(8);
    const QString shown = W().GainFaders[1]->ValueBox(0)->text();
    // No meter tick meets the dropped link first: the edit is the exchange that finds it.
    Main().TimerVuMeter.stop();
    sim.SetFault(AmpSim::Fault::DropConnection);
    Type(W().GainFaders[1]->ValueBox(0), "6");
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, 0);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(P(PF::kInputGainHigh + 1) * 256 + P(PF::kInputGainLow + 1), 600);
    EXPECT_EQ(W().GainFaders[1]->ValueBox(0)->text(), shown);
}

// Only variants 1 and 6 carry the network input: on any other the second source of the input
// pair shows greyed, and a click on it neither changes the program nor reaches the amplifier.
TEST_F(EditHandlersProgramTest, TheNetworkInputIsGreyedAndSendsNothingWhereTheVariantLacksIt) {
    AmpSim::Identity id = sim.GetIdentity();
    id.modelByte = 0x22;  // model 2, variant 2
    sim.SetIdentity(id);
    OpenOnPage(9);
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Variant, 2);
    ASSERT_TRUE(UserDriver::Click(W().ComboInpSrc[0]));
    QMenu* menu = Main().GenericMenu;
    ASSERT_TRUE(menu->isVisible());
    QAction* second = Main().GenericMenuItem[1];
    ASSERT_TRUE(second->isVisible());
    EXPECT_EQ(second->text(), Texts().InputSourceNames[1]);
    EXPECT_FALSE(second->isEnabled());
    EXPECT_TRUE(Main().GenericMenuItem[0]->isEnabled());
    EXPECT_FALSE(UserDriver::ChooseMenuItem(second->text()));  // the driver sees it greyed
    // A user's click on the greyed item all the same.
    if (menu->isVisible()) {
        EXPECT_TRUE(UserDriver::Click(menu, menu->actionGeometry(second).center()));
    }
    QApplication::processEvents();
    EXPECT_EQ(P(PF::kInputSource), 0);
    EXPECT_TRUE(Sent().isEmpty());
    if (menu->isVisible()) {
        EXPECT_TRUE(UserDriver::Key(menu, Qt::Key_Escape));
    }
    EXPECT_EQ(W().ComboInpSrc[0]->MyCaption, Texts().InputSourceNames[0]);
}

TEST_F(EditHandlersProgramTest, TheNetworkInputIsOfferedAndSentWhereTheVariantHasIt) {
    AmpSim::Identity id = sim.GetIdentity();
    id.modelByte = 0x26;  // model 2, variant 6
    sim.SetIdentity(id);
    OpenOnPage(9);
    ASSERT_TRUE(UserDriver::Click(W().ComboInpSrc[1]));
    ASSERT_TRUE(Main().GenericMenuItem[1]->isEnabled());
    Choose(1);
    EXPECT_EQ(P(PF::kInputSource), 0x02);
    EXPECT_EQ(Sent(), QStringList({Frame("02 00 01 01")}));
    EXPECT_EQ(W().ComboInpSrc[1]->MyCaption, Texts().InputSourceNames[1]);
}

TEST_F(EditHandlersProgramTest, InputPageGateLoudnessMutePolarityAndEqReachTheAmplifier) {
    program[PF::kGateThreshold] = 4;
    program[PF::kGateAttack] = 3;
    program[PF::kGateRelease] = 128 + 5;  // gate on
    program[PF::kLoudnessLow] = 128 + 4;  // filter on
    program[PF::kLoudnessHigh] = 6;
    program[PF::kLoudnessSpeed] = program[PF::kLoudnessSpeed2] = 2;
    const int band2 = DeviceTables::TableByte(PF::kInPeqGain, 0, 2);
    program[DeviceTables::TableByte(PF::kInPeqType, 0, 2)] = 0;
    program[DeviceTables::TableByte(PF::kInPeqFreqHigh, 0, 2)] = 3;
    program[DeviceTables::TableByte(PF::kInPeqFreqLow, 0, 2)] = 232;
    program[DeviceTables::TableByte(PF::kInPeqQ, 0, 2)] = 20;
    program[band2] = 30;  // 0 dB, band enabled
    OpenOnPage(0);        // input A

    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList frames;
    };
    const auto click = [](QWidget* w) { return [w] { ASSERT_TRUE(UserDriver::Click(w)); }; };
    const PeqEditorBase::Row& row = W().InpPeq->RowControls(2);
    const Step steps[] = {
        {"gate off", click(W().InpGate->OnOffButton()), {Frame("0D 00 03 05 04")}},
        {"loudness filter off", click(W().InpDLF->OnOffButton()), {Frame("22 00 04 06 02 02")}},
        {"mute", click(W().BtnMute[8]), {Frame("03 00 00 01")}},
        {"polarity", click(W().BtnPolarity), {Frame("05 00 00 01")}},
        {"EQ bypass", click(W().InpPeq->EqBypassButton()), {Frame("08 00 00 01")}},
        {"band 2 off", click(row.Bypass), {Frame("09 00 00 02 00 03 E8 14 9E")}},
        {"band 2 gain typed",
         [&] { Type(row.TextPeqGain, "6"); },
         {Frame("09 00 00 02 00 03 E8 14 AA")}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        sim.ClearLog();
        s.act();
        EXPECT_EQ(Sent(), s.frames);
    }
    EXPECT_EQ(P(PF::kGateRelease), 5);
    EXPECT_EQ(P(PF::kLoudnessLow), 4);
    EXPECT_EQ(P(PF::kInputMute), 1);
    EXPECT_EQ(P(PF::kInputPolarity), 1);
    EXPECT_EQ(P(band2), 128 + 42);  // +6 dB, still off
    EXPECT_EQ(row.TextPeqGain->text(), "6");
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
}

TEST_F(EditHandlersProgramTest, OutputPagePeakLimiterDelayStepsAndUnitAndTheMasterMute) {
    program[PF::kPeakThreshold] = 20;
    program[PF::kPeakAttack] = 4;
    program[PF::kPeakRelease] = 128 + 9;  // limiter on
    program[PF::kDelayLow] = 12;          // output 1: 12.5 ms
    program[PF::kDelayFine] = 24;
    OpenOnPage(4);  // output 1
    const auto stepUp = [](UpDownStepper* spinner) {
        const QRectF up = spinner->FaceTwips(1);
        ASSERT_FALSE(up.isEmpty());
        ASSERT_TRUE(UserDriver::Click(
            spinner, QPoint(UiLayout::Px(up.center().x()), UiLayout::Px(up.center().y()))));
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList frames;
    };
    const Step steps[] = {
        {"limiter off",
         [&] { ASSERT_TRUE(UserDriver::Click(W().OutPeakLimiter->OnOffButton())); },
         {Frame("0B 00 04 09 14")}},
        {"delay +1 ms", [&] { stepUp(W().UpDownDlyA); }, {Frame("06 01 00 00 0D 18")}},
        {"delay +1 step", [&] { stepUp(W().UpDownDlyF); }, {Frame("06 01 00 00 0D 19")}},
        {"metres", [&] { ASSERT_TRUE(UserDriver::Click(W().BtnDelayUnit[1])); }, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        sim.ClearLog();
        s.act();
        EXPECT_EQ(Sent(), s.frames);
    }
    EXPECT_EQ(P(PF::kPeakRelease), 9);
    EXPECT_EQ(W().TextDly->text(), "4.597");  // 13.5208 ms as metres, cut to three decimals
    EXPECT_EQ(DeviceTables::ProgramLists[kSlot].DelayUnit, 1);

    // The whole amplifier's mute on the routing page (the level page has the other), on and off.
    ShowPage(9);
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(W().BtnMute[10]));
    ASSERT_TRUE(UserDriver::Click(W().BtnMute[10]));
    EXPECT_EQ(Sent(), QStringList({Frame("03 02 00 01"), Frame("03 02 00 00")}));
    EXPECT_EQ(DeviceTables::DeviceSettings[kSlot][SF::kMasterMute], 0);
}

TEST_F(EditHandlersProgramTest, OutputEqualizerBandsTypedAndSwitchedReachTheAmplifier) {
    const int type0 = DeviceTables::TableByte(PF::kOutPeqType, 0, 0);
    program[type0] = 0;
    program[DeviceTables::TableByte(PF::kOutPeqFreqHigh, 0, 0)] = 0;
    program[DeviceTables::TableByte(PF::kOutPeqFreqLow, 0, 0)] = 100;
    program[DeviceTables::TableByte(PF::kOutPeqQ, 0, 0)] = 20;
    program[DeviceTables::TableByte(PF::kOutPeqGain, 0, 0)] = 30;  // 0 dB, enabled
    OpenOnPage(4);                                           // output 1
    // The page's own equalizer switch, off and on again.
    ASSERT_TRUE(UserDriver::Click(W().BtnOutPEQByp));
    ASSERT_TRUE(UserDriver::Click(W().BtnOutPEQByp));
    EXPECT_EQ(Sent(), QStringList({Frame("08 01 00 01"), Frame("08 01 00 00")}));
    ASSERT_TRUE(UserDriver::Click(W().BtnEqOpen[0]));  // the expanded equalizer
    const PeqEditorBase::Row& row = W().OutPeq->RowControls(0);
    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList frames;
    };
    const Step steps[] = {
        {"frequency typed",
         [&] { Type(row.TextPeqFreq, "1000"); },
         {Frame("09 01 00 00 00 03 E8 14 1E")}},
        {"gain typed",
         [&] { Type(row.TextPeqGain, "-3"); },
         {Frame("09 01 00 00 00 03 E8 14 18")}},
        {"band off",
         [&] { ASSERT_TRUE(UserDriver::Click(row.Bypass)); },
         {Frame("09 01 00 00 00 03 E8 14 98")}},
        {"equalizer bypass",
         [&] { ASSERT_TRUE(UserDriver::Click(W().OutPeq->EqBypassButton())); },
         {Frame("08 01 00 01")}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        sim.ClearLog();
        s.act();
        EXPECT_EQ(Sent(), s.frames);
    }
    EXPECT_EQ(row.TextPeqFreq->text(), "1000");
    EXPECT_EQ(row.TextPeqGain->text(), "-3");
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
}

TEST_F(EditHandlersProgramTest, TheKeepOffsetButtonSwitchesTheSidesFlagAndWritesTheLinkBytes) {
    program[PF::kInputLink] = 0x55;  // inputs linked
    program[PF::kLinkFlag1] = 1;
    OpenOnPage(8);  // the level page
    FlatPushButton* keep = W().BtnLinkGain[0];
    ASSERT_EQ(UserDriver::ShownText(keep), Texts().OffOnNames[1]);
    ASSERT_TRUE(UserDriver::Click(keep));
    EXPECT_EQ(P(PF::kLinkFlag1), 0);
    EXPECT_EQ(UserDriver::ShownText(keep), Texts().OffOnNames[0]);
    // One block write of the four link bytes into the live program.
    const auto writes = FramesOf(DeviceLink::CmdWriteBlock);
    ASSERT_EQ(writes.size(), 1u);
    const std::vector<quint8>& f = writes[0];
    ASSERT_GE(f.size(), 14u);
    EXPECT_EQ(f[8], 4);  // length
    EXPECT_EQ(std::vector<quint8>(f.end() - 5, f.end() - 1),
              (std::vector<quint8>{0x55, P(PF::kOutputLink), 0, P(PF::kLinkFlag2)}));
    // The output side's button does nothing while no output is linked.
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(W().BtnLinkGain[1]));
    EXPECT_EQ(P(PF::kLinkFlag2), 0);
    EXPECT_TRUE(Sent().isEmpty());
}
