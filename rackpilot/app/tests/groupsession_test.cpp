// Groups across sessions and links through the whole program: group records saved and read
// back, a session's groups restored at start-up, and member amplifiers disconnected and
// connected again (read, loaded after being grouped off line, a dropped link rejoining).
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <vector>

#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "rackpilot/app/tests/groupprogramfixture.h"
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/groups/groupeqplot.h"
#include "rackpilot/groups/groupmembersdialog.h"
#include "rackpilot/groups/groupwindow.h"
#include "rackpilot/groups/groupwindows.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/mainwin/mainstate.h"
#include "rackpilot/plots/channelplotwindow.h"
#include "rackpilot/plots/plotengine.h"
#include "rackpilot/widgets/inputpeqeditor.h"

namespace {

TEST_F(GroupProgramTest, GroupRecordsWithPositionsSaveAtTheirSizeAndReadBackEqual) {
    MakeGroup(3, {{kSlotA, 0}, {kSlotB, 1}}, 4);
    Main().Groups.GroupTable[3].Name = QStringLiteral("Mains");
    Main().Groups.GroupTable[3].Gain = 200;
    Grouping::GroupWindowPlaces& places = app->MainWindow().Groups.Places;
    places.WindowTop[3] = 1500;
    places.WindowLeft[3] = 3000;
    const auto table = Main().Groups.GroupTable;
    ASSERT_TRUE(DeviceSlots::SaveSession(Folders().AppPath, Main().Groups,
                                         Main().Curves.DeviceHooks, Main().LastPath(),
                                         Main().Language.Table().Language)
                    .isEmpty());
    EXPECT_EQ(QFileInfo(home.filePath("tmpPrj.grp")).size(), 1897 + 7 * 1892);

    Grouping::ResetAllGroups(Main().Groups);
    places = {};
    QString lastPath;
    ASSERT_EQ(DeviceSlots::LoadSession(Folders().AppPath, Main().Groups, Main().Curves.DeviceHooks,
                                       lastPath, Main().Language.Table()),
              -1);
    for (int g = 0; g < Grouping::kGroupCount; ++g) {
        SCOPED_TRACE(g);
        EXPECT_TRUE(Main().Groups.GroupTable[g] == table[g]);
    }
    EXPECT_EQ(places.WindowTop[3], 1500);
    EXPECT_EQ(places.WindowLeft[3], 3000);
}

TEST_F(GroupProgramTest, ASessionWithTwoGroupsRestoresBothWindowsAtStartUp) {
    MakeGroup(1, {{kSlotA, 0}});
    MakeGroup(4, {{kSlotB, 1}});
    Grouping::GroupWindowPlaces& places = app->MainWindow().Groups.Places;
    places.WindowTop[1] = 1500;
    places.WindowLeft[1] = 3000;
    places.WindowTop[4] = 4500;
    places.WindowLeft[4] = 600;
    ASSERT_TRUE(DeviceSlots::SaveSession(Folders().AppPath, Main().Groups,
                                         Main().Curves.DeviceHooks, Main().LastPath(),
                                         Main().Language.Table().Language)
                    .isEmpty());

    app.reset();
    splash.reset();
    ResetGlobals();  // the new program's main window starts without places
    ASSERT_TRUE(Start());
    const Grouping::GroupWindowPlaces& restored = app->MainWindow().Groups.Places;
    for (qint16 g : {qint16(1), qint16(4)}) {
        SCOPED_TRACE(g);
        GroupWindow* w = app->GroupWindows().Existing(g);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->Group(), g);
        EXPECT_EQ(w->pos(), QPoint(UiLayout::Px(restored.WindowLeft[g]),
                                   UiLayout::Px(restored.WindowTop[g])));
    }
    EXPECT_EQ(restored.WindowTop[4], 4500);
    EXPECT_EQ(app->GroupWindows().Existing(0), nullptr);
}

