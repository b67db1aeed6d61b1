// The settings dialog's pages in the running program: the page menu and its change marks on the
// 500 ms tick, each page's Apply checked on the simulated amplifier's wire, and Cancel putting
// the page back and sending nothing.
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <set>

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

// The serial amplifier has a slot of its own beside the fixture's kSlot, so one test can use both
// devices in turn, each with its own tables and its own simulator log.
constexpr qint16 kSerialSlot = 2;

// An amplifier of model 0, variant 3 on a serial link (a pseudo-terminal as COM 3) in slot 2,
// its LAN settings in use 10.0.0.7 / 255.0.0.0 / 10.0.0.1 and its static copy 1.2.3.4: the LAN
// page is editable only there. slotState (the main window's) gets it as the edit window's slot.
void ConnectSerial(AmpSim::Simulator& serial, DeviceSlots::SlotState& slotState) {
    // The model byte holds the model in its high four bits and the variant in its low four: 0x03
    // is model 0, variant 3, and the 0x26 used further down is model 2, variant 6.
    AmpSim::Identity id;
    id.modelByte = 0x03;
    serial.SetIdentity(id);
    // An ASSERT in a helper leaves only the helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE. Without that a test would go on with a simulator that did not
    // start.
    ASSERT_TRUE(serial.Start(0, "127.0.0.1", true));
    const std::vector<quint8> inUse = {10, 0, 0, 7, 255, 0, 0, 0, 10, 0, 0, 1};
    // Twelve bytes from offset 26: address at 26, mask at 30, gateway at 34. They differ from the
    // static copy on purpose, so a box's text tells which of the two sources filled it.
    serial.SetMemory(26, inUse);
    // The path comes from the simulator started above, so the order matters. The variable belongs
    // to the process and outlives this helper; the tests that call it unset it and close the
    // serial link at their end.
    qputenv("RACKPILOT_COM_PORTS", "3=" + QByteArray::fromStdString(serial.PtyPath()));
    DeviceEntry& e = DeviceTables::DeviceTable[kSerialSlot];
    // Flags in these tables are -1 for yes and 0 for no. The entry is filled in by hand, so no
    // connect sequence runs for this slot.
    e.Listed = e.Connected = -1;
    e.Link = 0;
    e.ComPort = 3;
    e.Address = QStringLiteral("USB");
    e.Variant = 3;
    e.BusId = id.busId;
    auto& s = DeviceTables::DeviceSettings[kSerialSlot];
    // k + 1 gives 1.2.3.4. Mask and gateway are left as the table has them, which is why the LAN
    // test finds a gateway of 0.0.0.0.
    for (int k = 0; k < 4; ++k) s[SF::kIpAddress + k] = quint8(k + 1);
    slotState.CurrentDevice = kSerialSlot;
}

