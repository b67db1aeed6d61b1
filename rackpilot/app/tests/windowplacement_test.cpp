// Where the program's windows start: every one whole on the screen, none larger than it, a new
// one beside or centred on the window it belongs to, a remembered place moved onto the screen.
// Runs at whatever screen the test main gives (1366x768 by default, TEST_SCREEN for others).
#include <QScreen>

#include "common/widgets/flatpushbutton.h"
#include "platform/testsupport/userdriver.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/groups/groupmembersdialog.h"
#include "rackpilot/groups/groupwindow.h"
#include "rackpilot/groups/groupwindows.h"
#include "rackpilot/link/sharedwindowstate.h"
#include "rackpilot/settings/dspwritewindow.h"
#include "rackpilot/widgets/editpagebar.h"

namespace {

QString Describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

testing::AssertionResult OnScreen(const QWidget* w) {
    const QRect area = w->screen()->availableGeometry();
    const QRect frame = w->frameGeometry();
    if (!w->isVisible())
        return testing::AssertionFailure() << w->objectName().toStdString() << " not shown";
    if (area.contains(frame)) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << w->metaObject()->className() << " at " << Describe(frame).toStdString()
           << " leaves the screen " << Describe(area).toStdString();
}

class WindowPlacementTest : public ProgramTest {
protected:
    void SetUp() override {
        AmpSim::Identity id;
        id.modelByte = 0x20;  // model 2, four outputs
        sim.SetIdentity(id);
        ProgramTest::SetUp();
    }

    DeviceEditWindow& W() { return app->EditWindow().Window(); }

    void OpenEditWindow() {
        ListSimulator();
        ConnectThroughToolbar();
        ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
        ASSERT_TRUE(UserDriver::Click(Tile(kSlot)->ImageEditDev));
        ASSERT_TRUE(app->EditWindow().IsOpen());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&W()));
    }
};

TEST_F(WindowPlacementTest, TheEditWindowOpensWholeOnTheScreenWithItsFirstColumnAtHand) {
    EXPECT_TRUE(OnScreen(&Main()));
    EXPECT_TRUE(UserDriver::Sweep(&Main()));
    OpenEditWindow();
    EXPECT_TRUE(OnScreen(&W()));
    // Centred across the main window where the screen leaves room for that.
    const QRect main = Main().frameGeometry(), edit = W().frameGeometry();
    if (edit.width() <= main.width()) {
        EXPECT_NEAR(edit.center().x(), main.center().x(), 2);
    }
    // Input A's page: the channel strip's controls, lowest first, the toolbar and the page bar.
    const QRectF inputA = W().PageBar->Button(0).ClickArea;
    ASSERT_TRUE(UserDriver::Click(
        W().PageBar, QPoint(UiLayout::Px(inputA.center().x()), UiLayout::Px(inputA.center().y()))));
    ASSERT_EQ(Main().Slots().EditChannel[kSlot], 0);
    const std::vector<QWidget*> controls = {W().ImageLoadChnPreset,
                                            W().ButtonAEQ,
                                            W().BtnPolarity,
                                            W().BtnMute[8],
                                            W().PageBar,
                                            W().ToolbarImages[EditToolbar::Load],
                                            W().ToolbarImages[EditToolbar::Version],
                                            W().ImageStandby};
    for (QWidget* c : controls) EXPECT_TRUE(UserDriver::Reachable(c));
    EXPECT_TRUE(UserDriver::Sweep(&W()));
}

TEST_F(WindowPlacementTest, ToolbarDialogsOpenCentredOnTheEditWindowAndOnTheScreen) {
    OpenEditWindow();
    bool seen = false;
    UserDriver::WhenModal([&](QWidget* dialog) {
        seen = true;
        EXPECT_TRUE(OnScreen(dialog));
        EXPECT_NEAR(dialog->frameGeometry().center().x(), W().frameGeometry().center().x(), 2);
        EXPECT_NEAR(dialog->frameGeometry().center().y(), W().frameGeometry().center().y(), 2);
        dialog->close();
    });
    ASSERT_TRUE(UserDriver::Click(W().ToolbarImages[EditToolbar::Version]));  // version box
    EXPECT_TRUE(seen);
}

