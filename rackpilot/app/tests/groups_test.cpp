// Channel groups through the whole program: the add-group dialog, the group window's fader, mute
// and sync repair, removal and the session, with two simulated amplifiers (slots 2 and 5).
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <vector>

#include "common/widgets/ucbutton.h"
#include "common/widgets/uilayout.h"
#include "programfixture.h"
#include "rackpilot/blockcmd/modeditdevice.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/editwin/frmeditdevice.h"
#include "rackpilot/groups/frmaddgroup.h"
#include "rackpilot/groups/frmgroupedit.h"
#include "rackpilot/groups/groupwindows.h"
#include "rackpilot/groups/ucplotgroup.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/mainwin/mainstate.h"
#include "rackpilot/plots/frmplotedit.h"
#include "rackpilot/plots/plotengine.h"
#include "rackpilot/widgets/ucpeqinp.h"

namespace {

using ProgramTesting::Hex;
namespace PF = ModVar::ProgramField;

constexpr qint16 kSlotA = 2;  // sim, 127.0.0.1
constexpr qint16 kSlotB = 5;  // sim2, 127.0.0.2
constexpr int kSettings = 0, kLive = 192;
constexpr std::size_t kDragMoves = 8;  // UserDriver::Drag moves in eight steps

// A frame's first 12 bytes: the whole of a command frame (F0 46 id cmd p1..p8), the head of a
// block write (address, length, then its payload and F7).
QString Head(const std::vector<quint8>& f) {
    return Hex(std::vector<quint8>(f.begin(), f.begin() + std::min<std::size_t>(f.size(), 12)));
}

// Frames other than the meter polls, as heads.
std::vector<QString> Commands(const AmpSim::Simulator& s) {
    std::vector<QString> out;
    for (const auto& f : ProgramTesting::DeviceFrames(s)) out.push_back(Head(f));
    return out;
}

class GroupProgramTest : public TwoDeviceTest {
protected:
    // Both amplifiers listed and connected in read mode: the images hold their memory.
    void ConnectBoth() {
        ListAt(kSlotA, sim, "127.0.0.1");
        ListAt(kSlotB, sim2, "127.0.0.2");
        ConnectThroughToolbar(1);
        ASSERT_EQ(ModVar::DeviceTable[kSlotA].Connected, -1);
        ASSERT_EQ(ModVar::DeviceTable[kSlotB].Connected, -1);
        sim.ClearLog();
        sim2.ClearLog();
    }

    // Group g in use with the members given (slot, input), as a session or project brings it.
    using Members = std::vector<std::pair<qint16, qint16>>;
    static void MakeGroup(qint16 g, const Members& members, qint16 peqCount = 0) {
        GroupRecord& r = ModGroup::GroupTable[g];
        r.Name = QStringLiteral("G%1").arg(g);
        r.InUse = -1;
        r.PeqCount = peqCount;
        for (auto [s, i] : members) {
            r.Members[s * 4 + i] = -1;
            r.ChannelWords[s + 33 * i] = -1;
        }
    }

    FrmGroupEdit* ShowWindow(qint16 g) {
        ModGroup::GroupServices.ShowGroupWindow(g);
        FrmGroupEdit* w = app->GroupWindows().Existing(g);
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }

    // The tile's connect label, then the connect dialog in mode 1 (read the amplifier) or 0 (load
    // the program's settings into it).
    void ConnectTile(qint16 slot, int mode) {
        bool opened = false;
        UserDriver::WhenModal([&opened, mode](QWidget* modal) {
            auto* dialog = qobject_cast<FrmConnect*>(modal);
            opened = dialog != nullptr;
            if (!dialog) return;
            EXPECT_TRUE(UserDriver::Click(dialog->OptionModeConnect[mode]));
            EXPECT_TRUE(UserDriver::Click(dialog->LabelButton[0]));
        });
        ASSERT_TRUE(UserDriver::Click(Tile(slot)->LabelConnect));
        EXPECT_TRUE(opened);
    }