TEST_F(SettingsProgramTest, MenuWithoutLanMarksChangesOnTheTickAndLeavingSendsNothing) {
    // The name field is sixteen bytes padded with blanks, so the 13 letters here are followed by
    // three blanks.
    const QByteArray name = QByteArrayLiteral("SIM AMPLIFIER").leftJustified(16);
    for (int i = 0; i < 16; ++i) settings[SF::kDeviceName + i] = quint8(name[i]);
    ConnectDevice(0x01);  // model 0, variant 1: no LAN page
    OpenEditWindow();
    DeviceEditWindow& w = app->EditWindow().Window();
    // The first function opens the dialog as a user would, from the toolbar; the second does the
    // checking while the dialog is up.
    WithDialog([&] { Click(w.ToolbarImages[EditToolbar::Settings]); },
               [&](SettingsDialog& d) {
                   EXPECT_EQ(d.CurrentPage, 1);
                   EXPECT_TRUE(SettingsParts::IsMarked(d.ShapeSetup[1]));
                   EXPECT_FALSE(d.LblSetup[0]->isVisible());
                   // Every caption reads on its entry's fill, the chosen orange one included.
                   for (int i : {1, 5, 2, 8, 3, 4, 7, 22}) {
                       SCOPED_TRACE(i);
                       EXPECT_GE(Contrast(d.LblSetupFix[i], d.ShapeSetup[i]), 3.0);
                   }
                   struct Entry {
                       int page;
                       double top;
                   };
                   // Listed in the order of the menu, which is not that of the page numbers. The
                   // first seven stand 540 apart, so page 8, fourth in the menu, is at 4 * 540 =
                   // 2160; page 22 stands apart, far below them.
                   const Entry kEntries[] = {{1, 540},  {5, 1080}, {2, 1620}, {8, 2160},
                                             {3, 2700}, {4, 3240}, {7, 3780}, {22, 8370}};
                   for (const Entry& e : kEntries) {
                       SCOPED_TRACE(e.page);
                       EXPECT_EQ(UiLayout::Top(d.ShapeSetup[e.page]), e.top);
                   }
                   // The label index does not follow the size of the gain: 4 is the smallest of
                   // these three, then 2, then 3.
                   EXPECT_EQ(d.LabelAmpGain[4]->text(), "17dB");
                   EXPECT_EQ(d.LabelAmpGain[2]->text(), "23dB");
                   EXPECT_EQ(d.LabelAmpGain[3]->text(), "29dB");

                   Type(d.TextNameDev, "X");
                   // Typing alone does not set the mark. The page is compared with the device's
                   // values on the tick, so a test must advance ChangeTimer before it reads
                   // PageChanged.
                   EXPECT_EQ(d.PageChanged[1], 0);
                   // 499 ms and then 1 ms pin the tick to exactly 500 ms: a shorter period would
                   // fail the next check, a longer one the check after it.
                   d.ChangeTimer.Advance(499);
                   EXPECT_EQ(d.PageChanged[1], 0);
                   d.ChangeTimer.Advance(1);
                   EXPECT_EQ(d.PageChanged[1], -1);
                   Type(d.TextNameDev, QStringLiteral("  SIM AMPLIFIER "));  // blanks do not count
                   d.ChangeTimer.Advance(500);
                   EXPECT_EQ(d.PageChanged[1], 0);
                   // A real difference again, so that the page is marked as changed at the moment
                   // it is left.
                   Type(d.TextNameDev, "Y");
                   d.ChangeTimer.Advance(500);
                   Click(d.LblSetup[5]);  // leave the page with the name not applied
                   // The two entries have just swapped roles: 1 is no longer the chosen one but
                   // has an unapplied change, 5 is now chosen. Both captions must still be
                   // readable on their new fills.
                   for (int i : {1, 5}) {
                       SCOPED_TRACE(i);
                       EXPECT_GE(Contrast(d.LblSetupFix[i], d.ShapeSetup[i]), 3.0);
                   }
               });
    // Checked after the dialog is gone, so it covers both leaving the page and closing the dialog
    // with an edit pending.
    EXPECT_TRUE(DeviceFrames(sim).empty());
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Name, "SIM AMPLIFIER");

    WithDialog([&] { Click(w.BtnPowerSave[1]); },
               [](SettingsDialog& d) {  // from the routing page's power-save button
                   EXPECT_EQ(d.CurrentPage, 8);
                   EXPECT_TRUE(SettingsParts::IsMarked(d.ShapeSetup[8]));
                   EXPECT_FALSE(SettingsParts::IsMarked(d.ShapeSetup[1]));
               });
}