TEST_F(WindowPlacementTest, TheTestLabelOpensTheEngineeringWindowOnceBesideTheEditWindow) {
    Main().Shared().TestMode = -1;
    OpenEditWindow();
    ASSERT_TRUE(UserDriver::Click(W().LabelTestWrite));
    DspWriteWindow* test = app->TestWindow();
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(Main().Shared().TestFormShown, -1);
    EXPECT_TRUE(OnScreen(test));
    EXPECT_EQ(test->size(), QSize(UiLayout::Px(4395), UiLayout::Px(6405)));
    EXPECT_TRUE(UserDriver::Sweep(test));
    ASSERT_TRUE(UserDriver::Click(W().LabelTestWrite));  // open already: to the front only
    EXPECT_EQ(app->TestWindow(), test);
    EXPECT_EQ(Main().Shared().TestFormShown, -1);
}

TEST_F(WindowPlacementTest, WithoutTestModeTheTestLabelIsNotThere) {
    OpenEditWindow();
    EXPECT_FALSE(UserDriver::Reachable(W().LabelTestWrite));
    EXPECT_EQ(app->TestWindow(), nullptr);
}

// A new group's window comes up beside or centred on the main window, off its toolbar; a
// remembered place off the screen (a larger screen before) is moved onto it.
TEST_F(WindowPlacementTest, GroupWindowsStartOnTheScreenAndOffTheMainToolbar) {
    ListSimulator();
    ConnectThroughToolbar();
    bool opened = false;
    UserDriver::WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<GroupMembersDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        opened = true;
        EXPECT_TRUE(OnScreen(dialog));
        EXPECT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kSlot + 0)));
        EXPECT_TRUE(UserDriver::Click(dialog->Button(0)));
    });
    ASSERT_TRUE(UserDriver::Click(Main().ImageButton[7]));  // add group
    ASSERT_TRUE(opened);
    GroupWindow* w = app->GroupWindows().Existing(0);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_TRUE(OnScreen(w));
    const QRect toolbar(Main().MainToolbar->mapToGlobal(QPoint()), Main().MainToolbar->size());
    EXPECT_FALSE(w->frameGeometry().intersects(toolbar))
        << Describe(w->frameGeometry()).toStdString();
    EXPECT_TRUE(UserDriver::Sweep(w));

    GroupRecord& r = Main().Groups.GroupTable[1];  // as a session saved on a larger screen has it
    r.Name = QStringLiteral("Far");
    r.InUse = -1;
    r.Members[4 * kSlot + 1] = -1;
    r.ChannelWords[kSlot + 33] = -1;
    app->MainWindow().Groups.Places.WindowLeft[1] = 60000;  // 4000 px right, 2000 px down
    app->MainWindow().Groups.Places.WindowTop[1] = 30000;
    app->MainWindow().GroupServices.ShowGroupWindow(1);
    w = app->GroupWindows().Existing(1);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_TRUE(OnScreen(w));
}

}  // namespace

namespace {
// Every dialog the edit window's toolbar and the main window's toolbar open: whole on the
// screen, centred on the window it was opened from where the screen leaves room for that.
TEST_F(WindowPlacementTest, EveryToolbarDialogOpensWholeOnTheScreen) {
    OpenEditWindow();
    struct Case {
        QWidget* button;
        const char* what;
    };
    const Case kCases[] = {
        {W().ToolbarImages[EditToolbar::Store], "store"},
        {W().ToolbarImages[EditToolbar::Recall], "recall"},
        {W().ToolbarImages[EditToolbar::UiLock], "GUI lock"},
        {W().ToolbarImages[EditToolbar::Login], "login"},
        {W().ToolbarImages[EditToolbar::Version], "version"},
        {W().ToolbarImages[EditToolbar::Settings], "settings"},
        {W().ToolbarImages[EditToolbar::FrontPanelLock], "panel"},
        {W().ToolbarImages[EditToolbar::CopyChannels], "copy"},
        {W().ToolbarImages[EditToolbar::Restore], "restore"},
        {Main().ImageButton[3], "find"},
        {Main().ImageButton[4], "add"},
        {Main().ImageButton[5], "connect"},
        {Main().ImageButton[7], "group"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        bool seen = false;
        UserDriver::WhenModal([&](QWidget* dialog) {
            seen = true;
            EXPECT_TRUE(OnScreen(dialog));
            EXPECT_TRUE(UserDriver::Sweep(dialog));
            dialog->close();
        });
        EXPECT_TRUE(UserDriver::Click(c.button));
        EXPECT_TRUE(seen);
    }
}
}  // namespace