// A member amplifier disconnected from its tile gives up its claim; the gain and mute the group
// took meanwhile reach it when it is read again, and the window shows every member muted.
TEST_F(GroupProgramTest, AMemberAmplifierReconnectedTakesWhatTheGroupChangedMeanwhile) {
    MakeGroup(0, {{kSlotA, 0}, {kSlotB, 1}});
    ConnectBoth();
    GroupWindow* w = ShowWindow(0);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(sim2.Memory(kSettings + 90, 1), std::vector<quint8>{0x02});

    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
    ASSERT_TRUE(UserDriver::Click(Tile(kSlotB)->LabelConnect));
    ASSERT_EQ(DeviceTables::DeviceTable[kSlotB].Connected, 0);
    EXPECT_EQ(Commands(sim2), (std::vector<QString>{
                                  "F0 46 " + id2 + " 15 00 00 5A 00 01 00 F7",  // claim given up
                                  "F0 46 " + id2 + " 0F 00 00 00 00 00 00 00 00",
                              }));

    sim.ClearLog();
    sim2.ClearLog();
    ASSERT_TRUE(UserDriver::Type(w->GroupGainSlider()->ValueBox(), QStringLiteral("6")));
    ASSERT_TRUE(UserDriver::Click(w->LabelMute()));
    EXPECT_EQ(Commands(sim), (std::vector<QString>{
                                 "F0 46 " + id + " 04 04 00 00 B4 00 00 00 00",
                                 "F0 46 " + id + " 03 00 00 01 00 00 00 00 00",
                             }));
    EXPECT_TRUE(Commands(sim2).empty());
    EXPECT_EQ(DeviceTables::DeviceSettings[kSlotB][67], 180);  // kept for the amplifier off line

    ConnectTile(kSlotB, 1);
    std::vector<QString> writes;  // all but the identify and the reads
    for (const QString& f : Commands(sim2))
        if (!f.startsWith("F0 46 00 00") && !f.startsWith("F0 46 " + id2 + " 14"))
            writes.push_back(f);
    EXPECT_EQ(writes, (std::vector<QString>{
                          "F0 46 " + id2 + " 15 00 00 5A 00 01 02 F7",
                          "F0 46 " + id2 + " 04 04 01 00 B4 00 00 00 00",
                          "F0 46 " + id2 + " 03 00 01 01 00 00 00 00 00",
                          "F0 46 " + id2 + " 15 00 00 54 00 02 00 00 F7",
                      }));
    EXPECT_EQ(Main().Groups.ChannelConflict[4 * kSlotB + 1], 0);
    EXPECT_EQ(w->ShapeMute()->Fill(), 0x0000FF);
}

// A member ticked while its amplifier is off line, then connected by loading the program's
// settings into it: the amplifier's own group bits decide the claim, so the member is claimed
// (not taken for a conflict) and takes the group's gain, and another controller's input stays
// held.
TEST_F(GroupProgramTest, AMemberAddedOfflineIsClaimedWhenItsAmplifierIsLoaded) {
    struct Case {
        quint8 bitsBefore, bitsAfter;
    };
    for (const Case c : {Case{0x00, 0x02}, Case{0x01, 0x03}}) {  // 0x01: input A held elsewhere
        SCOPED_TRACE(c.bitsBefore);
        Grouping::ResetAllGroups(Main().Groups);
        sim2.SetMemory(kSettings + 90, std::vector<quint8>{c.bitsBefore});
        ListAt(kSlotA, sim, "127.0.0.1");
        ListAt(kSlotB, sim2, "127.0.0.2");
        ConnectTile(kSlotA, 1);
        ASSERT_EQ(DeviceTables::DeviceTable[kSlotB].Connected, 0);
        ASSERT_TRUE(UserDriver::ClickIntoDialog(Main().ImageButton[7], [](QWidget* modal) {
            auto* dialog = qobject_cast<GroupMembersDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kSlotA + 0)));
            EXPECT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kSlotB + 1)));
            EXPECT_TRUE(UserDriver::Click(dialog->Button(0)));  // ADD
        }));
        GroupWindow* w = app->GroupWindows().Existing(0);
        ASSERT_NE(w, nullptr);

        ConnectTile(kSlotB, 0);  // load the program's settings into it
        ASSERT_EQ(DeviceTables::DeviceTable[kSlotB].Connected, -1);
        EXPECT_EQ(Main().Groups.ChannelConflict[4 * kSlotB + 1], 0);
        EXPECT_EQ(sim2.Memory(kSettings + 90, 1), std::vector<quint8>{c.bitsAfter});
        ASSERT_NE(w->ShapeDev(4 * kSlotB + 1), nullptr);
        EXPECT_FALSE(w->ShapeDev(4 * kSlotB + 1)->Hatched());
        sim2.ClearLog();
        ASSERT_TRUE(UserDriver::Type(w->GroupGainSlider()->ValueBox(), QStringLiteral("3")));
        EXPECT_EQ(Commands(sim2),
                  (std::vector<QString>{"F0 46 " + id2 + " 04 04 01 00 96 00 00 00 00"}));

        TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
        ASSERT_TRUE(UserDriver::Click(w->ImgWinBtn(0)));  // remove the group
        ASSERT_TRUE(QTest::qWaitFor([this] { return !app->GroupWindows().Existing(0); }));
        for (qint16 slot : {kSlotA, kSlotB}) {
            TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
            ASSERT_TRUE(UserDriver::Click(Tile(slot)->LabelConnect));
        }
    }
}