    void Tick(int n = 4) {
        for (int k = 0; k < n; ++k) ModMainWin::Services.MeterTick();
    }
};

TEST_F(GroupProgramTest, AddSendsGainMuteMaskAndBitsPerMemberAndOpensTheWindow) {
    const quint8 gainA = 100, gainB = 90;
    sim.SetMemory(kSettings + 66, std::vector<quint8>{gainA});
    sim2.SetMemory(kSettings + 67, std::vector<quint8>{gainB});
    sim.SetMemory(kLive + 45, std::vector<quint8>{0x01});   // input A muted
    sim2.SetMemory(kLive + 45, std::vector<quint8>{0x02});  // input B muted
    ConnectBoth();

    bool opened = false;
    UserDriver::WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<FrmAddGroup*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "the add-group dialog did not open";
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
        if (dialog->isVisible()) dialog->close();
    });
    ASSERT_TRUE(UserDriver::Click(Main().ImageButton[7]));  // add group
    ASSERT_TRUE(opened);

    EXPECT_EQ(Commands(sim), (std::vector<QString>{
                                 "F0 46 " + id + " 04 04 00 00 78 00 00 00 00",  // group gain
                                 "F0 46 " + id + " 03 00 00 00 00 00 00 00 00",  // unmute
                                 "F0 46 " + id + " 15 00 00 52 00 02 00 00 F7",  // band mask
                                 "F0 46 " + id + " 15 00 00 5A 00 01 01 F7",     // group bits
                             }));
    EXPECT_EQ(Commands(sim2), (std::vector<QString>{
                                  "F0 46 " + id2 + " 04 04 01 00 78 00 00 00 00",
                                  "F0 46 " + id2 + " 03 00 01 00 00 00 00 00 00",
                                  "F0 46 " + id2 + " 15 00 00 54 00 02 00 00 F7",
                                  "F0 46 " + id2 + " 15 00 00 5A 00 01 02 F7",
                              }));
    EXPECT_EQ(sim.Memory(kSettings + 90, 1), std::vector<quint8>{0x01});
    EXPECT_EQ(sim2.Memory(kSettings + 90, 1), std::vector<quint8>{0x02});
    const GroupRecord& r = ModGroup::GroupTable[0];
    EXPECT_EQ(r.InUse, -1);
    EXPECT_EQ(r.Name, QStringLiteral("Mains"));
    EXPECT_EQ(r.Members[4 * kSlotA], -1);
    EXPECT_EQ(r.Members[4 * kSlotB + 1], -1);
    FrmGroupEdit* w = app->GroupWindows().Existing(0);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->LabelTitleBar()->text(), QStringLiteral("Group: Mains"));
    EXPECT_TRUE(w->RowLoaded(4 * kSlotA));
    EXPECT_TRUE(w->RowLoaded(4 * kSlotB + 1));
    EXPECT_EQ(ModRxTx::Busy, 0);
}

TEST_F(GroupProgramTest, AddWithNothingTickedShowsItsMessageAndWritesNothing) {
    ConnectBoth();
    bool refused = false;
    UserDriver::WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<FrmAddGroup*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "the add-group dialog did not open";
            modal->close();
            return;
        }
        EXPECT_TRUE(UserDriver::Click(dialog->Button(0)));
        refused = dialog->isVisible();
        EXPECT_TRUE(UserDriver::Click(dialog->Button(1)));  // CLOSE
        if (dialog->isVisible()) dialog->close();
    });
    ASSERT_TRUE(UserDriver::Click(Main().ImageButton[7]));  // add group
    EXPECT_TRUE(refused);
    const auto& boxes = TestSupport::MessageBoxes().Shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text,
              ModLanguage::GetString(QStringLiteral("StrCantcreateanewGroupselectchannel")));
    EXPECT_EQ(boxes[0].Title, ModLanguage::GetString(QStringLiteral("StrAddGroup")));
    EXPECT_TRUE(Commands(sim).empty());
    EXPECT_TRUE(Commands(sim2).empty());
    for (const GroupRecord& r : ModGroup::GroupTable) EXPECT_EQ(r.InUse, 0);
}

TEST_F(GroupProgramTest, FaderGainReachesMembersWithoutConflictAndRemovalReleasesThem) {
    MakeGroup(0, {{kSlotA, 0}, {kSlotB, 1}});
    sim2.SetMemory(kSettings + 90, std::vector<quint8>{0x02});  // input B held by another group
    ConnectBoth();
    ASSERT_EQ(ModGroup::ChannelConflict[4 * kSlotB + 1], -1);
    FrmGroupEdit* w = ShowWindow(0);
    ASSERT_NE(w, nullptr);
    sim.ClearLog();
    sim2.ClearLog();

    ASSERT_TRUE(UserDriver::Type(w->UCGroupGain()->Text1(), QStringLiteral("15")));
    EXPECT_EQ(ModGroup::GroupTable[0].Gain, 240);
    EXPECT_EQ(Commands(sim), (std::vector<QString>{"F0 46 " + id + " 04 04 00 00 F0 00 00 00 00"}));
    EXPECT_TRUE(Commands(sim2).empty());

    sim.ClearLog();
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
    ASSERT_TRUE(UserDriver::Click(w->ImgWinBtn(0)));
    EXPECT_EQ(Commands(sim), (std::vector<QString>{
                                 "F0 46 " + id + " 15 00 00 5A 00 01 00 F7",     // bits
                                 "F0 46 " + id + " 15 00 00 52 00 02 00 00 F7",  // mask
                             }));
    EXPECT_EQ(sim.Memory(kSettings + 90, 1), std::vector<quint8>{0x00});
    EXPECT_TRUE(Commands(sim2).empty());  // the member in conflict is left alone
    EXPECT_EQ(ModGroup::GroupTable[0].InUse, 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return app->GroupWindows().Existing(0) == nullptr; }));
}

