/*
 * Runs the connect dialog against a simulated amplifier and checks both ends: the frames the
 * simulator logged, and the dialog's error code, the device table and the recorded message boxes.
 * The fixture lists a LAN device in slot 4 and gives the simulator a matching identity, so a test
 * changes just what it is about before it builds a dialog. The dialog is driven through
 * SendConnectDevice, which hands its result back by reference, or through the button handler. The
 * result and the Connected field use -1 for success and 0 for not connected. Box answers have to
 * be queued before the attempt that asks for them.
 */
#include "rackpilot/mainwin/connectdialog.h"

#include <gtest/gtest.h>

#include <QRadioButton>
#include <algorithm>

#include "platform/testsupport/testdialogs.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/link/tests/simdevicefixture.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/discoverylists.h"

namespace {

using AmpSim::Fault;
constexpr qint16 kSlot = 4;
// Frames are 13 bytes from F0 to F7. Byte 3 is the command, bytes 4 to 6 the address and bytes 7
// and 8 the length, high byte first.
constexpr char kIdentify[] = "F0 46 00 00 00 00 00 00 00 00 00 00 F7";
constexpr char kRelease[] = "F0 46 01 0F 00 00 00 00 00 00 00 00 F7";
constexpr char kCommit[] = "F0 46 01 1E 00 00 00 00 00 00 00 00 F7";

class ConnectDialogTest : public SimDeviceTest {
protected:
    // The main window's curve store, as the program hands it to the code under test.
    PlotCurves::CurveStore curves;
    // The hooks are built from the curve store and InitNewDevice receives them, so the store is
    // reset and wired before the slot is initialised. The identity uses model 2 to match the model
    // that ListLan enters for the slot.
    void SetUp() override {
        SimDeviceTest::SetUp();
        curves.Reset();
        curves.DeviceHooks = PlotCurves::StoreHooks(curves);  // as the program wires it
        SetIdentity(0x21, 0, 0);
        ListLan(kSlot, 2);
        DeviceSlots::InitNewDevice(curves.DeviceHooks, kSlot);
    }
    // The high four bits of modelByte are the model and the low bits the variant: 0x21 is model 2,
    // variant 1. The two firmware values are named after settings bytes 91 and 92, which the
    // dialog reads as a pair before anything else.
    void SetIdentity(quint8 modelByte, quint8 fw91, quint8 fw92) {
        AmpSim::Identity id;
        id.modelByte = modelByte;
        id.uniqueId = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
        id.name = "STAGE AMP";
        id.firmwareHigh = fw91;
        id.firmwareLow = fw92;
        sim.SetIdentity(id);
    }
    // The result starts at 0, so a path that leaves the reference untouched counts as not
    // connected.
    qint16 Connect(ConnectDialog& f) {
        qint16 r = 0;
        f.SendConnectDevice(kSlot, r);
        return r;
    }
    bool AnyWrite() const { return !FramesOf(DeviceLink::CmdWriteBlock).empty(); }
    const DeviceEntry& Entry() const { return DeviceTables::DeviceTable[kSlot]; }
    std::vector<Platform::RecordingMessageBox::Box> Boxes() const {
        return TestSupport::MessageBoxes().Shown();
    }
    DiscoveryLists lists;  // the main window's lists, handed to the dialog under test
    MainWindowState::DialogHooks dialogs;  // the main window's dialog hooks, empty here
};

// Option 1, reading from the device, is preselected. Connecting without touching the options
// therefore replaces the slot's settings with the simulator's.
TEST_F(ConnectDialogTest, ReadModeIdentifiesAndReadsTheDevice) {
    ConnectDialog f(lists, groups, groupServices, dialogs, curves, kSlot, language.Table());
    EXPECT_TRUE(f.OptionModeConnect[1]->isChecked());
    EXPECT_EQ(Connect(f), -1);
    EXPECT_EQ(f.ErrorCode, 0);
    EXPECT_EQ(sim.FrameLog().front(), kIdentify);
    EXPECT_EQ(FramesOf(DeviceLink::CmdReadBlock).size(), 1u + 89u);  // firmware pair, then read-all
    EXPECT_EQ(Entry().Connected, -1);
    EXPECT_EQ(Entry().Variant, 1);
    EXPECT_EQ(Entry().UniqueId, "001122334455");
    EXPECT_EQ(Entry().Name, "STAGE AMP");
    EXPECT_EQ(DeviceTables::DeviceSettings[kSlot], SimSettings());
    EXPECT_TRUE(Boxes().empty());
}

// Either half of the model byte can cause the refusal: 0x28 still has model 2 in its high bits but
// sets bit 3, while 0x31 has an acceptable low half but model 3.
TEST_F(ConnectDialogTest, WrongModelIsReleasedAndReported) {
    for (quint8 modelByte : {quint8(0x28), quint8(0x31)}) {  // flag bit set; model 3
        SCOPED_TRACE(modelByte);
        SetIdentity(modelByte, 0, 0);
        sim.ClearLog();
        TestSupport::MessageBoxes().Clear();
        ConnectDialog f(lists, groups, groupServices, dialogs, curves, kSlot, language.Table());
        f.LabelButton_Click(0);
        EXPECT_EQ(f.ErrorCode, 4);
        // The mismatch is decided from the identify reply alone, so the firmware pair is not read.
        // The device had already answered, hence the release frame.
        EXPECT_EQ(sim.FrameLog(), (std::vector<std::string>{kIdentify, kRelease}));
        EXPECT_EQ(Entry().Connected, 0);
        EXPECT_FALSE(DeviceLink::TcpLink.IsConnected(kSlot));
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, language.Table().Text("StrDevicemismatch"));
        EXPECT_EQ(Boxes()[0].Title, language.Table().Text("StrCantConnect"));
    }
}