// A member amplifier whose link drops keeps its group claim on the amplifier (nothing could
// release it): connected again, by reading or by loading, it is still the group's member, not
// taken for another controller's input, and takes the gain set meanwhile.
TEST_F(GroupProgramTest, AMemberAmplifierWhoseLinkDroppedRejoinsItsGroup) {
    MakeGroup(0, {{kSlotA, 0}, {kSlotB, 1}});
    ConnectBoth();
    GroupWindow* w = ShowWindow(0);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(sim2.Memory(kSettings + 90, 1), std::vector<quint8>{0x02});

    struct Case {
        int mode;  // connect dialog option: 1 reads the amplifier, 0 loads it
        const char *typed, *code;
        quint8 level;
    };
    for (const Case& c : {Case{1, "6", "B4", 180}, Case{0, "3", "96", 150}}) {
        SCOPED_TRACE(c.mode);
        sim2.SetFault(AmpSim::Fault::DropConnection);
        TestSupport::MessageBoxes().Clear();
        ASSERT_TRUE(
            QTest::qWaitFor([] { return DeviceTables::DeviceTable[kSlotB].Connected == 0; }, 5000));
        sim2.SetFault(AmpSim::Fault::None);
        sim.ClearLog();
        sim2.ClearLog();
        ASSERT_TRUE(
            UserDriver::Type(w->GroupGainSlider()->ValueBox(), QString::fromLatin1(c.typed)));
        const QString gain = QStringLiteral(" 04 04 %1 00 ") + QLatin1String(c.code) + " 00 00 00 00";
        EXPECT_EQ(Commands(sim), (std::vector<QString>{"F0 46 " + id + gain.arg("00")}));

        TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
        ConnectTile(kSlotB, c.mode);
        ASSERT_EQ(DeviceTables::DeviceTable[kSlotB].Connected, -1);
        EXPECT_EQ(Main().Groups.ChannelConflict[4 * kSlotB + 1], 0);
        EXPECT_EQ(sim2.Memory(kSettings + 90, 1), std::vector<quint8>{0x02});
        // A read sends the group gain as its command, a load writes it with the settings block.
        const std::vector<QString> sent = Commands(sim2);
        if (c.mode == 1)
            EXPECT_NE(std::find(sent.begin(), sent.end(), "F0 46 " + id2 + gain.arg("01")), sent.end());
        else
            EXPECT_EQ(sim2.Memory(kSettings + 67, 1), std::vector<quint8>{c.level});
        EXPECT_FALSE(w->ShapeDev(4 * kSlotB + 1)->Hatched());
    }
}

}  // namespace