TEST_F(GroupProgramTest, AnsweringNoKeepsTheGroupAndItsWindow) {
    MakeGroup(0, {{kSlotA, 0}});
    ConnectBoth();
    FrmGroupEdit* w = ShowWindow(0);
    ASSERT_NE(w, nullptr);
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::No);
    ASSERT_TRUE(UserDriver::Click(w->ImgWinBtn(0)));
    EXPECT_EQ(ModGroup::GroupTable[0].InUse, -1);
    EXPECT_EQ(app->GroupWindows().Existing(0), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(Commands(sim).empty());
}

TEST_F(GroupProgramTest, MuteInTheMixedStateMutesAllAndASecondClickUnmutesAll) {
    MakeGroup(0, {{kSlotA, 0}, {kSlotB, 1}});
    ConnectBoth();
    FrmGroupEdit* w = ShowWindow(0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ShapeMute()->Fill(), 0x646464);  // grey: all unmuted
    // A is muted since (as its editor does it); B of slot 5 is not.
    ModVar::ProgramImages[kSlotA][45] |= 0x01;
    ModEditDevice::ShowMuteState(kSlotA, 0, 1);
    EXPECT_EQ(w->ShapeMute()->Fill(), 0x00FFFF);  // yellow: mixed
    sim.ClearLog();
    sim2.ClearLog();

    ASSERT_TRUE(UserDriver::Click(w->LabelMute()));
    EXPECT_TRUE(Commands(sim).empty());  // already muted
    EXPECT_EQ(Commands(sim2),
              (std::vector<QString>{"F0 46 " + id2 + " 03 00 01 01 00 00 00 00 00"}));
    EXPECT_EQ(ModGroup::GroupTable[0].Mute, 1);
    EXPECT_EQ(w->ShapeMute()->Fill(), 0x0000FF);  // red

    sim2.ClearLog();
    ASSERT_TRUE(UserDriver::Click(w->LabelMute()));
    EXPECT_EQ(Commands(sim), (std::vector<QString>{"F0 46 " + id + " 03 00 00 00 00 00 00 00 00"}));
    EXPECT_EQ(Commands(sim2),
              (std::vector<QString>{"F0 46 " + id2 + " 03 00 01 00 00 00 00 00 00"}));
    EXPECT_EQ(ModGroup::GroupTable[0].Mute, 0);
    EXPECT_EQ(w->ShapeMute()->Fill(), 0x646464);
}

TEST_F(GroupProgramTest, AMemberOutOfStepIsRepairedAndReadsOkAfterTheNextCheck) {
    MakeGroup(0, {{kSlotA, 0}, {kSlotB, 1}}, 2);
    ConnectBoth();
    // Both members were pushed the group PEQ at connect time; slot 5's band 1 drifts since.
    const int qByte = 228 + 1 + 4 * 1;  // Q of band 1, input B
    ModVar::ProgramImages[kSlotB][qByte] = 5;
    FrmGroupEdit* w = ShowWindow(0);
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
    EXPECT_EQ(ModVar::ProgramImages[kSlotB][qByte], 21);
    Tick();
    EXPECT_EQ(w->LabelSync(mB)->text(), QStringLiteral("OK"));
    EXPECT_FALSE(w->LabelSyncWarning()->isVisible());
}

