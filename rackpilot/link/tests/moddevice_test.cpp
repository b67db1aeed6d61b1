/*
 * Drives the device slot functions against fake windows that log their calls, so a test can check
 * both the slot's data and the order of window updates. The fixture resets the slot globals, then
 * points ModDevice::Views at its own fakes. Tests list a device, often with ListWithTile, change
 * its entry, settings block or program image, and call the function under test. Flags such as
 * Listed and Connected use -1 for set, and 255 stands for no cell, window or slot.
 */
#include <gtest/gtest.h>

#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/tests/fakeviews.h"
#include "rackpilot/link/tests/linktestutil.h"

namespace {
class ModDeviceTest : public SlotTableTest {
protected:
    // The base SetUp clears the slots first; Views must then be set before a test shows a tile,
    // since creation goes through it.
    void SetUp() override {
        SlotTableTest::SetUp();
        ModDevice::Views = &views;
    }
    // Lists a LAN device in slot with its tile created.
    FakeTile& ListWithTile(qint16 slot) {
        DeviceEntry& e = ModVar::DeviceTable[slot];
        e.Listed = -1;
        e.Address = "192.168.0.20";
        ModDevice::ShowDeviceTile(slot);
        // Drops the creation entries, so that a test's log holds only what it triggers itself.
        views.Log.clear();
        return static_cast<FakeTile&>(*ModDevice::Tiles[slot]);
    }
    FakeViews views;
};

QString NameBytes(qint16 slot) {
    const auto& s = ModVar::DeviceSettings[slot];
    return QString::fromLatin1(reinterpret_cast<const char*>(s.data() + 3), 16);
}
}  // namespace

TEST_F(ModDeviceTest, ModelHelpersFollowTheModelCode) {
    struct Case {
        qint16 code, four, channels;
    };
    // Codes 9 and -1 match no model: they count as not four-channel and have no inputs or outputs,
    // rather than falling back to two.
    const Case kCases[] = {{0, 1, 4}, {1, 1, 4}, {2, 1, 4}, {3, 0, 2}, {7, 0, 2},
                           {8, 1, 4}, {9, 0, 0}, {-1, 0, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.code);
        ModVar::DeviceTable[4].ModelCode = c.code;
        EXPECT_EQ(ModDevice::IsFourChannelModel(4), c.four);
        EXPECT_EQ(ModDevice::GetInputCount(4), c.channels);
        EXPECT_EQ(ModDevice::GetOutputCount(4), c.channels);
        EXPECT_EQ(ModDevice::GetModelCode(4), 0);  // the meters' 6 dB step stays 0
    }
    EXPECT_EQ(ModDevice::GetInputCount(33), 0);
}

TEST_F(ModDeviceTest, ClearedSlotReadsAsFree) {
    DeviceEntry& e = ModVar::DeviceTable[2];
    e = {-1, -1, 2, "10.0.0.2", 2, 5, -1, "Amp", "AABBCCDDEEFF", 0, 3, 7, 255, 99, 98, 4, {}};
    ModDevice::EditChannel[2] = 3;
    // Cleared does not mean zero throughout: Variant goes back to 6, the cell and window numbers
    // to 255 and the edit channel to 9.
    ModDevice::ClearDeviceSlot(2);
    EXPECT_EQ(e.Connected, 0);
    EXPECT_EQ(e.Listed, 0);
    EXPECT_EQ(e.Link, 0);
    EXPECT_EQ(e.ModelCode, 0);
    EXPECT_EQ(e.ComPort, 0);
    EXPECT_EQ(e.Variant, 6);
    EXPECT_EQ(e.TileCell, 255);
    EXPECT_EQ(e.AuxCell, 255);
    EXPECT_EQ(e.TileWindow, 255);
    EXPECT_EQ(e.EditWindow, 255);
    EXPECT_TRUE(e.Address.isEmpty() && e.Name.isEmpty() && e.UniqueId.isEmpty());
    EXPECT_EQ(ModDevice::EditChannel[2], 9);
}

TEST_F(ModDeviceTest, FindFreeSlotNeverReturnsSlotZero) {
    // Slot 0 stays unlisted, yet with 1 to 32 taken the result is 255, not 0.
    for (int s = 1; s <= 32; ++s) ModVar::DeviceTable[s].Listed = -1;
    EXPECT_EQ(ModCommon::FindFreeDeviceSlot(), 255);
    ModVar::DeviceTable[17].Listed = 0;
    ModVar::DeviceTable[30].Listed = 0;
    EXPECT_EQ(ModCommon::FindFreeDeviceSlot(), 17);
}

