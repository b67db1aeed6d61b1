// A group's PEQ on every member through the whole program: sync repair of a member out of step
// (or why it cannot be repaired), a band and a Q handle dragged on the group plot, the group's
// EQ button, and a member's open plot following a group band.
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
using ProgramTesting::Hex;
namespace PF = DeviceTables::ProgramField;

TEST_F(GroupProgramTest, AMemberOutOfStepIsRepairedAndReadsOkAfterTheNextCheck) {
    MakeGroup(0, {{kSlotA, 0}, {kSlotB, 1}}, 2);
    ConnectBoth();
    // Both members were pushed the group PEQ at connect time; slot 5's band 1 drifts since.
    const int qByte = 228 + 1 + 4 * 1;  // Q of band 1, input B
    DeviceTables::ProgramImages[kSlotB][qByte] = 5;
    GroupWindow* w = ShowWindow(0);
    ASSERT_NE(w, nullptr);
    Tick();
    const qint16 mB = 4 * kSlotB + 1;
    ASSERT_NE(w->LabelSync(mB), nullptr);
    EXPECT_EQ(w->LabelSync(mB)->text(), QStringLiteral("NO"));
    EXPECT_EQ(w->LabelSync(4 * kSlotA)->text(), QStringLiteral("OK"));
    EXPECT_TRUE(w->LabelSyncWarning()->isVisible());

    sim2.ClearLog();
    ASSERT_TRUE(UserDriver::Click(w->LabelSync(mB)));
    const auto sent = Commands(sim2);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].startsWith("F0 46 " + id2 + " 09")) << sent[0].toStdString();
    EXPECT_EQ(DeviceTables::ProgramImages[kSlotB][qByte], 21);
    Tick();
    EXPECT_EQ(w->LabelSync(mB)->text(), QStringLiteral("OK"));
    EXPECT_FALSE(w->LabelSyncWarning()->isVisible());
}

// A member out of step is not repaired while its device locks the PEQ for this user, nor while
// another program's group holds it: each says why and sends nothing.
TEST_F(GroupProgramTest, AMemberThatCannotBeRepairedSaysWhyAndSendsNothing) {
    const auto msg = [](int k) { return InstalledText(QStringLiteral("StrGroupMsg_%1").arg(k)); };
    MakeGroup(0, {{kSlotA, 0}, {kSlotB, 1}}, 2);
    sim2.SetMemory(kSettings + 90, std::vector<quint8>{0x02});  // input B held by another group
    ConnectBoth();
    DeviceTables::DeviceSettings[kSlotA][47] |= 0x80;      // slot 2 locks its PEQ; no administrator
    const int qA = 228 + 4 * 1 + 0, qB = 228 + 4 * 1 + 1;  // band 1's Q of each member
    DeviceTables::ProgramImages[kSlotA][qA] = 5;
    DeviceTables::ProgramImages[kSlotB][qB] = 5;
    GroupWindow* w = ShowWindow(0);
    ASSERT_NE(w, nullptr);
    Tick(8);
    struct Case {
        const char* what;
        qint16 member;
        QString text;
    };
    const Case cases[] = {
        {"PEQ locked", qint16(4 * kSlotA), msg(0) + "," + msg(2)},
        {"held by another group", qint16(4 * kSlotB + 1), msg(0) + ".\r\n" + msg(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(w->LabelSync(c.member)->text(), QStringLiteral("NO"));
        sim.ClearLog();
        sim2.ClearLog();
        TestSupport::MessageBoxes().Clear();
        ASSERT_TRUE(UserDriver::Click(w->LabelSync(c.member)));
        const auto& shown = TestSupport::MessageBoxes().Shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].Text, c.text);
        EXPECT_EQ(shown[0].Title, InstalledText(QStringLiteral("StrSYNC")));
        EXPECT_TRUE(Commands(sim).empty());
        EXPECT_TRUE(Commands(sim2).empty());
    }
    EXPECT_EQ(DeviceTables::ProgramImages[kSlotA][qA], 5);
    EXPECT_EQ(DeviceTables::ProgramImages[kSlotB][qB], 5);
}

TEST_F(GroupProgramTest, ABandDraggedOnTheGroupPlotReachesEveryMemberWhosePeqIsNotLocked) {
    MakeGroup(0, {{kSlotA, 0}, {kSlotB, 1}}, 2);
    ConnectBoth();
    GroupWindow* w = ShowWindow(0);
    ASSERT_NE(w, nullptr);
    GroupEqPlot* plot = w->PlotEqGroup();
    ASSERT_TRUE(plot->isVisible());
    ASSERT_TRUE(UserDriver::Click(plot->LabelCursor()));  // handles on
    ASSERT_TRUE(plot->Shown(0));
    DeviceTables::DeviceSettings[kSlotB][47] |= 0x80;  // slot 5 locks its PEQ; no administrator
    sim.ClearLog();
    sim2.ClearLog();

    QLabel* h = plot->BandHandle(0);
    const QPoint grab(h->width() / 2, h->height() / 2);
    const QPoint delta = (plot->HandleCentre(62, 6) - QPointF(h->geometry().center())).toPoint();
    ASSERT_TRUE(UserDriver::Drag(h, grab, grab + delta));

    const GroupRecord& r = Main().Groups.GroupTable[0];
    EXPECT_NEAR(r.PeqGain[0], 42, 2);  // about +6 dB, band on
    // One band command at most per move; the release repeats the last move's values and sends
    // nothing new.
    const auto sent = Commands(sim);
    ASSERT_FALSE(sent.empty());
    EXPECT_LE(sent.size(), kDragMoves);
    for (const QString& f : sent)
        EXPECT_TRUE(f.startsWith("F0 46 " + id + " 09")) << f.toStdString();
    EXPECT_EQ(DeviceTables::ProgramImages[kSlotA][276], r.PeqGain[0]);  // band 0 of input A
    EXPECT_TRUE(Commands(sim2).empty());
    EXPECT_NE(DeviceTables::ProgramImages[kSlotB][276 + 1], r.PeqGain[0]);
}

