/*
 * Drives a device tile inside a real main window and checks what its buttons do to the device
 * table, the groups, the discovery lists and the simulated device. Slot 3 starts out listed but
 * off line, and tests that need a live link call Connect first. Dialogs and windows that the tile
 * would open are replaced by service hooks that record the call. Several tests also check that the
 * Busy and ConnectDialogOpen flags are back to 0 once an action has ended, whether it was carried
 * out, refused or answered with No.
 */
#include <QTest>

#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/tests/mainwinfixture.h"
#include "tools/ampsim/simulator.h"

namespace {

using Platform::MsgResult;
using TestSupport::MessageBoxes;

class TileTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(Start());
        AddDevice(3, "127.0.0.1", "001A2B3C4D5E");
    }
    // Brings the slot on line without the connect dialog: it opens the TCP link, sets the flag by
    // hand and then refreshes, since setting the flag alone does not repaint the tile. The log is
    // cleared last so that a test sees just its own frames.
    void Connect() {
        ASSERT_TRUE(sim.Start());
        ASSERT_EQ(DeviceLink::TcpLink.Connect(3, "127.0.0.1", sim.Port(), 2000), 0);
        DeviceTables::DeviceTable[3].Connected = -1;
        DeviceSlots::RefreshConnectState(3);
        sim.ClearLog();
    }
    AmpSim::Simulator sim;
};

TEST_F(TileTest, LoadShowsTheDeviceAndFindsItByHandle) {
    DeviceTileWidget* tile = Tile(3);
    EXPECT_EQ(DeviceTables::DeviceTable[3].TileWindow, tile->Handle());
    EXPECT_EQ(tile->LabelIP->text(), "127.0.0.1");
    EXPECT_EQ(tile->BtnIpUSB->Caption(), "127.0.0.1");
    EXPECT_EQ(tile->LabelConnect->text(), "OFF-LINE");
    EXPECT_EQ(tile->BtnConnect->Status(), 0);
    EXPECT_EQ(tile->LabelConnect->toolTip(), InstalledText("StrConnectToolTip"));
    // The tile finds its slot by looking for its own handle in the device table, so the TileWindow
    // entry checked above must be right.
    EXPECT_EQ(tile->FindTileDevice(), 3);

    Connect();
    EXPECT_EQ(tile->LabelConnect->text(), "ON-LINE");
    EXPECT_EQ(tile->BtnConnect->Status(), 1);
}