// A member out of step is not repaired while its device locks the PEQ for this user, nor while
// another program's group holds it: each says why and sends nothing.
TEST_F(GroupProgramTest, AMemberThatCannotBeRepairedSaysWhyAndSendsNothing) {
    const auto msg = [](int k) {
        return ModLanguage::GetString(QStringLiteral("StrGroupMsg_%1").arg(k));
    };
    MakeGroup(0, {{kSlotA, 0}, {kSlotB, 1}}, 2);
    sim2.SetMemory(kSettings + 90, std::vector<quint8>{0x02});  // input B held by another group
    ConnectBoth();
    ModVar::DeviceSettings[kSlotA][47] |= 0x80;            // slot 2 locks its PEQ; no administrator
    const int qA = 228 + 4 * 1 + 0, qB = 228 + 4 * 1 + 1;  // band 1's Q of each member
    ModVar::ProgramImages[kSlotA][qA] = 5;
    ModVar::ProgramImages[kSlotB][qB] = 5;
    FrmGroupEdit* w = ShowWindow(0);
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
        EXPECT_EQ(shown[0].Title, ModLanguage::GetString(QStringLiteral("StrSYNC")));
        EXPECT_TRUE(Commands(sim).empty());
        EXPECT_TRUE(Commands(sim2).empty());
    }
    EXPECT_EQ(ModVar::ProgramImages[kSlotA][qA], 5);
    EXPECT_EQ(ModVar::ProgramImages[kSlotB][qB], 5);
}

TEST_F(GroupProgramTest, ABandDraggedOnTheGroupPlotReachesEveryMemberWhosePeqIsNotLocked) {
    MakeGroup(0, {{kSlotA, 0}, {kSlotB, 1}}, 2);
    ConnectBoth();
    FrmGroupEdit* w = ShowWindow(0);
    ASSERT_NE(w, nullptr);
    UCPlotGroup* plot = w->UCPlotEqGroup();
    ASSERT_TRUE(plot->isVisible());
    ASSERT_TRUE(UserDriver::Click(plot->LabelCursor()));  // handles on
    ASSERT_TRUE(plot->Shown(0));
    ModVar::DeviceSettings[kSlotB][47] |= 0x80;  // slot 5 locks its PEQ; no administrator
    sim.ClearLog();
    sim2.ClearLog();

    QLabel* h = plot->Label5(0);
    const QPoint grab(h->width() / 2, h->height() / 2);
    const QPoint delta = (plot->HandleCentre(62, 6) - QPointF(h->geometry().center())).toPoint();
    ASSERT_TRUE(UserDriver::Drag(h, grab, grab + delta));

    const GroupRecord& r = ModGroup::GroupTable[0];
    EXPECT_NEAR(r.PeqGain[0], 42, 2);  // about +6 dB, band on
    // One band command at most per move; the release repeats the last move's values and sends
    // nothing new.
    const auto sent = Commands(sim);
    ASSERT_FALSE(sent.empty());
    EXPECT_LE(sent.size(), kDragMoves);
    for (const QString& f : sent)
        EXPECT_TRUE(f.startsWith("F0 46 " + id + " 09")) << f.toStdString();
    EXPECT_EQ(ModVar::ProgramImages[kSlotA][276], r.PeqGain[0]);  // band 0 of input A
    EXPECT_TRUE(Commands(sim2).empty());
    EXPECT_NE(ModVar::ProgramImages[kSlotB][276 + 1], r.PeqGain[0]);
}

TEST_F(GroupProgramTest, DoubleClickOnAMemberOpensItsChannelInTheEditWindow) {
    MakeGroup(0, {{kSlotA, 0}, {kSlotB, 1}});
    ConnectBoth();
    FrmGroupEdit* w = ShowWindow(0);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(UserDriver::DoubleClick(w->LabelDev(4 * kSlotB + 1)));
    EXPECT_TRUE(app->EditWindow().IsOpen());
    EXPECT_EQ(ModVar::DeviceTable[kSlotB].EditOpen, -1);
    EXPECT_EQ(ModDevice::EditChannel[kSlotB], 1);
    // A member of another device: the open device's edit state is closed first.
    ASSERT_TRUE(UserDriver::DoubleClick(w->LabelDev(4 * kSlotA)));
    EXPECT_EQ(ModVar::DeviceTable[kSlotB].EditOpen, 0);
    EXPECT_EQ(ModVar::DeviceTable[kSlotA].EditOpen, -1);
    EXPECT_EQ(ModDevice::EditChannel[kSlotA], 0);
    EXPECT_EQ(ModDevice::CurrentDevice, kSlotA);
}

TEST_F(GroupProgramTest, SixteenMembersShowTheScrollBarFifteenDoNot) {
    for (qint16 s = 6; s <= 9; ++s) ListAt(s, sim, "127.0.0.9");  // listed, never connected
    Members all;                                                  // every input of slots 6..9
    for (qint16 s = 6; s <= 9; ++s)
        for (qint16 i = 0; i < 4; ++i) all.push_back({s, i});
    MakeGroup(0, all);
    all.pop_back();
    MakeGroup(1, all);
    FrmGroupEdit* w16 = ShowWindow(0);
    FrmGroupEdit* w15 = ShowWindow(1);
    ASSERT_TRUE(w16 && w15);
    EXPECT_TRUE(w16->UCvScroll1()->isVisible());
    EXPECT_EQ(w16->UCvScroll1()->ucmMax(), 1);
    EXPECT_FALSE(w15->UCvScroll1()->isVisible());
    EXPECT_GT(w16->width(), w15->width());

    ASSERT_TRUE(UserDriver::Click(w16->UCvScroll1()->Label2(0)));  // one row down
    EXPECT_NEAR(UiLayout::Top(w16->FrameMobile()), -FrmGroupEdit::kRowHeight, 1);
}