TEST_F(SettingsProgramTest, LanPageOnASerialLinkClampsEntriesAndSendsMaskGatewayAddress) {
    AmpSim::Simulator serial;
    ASSERT_NO_FATAL_FAILURE(ConnectSerial(serial, Main().Slots()));
    auto& s = DeviceTables::DeviceSettings[kSerialSlot];

    WithDialog(kSerialSlot, false, [&](SettingsDialog& d) {
        // Drops whatever opening the dialog sent, so the frames compared below come from the steps
        // in this block.
        serial.ClearLog();
        ASSERT_TRUE(d.LblSetup[0]->isVisible());
        Click(d.LblSetup[0]);
        ASSERT_EQ(d.CurrentPage, 0);
        EXPECT_TRUE(d.FrameSubSetup[3]->isEnabled());
        EXPECT_FALSE(d.LanNotice->isVisible());
        EXPECT_EQ(d.TextLANIP[4]->text(), "1");  // static: the working copy in both rows
        // A gateway of 0.0.0.0 (none) is shown as it is and leaves the page unchanged.
        EXPECT_EQ(d.TextLANGateway[0]->text(), "0");
        EXPECT_EQ(d.TextLANGateway[3]->text(), "0");
        d.ChangeTimer.Advance(500);
        EXPECT_EQ(d.PageChanged[0], 0);

        // An emptied box is refused at Apply and nothing is sent; No to the restart question
        // keeps the edits unsent; Cancel puts back the device's values.
        Type(d.TextLANIP[3], "");
        EXPECT_TRUE(UserDriver::Key(d.TextLANIP[3], Qt::Key_Backspace));
        d.ChangeTimer.Advance(500);
        // Recorded boxes pile up, so the list is emptied before the click and the count after it
        // is that of this Apply alone.
        TestSupport::MessageBoxes().Clear();
        Click(d.LabelApply[0]);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, InstalledText("StrPleaseinputacorrectipaddress"));
        Type(d.TextLANIP[3], "9");
        d.ChangeTimer.Advance(500);
        // The answer has to be queued before the click that raises the question. With nothing
        // queued the question is answered Yes, as at the later Apply.
        TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::No);
        Click(d.LabelApply[0]);
        EXPECT_EQ(d.TextLANIP[3]->text(), "9");
        Click(d.LabelCancel[0]);
        EXPECT_EQ(d.TextLANIP[3]->text(), "4");
        // Entering the page, a refused Apply, a declined Apply and the Cancel together leave one
        // frame, command 16, which reads the settings in use. None of the writes 17, 18 and 19
        // went out.
        EXPECT_EQ(HexFrames(serial), QStringList{"F0 46 01 16 00 00 00 00 00 00 00 00 F7"});
        serial.ClearLog();

        struct Case {
            QLineEdit* box;
            const char* typed;
            const char* shown;
        };
        // The first address byte is held to 1..223, so 300 becomes 223 and 0 becomes 1; the last
        // stops at 254 and a mask byte at 255. A letter empties the whole box, so "7b" loses its 7
        // as well.
        const Case kCases[] = {{d.TextLANIP[0], "300", "223"}, {d.TextLANIP[0], "0", "1"},
                               {d.TextLANIP[3], "255", "254"}, {d.TextLANNet[1], "256", "255"},
                               {d.TextLANGateway[2], "a", ""}, {d.TextLANNet[0], "7b", ""}};
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.typed);
            Type(c.box, QString::fromLatin1(c.typed));
            EXPECT_EQ(c.box->text(), QString::fromLatin1(c.shown));
        }
        const std::array<const char*, 4> ip = {"192", "168", "1", "20"};
        const std::array<const char*, 4> mask = {"255", "255", "255", "0"};
        const std::array<const char*, 4> gw = {"192", "168", "1", "1"};
        for (int k = 0; k < 4; ++k) {
            Type(d.TextLANIP[k], QLatin1String(ip[k]));
            Type(d.TextLANNet[k], QLatin1String(mask[k]));
            Type(d.TextLANGateway[k], QLatin1String(gw[k]));
        }
        d.ChangeTimer.Advance(500);
        ASSERT_EQ(d.PageChanged[0], -1);
        TestSupport::MessageBoxes().Clear();
        Click(d.LabelApply[0]);  // the restart question is answered Yes
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Title, "APPLY");
        EXPECT_EQ(HexFrames(serial), (QStringList{"F0 46 01 18 FF FF FF 00 00 00 00 00 F7",
                                                  "F0 46 01 19 C0 A8 01 01 00 00 00 00 F7",
                                                  "F0 46 01 17 C0 A8 01 14 00 00 00 00 F7"}));
        // The mark goes because Apply brought the device copy level with the boxes; it is again
        // the tick that finds this out.
        d.ChangeTimer.Advance(500);
        EXPECT_EQ(d.PageChanged[0], 0);

        // DHCP: the entry boxes go, the amplifier's own settings show, the mode goes in p5.
        serial.ClearLog();
        Click(d.LabelLANMode[1]);
        EXPECT_FALSE(d.TextLANIP[0]->isVisible());
        EXPECT_EQ(d.TextLANIP[4]->text(), "10");
        EXPECT_EQ(d.TextLANNet[4]->text(), "255");
        d.ChangeTimer.Advance(500);
        Click(d.LabelApply[0]);
        const auto frames = DeviceFrames(serial);
        // Only the mode changed, yet all three commands go out again, and the address frame still
        // carries the static address beside the mode byte 01.
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(Hex(frames[2]), "F0 46 01 17 C0 A8 01 14 01 00 00 00 F7");
        EXPECT_EQ(s[SF::kLanMode], 1);
    });
    // A failed ASSERT inside the dialog's function leaves only that function, so this cleanup
    // still runs. Otherwise a later test would find COM 3 bound to a pseudo-terminal that is gone.
    qunsetenv("RACKPILOT_COM_PORTS");
    DeviceLink::SerialLink.Close();
}

