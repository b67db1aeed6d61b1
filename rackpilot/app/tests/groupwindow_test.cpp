// The group window's title bar and member rows as a user works them: the compact form and back,
// the compact mute button, moving the window by its title, the device tile marked while a
// member row is held, the band count of the settings dialog on the members' band masks.
#include "rackpilot/groups/groupwindow.h"

#include <QLabel>
#include <QLineEdit>

#include "common/widgets/uilayout.h"
#include "common/widgets/updownstepper.h"
#include "programfixture.h"
#include "rackpilot/groups/groupeqplot.h"
#include "rackpilot/groups/groupmembersdialog.h"
#include "rackpilot/groups/groupwindows.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/devicetilewidget.h"
#include "rackpilot/mainwin/mainstate.h"
#include "rackpilot/plots/responseplot.h"

namespace {

using ProgramTesting::Hex;

class GroupWindowTest : public ProgramTest {
protected:
    // Group 0 with input A of the simulated amplifier (slot kSlot), connected, its window shown.
    GroupWindow* ConnectedGroupWindow(qint16 peqBands = 0) {
        ListSimulator();
        ConnectThroughToolbar(1);
        EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
        GroupRecord& r = Main().Groups.GroupTable[0];
        r.Name = QStringLiteral("Mains");
        r.InUse = -1;
        r.PeqCount = peqBands;
        r.Members[4 * kSlot] = -1;
        r.ChannelWords[kSlot] = -1;
        app->MainWindow().GroupServices.ShowGroupWindow(0);
        GroupWindow* w = app->GroupWindows().Existing(0);
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        sim.ClearLog();
        return w;
    }

    std::vector<QString> MuteFrames() {
        std::vector<QString> out;
        for (const auto& f : FramesOf(DeviceLink::CmdMute)) out.push_back(Hex(f));
        return out;
    }
};

TEST_F(GroupWindowTest, CompactFormKeepsTheTitleBarAndItsMuteButtonAndTurnsBack) {
    GroupWindow* w = ConnectedGroupWindow();
    ASSERT_NE(w, nullptr);
    const QSize expanded = w->size();
    EXPECT_FALSE(w->ImgWinMute()->isVisible());

    ASSERT_TRUE(UserDriver::Click(w->ImgWinBtn(1)));
    EXPECT_EQ(app->GroupWindows().State().GroupWindowMode[0], 1);
    EXPECT_EQ(w->size(), QSize(UiLayout::Px(4800), UiLayout::Px(435)));
    EXPECT_FALSE(w->GroupGainSlider()->isVisible());
    EXPECT_FALSE(w->FrameFix()->isVisible());
    EXPECT_TRUE(UserDriver::Sweep(w));
    // The title stays readable beside the mute, settings and window buttons.
    EXPECT_TRUE(UserDriver::Reachable(w->LabelTitleBar()));
    EXPECT_LE(w->LabelTitleBar()->geometry().right(), w->LabelSyncWarning()->x());

    const QString id = Hex({sim.GetIdentity().busId});
    ASSERT_TRUE(UserDriver::Click(w->ImgWinMute()));
    EXPECT_EQ(MuteFrames(),
              (std::vector<QString>{"F0 46 " + id + " 03 00 00 01 00 00 00 00 00 F7"}));
    EXPECT_EQ(Main().Groups.GroupTable[0].Mute, 1);

    // A double-click on the title bar brings the whole window back.
    ASSERT_TRUE(UserDriver::DoubleClick(w->LabelTitleBar()));
    EXPECT_EQ(app->GroupWindows().State().GroupWindowMode[0], 0);
    EXPECT_EQ(w->size(), expanded);
    EXPECT_FALSE(w->ImgWinMute()->isVisible());
    EXPECT_TRUE(UserDriver::Reachable(w->LabelMute()));
}

TEST_F(GroupWindowTest, DraggingTheTitleMovesTheWindowAndKeepsItsPlace) {
    GroupWindow* w = ConnectedGroupWindow();
    ASSERT_NE(w, nullptr);
    const QPoint before = w->pos();
    // Grabbed on the group's name: the caption is part of the title bar.
    QLabel* title = w->LabelTitleBar();
    const QPoint grab(5, title->height() / 2);
    ASSERT_TRUE(UserDriver::Drag(title, grab, grab + QPoint(40, 24)));
    // The driver's steps are window points and the window follows them, so only the direction
    // of the move is certain here.
    EXPECT_GT(w->x(), before.x());
    EXPECT_GT(w->y(), before.y());
    EXPECT_NEAR(app->MainWindow().Groups.Places.WindowLeft[0], UiLayout::Twips(w->x()), 15);
    EXPECT_NEAR(app->MainWindow().Groups.Places.WindowTop[0], UiLayout::Twips(w->y()), 15);
}

TEST_F(GroupWindowTest, HoldingAMemberRowMarksItsDeviceTileUntilTheRelease) {
    GroupWindow* w = ConnectedGroupWindow();
    ASSERT_NE(w, nullptr);
    DeviceTileWidget* tile = Main().Tile(kSlot);
    ASSERT_NE(tile, nullptr);
    auto mark = [tile] {
        return tile->findChild<QWidget*>(RackpilotApp::kTileHighlightName,
                                         Qt::FindDirectChildrenOnly);
    };
    EXPECT_EQ(mark(), nullptr);
    ASSERT_TRUE(UserDriver::Press(w->LabelDev(4 * kSlot)));
    ASSERT_NE(mark(), nullptr);
    EXPECT_TRUE(mark()->isVisible());
    EXPECT_EQ(mark()->geometry(), tile->rect());
    ASSERT_TRUE(UserDriver::Release(w->LabelDev(4 * kSlot)));
    EXPECT_FALSE(mark()->isVisible());
    EXPECT_TRUE(MuteFrames().empty());
}

// The settings button opens the group's own dialog: a channel ticked there joins the group on
// the amplifier, the name typed there titles the window; closing without OK asks first.
TEST_F(GroupWindowTest, TheSettingsDialogAddsAMemberAndRenamesTheGroup) {
    GroupWindow* w = ConnectedGroupWindow();
    ASSERT_NE(w, nullptr);
    const int settingsGroupBits = DeviceTables::SettingsField::kDeviceGroupBits;
    bool asked = false;
    UserDriver::WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<GroupMembersDialog*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "the group settings dialog did not open";
            modal->close();
            return;
        }
        EXPECT_EQ(UserDriver::ShownText(dialog->LabelTitleBar()),
                  "Mains: " + InstalledText(QStringLiteral("StrSettingsLC")));
        EXPECT_EQ(dialog->TextNameGroup()->text(), QStringLiteral("Mains"));
        EXPECT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kSlot + 1)));
        // Closing now asks; No keeps the dialog and the ticks.
        TestSupport::MessageBoxes().Clear();
        TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::No);
        EXPECT_TRUE(UserDriver::AnswerDialog(dialog, QStringLiteral("\u2715")));  // close image
        asked = TestSupport::MessageBoxes().Shown().size() == 1u;
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(UserDriver::Type(dialog->TextNameGroup(), QStringLiteral("Fills"), false));
        EXPECT_TRUE(UserDriver::Click(dialog->Button(0)));  // OK
        if (dialog->isVisible()) dialog->reject();
    });
    ASSERT_TRUE(UserDriver::Click(w->ImageSettings()));
    EXPECT_TRUE(asked);
    EXPECT_EQ(DeviceLink::Busy, 0);
    const GroupRecord& r = Main().Groups.GroupTable[0];
    EXPECT_EQ(r.Name, QStringLiteral("Fills"));
    EXPECT_EQ(r.Members[4 * kSlot], -1);
    EXPECT_EQ(r.Members[4 * kSlot + 1], -1);
    EXPECT_EQ(UserDriver::ShownText(w->LabelTitleBar()), QStringLiteral("Group: Fills"));
    EXPECT_TRUE(w->RowLoaded(4 * kSlot + 1));
    EXPECT_EQ(sim.Memory(settingsGroupBits, 1), std::vector<quint8>{0x03});  // A and B claimed
}

