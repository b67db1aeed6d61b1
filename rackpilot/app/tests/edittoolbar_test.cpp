// The edit window's toolbar on a connected amplifier: factory recall (confirmed, the amplifier
// recalls its factory program, the program is read back and the window and its title show it;
// declined, nothing reaches the amplifier), identify, standby and a whole-device dialog not
// there yet; on an off-line amplifier backup is refused and factory recall, built here, keeps what
// the recall options protect.
#include "common/widgets/choicebox.h"
#include "platform/testsupport/testdialogs.h"
#include "rackpilot/app/tests/crossoverwindowfixture.h"
#include "rackpilot/app/tests/editprogramfixture.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/editwin/toolbaractions.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/dialogstate.h"

namespace {
namespace PF = DeviceTables::ProgramField;

class EditToolbarTest : public EditProgramTest {
protected:
    static void Name(DeviceTables::ProgramImage& image, const char* name) {
        const QByteArray n = QByteArray(name).leftJustified(16);
        for (int i = 0; i < 16; ++i) image[PF::kName + i] = quint8(n[i]);
    }
};
}  // namespace

TEST_F(EditToolbarTest, FactoryRecallReadsTheRecalledProgramIntoTheWindow) {
    DeviceTables::ProgramImage factory = program;
    Name(program, "LIVE SHOW");
    program[PF::kOutputSource + 1] = 3;  // CH-B: (IN-A + IN-B) / 2
    program[PF::kInputGainHigh] = 1;     // input A at -12 dB
    program[PF::kInputGainLow] = 164;
    Name(factory, "FACTORY");
    sim.SetFactoryProgram(DeviceTables::PackProgram(factory));
    ConnectAndEdit();
    ShowEditPage(9);
    ASSERT_EQ(W().ComboSrc[1]->MyCaption, Texts().SourceNames[3]);

    auto& boxes = TestSupport::MessageBoxes();
    boxes.QueueAnswer(Platform::MsgResult::No);
    ASSERT_TRUE(UserDriver::Click(W().ToolbarImages[EditToolbar::FactoryRecall]));
    EXPECT_TRUE(DeviceFrames().empty());
    EXPECT_EQ(Image()[PF::kOutputSource + 1], 3);

    boxes.QueueAnswer(Platform::MsgResult::Yes);
    ASSERT_TRUE(UserDriver::Click(W().ToolbarImages[EditToolbar::FactoryRecall]));
    ASSERT_EQ(boxes.Shown().size(), 2u);
    const auto frames = DeviceFrames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(ProgramTesting::Hex(frames[0]), "F0 46 01 20 00 00 00 00 00 00 00 00 F7");
    EXPECT_FALSE(FramesOf(DeviceLink::CmdReadBlock).empty());  // the program read back
    EXPECT_EQ(Image()[PF::kOutputSource + 1], 0);
    EXPECT_EQ(W().ComboSrc[1]->MyCaption, Texts().SourceNames[0]);
    EXPECT_EQ(W().GainFaders[0]->ValueBox(0)->text(), "0");
    EXPECT_TRUE(W().windowTitle().endsWith(" - P1: FACTORY")) << W().windowTitle().toStdString();
    EXPECT_EQ(DeviceLink::Busy, 0);
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
}

namespace {
namespace SF = DeviceTables::SettingsField;
using ProgramTesting::Hex;

TEST_F(CrossoverWindowTest, ToolbarDeviceCommands) {
    ConnectAndEdit();
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Press(W().ImageButtonIdentify));
    EXPECT_EQ(W().Toolbar().IdentifyHeld, -1);
    EXPECT_EQ(DeviceFrames().size(), 1u);
    EXPECT_TRUE(Tile(kSlot)->ShapeDevPresence->isVisible());  // the tile marks the device
    ASSERT_TRUE(UserDriver::Release(W().ImageButtonIdentify));
    EXPECT_FALSE(Tile(kSlot)->ShapeDevPresence->isVisible());
    auto frames = DeviceFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Hex(frames[0]), "F0 46 01 23 00 00 00 00 00 00 00 00 F7");
    EXPECT_EQ(W().Toolbar().IdentifyHeld, 0);

    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(W().ImageStandby));
    ASSERT_TRUE(UserDriver::Click(W().ImageStandby));
    frames = FramesOf(DeviceLink::CmdStandby);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0][4], 1);
    EXPECT_EQ(frames[1][4], 0);
    EXPECT_EQ(DeviceTables::DeviceSettings[kSlot][SF::kStandby], 0);

    // A whole-device dialog whose subsystem is not there yet says so and sends nothing.
    if (!Main().Dialogs.ShowCopyChannelDialog) {
        sim.ClearLog();
        TestSupport::MessageBoxes().Clear();
        ASSERT_TRUE(UserDriver::Click(W().ToolbarImages[EditToolbar::CopyChannels]));
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, InstalledText("StrNotAvailable"));
        EXPECT_TRUE(DeviceFrames().empty());
    }
    EXPECT_EQ(DeviceLink::Busy, 0);
}

TEST_F(CrossoverWindowTest, BackupAndFactoryRecallOnAnOfflineDevice) {
    ConnectAndEdit();
    ListSimulator(2);  // a second amplifier, listed but off-line
    ASSERT_TRUE(UserDriver::Click(Tile(2)->ImageEditDev));
    ASSERT_EQ(Main().Slots().CurrentDevice, 2);
    sim.ClearLog();
    TestSupport::MessageBoxes().Clear();
    ASSERT_TRUE(UserDriver::Click(W().ToolbarImages[EditToolbar::Backup]));
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text,
              InstalledText("StrCantbackupdeviceoffline"));
    EXPECT_EQ(Main().Shared().Backup.Busy, 0);

    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
    ASSERT_TRUE(UserDriver::Click(W().ToolbarImages[EditToolbar::FactoryRecall]));
    EXPECT_TRUE(DeviceFrames().empty());
    EXPECT_EQ(DeviceLink::Busy, 0);
}

// An off-line factory recall builds the factory program here, but the values the device's
// recall options protect (input mute and amplifier gain here) stay as they were.
TEST_F(CrossoverWindowTest, OfflineFactoryRecallKeepsWhatTheRecallOptionsProtect) {
    ConnectAndEdit();
    ListSimulator(2);
    ASSERT_TRUE(UserDriver::Click(Tile(2)->ImageEditDev));
    ASSERT_EQ(Main().Slots().CurrentDevice, 2);
    DeviceTables::DeviceSettings[2][DeviceTables::SettingsField::kRecallOptions] = 0x21;
    DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[2];
    image[PF::kInputMute] = 0x05;
    image[PF::kAmpGain] = 7;
    image[PF::kOutputMute] = 0x0A;  // not protected: the factory value replaces it
    image[PF::kName] = 'X';
    sim.ClearLog();

    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
    ASSERT_TRUE(UserDriver::Click(W().ToolbarImages[EditToolbar::FactoryRecall]));
    EXPECT_EQ(image[PF::kInputMute], 0x05);
    EXPECT_EQ(image[PF::kAmpGain], 7);
    EXPECT_EQ(image[PF::kOutputMute], 0);
    EXPECT_EQ(image[PF::kName], 'F');  // "FACTORY PRESET"
    EXPECT_TRUE(DeviceFrames().empty());
}

}  // namespace
