// Channel groups through the whole program with two simulated amplifiers: the add-group dialog
// (also scrolled to a sixteenth amplifier), the group window's fader, mute, member rows and
// scroll bar, its settings button, removal, and a second new window opening past the first.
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
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/mainstate.h"
#include "rackpilot/plots/channelplotwindow.h"
#include "rackpilot/plots/plotengine.h"
#include "rackpilot/widgets/inputpeqeditor.h"

namespace {

// Drives the add dialog for input A of one amplifier and input B of the other, then checks the
// same result at four levels: the frames sent, the simulators' memory, the group record and the
// window. A member's index is 4 * slot + input, so input B of kSlotB is 4 * kSlotB + 1.
TEST_F(GroupProgramTest, AddSendsGainMuteMaskAndBitsPerMemberAndOpensTheWindow) {
    // Both gains differ from the new group's 120 (0x78) and both inputs start muted, so the gain
    // and unmute frames expected below are real changes. A member already in the wanted mute state
    // gets no frame, as the mute test further down shows.
    const quint8 gainA = 100, gainB = 90;
    sim.SetMemory(kSettings + 66, std::vector<quint8>{gainA});
    sim2.SetMemory(kSettings + 67, std::vector<quint8>{gainB});
    sim.SetMemory(kLive + 45, std::vector<quint8>{0x01});   // input A muted
    sim2.SetMemory(kLive + 45, std::vector<quint8>{0x02});  // input B muted
    // Simulator memory has to be set before this call, because connecting is when the program
    // takes over the amplifier's state.
    ConnectBoth();

    bool opened = false;
    // The handler is armed before the click that opens the dialog, because the dialog runs during
    // that click. The flag then tells a dialog that was handled from one that never came.
    UserDriver::WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<GroupMembersDialog*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "the add-group dialog did not open";
            // An unexpected modal is closed here; left open, it would keep the click that raised
            // it from returning.
            modal->close();
            return;
        }
        opened = true;
        EXPECT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kSlotA + 0)));
        EXPECT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kSlotB + 1)));
        QLineEdit* name = dialog->TextNameGroup();
        // The wide character has no single-byte form: refused.
        EXPECT_TRUE(UserDriver::Type(name, QStringLiteral("Ma\u540Dins"), false));
        EXPECT_EQ(name->text(), QStringLiteral("Mains"));
        EXPECT_EQ(name->maxLength(), 64);
        EXPECT_TRUE(UserDriver::Click(dialog->Button(0)));
        // Fallback for a refused add: the dialog must be gone for the click on the toolbar button
        // to return and the checks below to run.
        if (dialog->isVisible()) dialog->close();
    });
    ASSERT_TRUE(UserDriver::Click(Main().ImageButton[7]));  // add group
    ASSERT_TRUE(opened);

    // The comparison covers content, number and order of the frames: gain, mute, band mask, then
    // group bits. In the two 15 writes the offset is followed by a length and the data: 52 00 02
    // 00 00 writes two zero bytes at 0x52, since the new group claims no bands. The gain and mute
    // strings carry no closing F7 in this list, while the 15 writes do.
    EXPECT_EQ(Commands(sim), (std::vector<QString>{
                                 "F0 46 " + id + " 04 04 00 00 78 00 00 00 00",  // group gain
                                 "F0 46 " + id + " 03 00 00 00 00 00 00 00 00",  // unmute
                                 "F0 46 " + id + " 15 00 00 52 00 02 00 00 F7",  // band mask
                                 "F0 46 " + id + " 15 00 00 5A 00 01 01 F7",     // group bits
                             }));
    // Input B differs from A in three places: the input number is 01, its mask lies two bytes
    // further on at 0x54, and its group bit is 0x02 (1 shifted left by input number 1).
    EXPECT_EQ(Commands(sim2), (std::vector<QString>{
                                  "F0 46 " + id2 + " 04 04 01 00 78 00 00 00 00",
                                  "F0 46 " + id2 + " 03 00 01 00 00 00 00 00 00",
                                  "F0 46 " + id2 + " 15 00 00 54 00 02 00 00 F7",
                                  "F0 46 " + id2 + " 15 00 00 5A 00 01 02 F7",
                              }));
    // Offset 90 is the 0x5A of the frames above. Reading it back shows that the write took effect
    // in the amplifier, not just that it was sent.
    EXPECT_EQ(sim.Memory(kSettings + 90, 1), std::vector<quint8>{0x01});
    EXPECT_EQ(sim2.Memory(kSettings + 90, 1), std::vector<quint8>{0x02});
    const GroupRecord& r = Main().Groups.GroupTable[0];
    // Flags in the group record use -1 for set and 0 for clear, so a comparison with 1 or true
    // would fail.
    EXPECT_EQ(r.InUse, -1);
    EXPECT_EQ(r.Name, QStringLiteral("Mains"));
    EXPECT_EQ(r.Members[4 * kSlotA], -1);
    EXPECT_EQ(r.Members[4 * kSlotB + 1], -1);
    GroupWindow* w = app->GroupWindows().Existing(0);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->LabelTitleBar()->text(), QStringLiteral("Group: Mains"));
    EXPECT_TRUE(w->RowLoaded(4 * kSlotA));
    EXPECT_TRUE(w->RowLoaded(4 * kSlotB + 1));
    // The link's busy state has to be back at 0 once the add is over.
    EXPECT_EQ(DeviceLink::Busy, 0);
}

