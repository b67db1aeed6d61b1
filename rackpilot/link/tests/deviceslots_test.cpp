/*
 * Drives the slot functions against the global device tables and checks both the table contents
 * and the calls the views receive. The fixture points DeviceSlots::Views at a FakeViews whose
 * tiles and windows write into one shared log, so comparing that list also fixes the order of
 * calls. Tests that need a tile go through ListWithTile, which empties the log so that what
 * follows holds only the action under test. Connected and EditOpen have to be set after that
 * helper, because showing a tile resets them.
 */
#include "rackpilot/link/deviceslots.h"

#include <gtest/gtest.h>

#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/slotwindows.h"
#include "rackpilot/link/tests/fakeviews.h"
#include "rackpilot/link/tests/linktestutil.h"

namespace {
class DeviceSlotsTest : public SlotTableTest {
protected:
    void SetUp() override {
        SlotTableTest::SetUp();
        // The pointer is global while views belongs to one test's fixture, so it has to be set
        // anew for each test.
        DeviceSlots::Views = &views;
    }
    // Lists a LAN device in slot with its tile created.
    FakeTile& ListWithTile(qint16 slot) {
        DeviceEntry& e = DeviceTables::DeviceTable[slot];
        // ShowDeviceTile ignores a slot that is not listed, so this has to come first.
        e.Listed = -1;
        e.Address = "192.168.0.20";
        DeviceSlots::ShowDeviceTile(slot);
        views.Log.clear();
        return static_cast<FakeTile&>(*views.Tiles().Find(slot));
    }
    FakeViews views;
};

// Reads the raw name field, bytes 3 to 18 of the settings block, with its padding, so tests can
// see what GetDeviceName would trim.
QString NameBytes(qint16 slot) {
    const auto& s = DeviceTables::DeviceSettings[slot];
    return QString::fromLatin1(reinterpret_cast<const char*>(s.data() + 3), 16);
}
}  // namespace

TEST_F(DeviceSlotsTest, ModelHelpersFollowTheModelCode) {
    struct Case {
        qint16 code, four, channels;
    };
    // Codes 0, 1, 2 and 8 count as four-channel, 3 and 7 as two-channel; 9 and -1 match neither
    // group and give no channels.
    const Case kCases[] = {{0, 1, 4}, {1, 1, 4}, {2, 1, 4}, {3, 0, 2},
                           {7, 0, 2}, {8, 1, 4}, {9, 0, 0}, {-1, 0, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.code);
        DeviceTables::DeviceTable[4].ModelCode = c.code;
        EXPECT_EQ(DeviceSlots::IsFourChannelModel(4), c.four);
        EXPECT_EQ(DeviceSlots::GetInputCount(4), c.channels);
        EXPECT_EQ(DeviceSlots::GetOutputCount(4), c.channels);
        EXPECT_EQ(DeviceSlots::GetModelCode(4), 0);  // the meters' 6 dB step stays 0
    }
    EXPECT_EQ(DeviceSlots::GetInputCount(33), 0);
}

TEST_F(DeviceSlotsTest, ClearedSlotReadsAsFree) {
    DeviceEntry& e = DeviceTables::DeviceTable[2];
    // The values are given by position, so a change to the field order of DeviceEntry has to be
    // followed here.
    e = {-1, -1,  2,  "10.0.0.2", 2, 5,  -1, "Amp",       "AABBCCDDEEFF", 0,           3,
         7,  255, 99, 98,         4, {}, 0,  "Front.mlc", "IP:10.0.0.2",  " - P1: Amp"};
    // The shown channel is kept in the views' SlotState, not in the entry, so clearing a slot has
    // to reset it separately, to 9.
    views.Slots().EditChannel[2] = 3;
    DeviceSlots::ClearDeviceSlot(2);
    EXPECT_EQ(e.Connected, 0);
    EXPECT_EQ(e.Listed, 0);
    EXPECT_EQ(e.Link, 0);
    EXPECT_EQ(e.ModelCode, 0);
    EXPECT_EQ(e.ComPort, 0);
    // Cleared does not mean zero throughout: Variant returns to 6, and the cell and window fields
    // to 255.
    EXPECT_EQ(e.Variant, 6);
    EXPECT_EQ(e.TileCell, 255);
    EXPECT_EQ(e.AuxCell, 255);
    EXPECT_EQ(e.TileWindow, 255);
    EXPECT_EQ(e.EditWindow, 255);
    EXPECT_TRUE(e.Address.isEmpty() && e.Name.isEmpty() && e.UniqueId.isEmpty());
    EXPECT_TRUE(e.PendingProgramFile.isEmpty());  // a new device here has no program waiting
    EXPECT_EQ(views.Slots().EditChannel[2], 9);
}