TEST_F(GroupProgramTest, GroupRecordsWithPositionsSaveAtTheirSizeAndReadBackEqual) {
    MakeGroup(3, {{kSlotA, 0}, {kSlotB, 1}}, 4);
    ModGroup::GroupTable[3].Name = QStringLiteral("Mains");
    ModGroup::GroupTable[3].Gain = 200;
    ModGroup::WindowTop[3] = 1500;
    ModGroup::WindowLeft[3] = 3000;
    const auto table = ModGroup::GroupTable;
    ASSERT_TRUE(ModDevice::SaveSession().isEmpty());
    EXPECT_EQ(QFileInfo(home.filePath("tmpPrj.grp")).size(), 1897 + 7 * 1892);

    ModGroup::ResetAllGroups();
    ModGroup::WindowTop = {};
    ModGroup::WindowLeft = {};
    ASSERT_EQ(ModDevice::LoadSession(), -1);
    for (int g = 0; g < ModGroup::kGroupCount; ++g) {
        SCOPED_TRACE(g);
        EXPECT_TRUE(ModGroup::GroupTable[g] == table[g]);
    }
    EXPECT_EQ(ModGroup::WindowTop[3], 1500);
    EXPECT_EQ(ModGroup::WindowLeft[3], 3000);
}

TEST_F(GroupProgramTest, ASessionWithTwoGroupsRestoresBothWindowsAtStartUp) {
    MakeGroup(1, {{kSlotA, 0}});
    MakeGroup(4, {{kSlotB, 1}});
    ModGroup::WindowTop[1] = 1500;
    ModGroup::WindowLeft[1] = 3000;
    ModGroup::WindowTop[4] = 4500;
    ModGroup::WindowLeft[4] = 600;
    ASSERT_TRUE(ModDevice::SaveSession().isEmpty());

    app.reset();
    splash.reset();
    ResetGlobals();
    ModGroup::WindowTop = {};
    ModGroup::WindowLeft = {};
    ASSERT_TRUE(Start());
    for (qint16 g : {qint16(1), qint16(4)}) {
        SCOPED_TRACE(g);
        FrmGroupEdit* w = app->GroupWindows().Existing(g);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->Group(), g);
        EXPECT_EQ(w->pos(), QPoint(UiLayout::Px(ModGroup::WindowLeft[g]),
                                   UiLayout::Px(ModGroup::WindowTop[g])));
    }
    EXPECT_EQ(ModGroup::WindowTop[4], 4500);
    EXPECT_EQ(app->GroupWindows().Existing(0), nullptr);
}

}  // namespace

TEST_F(GroupProgramTest, TheSettingsButtonRenamesTheGroupAndAnUntickedMemberIsReleased) {
    ConnectBoth();
    const auto addGroup = [&](QWidget* modal) {
        auto* dialog = qobject_cast<FrmAddGroup*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kSlotA + 0)));
        EXPECT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kSlotB + 1)));
        EXPECT_TRUE(UserDriver::Click(dialog->Button(0)));  // ADD
    };
    ASSERT_TRUE(UserDriver::ClickIntoDialog(Main().ImageButton[7], addGroup));
    FrmGroupEdit* w = app->GroupWindows().Existing(0);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(sim2.Memory(kSettings + 90, 1), std::vector<quint8>{0x02});
    sim.ClearLog();
    sim2.ClearLog();

    ASSERT_TRUE(UserDriver::ClickIntoDialog(w->ImageSettings(), [](QWidget* modal) {
        auto* dialog = qobject_cast<FrmAddGroup*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->TextNameGroup()->text(), "Default");
        EXPECT_EQ(UserDriver::ShownText(dialog->Button(0)), "OK");
        EXPECT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kSlotB + 1)));  // untick
        EXPECT_TRUE(UserDriver::Type(dialog->TextNameGroup(), "Stage", false));
        EXPECT_TRUE(UserDriver::Click(dialog->Button(0)));  // OK
    }));
    const GroupRecord& r = ModGroup::GroupTable[0];
    EXPECT_EQ(r.Name, "Stage");
    EXPECT_EQ(r.Members[4 * kSlotA], -1);
    EXPECT_EQ(r.Members[4 * kSlotB + 1], 0);
    w = app->GroupWindows().Existing(0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->LabelTitleBar()->text(), "Group: Stage");
    EXPECT_TRUE(w->RowLoaded(4 * kSlotA));
    EXPECT_FALSE(w->RowLoaded(4 * kSlotB + 1));
    // The released input leaves the group on its amplifier.
    EXPECT_EQ(sim2.Memory(kSettings + 90, 1), std::vector<quint8>{0x00});
    EXPECT_EQ(sim.Memory(kSettings + 90, 1), std::vector<quint8>{0x01});
}