TEST_F(SettingsProgramTest, LanPageOnALanLinkIsReadOnlyAndPollsOnlyWhileShownInDhcp) {
    // Mode 1 is DHCP. It is set before connecting so that the dialog opens with the mode already
    // in use.
    settings[SF::kLanMode] = 1;
    for (int k = 0; k < 4; ++k) settings[SF::kIpAddress + k] = quint8(20 + k);
    ConnectDevice(0x26);  // model 2, variant 6
    WithDialog(kSlot, false, [&](SettingsDialog& d) {
        // A full poll period passes while page 1 is shown. The timer alone must not cause a read.
        d.TimerLanDHCP.Advance(2000);  // labels page: no poll
        EXPECT_TRUE(FramesOf(DeviceLink::CmdReadIpSettings).empty());
        Click(d.LblSetup[0]);
        EXPECT_FALSE(d.FrameSubSetup[3]->isEnabled());
        EXPECT_TRUE(d.LanNotice->isVisible());
        EXPECT_FALSE(d.LabelApply[0]->isEnabled());
        // A click on the static caption must have no effect over a LAN link: the mode stays 1.
        Click(d.LabelLANMode[0]);
        EXPECT_EQ(d.LanMode, 1);
        d.TimerLanDHCP.Advance(2000);
        EXPECT_EQ(FramesOf(DeviceLink::CmdReadIpSettings).size(), 1u);
        EXPECT_EQ(d.TextLANIP[4]->text(), "20");
        // One byte at offset 26 replaces just the first part of the address, so 20 becomes 30
        // while the other bytes stay.
        sim.SetMemory(26, std::vector<quint8>{30});  // the amplifier got a new address
        // Two periods of 2000 ms add two reads to the first one, hence three in all; the count
        // stays at three once the page is left.
        d.TimerLanDHCP.Advance(4000);
        EXPECT_EQ(FramesOf(DeviceLink::CmdReadIpSettings).size(), 3u);
        EXPECT_EQ(d.TextLANIP[4]->text(), "30");
        Click(d.LblSetup[1]);
        d.TimerLanDHCP.Advance(4000);
        EXPECT_EQ(FramesOf(DeviceLink::CmdReadIpSettings).size(), 3u);
    });
    EXPECT_TRUE(FramesOf(DeviceLink::CmdSetIpAddress).empty());
}

TEST_F(SettingsProgramTest, LabelsOfATwoInputModelWriteAllEightNames) {
    const QByteArray name = QByteArrayLiteral("SIM").leftJustified(16);
    for (int i = 0; i < 16; ++i) settings[SF::kDeviceName + i] = quint8(name[i]);
    ConnectDevice(0x30);  // model 3: two inputs, two outputs
    // Names 0 to 3 are the inputs and 4 to 7 the outputs. This model shows two of each, so 2, 3, 6
    // and 7 have values but no visible box.
    for (int k = 0; k < 8; ++k)
        DeviceSlots::SetChannelName(kSlot, QStringLiteral("CH%1").arg(k), qint16(k));
    // A hidden output's name with letters of Windows-1252 beyond Latin-1 goes back unchanged.
    DeviceSlots::SetChannelName(kSlot, QStringLiteral("\u00c9T\u20ac"), 6);
    WithDialog(kSlot, false, [&](SettingsDialog& d) {
        d.RefreshFormSettings(kSlot);
        sim.ClearLog();  // the refill's read of the IP settings
        for (int k : {2, 3, 6, 7}) EXPECT_FALSE(d.TextInpName[k]->isVisible());
        Type(d.TextInpName[0], QStringLiteral("\u00e9"));  // not ASCII: the box is emptied
        EXPECT_EQ(d.TextInpName[0]->text(), "");
        Type(d.TextInpName[0], "CH0");
        // Refused at Apply: a name of blanks, a pasted name with a character beyond ASCII.
        struct Refusal {
            QLineEdit* box;
            QString text;
            const char* message;
        };
        // Each case breaks one rule only, so the single message must come from that rule's check
        // at Apply.
        const Refusal kRefused[] = {
            {d.TextNameDev, QStringLiteral("   "), "Please input a name"},
            {d.TextInpName[1], QStringLiteral("AB\u00e9"), "Some symbols are not admitted"}};
        for (const Refusal& r : kRefused) {
            SCOPED_TRACE(r.message);
            // Pasting instead of typing, because a typed character beyond ASCII empties the box at
            // once and would not reach Apply's own check. Ctrl+A first makes the paste replace the
            // old text.
            QApplication::clipboard()->setText(r.text);
            Click(r.box);
            EXPECT_TRUE(UserDriver::Key(r.box, Qt::Key_A, Qt::ControlModifier));
            EXPECT_TRUE(UserDriver::Key(r.box, Qt::Key_V, Qt::ControlModifier));
            d.ChangeTimer.Advance(500);
            TestSupport::MessageBoxes().Clear();
            Click(d.LabelApply[1]);
            ASSERT_EQ(Boxes().size(), 1u);
            EXPECT_EQ(Boxes()[0].Text, QLatin1String(r.message));
            EXPECT_EQ(Boxes()[0].Title, "Can't APPLY");
            // The refused text stays in the box for the user to correct.
            EXPECT_EQ(r.box->text(), r.text);
            EXPECT_TRUE(DeviceFrames(sim).empty());
            // Puts the valid text back, so the next case is refused for its own fault and not for
            // this one.
            Type(r.box, r.box == d.TextNameDev ? "SIM" : "CH1");
        }
        Type(d.TextNameDev, "STAGE");
        // Blanks around the name are dropped before it is padded to six bytes, so this is written
        // as "KICK" and two blanks.
        Type(d.TextInpName[0], "  KICK ");
        Type(d.TextInpName[5], "SUB");
        d.ChangeTimer.Advance(500);
        ASSERT_EQ(d.PageChanged[1], -1);
        Click(d.LabelApply[1]);
        d.ChangeTimer.Advance(500);
        EXPECT_EQ(d.PageChanged[1], 0);
    });
    const auto writes = FramesOf(DeviceLink::CmdWriteBlock);
    ASSERT_EQ(writes.size(), 3u);
    // Cuts off the nine header bytes and the closing F7, ten bytes in all. The last two header
    // bytes are the length: 00 10 is the sixteen of the device name, 00 18 is 24, four names of
    // six.
    auto payload = [](const std::vector<quint8>& f) {
        return QByteArray(reinterpret_cast<const char*>(f.data() + 9), qsizetype(f.size() - 10));
    };
    EXPECT_EQ(Hex({writes[0].begin(), writes[0].begin() + 9}), "F0 46 01 15 00 00 03 00 10");
    EXPECT_EQ(payload(writes[0]), "STAGE           ");
    EXPECT_EQ(Hex({writes[1].begin(), writes[1].begin() + 9}), "F0 46 01 15 00 00 D5 00 18");
    EXPECT_EQ(payload(writes[1]), "KICK  CH1   CH2   CH3   ");
    EXPECT_EQ(Hex({writes[2].begin(), writes[2].begin() + 9}), "F0 46 01 15 00 02 0C 00 18");
    // Index 5, the second output, has the new name, and the hidden outputs go out too. In
    // Windows-1252 the accented letter is the single byte C9 and the euro sign 80, so name 6 fills
    // three bytes and three blanks.
    EXPECT_EQ(payload(writes[2]), QByteArray("CH4   SUB   \xc9T\x80   CH7   "));
    // An applied name must also reach the places that show it outside the dialog: the device
    // table, the tile in the main window and the title of the edit window already open.
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Name, "STAGE");
    EXPECT_EQ(Tile(kSlot)->LabelName->text(), "STAGE");
    EXPECT_TRUE(app->EditWindow().Window().windowTitle().startsWith("STAGE - IP:127.0.0.1"))
        << app->EditWindow().Window().windowTitle().toStdString();
}