TEST_F(DeviceSlotsTest, FindFreeSlotNeverReturnsSlotZero) {
    // Slot 0 is left out of this loop, so the 255 below, the answer for no free slot, also shows
    // that the search does not offer it.
    for (int s = 1; s <= 32; ++s) DeviceTables::DeviceTable[s].Listed = -1;
    EXPECT_EQ(DeviceSlots::FindFreeDeviceSlot(), 255);
    DeviceTables::DeviceTable[17].Listed = 0;
    DeviceTables::DeviceTable[30].Listed = 0;
    EXPECT_EQ(DeviceSlots::FindFreeDeviceSlot(), 17);
}

TEST_F(DeviceSlotsTest, DeviceNameIsSpacePaddedInTheSettingsBlock) {
    // The name takes bytes 3 to 18, so byte 19 is the first one past it; the marker would change
    // if a long name ran over.
    DeviceTables::DeviceSettings[1][19] = 0x5A;
    ASSERT_TRUE(DeviceSlots::StoreDeviceName(1, "Amp 1"));
    EXPECT_EQ(NameBytes(1), "Amp 1           ");
    EXPECT_EQ(DeviceTables::DeviceTable[1].Name, "Amp 1");
    EXPECT_EQ(DeviceSlots::GetDeviceName(1), "Amp 1");

    // The block keeps the leading blank and the first 16 characters as typed, while the entry gets
    // the whole text with its outer blanks trimmed.
    ASSERT_TRUE(DeviceSlots::StoreDeviceName(1, " Front Of House Left "));  // cut to 16 bytes
    EXPECT_EQ(NameBytes(1), " Front Of House ");
    EXPECT_EQ(DeviceTables::DeviceTable[1].Name, "Front Of House Left");
    EXPECT_EQ(DeviceTables::DeviceSettings[1][19], 0x5A);  // the byte after the name is untouched

    DeviceTables::DeviceSettings[2].fill(' ');
    EXPECT_EQ(DeviceSlots::GetDeviceName(2), "");
}

TEST_F(DeviceSlotsTest, NamesWithoutSingleByteFormChangeNothing) {
    ASSERT_TRUE(DeviceSlots::StoreDeviceName(1, "Old"));
    EXPECT_FALSE(DeviceSlots::StoreDeviceName(1, QString::fromUtf8("设备")));
    // SetDeviceName writes the padded name back into its argument on success, so a refusal must
    // leave this text as it was.
    QString typed = QString::fromUtf8("舞台");
    EXPECT_FALSE(DeviceSlots::SetDeviceName(1, typed));
    EXPECT_EQ(typed, QString::fromUtf8("舞台"));
    EXPECT_EQ(NameBytes(1), "Old             ");
    EXPECT_EQ(DeviceTables::DeviceTable[1].Name, "Old");
}

// Unlike StoreDeviceName, this call changes the settings block and the caller's string but not the
// table entry.
TEST_F(DeviceSlotsTest, SetDeviceNamePadsTheCallersTextAndLeavesTheEntry) {
    DeviceTables::DeviceTable[1].Name = "Kept";
    QString name = "Sub";
    ASSERT_TRUE(DeviceSlots::SetDeviceName(1, name));
    EXPECT_EQ(name, "Sub             ");
    EXPECT_EQ(NameBytes(1), "Sub             ");
    EXPECT_EQ(DeviceTables::DeviceTable[1].Name, "Kept");
}