// The two firmware bytes have different weight. A 3 in the first brings up a box and the connect
// still succeeds, while a 1 in the second ends the attempt with error code 5.
TEST_F(ConnectDialogTest, FirmwareIsCheckedBeforeAnyFurtherRead) {
    struct Case {
        quint8 Fw91, Fw92;
        qint16 Result;
        const char* BoxTitle;  // nullptr: no box
    };
    const Case kCases[] = {{0, 0, -1, nullptr}, {3, 0, -1, "Connect"}, {0, 1, 0, "Can't Connect"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(int(c.Fw92));
        SetIdentity(0x20, c.Fw91, c.Fw92);
        // An earlier case leaves the slot connected over an open link. Both are undone so that the
        // next case starts from identify again. The unique id stored by that case may stay,
        // because the simulator keeps reporting the same one.
        DeviceTables::DeviceTable[kSlot].Connected = 0;
        DeviceLink::TcpLink.Close(kSlot);
        sim.ClearLog();
        TestSupport::MessageBoxes().Clear();
        ConnectDialog f(lists, groups, groupServices, dialogs, curves, kSlot, language.Table());
        EXPECT_EQ(Connect(f), c.Result);
        ASSERT_EQ(Boxes().size(), c.BoxTitle ? 1u : 0u);
        if (c.BoxTitle) {
            EXPECT_EQ(Boxes()[0].Title, c.BoxTitle);
        }
        if (c.Result == 0) {
            EXPECT_EQ(f.ErrorCode, 5);
            const auto log = sim.FrameLog();
            ASSERT_EQ(log.size(), 3u);  // identify, the firmware pair, release
            // Command 14 is a block read: address 00 00 5B is 91 and length 00 02 is two bytes,
            // which covers settings bytes 91 and 92.
            EXPECT_EQ(log[1], "F0 46 01 14 00 00 5B 00 02 00 00 00 F7");
            EXPECT_EQ(log[2], kRelease);
            EXPECT_EQ(Entry().Connected, 0);
        }
    }
}

// A stored id that differs from the reported one leads to a question. Answering No releases the
// device and keeps the stored id; answering Yes connects and takes over the reported id.
TEST_F(ConnectDialogTest, AnotherUniqueIdAsksOnce) {
    DeviceTables::DeviceTable[kSlot].UniqueId = "AABBCCDDEEFF";
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::No);
    ConnectDialog f(lists, groups, groupServices, dialogs, curves, kSlot, language.Table());
    EXPECT_EQ(Connect(f), 0);
    EXPECT_EQ(f.ErrorCode, 5);
    EXPECT_EQ(sim.FrameLog().back(), kRelease);
    EXPECT_EQ(Entry().Connected, 0);
    EXPECT_EQ(Entry().UniqueId, "AABBCCDDEEFF");

    // The No above left the old id in the table, so the second attempt has to ask again. That
    // makes two boxes in total, one per attempt.
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
    ConnectDialog again(lists, groups, groupServices, dialogs, curves, kSlot, language.Table());
    EXPECT_EQ(Connect(again), -1);
    EXPECT_EQ(Entry().UniqueId, "001122334455");
    EXPECT_EQ(Boxes().size(), 2u);
}

