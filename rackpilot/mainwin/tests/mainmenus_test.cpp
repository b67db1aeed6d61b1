/*
 * Runs the main window's toolbar and popup actions with two listed devices, one connected to the
 * simulator and one offline. Connected devices are judged by the frames the simulator logs,
 * offline ones by their table rows and settings. Questions are answered from a queue filled
 * beforehand, and dialogs and menus are hooks that the tests supply. The lists, groups and
 * language are passed to the actions by the caller, while the device tables and the link are
 * shared state.
 */
#include "rackpilot/mainwin/mainmenus.h"

#include <gtest/gtest.h>

#include "platform/testsupport/testdialogs.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/link/tests/fakeviews.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/link/tests/simdevicefixture.h"
#include "rackpilot/mainwin/adddevicedialog.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/discoverylists.h"

namespace {

constexpr qint16 kConnected = 2;
constexpr qint16 kOffline = 5;
// The frame that lets go of a device, told apart by its fourth byte, 0F. The disconnect and
// new-project tests both count these.
constexpr char kRelease[] = "F0 46 01 0F 00 00 00 00 00 00 00 00 F7";

class MainMenusTest : public SimDeviceTest {
protected:
    void SetUp() override {
        SimDeviceTest::SetUp();
        ListLan(kConnected, 2);
        ListLan(kOffline, 2);
        // The search test relies on this address to recognise the offline device among its
        // results.
        DeviceTables::DeviceTable[kOffline].Address = "10.0.0.5";
        ConnectLan(kConnected);
        DeviceSlots::Views = &views;
    }
    std::vector<Platform::RecordingMessageBox::Box> Boxes() const {
        return TestSupport::MessageBoxes().Shown();
    }
    FakeViews views;
    DiscoveryLists lists;  // the main window's lists, handed to the actions under test
    MainWindowState::DialogHooks dialogs;  // the main window's dialog hooks
    const DeviceSlots::CurveStoreHooks curves;  // the main window's store hooks; empty: no store
};

// Settings change for both devices, but a frame goes out for the connected one alone. Entry 61 of
// the settings is 1 in standby and 0 when on, the same value as the frame's fifth byte.
TEST_F(MainMenusTest, StandbyAllSendsOnlyToConnectedDevicesButSetsEveryone) {
    MainActions::ImageStandby_Click();
    EXPECT_EQ(sim.FrameLog(), std::vector<std::string>{"F0 46 01 01 01 00 00 00 00 00 00 00 F7"});
    EXPECT_EQ(DeviceTables::DeviceSettings[kConnected][61], 1);
    EXPECT_EQ(DeviceTables::DeviceSettings[kOffline][61], 1);
    EXPECT_TRUE(views.Log.contains(QString("standby %1").arg(kOffline)));
    EXPECT_EQ(DeviceLink::Busy, 0);

    sim.ClearLog();
    // Both devices are in standby already, so the action ends before it sends anything.
    MainActions::ImageStandby_Click();  // nobody is awake: nothing happens
    EXPECT_TRUE(sim.Frames().empty());
    MainActions::ImagePowerOn_Click();
    EXPECT_EQ(sim.FrameLog(), std::vector<std::string>{"F0 46 01 01 00 00 00 00 00 00 00 00 F7"});
    EXPECT_EQ(DeviceTables::DeviceSettings[kOffline][61], 0);
}

TEST_F(MainMenusTest, DisconnectAllReleasesEachConnectedDeviceAfterAYes) {
    // With both slots connected, one release frame is expected from each, and both reach the same
    // simulator log.
    ConnectLan(kOffline);  // a second connection to the simulator
    DeviceTables::DeviceTable[kConnected].UniqueId = "001A2B3C4D5E";
    // An answer of No has to leave the links alone, which is checked by the empty frame log before
    // the Yes is tried.
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::No);
    MainActions::ImageDisconnect_Click(lists, groups, groupServices, language.Texts);
    EXPECT_TRUE(sim.Frames().empty());

    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
    MainActions::ImageDisconnect_Click(lists, groups, groupServices, language.Texts);
    EXPECT_EQ(sim.FrameLog(), (std::vector<std::string>{kRelease, kRelease}));
    for (qint16 d : {kConnected, kOffline}) {
        EXPECT_EQ(DeviceTables::DeviceTable[d].Connected, 0);
        EXPECT_FALSE(DeviceLink::TcpLink.IsConnected(d));
    }
    ASSERT_GE(lists.LanUdidList.size(), 2u);
    // The identity of a released device is remembered as a pair of unique id and link kind. The
    // first device with an id lands at index 1, hence the size check of at least 2 before the
    // access.
    EXPECT_EQ(lists.LanUdidList[1], std::make_pair(QString("001A2B3C4D5E"), QString("LAN")));