// A conflicting group channel only loses its flag; a plain member's bit is cleared on the device.
TEST_F(TileTest, DisconnectClearsGroupBitsReleasesAndRemembersTheDevice) {
    Connect();
    // Byte 90 holds one group bit per channel: 0x06 sets bits 1 and 2, for the two channels
    // entered as members below.
    DeviceTables::DeviceSettings[3][90] = 0x06;
    GroupRecord& g = main->Groups.GroupTable[1];
    g.InUse = -1;
    g.Members[3 * 4 + 1] = -1;
    g.Members[3 * 4 + 2] = -1;
    // Channel 1 is marked as conflicting and channel 2 is not, so a single disconnect runs through
    // both treatments.
    main->Groups.ChannelConflict[3 * 4 + 1] = -1;
    std::vector<std::pair<int, int>> refreshed;
    main->Services.RefreshGroupWindow = [&](qint16 grp, qint16 d) {
        refreshed.push_back({grp, d});
    };

    // The question appears during the click, so its answer has to be waiting before it.
    MessageBoxes().QueueAnswer(MsgResult::Yes);
    Tile(3)->BtnConnect->Click();
    ASSERT_EQ(MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(MessageBoxes().Shown()[0].Text,
              InstalledText("StrDisconnectDevice") + ": 127.0.0.1 - " +
                  InstalledText("StrUniqueiDlc") + "= 001A2B3C4D5E,\n" +
                  InstalledText("StrAreyuoSure"));
    // The meter poll runs on: its reads are left out.
    const auto sent = [this] { return sim.FramesWithout(DeviceLink::CmdReadMeters); };
    // The simulator logs frames on its own time, so the test waits up to two seconds for both to
    // arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent().size() >= 2; }, 2000));
    const auto frames = sent();
    ASSERT_EQ(frames.size(), 2u);
    // The group byte must be written before the release, while the device is still connected.
    EXPECT_EQ(frames[0][3], DeviceLink::CmdWriteBlock);
    EXPECT_EQ(frames[1][3], DeviceLink::CmdRelease);
    // Only bit 2 was cleared: 0x06 without 0x04 is 0x02. Channel 1 keeps its bit and loses its
    // conflict flag, at index 3 * 4 + 1 = 13.
    EXPECT_EQ(DeviceTables::DeviceSettings[3][90], 0x02);
    EXPECT_EQ(main->Groups.ChannelConflict[13], 0);
    // Two channels of the same group left it, yet the group window is refreshed once.
    EXPECT_EQ(refreshed, (std::vector<std::pair<int, int>>{{1, 3}}));
    EXPECT_EQ(DeviceTables::DeviceTable[3].Connected, 0);
    EXPECT_FALSE(DeviceLink::TcpLink.IsConnected(3));
    EXPECT_EQ(Tile(3)->LabelConnect->text(), "OFF-LINE");
    EXPECT_EQ(main->Discovery.LanUdidList[1], (std::pair<QString, QString>("001A2B3C4D5E", "LAN")));
    EXPECT_EQ(DeviceLink::Busy, 0);
}

// Answering No must leave the link up and send nothing apart from the meter reads that keep
// running.
TEST_F(TileTest, DisconnectAnsweredNoChangesNothing) {
    Connect();
    MessageBoxes().QueueAnswer(MsgResult::No);
    Tile(3)->ConnectOrDisconnect();
    EXPECT_EQ(DeviceTables::DeviceTable[3].Connected, -1);
    EXPECT_TRUE(sim.FramesWithout(DeviceLink::CmdReadMeters).empty());
    EXPECT_EQ(DeviceLink::Busy, 0);
}

TEST_F(TileTest, ConnectOpensTheDialogWithTheFlagsSetUnlessThereIsNoNetwork) {
    // These start at 0 so that values seen while the dialog is open, -1 for both flags, cannot be
    // mistaken for ones that were not recorded.
    qint16 openFlag = 0, busy = 0, device = 0;
    int opened = 0;
    main->Services.ShowConnectDialog = [&](qint16 slot) {
        ++opened;
        device = slot;
        openFlag = main->Shared().ConnectDialogOpen;
        busy = DeviceLink::Busy;
    };
    Tile(3)->ConnectOrDisconnect();
    // The outcome depends on the machine running the test. If its first local address is a
    // loopback one, the tile reports a missing network and must not open the dialog.
    const bool network = !Platform::TcpLink::LocalAddresses().first().startsWith("127.");
    if (network) {
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(openFlag, -1);
        EXPECT_EQ(busy, -1);
        EXPECT_EQ(device, 3);
    } else {
        EXPECT_EQ(opened, 0);
        ASSERT_EQ(MessageBoxes().Shown().size(), 1u);
        EXPECT_EQ(MessageBoxes().Shown()[0].Text, InstalledText("StrWLANorLANnotfound"));
    }
    EXPECT_EQ(main->Shared().ConnectDialogOpen, 0);
    EXPECT_EQ(DeviceLink::Busy, 0);
}

// The change-address dialog shares the ConnectDialogOpen flag with the connect dialog. Once the
// slot is connected, the same click does nothing, so the count stays at 1.
TEST_F(TileTest, ChangeLinkOnlyWhileNotConnected) {
    int opened = 0;
    main->Services.ShowChangeIpDialog = [&](qint16 slot) {
        ++opened;
        EXPECT_EQ(main->Shared().ConnectDialogOpen, -1);
        EXPECT_EQ(slot, 3);
    };
    Tile(3)->BtnIpUSB_Click();
    EXPECT_EQ(opened, 1);
    Connect();
    Tile(3)->BtnIpUSB_Click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(main->Shared().ConnectDialogOpen, 0);
}

// A device that has not been read has no firmware version, and its id is cleared here. Both lines
// must show a question mark, not an empty value.
TEST_F(TileTest, InformationShowsQuestionMarksForUnknownFirmwareAndId) {
    DeviceTables::DeviceTable[3].UniqueId.clear();
    DeviceTables::DeviceTable[3].ModelCode = 6;
    DeviceSlots::StoreDeviceName(3, "Sub Left");
    const QStringList lines = Tile(3)->AboutLines();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], InstalledText("StrDeviceModel") + ": Valdor 2-1200");
    EXPECT_EQ(lines[1], InstalledText("StrDeviceNameLc") + ":  Sub Left");
    EXPECT_EQ(lines[2], InstalledText("StrFwVersion") + ":   ?");
    EXPECT_EQ(lines[3], InstalledText("StrUniqueiDlc") + ":    ?");
    EXPECT_EQ(lines[5], InstalledText("StrStatus") + ":       " + InstalledText("StrOFFLINE"));
}