TEST_F(SettingsProgramTest, GainPowerSaveAndRecallModeEachSendTheirOwnCommand) {
    program[PF::kAmpGain] = 0xA9;  // 21 dBu, middle gain, bits 3..7 = 0xA8
    settings[SF::kRecallOptions] = 0x8C;
    ConnectDevice(0x01);
    WithDialog(kSlot, false, [&](SettingsDialog& d) {
        Click(d.LblSetup[5]);
        EXPECT_TRUE(d.LabelAmpGain[4]->isVisible());
        // The choice goes into the low three bits and the upper five are kept: 0xA8 with 3 is
        // 0xAB, the byte expected in the frame.
        Click(d.LabelAmpGain[3]);
        d.ChangeTimer.Advance(500);
        Click(d.LabelApply[5]);

        Click(d.LblSetup[8]);
        EXPECT_FALSE(d.LabelStandByModeTime[1]->isEnabled());
        // Stand-by has to be switched on first; its time captions are disabled until then, and the
        // next click would do nothing.
        Click(d.LabelStandByModeEn);
        Click(d.LabelStandByModeTime[1]);
        d.ChangeTimer.Advance(500);
        Click(d.LabelApply[8]);

        Click(d.LblSetup[2]);
        EXPECT_FALSE(SettingsParts::IsMarked(d.ShapeLabelRecallMode[2]));
        EXPECT_TRUE(SettingsParts::IsMarked(d.ShapeLabelRecallMode[3]));
        // Modes 2 and 3 share bit 3 of the recall options: clear for 2, set for 3. So 0x8C becomes
        // 0x84 here and 0x8C again after the later click on 3, with the other bits untouched.
        Click(d.LabelRecallMode[2]);
        EXPECT_TRUE(SettingsParts::IsMarked(d.ShapeLabelRecallMode[2]));
        d.ChangeTimer.Advance(500);
        Click(d.LabelApply[2]);
        Click(d.LabelRecallMode[3]);
        EXPECT_FALSE(SettingsParts::IsMarked(d.ShapeLabelRecallMode[2]));
        d.ChangeTimer.Advance(500);
        Click(d.LabelApply[2]);
    });
    // The power-save page sends two commands for one Apply: 24 with stand-by on and time 1, then
    // 25 for sleep, which is all zero as it was not touched. The recall mode has no command of its
    // own here but is a one-byte block write.
    EXPECT_EQ(HexFrames(sim), (QStringList{"F0 46 01 27 AB 00 00 00 00 00 00 00 F7",
                                           "F0 46 01 24 01 01 00 00 00 00 00 00 F7",
                                           "F0 46 01 25 00 00 00 00 00 00 00 00 F7",
                                           "F0 46 01 15 00 00 38 00 01 84 F7",
                                           "F0 46 01 15 00 00 38 00 01 8C F7"}));
    EXPECT_EQ(DeviceTables::ProgramImages[kSlot][PF::kAmpGain], 0xAB);
    EXPECT_EQ(DeviceTables::DeviceSettings[kSlot][SF::kPowerSave + 3], 1);
}