TEST_F(ModDeviceTest, DeviceNameIsSpacePaddedInTheSettingsBlock) {
    // The name takes bytes 3 to 18 of the settings block; the marker in byte 19 would reveal a
    // write past them.
    ModVar::DeviceSettings[1][19] = 0x5A;
    ASSERT_TRUE(ModDevice::StoreDeviceName(1, "Amp 1"));
    EXPECT_EQ(NameBytes(1), "Amp 1           ");
    EXPECT_EQ(ModVar::DeviceTable[1].Name, "Amp 1");
    EXPECT_EQ(ModDevice::GetDeviceName(1), "Amp 1");

    // The block keeps the leading space and the first 16 characters, while the entry keeps the
    // whole name trimmed, so the two may differ.
    ASSERT_TRUE(ModDevice::StoreDeviceName(1, " Front Of House Left "));  // cut to 16 bytes
    EXPECT_EQ(NameBytes(1), " Front Of House ");
    EXPECT_EQ(ModVar::DeviceTable[1].Name, "Front Of House Left");
    EXPECT_EQ(ModVar::DeviceSettings[1][19], 0x5A);  // the byte after the name is untouched

    ModVar::DeviceSettings[2].fill(' ');
    EXPECT_EQ(ModDevice::GetDeviceName(2), "");
}

TEST_F(ModDeviceTest, NamesWithoutSingleByteFormChangeNothing) {
    ASSERT_TRUE(ModDevice::StoreDeviceName(1, "Old"));
    // The name must fit one byte per character; a refused one leaves the block, the entry and the
    // caller's text as they were.
    EXPECT_FALSE(ModDevice::StoreDeviceName(1, QString::fromUtf8("设备")));
    QString typed = QString::fromUtf8("舞台");
    EXPECT_FALSE(ModDevice::SetDeviceName(1, typed));
    EXPECT_EQ(typed, QString::fromUtf8("舞台"));
    EXPECT_EQ(NameBytes(1), "Old             ");
    EXPECT_EQ(ModVar::DeviceTable[1].Name, "Old");
}

// Unlike StoreDeviceName, this writes the padded 16 characters back into the caller's string and
// does not touch the entry's Name.
TEST_F(ModDeviceTest, SetDeviceNamePadsTheCallersTextAndLeavesTheEntry) {
    ModVar::DeviceTable[1].Name = "Kept";
    QString name = "Sub";
    ASSERT_TRUE(ModDevice::SetDeviceName(1, name));
    EXPECT_EQ(name, "Sub             ");
    EXPECT_EQ(NameBytes(1), "Sub             ");
    EXPECT_EQ(ModVar::DeviceTable[1].Name, "Kept");
}

TEST_F(ModDeviceTest, ShowTileCreatesItOnceAndStartsOffline) {
    DeviceEntry& e = ModVar::DeviceTable[5];
    e.Listed = -1;
    e.Connected = -1;
    e.EditOpen = -1;
    ModDevice::ShowDeviceTile(5);
    // The second call shows and places the existing tile again without another create; Connected
    // and EditOpen, set beforehand, come out cleared.
    ModDevice::ShowDeviceTile(5);
    EXPECT_EQ(views.Log, QStringList({"create 5", "tile.show", "place 5", "tile.show", "place 5"}));
    EXPECT_EQ(e.Connected, 0);
    EXPECT_EQ(e.EditOpen, 0);
    EXPECT_EQ(ModDevice::LastTile, 5);

    views.Log.clear();
    ModDevice::ShowDeviceTile(6);  // not listed: nothing
    EXPECT_TRUE(views.Log.isEmpty());
}

TEST_F(ModDeviceTest, RemoveDeviceClosesItsEditWindowThenFreesTheSlot) {
    ListWithTile(3);
    ModVar::DeviceTable[3].EditOpen = -1;
    ModDevice::RemoveDevice(3);
    // The log shows the closing flag at -1 during the unload; ClosingEdit is 0 again afterwards,
    // while ClosingDevice keeps the slot number.
    EXPECT_EQ(views.Log, QStringList({"unload edit 3 closing -1"}));
    EXPECT_EQ(ModDevice::ClosingEdit, 0);
    EXPECT_EQ(ModDevice::ClosingDevice, 3);
    EXPECT_EQ(ModVar::DeviceTable[3].Listed, 0);
    EXPECT_EQ(ModVar::DeviceTable[3].EditOpen, 0);
    EXPECT_FALSE(ModDevice::Tiles[3]);
}

TEST_F(ModDeviceTest, ConnectStateShowsOnTileAndOpenEditWindow) {
    FakeTile& tile = ListWithTile(4);
    ModVar::DeviceTable[4].Connected = -1;
    ModVar::DeviceTable[4].EditOpen = -1;
    ModDevice::RefreshConnectState(4);
    const QString online = ModLanguage::GetString("StrONLINE");
    EXPECT_EQ(views.Log, QStringList({"tile.tooltip", "tile.status 1 " + online,
                                      "edit.online 4 " + online}));
    EXPECT_EQ(tile.Back, QColor(0, 255, 0));
    EXPECT_EQ(tile.ToolTip, ModLanguage::GetString("StrConnectToolTip"));

    ModVar::DeviceTable[4].Connected = 0;
    views.Log.clear();
    ModDevice::RefreshConnectState(4);
    EXPECT_EQ(tile.Back, QColor(224, 224, 224));
    EXPECT_EQ(tile.Caption, ModLanguage::GetString("StrOFFLINE"));
}

