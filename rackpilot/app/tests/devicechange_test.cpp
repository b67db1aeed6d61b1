// Values changed on the amplifier's own side while its edit window is open: the meter poll flags
// the change, the program reads the blocks back and the window's controls show the new values,
// without writing anything back to the amplifier.
#include <QMenu>
#include <functional>

#include "common/widgets/choicebox.h"
#include "common/widgets/flatpushbutton.h"
#include "common/widgets/routingcell.h"
#include "rackpilot/app/tests/editprogramfixture.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/dynamics/loudnessfilterpanel.h"
#include "rackpilot/dynamics/noisegatepanel.h"
#include "rackpilot/dynamics/peaklimiterpanel.h"
#include "rackpilot/dynamics/rmscompressorpanel.h"
#include "rackpilot/editwin/linkselector.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/editwin/signalgeneratorpanel.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/memorymap.h"
#include "rackpilot/mainwin/devicetilewidget.h"
#include "rackpilot/meters/barmeter.h"
#include "rackpilot/meters/channelmeter.h"
#include "rackpilot/widgets/inputpeqeditor.h"
#include "rackpilot/widgets/outputpeqeditor.h"

namespace {
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;

class DeviceChangeTest : public EditProgramTest {
protected:
    // The amplifier flags a settings and program change until the window shows what shown
    // reports; then the flag is cleared.
    bool FlagChangeUntil(const std::function<bool()>& shown) {
        std::vector<quint8> status(50, 0);
        status[48] = 0x06;  // settings and program changed
        sim.SetMeterStatus(status);
        const bool seen = QTest::qWaitFor(shown, 3000);
        sim.SetMeterStatus(std::vector<quint8>(50, 0));
        return seen;
    }

    // Frames other than block reads: what the program wrote to the amplifier.
    QStringList Written() const {
        QStringList out;
        for (const auto& f : DeviceFrames())
            if (f.size() > 3 && f[3] != DeviceLink::CmdReadBlock) out << ProgramTesting::Hex(f);
        return out;
    }
};

TEST_F(DeviceChangeTest, EachBlockChangedOnTheAmplifierShowsOnItsPageAndNothingGoesBack) {
    ConnectAndEdit();
    DeviceEditWindow& w = W();
    const auto text = [](QLineEdit* box) { return [box] { return box->text(); }; };
    const auto label = [](QLabel* l) { return [l] { return l->text(); }; };
    const auto status = [](FlatPushButton* b) {
        return [b] { return QString::number(b->Status()); };
    };
    struct Case {
        const char* what;
        qint16 page;
        std::function<void()> change;  // on the amplifier's settings and program
        std::function<QString()> shown;
        QString expected;
    };
    const int inBand2 = 2;
    const Case kCases[] = {
        {"input C gain on the level page", 8,
         [&] { program[PF::kInputGainHigh + 2] = 2, program[PF::kInputGainLow + 2] = 138; },
         text(w.GainFaders[2]->ValueBox(0)), "5"},
        {"output 2 mute on the level page", 8, [&] { program[PF::kOutputMute] = 0x02; },
         status(w.BtnMute[5]), "1"},
        {"input A gate", 0,
         [&] {
             program[PF::kGateThreshold] = 3;
             program[PF::kGateRelease] = 133;
             program[PF::kGateAttack] = 10;
         },
         text(w.InpGate->ValueBox(2)), "15"},
        {"input A loudness filter", 0,
         [&] {
             program[PF::kLoudnessLow] = 228;
             program[PF::kLoudnessHigh] = 35;
             program[PF::kLoudnessSpeed] = program[PF::kLoudnessSpeed2] = 2;
         },
         text(w.InpDLF->ValueBox(1)), "3.5"},
        {"input A polarity", 0, [&] { program[PF::kInputPolarity] = 0x01; }, status(w.BtnPolarity),
         "1"},
        {"input A mute on its page", 0, [&] { program[PF::kInputMute] = 0x01; },
         status(w.BtnMute[8]), "1"},
        {"input A band 2 frequency", 0,
         [&] {
             program[DeviceTables::TableByte(PF::kInPeqFreqHigh, 0, inBand2)] = 3;
             program[DeviceTables::TableByte(PF::kInPeqFreqLow, 0, inBand2)] = 232;
         },
         text(w.InpPeq->RowControls(inBand2).TextPeqFreq), "1000"},
        {"output 1 delay", 4, [&] { program[PF::kDelayLow] = 12, program[PF::kDelayFine] = 24; },
         text(w.TextDly), "12.5"},
        {"output 1 peak limiter", 4,
         [&] {
             program[PF::kPeakThreshold] = 170;
             program[PF::kPeakRelease] = 133;
             program[PF::kPeakAttack] = 19;
         },
         text(w.OutPeakLimiter->ValueBox(1)), "600"},
        {"output 1 band 0 frequency", 4,
         [&] {
             program[DeviceTables::TableByte(PF::kOutPeqFreqHigh, 0, 0)] = 0x07;
             program[DeviceTables::TableByte(PF::kOutPeqFreqLow, 0, 0)] = 0xD0;
         },
         text(w.OutPeq->RowControls(0).TextPeqFreq), "2000"},
        {"routing cell 5", 9, [&] { program[PF::kMixMatrix + 6] = 128 + 10; },
         text(w.MixerCells[5]->ValueBox()), "-20"},
        {"output 4 source", 9, [&] { program[PF::kOutputSource + 3] = 5; },
         [&] { return w.ComboSrc[3]->MyCaption; }, LanguageTexts::SourceNames[5]},
        {"outputs 3 and 4 speaker drive", 9, [&] { program[PF::kOutputModes + 1] = 0x33; },
         label(w.BlockOut[2]->LabelSpeakerDriveFix()), QStringLiteral("4 Ohm")},
        {"noise generator level", 9, [&] { settings[SF::kNoiseGenerator + 2] = 28; },
         text(w.SignalGenerator->ValueBox()), "-12"},
        {"master mute", 9, [&] { settings[SF::kMasterMute] = 1; }, status(w.BtnMute[10]), "1"},
        {"inputs A and B paired", 9, [&] { program[PF::kInputLink] = 0x0A; },
         [&] { return QString::number(w.InpLink->State(4)); }, "1"},
        {"output 2 crossover mode", 5, [&] { program[PF::kXoverMode + 1] = 1; },
         [&] { return w.ComboXoverMode->MyCaption; }, LanguageTexts::XoverModeNames[1]},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ShowEditPage(c.page);
        c.change();
        PutDeviceState();
        sim.ClearLog();
        EXPECT_TRUE(FlagChangeUntil([&] { return c.shown() == c.expected; }))
            << c.shown().toStdString();
        EXPECT_EQ(Written(), QStringList());
        EXPECT_EQ(Image(), program);
        EXPECT_EQ(DeviceTables::DeviceSettings[kSlot], settings);
    }
    EXPECT_EQ(Tile(kSlot)->BtnMasterMute->Status(), 1);
    EXPECT_EQ(w.BtnMute[9]->Status(), 1);

    // The pair the amplifier made takes the next edit: input A unmuted, and B with it.
    ShowEditPage(0);
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(w.BtnMute[8]));
    EXPECT_EQ(Written(), QStringList({Frame("03 00 00 00"), Frame("03 00 01 00")}));
}