// A faulty identify reply ends the attempt at once: no release is sent, unlike after a model
// mismatch, and the error code stays 0. The refusal shows in the result, and the TCP link must be
// closed again.
TEST_F(ConnectDialogTest, RefusedIdentifyClosesTheLinkItOpened) {
    sim.SetFault(Fault::WrongByte4);
    ConnectDialog f(lists, groups, groupServices, dialogs, curves, kSlot, language.Table());
    EXPECT_EQ(Connect(f), 0);
    EXPECT_EQ(f.ErrorCode, 0);
    EXPECT_EQ(Entry().Connected, 0);
    EXPECT_FALSE(DeviceLink::TcpLink.IsConnected(kSlot));
    EXPECT_EQ(sim.FrameLog(), std::vector<std::string>{kIdentify});
}

// Option 0 sends the slot's settings to the device, so a lock found on either side has to stop it
// before the first write. In the program's lock byte 0x04 is bit 2 of the high half, which gives 8
// + 2 = bit 10.
TEST_F(ConnectDialogTest, LoadIsRefusedWhileAnyLockIsSet) {
    // A program lock (bit 10) refuses before the device is even read.
    DeviceTables::ProgramImages[kSlot][DeviceTables::ProgramField::kProgramLockBits] = 0x04;
    ConnectDialog f(lists, groups, groupServices, dialogs, curves, kSlot, language.Table());
    f.OptionModeConnect[0]->setChecked(true);
    EXPECT_EQ(Connect(f), 0);
    EXPECT_EQ(f.ErrorCode, 5);
    // This single read is the firmware pair, so the lock was found in the slot's own program
    // image.
    EXPECT_EQ(FramesOf(DeviceLink::CmdReadBlock).size(), 1u);
    EXPECT_FALSE(AnyWrite());
    EXPECT_EQ(sim.FrameLog().back(), kRelease);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Title, "Load current settings to Device");
    EXPECT_TRUE(Boxes()[0].Text.endsWith(
        "The current settings can't be loaded. The device have some lock\r\n"
        "Please use the option 'Read current settings from Device' to connect"));

    // A device lock (bit 15: device settings byte 46 bit 7) refuses after the settings read.
    DeviceTables::ProgramImages[kSlot][DeviceTables::ProgramField::kProgramLockBits] = 0;
    // This lock is set in the simulator's memory and not in the slot's tables, so the dialog can
    // learn of it only by reading the device.
    sim.SetMemory(DeviceTables::SettingsField::kLockedFunctions, Bytes{0x80});
    sim.ClearLog();
    ConnectDialog g(lists, groups, groupServices, dialogs, curves, kSlot, language.Table());
    g.OptionModeConnect[0]->setChecked(true);
    EXPECT_EQ(Connect(g), 0);
    const auto reads = FramesOf(DeviceLink::CmdReadBlock);
    // The firmware pair comes first, then the whole settings block that holds the lock byte.
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(FrameLength(reads[1]), 192);
    EXPECT_FALSE(AnyWrite());
    EXPECT_EQ(Entry().Connected, 0);
}