// Each Apply button's Cancel puts the page back as the device copies hold it and sends nothing;
// the administrator password goes to the device only with the current one typed.
TEST_F(SettingsProgramTest, CancelRefillsEachPageAndTheAdministratorPasswordNeedsTheCurrentOne) {
    // Passwords are six bytes padded with blanks, and the blank counts when one is typed, as the
    // two tries below show.
    const QByteArray admin = "admin ";
    for (int i = 0; i < 6; ++i) settings[SF::kAdminPassword + i] = quint8(admin[i]);
    const QByteArray name = QByteArrayLiteral("STAGE").leftJustified(16);
    for (int i = 0; i < 16; ++i) settings[SF::kDeviceName + i] = quint8(name[i]);
    ConnectDevice(0x21);
    DeviceTables::ProgramLists[kSlot].AdminState = 1;
    WithDialog(kSlot, false, [&](SettingsDialog& d) {
        // Page and Apply index are separate because page 3 has two Apply buttons: 20 for the lock
        // mode and 3 for the user password.
        struct Case {
            int page, apply;
            std::function<void()> edit;
            std::function<bool()> refilled;
        };
        const Case kCases[] = {
            {1, 1, [&] { Type(d.TextNameDev, "OTHER"); },
             [&] { return d.TextNameDev->text() == "STAGE"; }},
            {5, 5, [&] { Click(d.LabelAmpGain[1]); },
             [&] { return d.AmpGainByte == program[PF::kAmpGain]; }},
            {2, 2, [&] { Click(d.LabelRecallMode[0]); },
             [&] { return !SettingsParts::IsMarked(d.ShapeLabelRecallMode[0]); }},
            {8, 8, [&] { Click(d.LabelSleepModeEn); },
             [&] { return !SettingsParts::IsMarked(d.ShapeSleepModeEn); }},
            {3, 20, [&] { Click(d.LabelLockMode[0]); },
             [&] { return !SettingsParts::IsMarked(d.ShapeLockMode[0]); }},
            {3, 3, [&] { Type(d.TextUserNew, "new"); },
             [&] { return d.TextUserNew->text().isEmpty(); }},
            {4, 4, [&] { Type(d.textAdmin, "admin "); },
             [&] { return d.textAdmin->text().isEmpty(); }},
        };
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.apply);
            Click(d.LblSetup[c.page]);
            c.edit();
            d.ChangeTimer.Advance(500);
            // Proves that the edit was seen as a change. Without it, a click that did nothing
            // would let the Cancel check pass.
            ASSERT_EQ(d.PageChanged[c.apply], -1);
            Click(d.LabelCancel[c.apply]);
            EXPECT_TRUE(c.refilled());
            d.ChangeTimer.Advance(500);
            EXPECT_EQ(d.PageChanged[c.apply], 0);
        }
        EXPECT_TRUE(DeviceFrames(sim).empty());

        Type(d.textAdmin, "admin");  // without its padding
        Type(d.textAdminNew, "root");
        d.ChangeTimer.Advance(500);
        TestSupport::MessageBoxes().Clear();
        Click(d.LabelApply[4]);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, InstalledText("StrWrongPassword"));
        EXPECT_TRUE(DeviceFrames(sim).empty());
        // Lets the pause after the wrong password run out before the next try.
        d.ChangeTimer.Advance(1000);  // the wait after a wrong password
        Type(d.textAdmin, "admin ");
        d.ChangeTimer.Advance(500);
        Click(d.LabelApply[4]);
        EXPECT_EQ(d.textAdminNew->text(), "");
    });
    // The one frame of the whole dialog: six bytes, "root" and two blanks. The Cancels and the
    // wrong password sent nothing.
    EXPECT_EQ(HexFrames(sim), QStringList{"F0 46 01 15 00 00 27 00 06 72 6F 6F 74 20 20 F7"});

    // The password dialog's Cancel after a wrong try switches nothing. The lock button is there
    // for a user: an administrator's edit window keeps it greyed, so the window opens anew for
    // a user.
    DeviceTables::ProgramLists[kSlot].AdminState = 0;
    app->EditWindow().Window().close();
    OpenEditWindow();
    ASSERT_TRUE(app->EditWindow().Window().ToolbarImages[EditToolbar::UiLock]->isEnabled());
    sim.ClearLog();
    // The checks sit in a function that runs only if the dialog appears, so this flag catches the
    // case where the button opens nothing.
    bool ran = false;
    InNextDialog<PasswordDialog>(ran, [&](PasswordDialog& d) {
        EXPECT_TRUE(UserDriver::Type(d.PasswordBox, "wrong"));
        d.RetryTimer.SetManual(true);
        d.RetryTimer.Advance(1000);
        Click(d.AnswerButtons[1]);
        EXPECT_FALSE(d.isVisible());
    });
    Click(app->EditWindow().Window().ToolbarImages[EditToolbar::UiLock]);
    EXPECT_TRUE(ran);
    EXPECT_EQ(DeviceTables::DeviceSettings[kSlot][SF::kUiLock], 0);
    EXPECT_TRUE(DeviceFrames(sim).empty());
}