// A load the amplifier reports for an output relabels what depends on it, as a load chosen in the
// window does: the dynamics thresholds show watts into the new load; the meters of this model
// know no 4-ohm scale and stay in watts at 8 ohms.
TEST_F(DeviceChangeTest, ALoadChangedOnTheAmplifierRelabelsMetersAndThresholds) {
    program[PF::kPeakThreshold] = 60;  // 14 dBu on this model
    program[PF::kCompThreshold] = 60;
    ConnectAndEdit();
    DeviceEditWindow& w = W();
    ShowEditPage(4);
    ASSERT_TRUE(UserDriver::Click(Main().ImageBtnUnit));
    ASSERT_TRUE(UserDriver::ChooseMenuItem("Output units: Watt"));
    PeakLimiterPanel* lim = w.OutPeakLimiter;
    ASSERT_EQ(lim->LabelCmpParFix(0)->text(), "[W@8]");
    ASSERT_EQ(lim->ValueBox(0)->text(), "1.88");

    program[PF::kOutputModes] = 0x33;  // outputs 1 and 2 now drive 4 ohms
    PutDeviceState();
    sim.ClearLog();
    EXPECT_TRUE(
        FlagChangeUntil([&] { return w.BlockOut[0]->LabelSpeakerDriveFix()->text() == "4 Ohm"; }));
    EXPECT_EQ(lim->LabelCmpParFix(0)->text(), "[W@4]");
    EXPECT_EQ(lim->ValueBox(0)->text(), "3.77");
    EXPECT_EQ(w.OutRmsCmp->LabelCmpParFix(0)->text(), "[W@4]");
    EXPECT_EQ(w.OutRmsCmp->ValueBox(0)->text(), "3.77");
    EXPECT_EQ(w.MeterPanel->Face().ScaleCaptions[15], "Watt @8Ohm");
    EXPECT_EQ(w.LevelMeters[4]->Face().ScaleCaptions[15], "W @8Ohm");
    EXPECT_EQ(w.LevelMeters[6]->Face().ScaleCaptions[15], "W @8Ohm");
    EXPECT_EQ(Written(), QStringList());
}

}  // namespace