// A refused add must leave no trace: the dialog stays open for another try, no frame goes out and
// no group record is taken.
TEST_F(GroupProgramTest, AddWithNothingTickedShowsItsMessageAndWritesNothing) {
    ConnectBoth();
    bool refused = false;
    UserDriver::WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<GroupMembersDialog*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "the add-group dialog did not open";
            modal->close();
            return;
        }
        EXPECT_TRUE(UserDriver::Click(dialog->Button(0)));
        // Has to be read between the two clicks: after ADD the dialog should still be there, and
        // after CLOSE it is gone either way.
        refused = dialog->isVisible();
        EXPECT_TRUE(UserDriver::Click(dialog->Button(1)));  // CLOSE
        if (dialog->isVisible()) dialog->close();
    });
    ASSERT_TRUE(UserDriver::Click(Main().ImageButton[7]));  // add group
    EXPECT_TRUE(refused);
    const auto& boxes = TestSupport::MessageBoxes().Shown();
    // Exactly one box also means that CLOSE asked nothing, as no channel had been ticked. The
    // assertion guards the indexing of boxes[0] below.
    ASSERT_EQ(boxes.size(), 1u);
    // The expected text comes from the installed language table, so rewording a translation does
    // not break the test.
    EXPECT_EQ(boxes[0].Text, InstalledText(QStringLiteral("StrCantcreateanewGroupselectchannel")));
    EXPECT_EQ(boxes[0].Title, InstalledText(QStringLiteral("StrAddGroup")));
    EXPECT_TRUE(Commands(sim).empty());
    EXPECT_TRUE(Commands(sim2).empty());
    for (const GroupRecord& r : Main().Groups.GroupTable) EXPECT_EQ(r.InUse, 0);
}

// The group exists in the program before the amplifiers connect, and amplifier B already carries
// the bit for input B. Connecting therefore marks that member as in conflict, and from then on
// neither the fader nor the removal may write to it.
TEST_F(GroupProgramTest, FaderGainReachesMembersWithoutConflictAndRemovalReleasesThem) {
    MakeGroup(0, {{kSlotA, 0}, {kSlotB, 1}});
    sim2.SetMemory(kSettings + 90, std::vector<quint8>{0x02});  // input B held by another group
    ConnectBoth();
    ASSERT_EQ(Main().Groups.ChannelConflict[4 * kSlotB + 1], -1);
    GroupWindow* w = ShowWindow(0);
    ASSERT_NE(w, nullptr);
    // Emptied here so that the lists below hold just what the fader sends.
    sim.ClearLog();
    sim2.ClearLog();

    ASSERT_TRUE(UserDriver::Type(w->GroupGainSlider()->ValueBox(), QStringLiteral("15")));
    // Gain codes rise by ten per unit from 120 at zero: 3 gives 150 and 6 gives 180. The typed 15
    // would be 270, so the entry is held at 240 (0xF0), which is what a typed 12 would give.
    EXPECT_EQ(Main().Groups.GroupTable[0].Gain, 240);
    EXPECT_EQ(Commands(sim), (std::vector<QString>{"F0 46 " + id + " 04 04 00 00 F0 00 00 00 00"}));
    EXPECT_TRUE(Commands(sim2).empty());

    sim.ClearLog();
    // Removal asks for confirmation, so the answer must be queued before the click.
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
    ASSERT_TRUE(UserDriver::Click(w->ImgWinBtn(0)));
    // Releasing runs in the opposite order to adding: the group bits are cleared first, then the
    // band mask.
    EXPECT_EQ(Commands(sim), (std::vector<QString>{
                                 "F0 46 " + id + " 15 00 00 5A 00 01 00 F7",     // bits
                                 "F0 46 " + id + " 15 00 00 52 00 02 00 00 F7",  // mask
                             }));
    EXPECT_EQ(sim.Memory(kSettings + 90, 1), std::vector<quint8>{0x00});
    EXPECT_TRUE(Commands(sim2).empty());  // the member in conflict is left alone
    EXPECT_EQ(Main().Groups.GroupTable[0].InUse, 0);
    // The window may disappear only when the event loop runs, so this waits for it. The pointer w
    // must not be used after this point.
    EXPECT_TRUE(QTest::qWaitFor([this] { return app->GroupWindows().Existing(0) == nullptr; }));
}