// The settings block that gets written is a mix. Address and password come from the device, so
// that loading does not move it on the network or change its password, while the name comes from
// the slot. The two sides start with different values to show which one wins.
TEST_F(ConnectDialogTest, LoadWritesSettingsProgramAndCommit) {
    Bytes device = sim.Memory(0, 192);
    device[26] = 192, device[27] = 168, device[28] = 1,
    device[29] = 50;  // the device's own address
    device[DeviceTables::SettingsField::kUserPassword] = '7';
    sim.SetMemory(0, device);
    auto& own = DeviceTables::DeviceSettings[kSlot];
    own[26] = 10, own[27] = 0, own[28] = 0, own[29] = 9;
    own[DeviceTables::SettingsField::kRecallOptions] = 0x08;  // outputs muted after a load
    own[DeviceTables::SettingsField::kDeviceName] = 'Z';
    DeviceTables::ProgramImages[kSlot][DeviceTables::ProgramField::kOutputMute] = 0;
    ConnectDialog f(lists, groups, groupServices, dialogs, curves, kSlot, language.Table());
    f.OptionModeConnect[0]->setChecked(true);
    EXPECT_EQ(Connect(f), -1);
    EXPECT_EQ(Entry().Connected, -1);

    // Settings, the program in six pieces, then each output's FIR fields and taps.
    const auto writes = FramesOf(DeviceLink::CmdWriteBlock);
    // One settings write and six program pieces take indexes 0 to 6. The assertion guards the
    // indexing below and the search that starts at index 7.
    ASSERT_GT(writes.size(), 1u + 6u);
    EXPECT_EQ(FrameAddress(writes[0]), 0);
    EXPECT_EQ(FrameLength(writes[0]), 192);
    // The pieces start at 192, 384 and so on up to 1152, and together cover the 1152-byte program
    // block that follows the settings.
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(FrameAddress(writes[i]), 192 * i);
    // Tap blocks lie 1536 bytes apart, from 2048 for output 0 to 6656 for output 3. They are
    // searched for by address because FIR field writes lie between them.
    for (int o = 0; o < 4; ++o) {
        const int taps = 2048 + 1536 * o;
        EXPECT_TRUE(std::any_of(writes.begin() + 7, writes.end(),
                                [&](const auto& w) { return FrameAddress(w) == taps; }))
            << "output " << o;
    }
    // The commit has to come last, after the program and the taps have been written.
    EXPECT_EQ(sim.FrameLog().back(), kCommit);
    // The program starts at address 192, so this is program byte 356. It reads 255 although the
    // slot's image had the outputs unmuted, because recall option 0x08 mutes them on a load.
    EXPECT_EQ(sim.Memory(192 + 356, 1), Bytes{255});
    EXPECT_EQ(sim.Memory(26, 4), (Bytes{192, 168, 1, 50}));  // a LAN device keeps its network
    EXPECT_EQ(sim.Memory(DeviceTables::SettingsField::kUserPassword, 1), Bytes{'7'});
    EXPECT_EQ(sim.Memory(DeviceTables::SettingsField::kDeviceName, 1), Bytes{'Z'});
}

// The sum is 13: eleven frames come before the program writes, frame 12 is the first piece and
// frame 13 the second. The device then holds part of a new program, so no commit may follow.
TEST_F(ConnectDialogTest, LoadFailingMidwayEndsNotConnected) {
    // Frames: identify, firmware, lock read, settings read, settings write, program read (6),
    // then the program writes; the second of them drops the link.
    sim.SetFault(Fault::DropAtNthFrame, 1 + 1 + 1 + 1 + 1 + 6 + 2);
    ConnectDialog f(lists, groups, groupServices, dialogs, curves, kSlot, language.Table());
    f.OptionModeConnect[0]->setChecked(true);
    f.LabelButton_Click(0);
    EXPECT_EQ(f.ErrorCode, 5);
    EXPECT_EQ(Entry().Connected, 0);
    EXPECT_FALSE(DeviceLink::TcpLink.IsConnected(kSlot));
    EXPECT_TRUE(FramesOf(DeviceLink::CmdCommitProgram).empty());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Title, language.Table().Text("StrCantConnect"));
}