TEST_F(DeviceSlotsTest, ShowTileCreatesItOnceAndStartsOffline) {
    DeviceEntry& e = DeviceTables::DeviceTable[5];
    e.Listed = -1;
    e.Connected = -1;
    e.EditOpen = -1;
    DeviceSlots::ShowDeviceTile(5);
    DeviceSlots::ShowDeviceTile(5);
    // The second call creates nothing but still shows and places the tile again.
    EXPECT_EQ(views.Log, QStringList({"create 5", "tile.show", "place 5", "tile.show", "place 5"}));
    EXPECT_EQ(e.Connected, 0);
    EXPECT_EQ(e.EditOpen, 0);
    EXPECT_TRUE(views.Tiles().Find(5));  // the tile made for slot 5 is the one shown

    views.Log.clear();
    DeviceSlots::ShowDeviceTile(6);  // not listed: nothing
    EXPECT_TRUE(views.Log.isEmpty());
}

TEST_F(DeviceSlotsTest, RemoveDeviceClosesItsEditWindowThenFreesTheSlot) {
    ListWithTile(3);
    DeviceTables::DeviceTable[3].EditOpen = -1;
    DeviceSlots::RemoveDevice(3);
    // The unload is logged because EditOpen was set; the tile itself goes without a logged call,
    // which is why Find is checked below.
    EXPECT_EQ(views.Log, QStringList({"unload edit 3"}));
    EXPECT_EQ(DeviceTables::DeviceTable[3].Listed, 0);
    EXPECT_EQ(DeviceTables::DeviceTable[3].EditOpen, 0);
    EXPECT_FALSE(views.Tiles().Find(3));
}

TEST_F(DeviceSlotsTest, ConnectStateShowsOnTileAndOpenEditWindow) {
    FakeTile& tile = ListWithTile(4);
    DeviceTables::DeviceTable[4].Connected = -1;
    DeviceTables::DeviceTable[4].EditOpen = -1;
    DeviceSlots::RefreshConnectState(4);
    const QString online = InstalledText("StrONLINE");
    // The tool tip is set before the status, and the edit window follows because EditOpen is -1.
    EXPECT_EQ(views.Log,
              QStringList({"tile.tooltip", "tile.status 1 " + online, "edit.online 4 " + online}));
    EXPECT_EQ(tile.Back, QColor(0, 255, 0));
    EXPECT_EQ(tile.ToolTip, InstalledText("StrConnectToolTip"));

    DeviceTables::DeviceTable[4].Connected = 0;
    views.Log.clear();
    DeviceSlots::RefreshConnectState(4);
    EXPECT_EQ(tile.Back, QColor(224, 224, 224));
    EXPECT_EQ(tile.Caption, InstalledText("StrOFFLINE"));
}

// A tile already showing the right state is left alone, and so is the edit window.
TEST_F(DeviceSlotsTest, ConnectStateStopsWhenTheTileAlreadyShowsIt) {
    FakeTile& tile = ListWithTile(4);
    DeviceSlots::RefreshConnectState(4);
    DeviceTables::DeviceTable[4].EditOpen = -1;
    views.Log.clear();
    // Neither connect state uses blue, so the colour would be lost if the second call repainted
    // the tile.
    tile.Back = Qt::blue;
    DeviceSlots::RefreshConnectState(4);
    EXPECT_TRUE(views.Log.isEmpty());
    EXPECT_EQ(tile.Back, QColor(Qt::blue));
}