// The group editor's ON button bypasses the whole group PEQ on every member and hides the
// plot's handles; a second click turns it on again.
TEST_F(GroupProgramTest, TheGroupEqButtonBypassesEveryMembersPeqAndBack) {
    MakeGroup(0, {{kSlotA, 0}, {kSlotB, 1}}, 2);
    ConnectBoth();
    GroupWindow* w = ShowWindow(0);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(UserDriver::Click(w->PlotEqGroup()->LabelCursor()));  // handles shown
    ASSERT_TRUE(w->PlotEqGroup()->BandHandle(0)->isVisible());
    struct Step {
        quint8 bypass;
        bool handles;
    };
    for (const Step step : {Step{1, false}, Step{0, true}}) {
        SCOPED_TRACE(step.bypass);
        sim.ClearLog();
        sim2.ClearLog();
        ASSERT_TRUE(UserDriver::Click(w->GroupPeq()->EqBypassButton()));
        EXPECT_EQ(Main().Groups.GroupTable[0].PeqBypass, step.bypass);
        const QString p3 = step.bypass ? "01" : "00";
        EXPECT_EQ(Commands(sim),
                  (std::vector<QString>{"F0 46 " + id + " 08 00 00 " + p3 + " 00 00 00 00 00"}));
        EXPECT_EQ(Commands(sim2),
                  (std::vector<QString>{"F0 46 " + id2 + " 08 00 01 " + p3 + " 00 00 00 00 00"}));
        EXPECT_EQ(w->PlotEqGroup()->BandHandle(0)->isVisible(), step.handles);
    }
}

// A Q handle dragged on the group plot: the band's new Q reaches band 0 of every member.
TEST_F(GroupProgramTest, AQHandleDraggedOnTheGroupPlotSetsTheQOfEveryMember) {
    MakeGroup(0, {{kSlotA, 0}, {kSlotB, 1}}, 2);
    ConnectBoth();
    GroupWindow* w = ShowWindow(0);
    ASSERT_NE(w, nullptr);
    GroupEqPlot* plot = w->PlotEqGroup();
    ASSERT_TRUE(UserDriver::Click(plot->LabelCursor()));
    ASSERT_TRUE(UserDriver::Click(plot->BandHandle(0)));  // selects band 0: its Q handles show
    QLabel* q = plot->QHandle(0);
    ASSERT_TRUE(q->isVisible());
    sim.ClearLog();
    sim2.ClearLog();
    const QPoint c(q->width() / 2, q->height() / 2);
    ASSERT_TRUE(UserDriver::Drag(q, c, c + QPoint(15, 0)));  // outwards: a lower Q index
    const quint8 qIndex = Main().Groups.GroupTable[0].PeqQ[0];
    EXPECT_LT(qIndex, 21);
    for (auto [s, input, slot] : {std::tuple{&sim, 0, kSlotA}, std::tuple{&sim2, 1, kSlotB}}) {
        SCOPED_TRACE(slot);
        const auto sent = Commands(*s);
        ASSERT_FALSE(sent.empty());
        const QString tail =  // band 0, Bell, 62 Hz, the new Q, 0 dB
            Hex({0x09, 0x00, quint8(input), 0x00, 0x00, 0x00, 0x3E, qIndex, 0x1E});
        EXPECT_TRUE(sent.back().endsWith(tail)) << sent.back().toStdString();
        EXPECT_EQ(DeviceTables::ProgramImages[slot][228 + input], qIndex);  // Q of band 0
    }
}

// A group band changed while a member's channel is open in the edit window: the member's plot
// moves the band's handle along with its curve.
TEST_F(GroupProgramTest, AGroupBandMovesTheHandleOnAMembersOpenPlot) {
    Main().Slots().SelChannel[kSlotA] = 0;  // as at start-up: input A selected, no page open
    Main().Slots().EditChannel[kSlotA] = 9;
    MakeGroup(0, {{kSlotA, 0}, {kSlotB, 1}}, 2);
    ConnectBoth();
    GroupWindow* w = ShowWindow(0);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(UserDriver::Click(Tile(kSlotA)->ImageEditDev));
    DeviceEditWindow& edit = app->EditWindow().Window();
    ChannelPlotWindow* plot = edit.PlotWindow();
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(Main().Slots().SelChannel[kSlotA], 0);
    ShowEditPage(0);  // the member's channel page, where the plot shows
    ASSERT_TRUE(UserDriver::Click(plot->LabelCursor));
    ASSERT_TRUE(plot->BandHandle[0]->isVisible());
    EXPECT_NEAR(plot->HandleCentre(0).x(), plot->Engine().FreqToX(62), 1.5);

    w->raise();
    w->activateWindow();
    const auto& row = w->GroupPeq()->RowControls(0);
    ASSERT_TRUE(UserDriver::Type(row.TextPeqFreq, "1000"));
    ASSERT_TRUE(UserDriver::Type(row.TextPeqGain, "6"));
    ASSERT_EQ(DeviceTables::ProgramImages[kSlotA][PF::kInPeqGain], 42);
    EXPECT_NEAR(plot->HandleCentre(0).x(), plot->Engine().FreqToX(1000), 1.5);
    EXPECT_NEAR(plot->HandleCentre(0).y(), plot->Engine().ValueToY(6), 1.5);
}

}  // namespace