// A member amplifier disconnected from its tile gives up its claim; the gain and mute the group
// took meanwhile reach it when it is read again, and the window shows every member muted.
TEST_F(GroupProgramTest, AMemberAmplifierReconnectedTakesWhatTheGroupChangedMeanwhile) {
    MakeGroup(0, {{kSlotA, 0}, {kSlotB, 1}});
    ConnectBoth();
    FrmGroupEdit* w = ShowWindow(0);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(sim2.Memory(kSettings + 90, 1), std::vector<quint8>{0x02});

    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
    ASSERT_TRUE(UserDriver::Click(Tile(kSlotB)->LabelConnect));
    ASSERT_EQ(ModVar::DeviceTable[kSlotB].Connected, 0);
    EXPECT_EQ(Commands(sim2), (std::vector<QString>{
                                  "F0 46 " + id2 + " 15 00 00 5A 00 01 00 F7",  // claim given up
                                  "F0 46 " + id2 + " 0F 00 00 00 00 00 00 00 00",
                              }));

    sim.ClearLog();
    sim2.ClearLog();
    ASSERT_TRUE(UserDriver::Type(w->UCGroupGain()->Text1(), QStringLiteral("6")));
    ASSERT_TRUE(UserDriver::Click(w->LabelMute()));
    EXPECT_EQ(Commands(sim), (std::vector<QString>{
                                 "F0 46 " + id + " 04 04 00 00 B4 00 00 00 00",
                                 "F0 46 " + id + " 03 00 00 01 00 00 00 00 00",
                             }));
    EXPECT_TRUE(Commands(sim2).empty());
    EXPECT_EQ(ModVar::DeviceSettings[kSlotB][67], 180);  // kept for the amplifier off line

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
    EXPECT_EQ(ModGroup::ChannelConflict[4 * kSlotB + 1], 0);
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
        ModGroup::ResetAllGroups();
        sim2.SetMemory(kSettings + 90, std::vector<quint8>{c.bitsBefore});
        ListAt(kSlotA, sim, "127.0.0.1");
        ListAt(kSlotB, sim2, "127.0.0.2");
        ConnectTile(kSlotA, 1);
        ASSERT_EQ(ModVar::DeviceTable[kSlotB].Connected, 0);
        ASSERT_TRUE(UserDriver::ClickIntoDialog(Main().ImageButton[7], [](QWidget* modal) {
            auto* dialog = qobject_cast<FrmAddGroup*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kSlotA + 0)));
            EXPECT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kSlotB + 1)));
            EXPECT_TRUE(UserDriver::Click(dialog->Button(0)));  // ADD
        }));
        FrmGroupEdit* w = app->GroupWindows().Existing(0);
        ASSERT_NE(w, nullptr);

        ConnectTile(kSlotB, 0);  // load the program's settings into it
        ASSERT_EQ(ModVar::DeviceTable[kSlotB].Connected, -1);
        EXPECT_EQ(ModGroup::ChannelConflict[4 * kSlotB + 1], 0);
        EXPECT_EQ(sim2.Memory(kSettings + 90, 1), std::vector<quint8>{c.bitsAfter});
        ASSERT_NE(w->ShapeDev(4 * kSlotB + 1), nullptr);
        EXPECT_FALSE(w->ShapeDev(4 * kSlotB + 1)->Hatched());
        sim2.ClearLog();
        ASSERT_TRUE(UserDriver::Type(w->UCGroupGain()->Text1(), QStringLiteral("3")));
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