TEST_F(DeviceSlotsTest, TileStatusRefreshesEverythingAndTheLinkModes) {
    ListWithTile(2);
    // Each channel's link mode takes two bits, lowest channel first: 0x09 is 00 00 10 01, which
    // reads from the right as 1, 2, 0, 0.
    DeviceTables::ProgramImages[2][1027] = 0x09;  // inputs: 1, 2, 0, 0
    DeviceTables::ProgramImages[2][1028] = 0xC6;  // outputs: 2, 1, 0, 3
    DeviceTables::DeviceSettings[2][60] = 1;
    DeviceSlots::StoreDeviceName(2, "Delay");
    DeviceSlots::RefreshTileStatus(2);
    const QString offline = InstalledText("StrOFFLINE");
    // Refreshing the name as part of the whole status does not log "group names", unlike a direct
    // RefreshTileName call.
    EXPECT_EQ(views.Log,
              QStringList({"tile.address 192.168.0.20", "tile.status 0 " + offline,
                           "tile.name Delay", "mute 2 9 1", "standby 2", "tile.tooltip"}));
    EXPECT_EQ(DeviceTables::ProgramLists[2].LinkMode,
              (std::array<qint16, 8>{1, 2, 0, 0, 2, 1, 0, 3}));
}

TEST_F(DeviceSlotsTest, TileNameComesFromTheSettingsBlockOnlyForListedMinusOne) {
    ListWithTile(6);
    DeviceSlots::StoreDeviceName(6, "Sat");
    DeviceTables::DeviceTable[6].Name = "stale";
    DeviceSlots::RefreshTileName(6);
    EXPECT_EQ(DeviceTables::DeviceTable[6].Name, "Sat");
    EXPECT_EQ(views.Log, QStringList({"tile.name Sat", "group names"}));

    DeviceTables::DeviceTable[6].Listed = 1;  // listed, but only -1 counts here
    DeviceTables::DeviceTable[6].Name = "stale";
    DeviceSlots::RefreshTileName(6);
    EXPECT_EQ(DeviceTables::DeviceTable[6].Name, "stale");
}

TEST_F(DeviceSlotsTest, LockAllWindowsSwitchesListedTilesAndOpenEditWindows) {
    ListWithTile(1);
    ListWithTile(2);
    DeviceTables::DeviceTable[2].EditOpen = -1;
    SlotWindows::LockAllWindows(nullptr, true);  // no windows: nothing to lock
    EXPECT_TRUE(views.Log.isEmpty());
    SlotWindows::LockAllWindows(&views, true);
    // Locking is passed on as enabled 0. Both tiles get it, but only slot 2 has an open edit
    // window.
    EXPECT_EQ(views.Log, QStringList({"tile.enabled 0", "tile.enabled 0", "edit.enabled 2 0",
                                      "groups.enabled 0", "main.enabled 0"}));
}

TEST_F(DeviceSlotsTest, ChannelToggleFollowsTheGroupBitOfTheShownInput) {
    struct Case {
        quint8 groupByte;
        bool peqEnabled;
        qint16 shown, ch;
        const char* expected;  // "" = nothing changes
    };
    // A group bit of 1 goes with a disabled PEQ. Rows one and two disagree with that and trigger a
    // call; rows three and four already agree. Row five shows input 1 while the call is for 2, so
    // nothing happens.
    const Case kCases[] = {{1, true, 2, 2, "peq.grouped 1 1"},
                           {0, false, 2, 2, "peq.grouped 1 0"},
                           {1, false, 2, 2, ""},
                           {0, true, 2, 2, ""},
                           {1, true, 1, 2, ""},
                           {1, true, 4, 4, ""}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.expected);
        views.Log.clear();
        views.PeqEnabled = c.peqEnabled;
        views.Slots().EditChannel[1] = c.shown;
        DeviceTables::DeviceSettings[1][86 + 2] = c.groupByte;
        SlotWindows::SyncChannelToggle(nullptr, 1, c.ch);  // no windows: nothing shown
        EXPECT_TRUE(views.Log.isEmpty());
        SlotWindows::SyncChannelToggle(&views, 1, c.ch);
        EXPECT_EQ(views.Log.join(""), c.expected);
    }
}
