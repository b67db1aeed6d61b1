// The settings dialog's Apply over a link that fails: a link dropping or a reply one byte short
// during Apply, an answer lost, and names read back from the amplifier after reconnecting.
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "platform/color.h"
#include "rackpilot/app/tests/settingsprogramfixture.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/settings/aboutdialog.h"
#include "rackpilot/settings/dspwritewindow.h"
#include "rackpilot/settings/formtestread.h"
#include "rackpilot/settings/fwupdatedemo.h"
#include "rackpilot/settings/passworddialog.h"
#include "rackpilot/settings/settingsdialog.h"
#include "rackpilot/settings/settingsparts.h"
#include "rackpilot/settings/tests/fakefirmwareloader.h"

namespace {
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;
using ProgramTesting::Hex;

// A device that drops in the middle of the labels' Apply: one message naming the device and
// that the settings were not applied, the part that went through kept, the rest still marked.
// The device is found again and read back: the copy holds the names it kept.
TEST_F(SettingsProgramTest, ALinkDropDuringApplyIsReportedAndLeavesThePageMarked) {
    for (int ch = 0; ch < 4; ++ch)
        for (int at : {PF::kInputNames, PF::kOutputNames}) {
            const QByteArray name =
                QByteArray("CH").append(char('0' + ch + (at == PF::kOutputNames ? 4 : 0)));
            for (int k = 0; k < 6; ++k)
                program[DeviceTables::TableByte(at, ch, k)] =
                    quint8(k < name.size() ? name[k] : ' ');
        }
    ConnectDevice(0x01);
    WithDialog(kSlot, false, [&](SettingsDialog& d) {
        Type(d.TextNameDev, "STAGE");
        Type(d.TextInpName[0], "KICK");
        d.ChangeTimer.Advance(500);
        sim.SetFault(AmpSim::Fault::DropAtNthFrame, 2);  // the input names' write
        TestSupport::MessageBoxes().Clear();
        Click(d.LabelApply[1]);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Title, InstalledText("StrCommunicationproblem"));
        EXPECT_TRUE(Boxes()[0].Text.contains("STAGE - 127.0.0.1"));
        EXPECT_TRUE(Boxes()[0].Text.contains(InstalledText("StrSettingsNotApplied")));
        EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
        EXPECT_EQ(DeviceSlots::GetChannelName(kSlot, 0), "CH0");
        d.ChangeTimer.Advance(500);
        EXPECT_EQ(d.PageChanged[1], -1);
    });
    EXPECT_EQ(Tile(kSlot)->LabelName->text(), "STAGE");
}

// A reply one byte short (power save, 3 s time-out) is a failure too: reported, the copy and
// the page keep their difference, and the second command is not sent on a closed link (the
// device is only looked for again).
TEST_F(SettingsProgramTest, AShortReplyDuringApplyIsReportedNotTakenAsDone) {
    ConnectDevice(0x01);
    WithDialog(kSlot, false, [&](SettingsDialog& d) {
        Click(d.LblSetup[8]);
        Click(d.LabelSleepModeEn);
        d.ChangeTimer.Advance(500);
        Main().TimerVuMeter.stop();  // the Apply, not a meter tick, meets the short reply
        sim.SetFault(AmpSim::Fault::Short);
        TestSupport::MessageBoxes().Clear();
        Click(d.LabelApply[8]);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_TRUE(Boxes()[0].Text.contains(InstalledText("StrSettingsNotApplied")));
        d.ChangeTimer.Advance(500);
        EXPECT_EQ(d.PageChanged[8], -1);
    });
    const QStringList frames = HexFrames(sim);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0], "F0 46 01 24 00 00 00 00 00 00 00 00 F7");
    for (const QString& f : frames.mid(1))  // its identify, the off-line watch's model query
        EXPECT_TRUE(f.startsWith("F0 46 00 00") || f.startsWith("F0 46 00 EF")) << f.toStdString();
    EXPECT_EQ(DeviceTables::DeviceSettings[kSlot][SF::kPowerSave], 0);
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, 0);
}