// Link 0 marks a USB device. Slot 7 already holds the serial link, so slot 4 is turned away with
// error code 1 before a port is opened.
TEST_F(ConnectDialogTest, SecondSerialDeviceIsRefusedWithoutOpeningAPort) {
    DeviceEntry& other = DeviceTables::DeviceTable[7];
    other.Listed = other.Connected = -1;
    other.Link = 0;
    other.Address = "USB";
    DeviceTables::DeviceTable[kSlot].Link = 0;
    DeviceTables::DeviceTable[kSlot].Address = "USB";
    ConnectDialog f(lists, groups, groupServices, dialogs, curves, kSlot, language.Table());
    f.LabelButton_Click(0);
    EXPECT_EQ(f.ErrorCode, 1);
    EXPECT_FALSE(DeviceLink::SerialLink.IsOpen());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Text, language.Table().Text("StrUSBalreadyused"));
}

// A second simulator stands behind a pseudo terminal and takes over the first one's identity, so
// its model fits the slot.
TEST_F(ConnectDialogTest, SerialDeviceIsFoundOnItsComPortOrReportedMissing) {
    AmpSim::Simulator serial;
    ASSERT_TRUE(serial.Start(0, "127.0.0.1", true));
    AmpSim::Identity id = sim.GetIdentity();
    serial.SetIdentity(id);
    DeviceTables::DeviceTable[kSlot].Link = 0;
    DeviceTables::DeviceTable[kSlot].Address = "USB";
    // The variable maps a COM number to a terminal path. The number 3 is what the dialog must
    // store in ComPort.
    qputenv("RACKPILOT_COM_PORTS", "3=" + QByteArray::fromStdString(serial.PtyPath()));
    ConnectDialog f(lists, groups, groupServices, dialogs, curves, kSlot, language.Table());
    EXPECT_EQ(Connect(f), -1);
    EXPECT_EQ(Entry().ComPort, 3);
    EXPECT_EQ(Entry().Connected, -1);
    EXPECT_EQ(DeviceTables::DeviceSettings[kSlot][1], serial.Memory(1, 1)[0]);
    DeviceLink::SerialLink.Close();

    // With the port closed above and the slot marked not connected, the next dialog has to search
    // again. Its COM port now names a path that does not exist, which gives error code 2.
    DeviceTables::DeviceTable[kSlot].Connected = 0;
    qputenv("RACKPILOT_COM_PORTS", "3=/nonexistent/tty");
    ConnectDialog g(lists, groups, groupServices, dialogs, curves, kSlot, language.Table());
    g.LabelButton_Click(0);
    EXPECT_EQ(g.ErrorCode, 2);
    EXPECT_EQ(Entry().Connected, 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Text, language.Table().Text("StrDevicenotfound"));
    qunsetenv("RACKPILOT_COM_PORTS");
}

// A slot gives the LAN title with its address, or the USB title when its link is 0. Passing no
// slot selects the connect-all title.
TEST_F(ConnectDialogTest, TitleFollowsTheOpener) {
    DeviceTables::DeviceTable[kSlot].Address = "192.168.0.100";
    ConnectDialog lan(lists, groups, groupServices, dialogs, curves, kSlot, language.Table());
    EXPECT_EQ(lan.windowTitle(), language.Table().Text("StrTCPIPConnectDevice") + " 192.168.0.100");
    DeviceTables::DeviceTable[kSlot].Link = 0;
    ConnectDialog usb(lists, groups, groupServices, dialogs, curves, kSlot, language.Table());
    EXPECT_EQ(usb.windowTitle(), language.Table().Text("StrUSBConnectDevice"));
    ConnectDialog all(lists, groups, groupServices, dialogs, curves, std::nullopt,
                      language.Table());
    EXPECT_EQ(all.windowTitle(), language.Table().Text("StrConnectAllDeviceintheList"));
}

// Unlisting the fixture's slot leaves connect-all without a candidate, so it shows one box and
// sends no frame.
TEST_F(ConnectDialogTest, ConnectAllWithNothingToConnectSaysSo) {
    DeviceTables::DeviceTable[kSlot].Listed = 0;
    ConnectDialog f(lists, groups, groupServices, dialogs, curves, std::nullopt, language.Table());
    f.LabelButton_Click(0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Text, language.Table().Text("StrDevicenotfound"));
    EXPECT_TRUE(sim.Frames().empty());
}

}  // namespace