TEST_F(GroupProgramTest, AnsweringNoKeepsTheGroupAndItsWindow) {
    MakeGroup(0, {{kSlotA, 0}});
    ConnectBoth();
    GroupWindow* w = ShowWindow(0);
    ASSERT_NE(w, nullptr);
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::No);
    ASSERT_TRUE(UserDriver::Click(w->ImgWinBtn(0)));
    EXPECT_EQ(Main().Groups.GroupTable[0].InUse, -1);
    // The same pointer as before shows that the window was kept, not closed and built again.
    EXPECT_EQ(app->GroupWindows().Existing(0), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(Commands(sim).empty());
}

TEST_F(GroupProgramTest, MuteInTheMixedStateMutesAllAndASecondClickUnmutesAll) {
    MakeGroup(0, {{kSlotA, 0}, {kSlotB, 1}});
    ConnectBoth();
    GroupWindow* w = ShowWindow(0);
    ASSERT_NE(w, nullptr);
    // Fill colours hold red in the lowest byte, which makes 0x0000FF red and 0x00FFFF yellow.
    EXPECT_EQ(w->ShapeMute()->Fill(), 0x646464);  // grey: all unmuted
    // A is muted since (as its editor does it); B of slot 5 is not.
    DeviceTables::ProgramImages[kSlotA][45] |= 0x01;
    // The mute bit was set straight in the program's image of slot A, without a frame. This call
    // then passes the new state (slot, input 0, muted) on to the windows, which turns the group's
    // button to the mixed colour.
    BlockCommands::ShowMuteState(app->BlockServices(), &app->EditWindow().Window(), kSlotA, 0, 1);
    EXPECT_EQ(w->ShapeMute()->Fill(), 0x00FFFF);  // yellow: mixed
    sim.ClearLog();
    sim2.ClearLog();

    ASSERT_TRUE(UserDriver::Click(w->LabelMute()));
    EXPECT_TRUE(Commands(sim).empty());  // already muted
    // The byte after the input number is the new state: 01 mutes and 00 unmutes. The mixed state
    // resolves to mute, so only the member still open needs a frame.
    EXPECT_EQ(Commands(sim2),
              (std::vector<QString>{"F0 46 " + id2 + " 03 00 01 01 00 00 00 00 00"}));
    EXPECT_EQ(Main().Groups.GroupTable[0].Mute, 1);
    EXPECT_EQ(w->ShapeMute()->Fill(), 0x0000FF);  // red

    sim2.ClearLog();
    ASSERT_TRUE(UserDriver::Click(w->LabelMute()));
    // Now both members are muted, so both get an unmute frame, including A, which was muted
    // outside the group.
    EXPECT_EQ(Commands(sim), (std::vector<QString>{"F0 46 " + id + " 03 00 00 00 00 00 00 00 00"}));
    EXPECT_EQ(Commands(sim2),
              (std::vector<QString>{"F0 46 " + id2 + " 03 00 01 00 00 00 00 00 00"}));
    EXPECT_EQ(Main().Groups.GroupTable[0].Mute, 0);
    EXPECT_EQ(w->ShapeMute()->Fill(), 0x646464);
}

TEST_F(GroupProgramTest, DoubleClickOnAMemberOpensItsChannelInTheEditWindow) {
    MakeGroup(0, {{kSlotA, 0}, {kSlotB, 1}});
    ConnectBoth();
    GroupWindow* w = ShowWindow(0);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(UserDriver::DoubleClick(w->LabelDev(4 * kSlotB + 1)));
    EXPECT_TRUE(app->EditWindow().IsOpen());
    EXPECT_EQ(DeviceTables::DeviceTable[kSlotB].EditOpen, -1);
    // EditChannel holds the input number within the device (0 to 3), not the member index over all
    // slots.
    EXPECT_EQ(Main().Slots().EditChannel[kSlotB], 1);
    // A member of another device: the open device's edit state is closed first.
    ASSERT_TRUE(UserDriver::DoubleClick(w->LabelDev(4 * kSlotA)));
    EXPECT_EQ(DeviceTables::DeviceTable[kSlotB].EditOpen, 0);
    EXPECT_EQ(DeviceTables::DeviceTable[kSlotA].EditOpen, -1);
    EXPECT_EQ(Main().Slots().EditChannel[kSlotA], 0);
    EXPECT_EQ(Main().Slots().CurrentDevice, kSlotA);
}