// The window's dark face shows around and below the member rows, as it does under its title.
TEST_F(GroupWindowTest, TheDarkFaceShowsBelowTheMemberRows) {
    GroupWindow* w = ConnectedGroupWindow();
    ASSERT_NE(w, nullptr);
    const QImage face = w->grab().toImage();
    EXPECT_EQ(face.pixelColor(w->width() - 20, w->height() - 20), QColor(24, 24, 26));
}

TEST_F(GroupWindowTest, TheGroupPlotSwitchesToPhaseThroughItsPopup) {
    GroupWindow* w = ConnectedGroupWindow(7);
    ASSERT_NE(w, nullptr);
    ResponsePlot* plot = w->PlotEqGroup()->Plot();
    ASSERT_TRUE(UserDriver::Click(plot->LabelPlotType));
    ASSERT_TRUE(UserDriver::ChooseMenuItem(Texts().PlotKindNames[1]));
    EXPECT_EQ(plot->Engine().PlotType, 1);
    EXPECT_EQ(UserDriver::ShownText(plot->LabelPlotTypeFix), Texts().PlotKindNames[1]);
    EXPECT_TRUE(MuteFrames().empty());
}

TEST_F(GroupWindowTest,
       TheBandCountSetInTheSettingsClaimsAndReleasesBandsAndTheGrownWindowStaysOnScreen) {
    GroupWindow* w = ConnectedGroupWindow();
    ASSERT_NE(w, nullptr);
    // Input A's band mask on the device: high byte at 82, low byte at 83.
    const auto mask = [this] { return sim.Memory(82, 2); };
    for (const auto& [bands, expected] : {std::pair{7, std::vector<quint8>{0x00, 0x7F}},
                                          std::pair{0, std::vector<quint8>{0x00, 0x00}}}) {
        SCOPED_TRACE(bands);
        UserDriver::WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<GroupMembersDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            UpDownStepper* count = dialog->UpDownMaxFilter();
            const int x = bands > 0 ? count->width() * 3 / 4 : count->width() / 4;
            EXPECT_TRUE(UserDriver::Click(count, QPoint(x, count->height() / 2)));
            EXPECT_EQ(dialog->LabelMaxFilter()->text(), QString::number(bands));
            EXPECT_TRUE(UserDriver::Click(dialog->Button(0)));  // OK
            if (dialog->isVisible()) dialog->reject();
        });
        ASSERT_TRUE(UserDriver::Click(w->ImageSettings()));
        EXPECT_EQ(Main().Groups.GroupTable[0].PeqCount, bands);
        EXPECT_EQ(mask(), expected);
        EXPECT_TRUE(UserDriver::Sweep(w));  // the rebuilt window lies whole on the screen
    }
}

}  // namespace