// Sixteen listed amplifiers: the add dialog scrolls one row, and a channel of the last row,
// reached through the scroll bar, joins the group like one of the first row.
TEST_F(GroupProgramTest, TheAddDialogScrollsToTheSixteenthAmplifierAndGroupsItsChannel) {
    constexpr qint16 kFirst = 6, kLast = 21;  // listed, never connected
    for (qint16 s = kFirst; s <= kLast; ++s) ListAt(s, sim, "127.0.0.9");
    ASSERT_TRUE(UserDriver::ClickIntoDialog(Main().ImageButton[7], [](QWidget* modal) {
        auto* dialog = qobject_cast<FrmAddGroup*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->VScroll1()->isVisible());
        EXPECT_EQ(dialog->VScroll1()->maximum(), 1);
        EXPECT_LE(dialog->Button(0)->geometry().right(), dialog->width());
        EXPECT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kFirst + 1)));
        EXPECT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kLast + 2)));
        EXPECT_EQ(dialog->VScroll1()->value(), 1);
        EXPECT_TRUE(UserDriver::Click(dialog->Button(0)));  // ADD
    }));
    const GroupRecord& r = ModGroup::GroupTable[0];
    EXPECT_EQ(r.InUse, -1);
    std::vector<int> members;
    for (int m = 0; m < GroupRecord::kMembers; ++m)
        if (r.Members[m] == -1) members.push_back(m);
    EXPECT_EQ(members, (std::vector<int>{4 * kFirst + 1, 4 * kLast + 2}));
    FrmGroupEdit* w = app->GroupWindows().Existing(0);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->RowLoaded(4 * kLast + 2));
}

// The group editor's ON button bypasses the whole group PEQ on every member and hides the
// plot's handles; a second click turns it on again.
TEST_F(GroupProgramTest, TheGroupEqButtonBypassesEveryMembersPeqAndBack) {
    MakeGroup(0, {{kSlotA, 0}, {kSlotB, 1}}, 2);
    ConnectBoth();
    FrmGroupEdit* w = ShowWindow(0);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(UserDriver::Click(w->UCPlotEqGroup()->LabelCursor()));  // handles shown
    ASSERT_TRUE(w->UCPlotEqGroup()->Label5(0)->isVisible());
    struct Step {
        quint8 bypass;
        bool handles;
    };
    for (const Step step : {Step{1, false}, Step{0, true}}) {
        SCOPED_TRACE(step.bypass);
        sim.ClearLog();
        sim2.ClearLog();
        ASSERT_TRUE(UserDriver::Click(w->UCGroupPeq()->EqBypassButton()));
        EXPECT_EQ(ModGroup::GroupTable[0].PeqBypass, step.bypass);
        const QString p3 = step.bypass ? "01" : "00";
        EXPECT_EQ(Commands(sim),
                  (std::vector<QString>{"F0 46 " + id + " 08 00 00 " + p3 + " 00 00 00 00 00"}));
        EXPECT_EQ(Commands(sim2),
                  (std::vector<QString>{"F0 46 " + id2 + " 08 00 01 " + p3 + " 00 00 00 00 00"}));
        EXPECT_EQ(w->UCPlotEqGroup()->Label5(0)->isVisible(), step.handles);
    }
}

// A Q handle dragged on the group plot: the band's new Q reaches band 0 of every member.
TEST_F(GroupProgramTest, AQHandleDraggedOnTheGroupPlotSetsTheQOfEveryMember) {
    MakeGroup(0, {{kSlotA, 0}, {kSlotB, 1}}, 2);
    ConnectBoth();
    FrmGroupEdit* w = ShowWindow(0);
    ASSERT_NE(w, nullptr);
    UCPlotGroup* plot = w->UCPlotEqGroup();
    ASSERT_TRUE(UserDriver::Click(plot->LabelCursor()));
    ASSERT_TRUE(UserDriver::Click(plot->Label5(0)));  // selects band 0: its Q handles show
    QLabel* q = plot->QHandle(0);
    ASSERT_TRUE(q->isVisible());
    sim.ClearLog();
    sim2.ClearLog();
    const QPoint c(q->width() / 2, q->height() / 2);
    ASSERT_TRUE(UserDriver::Drag(q, c, c + QPoint(15, 0)));  // outwards: a lower Q index
    const quint8 qIndex = ModGroup::GroupTable[0].PeqQ[0];
    EXPECT_LT(qIndex, 21);
    for (auto [s, input, slot] : {std::tuple{&sim, 0, kSlotA}, std::tuple{&sim2, 1, kSlotB}}) {
        SCOPED_TRACE(slot);
        const auto sent = Commands(*s);
        ASSERT_FALSE(sent.empty());
        const QString tail =  // band 0, Bell, 62 Hz, the new Q, 0 dB
            Hex({0x09, 0x00, quint8(input), 0x00, 0x00, 0x00, 0x3E, qIndex, 0x1E});
        EXPECT_TRUE(sent.back().endsWith(tail)) << sent.back().toStdString();
        EXPECT_EQ(ModVar::ProgramImages[slot][228 + input], qIndex);  // Q of band 0
    }
}