namespace {

// A program recalled on the amplifier's own panel: the open window takes the whole new program
// over, refills the shown page and names the program in its title; nothing goes back.
TEST_F(DeviceChangeTest, AProgramRecalledOnTheAmplifierRefillsTheWindowAndRetitlesIt) {
    ConnectAndEdit();
    ShowEditPage(1);
    const QByteArray name = QByteArrayLiteral("SHOW").leftJustified(16);
    for (int i = 0; i < 16; ++i) program[PF::kName + i] = quint8(name[i]);
    program[PF::kInputGainHigh + 1] = 2;  // input B at +5 dB
    program[PF::kInputGainLow + 1] = 138;
    settings[SF::kCurrentProgram] = 1;  // program 2
    PutDeviceState();
    sim.SetMemory(DeviceSlots::StoredProgramAddress(1), DeviceTables::PackProgram(program));
    sim.ClearLog();
    EXPECT_TRUE(FlagChangeUntil([&] { return W().GainFaders[8]->ValueBox(0)->text() == "5"; }));
    EXPECT_TRUE(W().windowTitle().endsWith(QStringLiteral(" - P2: SHOW")))
        << W().windowTitle().toStdString();
    EXPECT_EQ(Image(), program);
    EXPECT_EQ(Written(), QStringList());
}

}  // namespace

namespace {

// The signal generator switched on and off on the amplifier's side: the input sources are locked
// while the noise plays and offered again once it stops, as when the user switches it here.
TEST_F(DeviceChangeTest, TheNoiseSwitchedOnTheAmplifierLocksAndFreesTheInputSources) {
    AmpSim::Identity id = sim.GetIdentity();
    id.modelByte = 0x26;  // model 2, variant 6: the network input is offered
    sim.SetIdentity(id);
    settings[SF::kNoiseGenerator] = 1;
    ConnectAndEdit();
    ShowEditPage(9);
    DeviceEditWindow& w = W();
    QMenu* menu = Main().GenericMenu;
    ASSERT_TRUE(UserDriver::Click(w.ComboInpSrc[1]));
    EXPECT_FALSE(menu->isVisible());

    settings[SF::kNoiseGenerator] = 0;
    PutDeviceState();
    ASSERT_TRUE(FlagChangeUntil([&] { return w.RoutingNames[0]->text() == "IN-A"; }));
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(w.ComboInpSrc[1]));
    ASSERT_TRUE(menu->isVisible());
    ASSERT_TRUE(UserDriver::ChooseMenuItem(LanguageTexts::InputSourceNames[1]));
    EXPECT_EQ(Written(), QStringList({Frame("02 00 01 01")}));

    settings[SF::kNoiseGenerator] = 1;
    program[PF::kInputSource] = 0x02;  // what the amplifier was sent
    PutDeviceState();
    ASSERT_TRUE(FlagChangeUntil([&] { return w.RoutingNames[0]->text() == "W. NOISE"; }));
    sim.ClearLog();
    for (ChoiceBox* combo : w.ComboInpSrc) {
        ASSERT_TRUE(UserDriver::Click(combo));
        EXPECT_FALSE(menu->isVisible());
    }
    EXPECT_EQ(Written(), QStringList());
}

}  // namespace

namespace {

// A load chosen on the amplifier's side: the output's block names it, and the thresholds shown
// in watts on the open output page are worked out for that load.
TEST_F(DeviceChangeTest, ALoadChosenOnTheAmplifierRescalesTheWattsOfTheOpenPage) {
    ConnectAndEdit();
    ASSERT_TRUE(UserDriver::Click(Main().ImageBtnUnit));
    ASSERT_TRUE(UserDriver::ChooseMenuItem("Output units: Watt"));
    ShowEditPage(4);
    QLabel* unit = W().OutPeakLimiter->LabelCmpParFix(0);
    EXPECT_EQ(unit->text(), "[W@8]");

    program[PF::kOutputModes] = 0x33;  // outputs 1 and 2 at 4 ohms
    PutDeviceState();
    sim.ClearLog();
    EXPECT_TRUE(FlagChangeUntil([&] { return unit->text() == "[W@4]"; }))
        << unit->text().toStdString();
    EXPECT_EQ(W().BlockOut[0]->LabelSpeakerDriveFix()->text(), "4 Ohm");
    EXPECT_EQ(Written(), QStringList());
}

}  // namespace