    TestSupport::MessageBoxes().Clear();
    MainActions::ImageDisconnect_Click(lists, groups, groupServices,
                                       language.Texts);  // nothing connected: no question
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MainMenusTest, PopupChoicesGoToTheirOwner) {
    QStringList got;
    auto& handlers = dialogs.PopupHandlers;
    for (qint16 owner : {0, 15, 16, 19}) {
        // The owner is captured by value because the loop variable is gone when the handler is
        // called. Each entry then reads owner:item, so item 3 for owner 16 gives "16:3".
        handlers[owner] = [&got, owner](qint16 i, qint16) {
            got << QString("%1:%2").arg(owner).arg(i);
        };
    }
    handlers[15] = nullptr;  // owners 15, 17, 18, 20 have no handler
    // Choices for an owner without a handler must be dropped quietly: calling an empty
    // std::function would throw.
    for (qint16 owner : {0, 15, 16, 17, 19, 20}) {
        MainActions::GenericMenuItem_Click(owner, 0, 3, groups, groupServices, dialogs, language);
    }
    EXPECT_EQ(got, (QStringList{"0:3", "16:3", "19:3"}));

    int refreshed = 0;
    dialogs.RefreshTileLanguage = [&refreshed](qint16) { ++refreshed; };
    MainWindowState::GenericMenuItems shown;
    qint16 opened = -1;
    // Stands in for the popup by keeping the owner and a copy of the items. The owner is fed back
    // to GenericMenuItem_Click below, as a click in the real menu would do.
    dialogs.PopupGenericMenu = [&](int, int, qint16 owner, qint16,
                                   const MainWindowState::GenericMenuItems& items) {
        opened = owner;
        shown = items;
    };
    MainActions::LabelButtonLanguage_Click(0, 0, dialogs, language.Table());
    EXPECT_EQ(opened, MainActions::kOwnerLanguage);
    // The check mark sits on item 0 because English is the current language. Item 2 is hidden,
    // since the menu array has more entries than this list uses.
    EXPECT_TRUE(shown[0].Checked);
    EXPECT_FALSE(shown[2].Visible);
    // Already English: nothing is refreshed.
    MainActions::GenericMenuItem_Click(opened, 0, 0, groups, groupServices, dialogs, language);
    EXPECT_EQ(refreshed, 0);
    // Choosing item 1 really changes the language, so the refresh hook runs once for each listed
    // tile: slots 2 and 5 make two.
    MainActions::GenericMenuItem_Click(opened, 0, 1, groups, groupServices, dialogs, language);
    EXPECT_EQ(language.Table().Language, 1);
    EXPECT_EQ(refreshed, 2);  // both listed tiles
}

TEST_F(MainMenusTest, NewProjectAsksOnlyWhenDevicesAreListed) {
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::No);
    // Toolbar button 7 starts a new project. Answered with No, it must leave the list as it is.
    MainActions::ImageButton_Click(QString(), 7, groups, groupServices, dialogs, curves,
                                   language.Table());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Title, language.Table().Text("StrNewProjectlc"));
    EXPECT_EQ(DeviceTables::DeviceTable[kOffline].Listed, -1);

    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
    MainActions::ImageButton_Click(QString(), 7, groups, groupServices, dialogs, curves,
                                   language.Table());
    EXPECT_EQ(DeviceTables::DeviceTable[kOffline].Listed, 0);
    // Clearing the project releases the connected device first. The offline one has no link, so it
    // leaves the list without a frame and the log holds a single release.
    EXPECT_EQ(sim.FrameLog(), std::vector<std::string>{kRelease});

    TestSupport::MessageBoxes().Clear();
    MainActions::ImageButton_Click(QString(), 7, groups, groupServices, dialogs, curves,
                                   language.Table());  // nothing listed: no question
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MainMenusTest, FullTablesAreReported) {
    // Slots count from 1, so the table is full once every row from 1 upward is listed. Slot 0 is
    // left out.
    for (qint16 d = 1; d < DeviceTables::kSlotCount; ++d) DeviceTables::DeviceTable[d].Listed = -1;
    AddDeviceChoice choice;
    MainActions::ImageAdd_Click(choice, dialogs, curves, language.Table());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Text, language.Table().Text("StrCantaddnewDevicemaxdevicenumberreached"));

    // The same limit for groups: with every record in use, button 0 must report it and not open
    // the add dialog, so the counter stays at 0.
    for (GroupRecord& g : groups.GroupTable) g.InUse = -1;
    int shown = 0;
    dialogs.ShowAddGroupDialog = [&shown] { ++shown; };
    MainActions::ImageButton_Click(QString(), 0, groups, groupServices, dialogs, curves,
                                   language.Table());
    EXPECT_EQ(shown, 0);
    // The boxes were not cleared after the device message, so the group message is the last one in
    // the list.
    EXPECT_EQ(Boxes().back().Title, language.Table().Text("StrAddGroup"));
}

TEST_F(MainMenusTest, SearchResultsAreListedOnceByAddress) {
    DeviceTables::SearchResults found{};
    auto result = [](const char* address, const char* name) {
        DeviceEntry e;
        e.Listed = -1;
        e.Link = 2;
        e.ModelCode = 0;
        e.Address = address;
        e.Name = name;
        return e;
    };
    found[1] = result("10.0.0.5", "OTHER NAME");  // listed already (slot 5)
    found[2] = result("10.0.0.6", "NEW");
    // Returns a fresh copy of the same two results on each call, so the second search finds
    // nothing that is not already listed.
    dialogs.ShowSearchDialog = [&found] {
        return std::optional<DeviceTables::SearchResults>(found);
    };
    MainActions::ImgSearchDev_Click(dialogs, curves, language.Table());
    int listed = 0;
    for (const DeviceEntry& e : DeviceTables::DeviceTable) listed += e.Listed == -1;
    // Slots 2 and 5 from SetUp plus the new device make three. The new one goes to slot 1, the
    // first free row, and not to its index 2 in the results.
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(DeviceTables::DeviceTable[1].Address, "10.0.0.6");
    EXPECT_EQ(DeviceTables::DeviceTable[1].Connected, 0);
    EXPECT_TRUE(Boxes().empty());

    MainActions::ImgSearchDev_Click(dialogs, curves, language.Table());  // nothing new this time
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Text, language.Table().Text("StrNonewDevicesfound"));
}

}  // namespace