// Fifteen rows fit in the window, so sixteen members is the smallest group that needs the scroll
// bar. Groups of both sizes are shown side by side to pin the limit from either side.
TEST_F(GroupProgramTest, SixteenMembersShowTheScrollBarFifteenDoNot) {
    for (qint16 s = 6; s <= 9; ++s) ListAt(s, sim, "127.0.0.9");  // listed, never connected
    Members all;                                                  // every input of slots 6..9
    for (qint16 s = 6; s <= 9; ++s)
        for (qint16 i = 0; i < 4; ++i) all.push_back({s, i});
    MakeGroup(0, all);
    // Drops input 3 of slot 9, which leaves fifteen members for the second group.
    all.pop_back();
    MakeGroup(1, all);
    GroupWindow* w16 = ShowWindow(0);
    GroupWindow* w15 = ShowWindow(1);
    ASSERT_TRUE(w16 && w15);
    EXPECT_TRUE(w16->MemberScroll()->isVisible());
    // The range counts rows beyond the visible ones: 16 - 15 = 1.
    EXPECT_EQ(w16->MemberScroll()->ScrollMax(), 1);
    EXPECT_FALSE(w15->MemberScroll()->isVisible());
    EXPECT_GT(w16->width(), w15->width());

    // The arrow's area is in layout units, while the click needs pixels, hence the conversion of
    // its centre.
    const QRectF down = w16->MemberScroll()->ArrowArea(0);
    const QPoint arrow(UiLayout::Px(down.center().x()), UiLayout::Px(down.center().y()));
    ASSERT_TRUE(UserDriver::Click(w16->MemberScroll(), arrow));  // one row down
    // Scrolling down moves the frame that holds the rows upwards, so its top becomes negative by
    // one row height. The tolerance of 1 takes up rounding between pixels and layout units.
    EXPECT_NEAR(UiLayout::Top(w16->MovableFrame()), -GroupWindow::kRowHeight, 1);
}

TEST_F(GroupProgramTest, TheSettingsButtonRenamesTheGroupAndAnUntickedMemberIsReleased) {
    ConnectBoth();
    const auto addGroup = [&](QWidget* modal) {
        auto* dialog = qobject_cast<GroupMembersDialog*>(modal);
        // A failed ASSERT leaves just this lambda, not the test, and it compiles only because the
        // lambda returns void.
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kSlotA + 0)));
        EXPECT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kSlotB + 1)));
        EXPECT_TRUE(UserDriver::Click(dialog->Button(0)));  // ADD
    };
    ASSERT_TRUE(UserDriver::ClickIntoDialog(Main().ImageButton[7], addGroup));
    GroupWindow* w = app->GroupWindows().Existing(0);
    ASSERT_NE(w, nullptr);
    // Confirms that input B was really claimed on its amplifier; without this the 0x00 checked at
    // the end would prove nothing.
    ASSERT_EQ(sim2.Memory(kSettings + 90, 1), std::vector<quint8>{0x02});
    sim.ClearLog();
    sim2.ClearLog();

    ASSERT_TRUE(UserDriver::ClickIntoDialog(w->ImageSettings(), [](QWidget* modal) {
        auto* dialog = qobject_cast<GroupMembersDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // No name was typed when the group was added, so it carries the default one.
        EXPECT_EQ(dialog->TextNameGroup()->text(), "Default");
        // The same dialog class serves adding and settings; button 0 confirms in both, with OK as
        // its caption here.
        EXPECT_EQ(UserDriver::ShownText(dialog->Button(0)), "OK");
        EXPECT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kSlotB + 1)));  // untick
        EXPECT_TRUE(UserDriver::Type(dialog->TextNameGroup(), "Stage", false));
        EXPECT_TRUE(UserDriver::Click(dialog->Button(0)));  // OK
    }));
    const GroupRecord& r = Main().Groups.GroupTable[0];
    EXPECT_EQ(r.Name, "Stage");
    EXPECT_EQ(r.Members[4 * kSlotA], -1);
    EXPECT_EQ(r.Members[4 * kSlotB + 1], 0);
    // Looked up again instead of reusing the earlier pointer, so the checks concern the window
    // that exists after the settings were applied.
    w = app->GroupWindows().Existing(0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->LabelTitleBar()->text(), "Group: Stage");
    EXPECT_TRUE(w->RowLoaded(4 * kSlotA));
    EXPECT_FALSE(w->RowLoaded(4 * kSlotB + 1));
    // The released input leaves the group on its amplifier.
    EXPECT_EQ(sim2.Memory(kSettings + 90, 1), std::vector<quint8>{0x00});
    // Input A stayed ticked, so its claim must survive the release of B.
    EXPECT_EQ(sim.Memory(kSettings + 90, 1), std::vector<quint8>{0x01});
}