// Two groups added one after the other: the second window opens past the first, whose title
// bar (and its close button) stays uncovered.
TEST_F(GroupProgramTest, ASecondNewGroupWindowLeavesTheFirstOnesTitleBarUncovered) {
    ConnectBoth();
    const auto add = [](qint16 slot, qint16 input) {
        return [=](QWidget* modal) {
            auto* dialog = qobject_cast<FrmAddGroup*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * slot + input)));
            EXPECT_TRUE(UserDriver::Click(dialog->Button(0)));  // ADD
        };
    };
    ASSERT_TRUE(UserDriver::ClickIntoDialog(Main().ImageButton[7], add(kSlotA, 0)));
    ASSERT_TRUE(UserDriver::ClickIntoDialog(Main().ImageButton[7], add(kSlotB, 1)));
    FrmGroupEdit* first = app->GroupWindows().Existing(0);
    FrmGroupEdit* second = app->GroupWindows().Existing(1);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(UserDriver::WaitShown(second));
    EXPECT_NE(first->pos(), second->pos());
    EXPECT_TRUE(UserDriver::Reachable(first->ImgWinBtn(0)));
    EXPECT_TRUE(UserDriver::Reachable(second->ImgWinBtn(0)));
}

namespace {

// A group band changed while a member's channel is open in the edit window: the member's plot
// moves the band's handle along with its curve.
TEST_F(GroupProgramTest, AGroupBandMovesTheHandleOnAMembersOpenPlot) {
    ModDevice::SelChannel[kSlotA] = 0;  // as at start-up: input A selected, no page open
    ModDevice::EditChannel[kSlotA] = 9;
    MakeGroup(0, {{kSlotA, 0}, {kSlotB, 1}}, 2);
    ConnectBoth();
    FrmGroupEdit* w = ShowWindow(0);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(UserDriver::Click(Tile(kSlotA)->ImageEditDev));
    FrmEditDevice& edit = app->EditWindow().Window();
    FrmPlotEdit* plot = edit.PlotWindow();
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(ModDevice::SelChannel[kSlotA], 0);
    ASSERT_TRUE(UserDriver::Click(plot->LabelCursor));
    ASSERT_TRUE(plot->Label5[0]->isVisible());
    EXPECT_NEAR(plot->HandleCentre(0).x(), plot->Engine().FreqToX(62), 1.5);

    w->raise();
    w->activateWindow();
    const auto& row = w->UCGroupPeq()->RowControls(0);
    ASSERT_TRUE(UserDriver::Type(row.TextPeqOutFreq, "1000"));
    ASSERT_TRUE(UserDriver::Type(row.TextPeqOutGain, "6"));
    ASSERT_EQ(ModVar::ProgramImages[kSlotA][PF::kInPeqGain], 42);
    EXPECT_NEAR(plot->HandleCentre(0).x(), plot->Engine().FreqToX(1000), 1.5);
    EXPECT_NEAR(plot->HandleCentre(0).y(), plot->Engine().ValueToY(6), 1.5);
}

// A member amplifier whose link drops keeps its group claim on the amplifier (nothing could
// release it): connected again, by reading or by loading, it is still the group's member, not
// taken for another controller's input, and takes the gain set meanwhile.
TEST_F(GroupProgramTest, AMemberAmplifierWhoseLinkDroppedRejoinsItsGroup) {
    MakeGroup(0, {{kSlotA, 0}, {kSlotB, 1}});
    ConnectBoth();
    FrmGroupEdit* w = ShowWindow(0);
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
        ASSERT_TRUE(QTest::qWaitFor([] { return ModVar::DeviceTable[kSlotB].Connected == 0; }, 5000));
        sim2.SetFault(AmpSim::Fault::None);
        sim.ClearLog();
        sim2.ClearLog();
        ASSERT_TRUE(UserDriver::Type(w->UCGroupGain()->Text1(), QString::fromLatin1(c.typed)));
        const QString gain = QStringLiteral(" 04 04 %1 00 ") + QLatin1String(c.code) + " 00 00 00 00";
        EXPECT_EQ(Commands(sim), (std::vector<QString>{"F0 46 " + id + gain.arg("00")}));

        TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
        ConnectTile(kSlotB, c.mode);
        ASSERT_EQ(ModVar::DeviceTable[kSlotB].Connected, -1);
        EXPECT_EQ(ModGroup::ChannelConflict[4 * kSlotB + 1], 0);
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