TEST_F(TileTest, RemovalIsRefusedWhileEditedOrGrouped) {
    struct Case {
        const char* why;
        bool edit;
    };
    for (const Case& c :
         {Case{"StrEditwindowisopen", true}, Case{"StritispresentinaGroup", false}}) {
        SCOPED_TRACE(c.why);
        // Boxes, groups and the edit flag are reset on each pass, so that exactly one reason for
        // refusal is present.
        MessageBoxes().Clear();
        Grouping::ResetAllGroups(main->Groups);
        DeviceTables::DeviceTable[3].EditOpen = c.edit ? -1 : 0;
        if (!c.edit) {
            main->Groups.GroupTable[4].InUse = -1;
            // One channel in a group, here channel 0 of slot 3, is enough to block the removal.
            main->Groups.GroupTable[4].Members[3 * 4] = -1;
        }
        Tile(3)->ImgWinBtn_Click();
        ASSERT_EQ(MessageBoxes().Shown().size(), 1u);
        EXPECT_EQ(MessageBoxes().Shown()[0].Text,
                  InstalledText("StrCantremovedevice") + ", " + InstalledText(c.why));
        EXPECT_EQ(DeviceTables::DeviceTable[3].Listed, -1);
        EXPECT_NE(main->Tiles().Find(3), nullptr);
        EXPECT_EQ(DeviceLink::Busy, 0);
    }
}

// The id goes to the removed list and not to the LAN list, where a disconnect would put it. A tile
// cell of 255 means the slot has no tile.
TEST_F(TileTest, RemovingAnUnconnectedLanDeviceKeepsItOffTheDiscoveryList) {
    MessageBoxes().QueueAnswer(MsgResult::Yes);
    Tile(3)->ImgWinBtn_Click();
    EXPECT_EQ(DeviceTables::DeviceTable[3].Listed, 0);
    EXPECT_EQ(DeviceTables::DeviceTable[3].TileCell, 255);
    EXPECT_EQ(main->Tiles().Find(3), nullptr);
    EXPECT_EQ(main->Discovery.RemovedUdidList[1],
              (std::pair<QString, QString>("001A2B3C4D5E", "LAN")));
    EXPECT_TRUE(main->Discovery.LanUdidList[1].first.isEmpty());
    EXPECT_EQ(main->Shared().ConnectDialogOpen, 0);
}

// One device at a time has the edit window. Opening it for slot 4 takes it from slot 3, whose
// window entry goes to 255, and the orange name colour moves along with it.
TEST_F(TileTest, OpeningTheEditWindowMovesItFromAnotherDevice) {
    AddDevice(4, "192.168.0.44");
    std::vector<int> shown;
    main->Services.ShowEditWindow = [&](qint16 d) { shown.push_back(d); };
    Tile(3)->ImageEditDev_Click();
    EXPECT_EQ(DeviceTables::DeviceTable[3].EditOpen, -1);
    Tile(4)->ImageEditDev_Click();
    EXPECT_EQ(DeviceTables::DeviceTable[3].EditOpen, 0);
    EXPECT_EQ(DeviceTables::DeviceTable[3].EditWindow, 255);
    EXPECT_EQ(DeviceTables::DeviceTable[4].EditOpen, -1);
    EXPECT_EQ(shown, (std::vector<int>{3, 4}));
    EXPECT_EQ(Tile(4)->LabelName->palette().color(QPalette::WindowText), QColor(250, 160, 28));
    EXPECT_EQ(Tile(3)->LabelName->palette().color(QPalette::WindowText), QColor(224, 224, 224));
    EXPECT_EQ(DeviceLink::Busy, 0);
}

// The slot is not connected here. The clicks still turn settings bytes 60 and 61 to 1 and call the
// send hooks, the mute with channel 9.
TEST_F(TileTest, MuteAndStandbyToggleTheSettingsBytes) {
    std::vector<std::pair<int, int>> mutes;
    int standbys = 0;
    main->Services.SendMute = [&](qint16 d, qint16 ch) { mutes.push_back({d, ch}); };
    main->Services.SendStandby = [&](qint16) { ++standbys; };
    Tile(3)->BtnMasterMute->Click();
    EXPECT_EQ(DeviceTables::DeviceSettings[3][60], 1);
    EXPECT_EQ(mutes, (std::vector<std::pair<int, int>>{{3, 9}}));
    Tile(3)->BtnStandby->Click();
    EXPECT_EQ(DeviceTables::DeviceSettings[3][61], 1);
    EXPECT_EQ(Tile(3)->BtnStandby->Status(), 1);
    EXPECT_EQ(standbys, 1);
}

}  // namespace