TEST_F(SettingsProgramTest, GroupResetOfAnInputClearsItsGroupSettingsOnTheDevice) {
    // One bit for each of four inputs, all set, so the test can see that the reset clears exactly
    // one.
    settings[SF::kDeviceGroupBits] = 0x0F;
    ConnectDevice(0x01);
    Main().Groups.GroupTable[0].InUse = -1;
    // Members has four places for each device slot, so slot * 4 + 1 is the second input, B.
    Main().Groups.GroupTable[0].Members[kSlot * 4 + 1] = -1;
    WithDialog(kSlot, false, [&](SettingsDialog& d) {
        Click(d.LblSetup[7]);
        EXPECT_FALSE(d.LabelReset[1]->isEnabled());  // input B is in a group of the project
        EXPECT_TRUE(d.LabelReset[2]->isEnabled());
        // One queued answer serves one question: the first click is declined and sends nothing,
        // the second finds the queue empty and gets Yes.
        TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::No);
        Click(d.LabelReset[2]);
        EXPECT_TRUE(DeviceFrames(sim).empty());
        Click(d.LabelReset[2]);  // Yes
    });
    EXPECT_EQ(HexFrames(sim), (QStringList{"F0 46 01 04 04 02 00 78 00 00 00 00 F7",
                                           "F0 46 01 15 00 00 56 00 02 00 00 F7",
                                           "F0 46 01 15 00 00 5A 00 01 0B F7"}));
    // Input index 2 is bit 2, so 0x0F without 0x04 leaves 0x0B, both in the copy and in the last
    // frame.
    EXPECT_EQ(DeviceTables::DeviceSettings[kSlot][SF::kDeviceGroupBits], 0x0B);
}

// What a settings page shows: each box's text, and the picture of every other control without
// children (captions, marks, button frames). Boxes are read, not drawn, so the caret counts not.
QList<QByteArray> PageLook(QWidget* page) {
    QList<QByteArray> look;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        // Hidden controls are left out, so one that appears or vanishes changes the list's length
        // and the comparison fails.
        if (!w->isVisible()) continue;
        if (auto* box = qobject_cast<QLineEdit*>(w)) {
            look << box->text().toUtf8();
        } else if (w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) {
            // Containers are skipped because their picture would include their children, and with
            // them the text boxes and their caret.
            const QImage picture = w->grab().toImage();
            // The bytes are copied into the array, since the picture is gone at the end of this
            // step.
            look << QByteArray(reinterpret_cast<const char*>(picture.constBits()),
                               picture.sizeInBytes());
        }
    }
    return look;
}