// Sixteen listed amplifiers: the add dialog scrolls one row, and a channel of the last row,
// reached through the scroll bar, joins the group like one of the first row.
TEST_F(GroupProgramTest, TheAddDialogScrollsToTheSixteenthAmplifierAndGroupsItsChannel) {
    // Slots 6 to 21 make sixteen amplifiers (21 - 6 + 1), one more than the dialog shows at once,
    // which gives the scroll bar a maximum of 1.
    constexpr qint16 kFirst = 6, kLast = 21;  // listed, never connected
    for (qint16 s = kFirst; s <= kLast; ++s) ListAt(s, sim, "127.0.0.9");
    ASSERT_TRUE(UserDriver::ClickIntoDialog(Main().ImageButton[7], [](QWidget* modal) {
        auto* dialog = qobject_cast<GroupMembersDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->ScrollBar()->isVisible());
        EXPECT_EQ(dialog->ScrollBar()->maximum(), 1);
        EXPECT_LE(dialog->Button(0)->geometry().right(), dialog->width());
        EXPECT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kFirst + 1)));
        // Nothing in this test moves the scroll bar itself: the click has to bring the last row
        // into view first, and the value of 1 checked next shows that it did.
        EXPECT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kLast + 2)));
        EXPECT_EQ(dialog->ScrollBar()->value(), 1);
        EXPECT_TRUE(UserDriver::Click(dialog->Button(0)));  // ADD
    }));
    const GroupRecord& r = Main().Groups.GroupTable[0];
    EXPECT_EQ(r.InUse, -1);
    std::vector<int> members;
    for (int m = 0; m < GroupRecord::kMembers; ++m)
        if (r.Members[m] == -1) members.push_back(m);
    // Comparing the whole list, here 25 (4 * 6 + 1) and 86 (4 * 21 + 2), also catches a tick that
    // landed on the wrong row after scrolling.
    EXPECT_EQ(members, (std::vector<int>{4 * kFirst + 1, 4 * kLast + 2}));
    GroupWindow* w = app->GroupWindows().Existing(0);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->RowLoaded(4 * kLast + 2));
}

// Two groups added one after the other: the second window opens past the first, whose title
// bar (and its close button) stays uncovered.
TEST_F(GroupProgramTest, ASecondNewGroupWindowLeavesTheFirstOnesTitleBarUncovered) {
    ConnectBoth();
    const auto add = [](qint16 slot, qint16 input) {
        // Copies slot and input, because the returned handler runs after add has returned and its
        // parameters are gone.
        return [=](QWidget* modal) {
            auto* dialog = qobject_cast<GroupMembersDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * slot + input)));
            EXPECT_TRUE(UserDriver::Click(dialog->Button(0)));  // ADD
        };
    };
    ASSERT_TRUE(UserDriver::ClickIntoDialog(Main().ImageButton[7], add(kSlotA, 0)));
    ASSERT_TRUE(UserDriver::ClickIntoDialog(Main().ImageButton[7], add(kSlotB, 1)));
    GroupWindow* first = app->GroupWindows().Existing(0);
    GroupWindow* second = app->GroupWindows().Existing(1);
    ASSERT_TRUE(first && second);
    // Position and reachability mean something only once the second window is actually on screen.
    ASSERT_TRUE(UserDriver::WaitShown(second));
    // Different positions alone could still leave the first close button covered, so both buttons
    // are also tested for being reachable.
    EXPECT_NE(first->pos(), second->pos());
    EXPECT_TRUE(UserDriver::Reachable(first->ImgWinBtn(0)));
    EXPECT_TRUE(UserDriver::Reachable(second->ImgWinBtn(0)));
}

}  // namespace