// A tile already showing the right state is left alone, and so is the edit window.
TEST_F(ModDeviceTest, ConnectStateStopsWhenTheTileAlreadyShowsIt) {
    FakeTile& tile = ListWithTile(4);
    // Brings the tile to the offline state first; the blue painted below would be overwritten if
    // the next refresh did not stop early.
    ModDevice::RefreshConnectState(4);
    ModVar::DeviceTable[4].EditOpen = -1;
    views.Log.clear();
    tile.Back = Qt::blue;
    ModDevice::RefreshConnectState(4);
    EXPECT_TRUE(views.Log.isEmpty());
    EXPECT_EQ(tile.Back, QColor(Qt::blue));
}

TEST_F(ModDeviceTest, TileStatusRefreshesEverythingAndTheLinkModes) {
    ListWithTile(2);
    // Each byte packs four 2-bit modes, lowest bits first: 0x09 is 00 00 10 01, giving 1, 2, 0, 0,
    // and 0xC6 is 11 00 01 10, giving 2, 1, 0, 3.
    ModVar::ProgramImages[2][1027] = 0x09;  // inputs: 1, 2, 0, 0
    ModVar::ProgramImages[2][1028] = 0xC6;  // outputs: 2, 1, 0, 3
    ModVar::DeviceSettings[2][60] = 1;
    ModDevice::StoreDeviceName(2, "Delay");
    ModDevice::RefreshTileStatus(2);
    const QString offline = ModLanguage::GetString("StrOFFLINE");
    // Here the tooltip comes last, while RefreshConnectState sets it before the status.
    EXPECT_EQ(views.Log, QStringList({"tile.address 192.168.0.20", "tile.status 0 " + offline,
                                      "tile.name Delay", "mute 2 9 1", "standby 2",
                                      "tile.tooltip"}));
    EXPECT_EQ(ModVar::ProgramLists[2].LinkMode, (std::array<qint16, 8>{1, 2, 0, 0, 2, 1, 0, 3}));
}

TEST_F(ModDeviceTest, TileNameComesFromTheSettingsBlockOnlyForListedMinusOne) {
    ListWithTile(6);
    ModDevice::StoreDeviceName(6, "Sat");
    // StoreDeviceName wrote both copies, so the entry's is spoiled to show which of them the
    // refresh reads.
    ModVar::DeviceTable[6].Name = "stale";
    ModDevice::RefreshTileName(6);
    EXPECT_EQ(ModVar::DeviceTable[6].Name, "Sat");
    EXPECT_EQ(views.Log, QStringList({"tile.name Sat", "group names"}));

    ModVar::DeviceTable[6].Listed = 1;  // listed, but only -1 counts here
    ModVar::DeviceTable[6].Name = "stale";
    ModDevice::RefreshTileName(6);
    EXPECT_EQ(ModVar::DeviceTable[6].Name, "stale");
}

TEST_F(ModDeviceTest, LockAllWindowsSwitchesListedTilesAndOpenEditWindows) {
    ListWithTile(1);
    ListWithTile(2);
    ModVar::DeviceTable[2].EditOpen = -1;
    // Locking passes 0 as the enabled flag: the tiles come first, then the edit window of slot 2,
    // the only open one, then the groups and the main window.
    ModCommon::LockAllWindows(true);
    EXPECT_EQ(views.Log, QStringList({"tile.enabled 0", "tile.enabled 0", "edit.enabled 2 0",
                                      "groups.enabled 0", "main.enabled 0"}));
}

TEST_F(ModDeviceTest, ChannelToggleFollowsTheGroupBitOfTheShownInput) {
    struct Case {
        quint8 groupByte;
        bool peqEnabled;
        qint16 shown, ch;
        const char* expected;  // "" = nothing changes
    };
    // The toggle changes only when ch is the shown channel and PeqEnabled still contradicts the
    // group byte: grouped but enabled, or ungrouped but disabled.
    const Case kCases[] = {{1, true, 2, 2, "peq.grouped 1 1"}, {0, false, 2, 2, "peq.grouped 1 0"},
                           {1, false, 2, 2, ""},               {0, true, 2, 2, ""},
                           {1, true, 1, 2, ""},                {1, true, 4, 4, ""}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.expected);
        views.Log.clear();
        views.PeqEnabled = c.peqEnabled;
        ModDevice::EditChannel[1] = c.shown;
        ModVar::DeviceSettings[1][86 + 2] = c.groupByte;
        ModCommon::SyncChannelToggle(1, c.ch);
        EXPECT_EQ(views.Log.join(""), c.expected);
    }
}