// An Apply whose answer the amplifier never sent: it is found again and read back at once. A
// step it took counts as done (the Apply goes on, no message, the page no longer marked); one it
// did not take is reported and the page stays marked. Either way the copies are the amplifier's.
TEST_F(SettingsProgramTest, AnApplyWhoseAnswerIsLostCountsWhatTheAmplifierTook) {
    struct Case {
        const char* name;
        int page;  // also the Apply index of the page
        std::function<void(SettingsDialog&)> change;
        AmpSim::Fault fault;
        int n;  // the Apply's frame whose answer is lost
        bool applied;
    };
    const auto recallMode = [](SettingsDialog& d) { Click(d.LabelRecallMode[2]); };
    const Case kCases[] = {
        {"recall mode taken, reply lost", 2, recallMode, AmpSim::Fault::LoseReplyAtNthFrame, 1,
         true},
        {"recall mode frame lost", 2, recallMode, AmpSim::Fault::FailNthFrame, 1, false},
        {"amplifier gain taken, link dropped", 5,
         [](SettingsDialog& d) { Click(d.LabelAmpGain[3]); }, AmpSim::Fault::DropAfterNthFrame, 1,
         true},
        {"device name taken, reply lost: the names follow", 1,
         [](SettingsDialog& d) {
             Type(d.TextNameDev, "STAGE");
             Type(d.TextInpName[0], "KICK");
         },
         AmpSim::Fault::LoseReplyAtNthFrame, 1, true},
        {"power save: the sleep half lost with the link", 8,
         [](SettingsDialog& d) {
             Click(d.LabelSleepModeEn);
             Click(d.LabelStandByModeEn);
         },
         AmpSim::Fault::DropAtNthFrame, 2, false},
    };
    settings[SF::kRecallOptions] = 0x8C;
    // Every channel named, so the names page can be applied.
    for (int ch = 0; ch < 4; ++ch)
        for (int at : {PF::kInputNames, PF::kOutputNames})
            for (int k = 0; k < 6; ++k)
                program[DeviceTables::TableByte(at, ch, k)] = k == 0 ? 'C' : ' ';
    ConnectDevice(0x01);
    OpenEditWindow();
    // The amplifier holds the program as shown, so both copies can be compared whole.
    sim.SetMemory(192, DeviceTables::PackProgram(DeviceTables::ProgramImages[kSlot]));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        WithDialog(kSlot, false, [&](SettingsDialog& d) {
            Click(d.LblSetup[c.page]);
            c.change(d);
            d.ChangeTimer.Advance(500);
            ASSERT_EQ(d.PageChanged[c.page], -1);
            TestSupport::MessageBoxes().Clear();
            sim.SetFault(c.fault, c.n);
            Click(d.LabelApply[c.page]);
            sim.SetFault(AmpSim::Fault::None);
            EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
            ASSERT_EQ(Boxes().size(), c.applied ? 0u : 1u);
            if (!c.applied) {
                EXPECT_TRUE(Boxes()[0].Text.contains(InstalledText("StrSettingsNotApplied")));
            }
            d.ChangeTimer.Advance(500);
            EXPECT_EQ(d.PageChanged[c.page], c.applied ? 0 : -1);
        });
        // After the lost answer: the amplifier identified again, then read back.
        const auto frames = DeviceFrames(sim);
        ASSERT_GT(frames.size(), std::size_t(c.n + 1));
        EXPECT_EQ(Hex(frames[c.n]), "F0 46 00 00 00 00 00 00 00 00 00 00 F7");
        EXPECT_EQ(frames[c.n + 1][3], DeviceLink::CmdReadBlock);
        const auto settings = DeviceTables::PackSettings(DeviceTables::DeviceSettings[kSlot]);
        EXPECT_EQ(Hex(std::vector<quint8>(settings.begin(), settings.begin() + 192)),
                  Hex(sim.Memory(0, 192)));
        const auto program = DeviceTables::PackProgram(DeviceTables::ProgramImages[kSlot]);
        EXPECT_EQ(Hex(std::vector<quint8>(program.begin(), program.begin() + 1152)),
                  Hex(sim.Memory(192, 1152)));
    }
    EXPECT_EQ(Tile(kSlot)->LabelName->text(), "STAGE");
    EXPECT_EQ(DeviceSlots::GetChannelName(kSlot, 0), "KICK");
}

// Names written by the dialog come back from the amplifier when it is connected again.
TEST_F(SettingsProgramTest, LabelsComeBackFromTheDeviceAfterReconnecting) {
    ConnectDevice(0x01);
    for (int k = 0; k < 8; ++k)
        DeviceSlots::SetChannelName(kSlot, QStringLiteral("CH%1").arg(k), qint16(k));
    WithDialog(kSlot, false, [&](SettingsDialog& d) {
        Type(d.TextNameDev, "ABCDEFGHIJKLMNOPQ");  // the 17th letter is not taken
        Type(d.TextInpName[0], "  KICK ");
        Type(d.TextInpName[7], "TOPSXYZ");
        d.ChangeTimer.Advance(500);
        Click(d.LabelApply[1]);
    });
    DeviceLink::TcpLink.Close(kSlot);
    DeviceTables::DeviceTable[kSlot].Connected = 0;
    DeviceTables::DeviceSettings[kSlot] = {};
    DeviceTables::ProgramImages[kSlot] = {};
    ConnectThroughToolbar(1);
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    WithDialog(kSlot, false, [&](SettingsDialog& d) {
        EXPECT_EQ(d.TextNameDev->text(), "ABCDEFGHIJKLMNOP");
        EXPECT_EQ(d.TextInpName[0]->text(), "KICK");
        EXPECT_EQ(d.TextInpName[1]->text(), "CH1");
        EXPECT_EQ(d.TextInpName[7]->text(), "TOPSXY");
    });
    EXPECT_EQ(Tile(kSlot)->LabelName->text(), "ABCDEFGHIJKLMNOP");
}

}  // namespace