// Finds the pages, buttons and controls through the dialog's own arrays and widget tree, so the
// probe needs no list of cases to keep up to date.
class SettingsCancelProbe : public SettingsProgramTest {
protected:
    // Every page of the menu, as a user meets it: each change a user can make on a page with a
    // Cancel button (a digit typed into a box, a caption clicked) that marks the page changed is
    // undone by the page's Cancel, which shows the page as it was. The pages whose Cancel undid
    // a change.
    std::set<int> ProbeEveryPage(SettingsDialog& d) {
        std::set<int> undone;
        for (int p = 0; p < SettingsDialog::kPages; ++p) {
            if (!d.LblSetup[p] || !d.LblSetup[p]->isVisible()) continue;
            Click(d.LblSetup[p]);
            QWidget* page = d.FramePage[std::size_t(p)];
            if (!page || !page->isVisible()) {
                ADD_FAILURE() << "page " << p << " does not show";
                continue;
            }
            // A page can have more than one Cancel, so each visible button that lies inside the
            // page is collected.
            std::vector<int> cancels;
            for (int k = 0; k < SettingsDialog::kApplyCount; ++k)
                if (d.LabelCancel[k] && d.LabelCancel[k]->isVisible() &&
                    page->isAncestorOf(d.LabelCancel[k]))
                    cancels.push_back(k);
            if (cancels.empty()) continue;
            QList<QWidget*> changes;
            // The controls are listed before the first change, because a click may hide, show or
            // disable others while the probe runs.
            for (QWidget* w : page->findChildren<QWidget*>()) {
                if (!w->isVisible() || !w->isEnabled()) continue;
                auto* box = qobject_cast<QLineEdit*>(w);
                auto* caption = qobject_cast<ClickLabel*>(w);
                // Read-only boxes cannot be changed by a user. The Apply and Cancel captions are
                // left out because clicking them would send the page or refill it in the middle of
                // the probe.
                if ((box && !box->isReadOnly()) ||
                    (caption &&
                     std::find(d.LabelApply.begin(), d.LabelApply.end(), caption) ==
                         d.LabelApply.end() &&
                     std::find(d.LabelCancel.begin(), d.LabelCancel.end(), caption) ==
                         d.LabelCancel.end()))
                    changes << w;
            }
            // Two ticks let marks and button states settle, so the picture taken next is that of a
            // page at rest.
            d.ChangeTimer.Advance(1000);
            const QList<QByteArray> before = PageLook(page);
            for (QWidget* w : changes) {
                SCOPED_TRACE(UserDriver::Describe(w).toStdString());
                // A digit is accepted by number boxes and name boxes alike, so one edit serves
                // both kinds.
                if (auto* box = qobject_cast<QLineEdit*>(w))
                    Type(box, box->text() + QStringLiteral("7"));
                else
                    Click(w);
                d.ChangeTimer.Advance(500);
                // The mark that appeared tells which Cancel belongs to this control; on page 3 it
                // may be either of two.
                const auto changed = std::find_if(cancels.begin(), cancels.end(),
                                                  [&](int k) { return d.PageChanged[k] != 0; });
                if (changed == cancels.end()) continue;  // not a change this page keeps
                Click(d.LabelCancel[*changed]);
                d.ChangeTimer.Advance(1000);
                EXPECT_EQ(d.PageChanged[*changed], 0) << "page " << p;
                // Compared inside EXPECT_TRUE, because EXPECT_EQ would print the raw picture bytes
                // of both lists on a failure.
                EXPECT_TRUE(PageLook(page) == before)
                    << "page " << p << ": Cancel " << *changed << " left the change shown";
                undone.insert(*changed);
            }
        }
        return undone;
    }
};

TEST_F(SettingsCancelProbe, CancelShowsEveryChangedPageAsItWas) {
    const QByteArray name = QByteArrayLiteral("STAGE").leftJustified(16);
    for (int i = 0; i < 16; ++i) settings[SF::kDeviceName + i] = quint8(name[i]);
    ConnectDevice(0x21);
    DeviceTables::ProgramLists[kSlot].AdminState = 1;
    WithDialog(kSlot, false, [&](SettingsDialog& d) {
        // An exact set, so a button that stops undoing changes fails the test just as an
        // unexpected one does. 0 is not in it; the LAN page is probed on the serial link below.
        EXPECT_EQ(ProbeEveryPage(d), (std::set<int>{1, 2, 3, 4, 5, 8, 20}));
    });
    EXPECT_TRUE(DeviceFrames(sim).empty());

    // The LAN page takes edits on a serial link only.
    AmpSim::Simulator serial;
    ASSERT_NO_FATAL_FAILURE(ConnectSerial(serial, Main().Slots()));
    WithDialog(kSerialSlot, false, [&](SettingsDialog& d) {
        serial.ClearLog();
        // Only the LAN page matters here, as the other indices were pinned above.
        EXPECT_TRUE(ProbeEveryPage(d).contains(0));
        // The LAN page's fill asks what the amplifier uses; nothing is written.
        for (const QString& frame : HexFrames(serial))
            EXPECT_EQ(frame, "F0 46 01 16 00 00 00 00 00 00 00 00 F7");
    });
    qunsetenv("RACKPILOT_COM_PORTS");
    DeviceLink::SerialLink.Close();
}

}  // namespace
