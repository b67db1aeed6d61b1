// The windows beside the settings dialog in the running program: the about box and both
// engineering windows (the test window and the read-back window).
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <cmath>

#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "platform/color.h"
#include "rackpilot/app/tests/settingsprogramfixture.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/link/sharedwindowstate.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/settings/aboutdialog.h"
#include "rackpilot/settings/dspwritewindow.h"
#include "rackpilot/settings/formtestread.h"
#include "rackpilot/settings/fwupdatedemo.h"
#include "rackpilot/settings/passworddialog.h"
#include "rackpilot/settings/settingsdialog.h"
#include "rackpilot/settings/settingsparts.h"
#include "rackpilot/settings/tests/fakefirmwareloader.h"

namespace {

TEST_F(SettingsProgramTest, AboutBoxShowsIdentityAndVersionsAndKeepsTheStoredFirmware) {
    ConnectDevice(0x20);
    OpenEditWindow();
    DeviceEditWindow& w = app->EditWindow().Window();
    const QString fw = DeviceTables::FwVersionText[kSlot];
    ASSERT_FALSE(fw.isEmpty());
    bool ran = false;
    InNextDialog<AboutDialog>(ran, [&](AboutDialog& d) {
        EXPECT_TRUE(UserDriver::Reachable(d.Banner));  // the banner above the product name
        EXPECT_FALSE(d.Banner->pixmap().isNull());
        EXPECT_LT(d.Banner->geometry().bottom(), d.ProductName->geometry().top());
        EXPECT_EQ(d.InfoLabels[0]->text(), "001A2B3C4D5E");
        EXPECT_EQ(d.SoftwareVersion->text(), "0.1.6");
        EXPECT_EQ(d.FirmwareVersion->text(), fw);
        EXPECT_EQ(DeviceLink::Busy, -1);
    });
    Click(w.ToolbarImages[EditToolbar::Version]);  // the version box
    EXPECT_TRUE(ran);
    EXPECT_EQ(DeviceLink::Busy, 0);

    DeviceLink::TcpLink.Close(kSlot);
    DeviceTables::DeviceTable[kSlot].Connected = 0;
    ran = false;
    InNextDialog<AboutDialog>(ran,
                              [](AboutDialog& d) { EXPECT_EQ(d.FirmwareVersion->text(), "?"); });
    Click(w.ToolbarImages[EditToolbar::Version]);  // the version box
    EXPECT_TRUE(ran);
    EXPECT_EQ(DeviceTables::FwVersionText[kSlot], fw);
    EXPECT_TRUE(Tile(kSlot)->AboutLines().join('\n').contains(fw));
}

TEST_F(SettingsProgramTest, TestWindowOpensOnceSendsToTheShownDeviceAndClosesWithTheEditWindow) {
    ConnectDevice(0x20);
    Main().Shared().TestMode = -1;  // the TEST label is shown only then
    OpenEditWindow();
    DeviceEditWindow& edit = app->EditWindow().Window();
    auto testWindow = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<DspWriteWindow*>(w); t && t->isVisible()) return t;
        return static_cast<DspWriteWindow*>(nullptr);
    };
    Click(edit.LabelTestWrite);  // TEST
    DspWriteWindow* w = testWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Main().Shared().TestFormShown, -1);
    // A slider at 0 has its thumb at the bottom and no filled track above it; it rises from
    // there: a click above the thumb pages up, the Up key steps up, End goes to the top.
    QSlider* s = w->ByteSliders[0];
    const auto filledRows = [s] {
        const QImage shown = s->grab().toImage();
        const QColor fill = s->palette().color(QPalette::Highlight);
        int rows = 0;
        for (int y = 0; y < shown.height(); ++y) {
            bool filled = false;
            for (int x = 0; x < shown.width() && !filled; ++x) {
                const QColor c = shown.pixelColor(x, y);
                filled = std::abs(c.hue() - fill.hue()) < 15 && c.saturation() > 100;
            }
            rows += filled;
        }
        return rows;
    };
    EXPECT_EQ(w->ByteBoxes[0]->text(), "0");
    EXPECT_LT(filledRows(), s->height() / 10);
    Click(s);
    EXPECT_EQ(w->ByteBoxes[0]->text(), "A");
    EXPECT_TRUE(UserDriver::Key(s, Qt::Key_Up));
    EXPECT_EQ(w->ByteBoxes[0]->text(), "B");
    EXPECT_TRUE(UserDriver::Key(s, Qt::Key_End));
    EXPECT_GT(filledRows(), s->height() / 2);
    Click(edit.LabelTestWrite);  // open already: only to the front
    EXPECT_EQ(testWindow(), w);
    EXPECT_EQ(w->ByteBoxes[0]->text(), "7F");
    sim.ClearLog();
    Click(w->SendButtons[0]);
    EXPECT_EQ(HexFrames(sim), QStringList{"F0 46 01 40 0F 01 00 7F 00 00 00 00 F7"});

    edit.close();
    EXPECT_EQ(Main().Shared().TestFormShown, 0);
    EXPECT_EQ(testWindow(), nullptr);
}

// The read-back window opens from the edit window's READ label in the engineering mode: its
// write groups send a coefficient with the chosen DSP type, a ticked read group polls it back
// every 500 ms, and the window goes with the edit window.
TEST_F(SettingsProgramTest, ReadBackWindowOpensFromTheEditWindowWritesAndPolls) {
    ConnectDevice(0x20);
    Main().Shared().TestMode = -1;
    OpenEditWindow();
    DeviceEditWindow& edit = app->EditWindow().Window();
    Click(edit.LabelTestRead);
    FormTestRead* w = app->TestReadWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    w->TimerRead.SetManual(true);
    sim.ClearLog();
    w->TimerRead.Advance(500);
    EXPECT_TRUE(DeviceFrames(sim).empty());  // nothing ticked
    EXPECT_EQ(w->ReadValues[0]->text(), "--");

    EXPECT_TRUE(UserDriver::Choose(w->TypeLists[0], "3"));
    Click(w->FirstByteSliders[0]);
    EXPECT_TRUE(UserDriver::Key(w->FirstByteSliders[0], Qt::Key_End));
    EXPECT_EQ(w->FirstByteBoxes[0]->text(), "FF");
    Click(w->ThirdByteSliders[0]);
    EXPECT_TRUE(UserDriver::Key(w->ThirdByteSliders[0], Qt::Key_Up));
    EXPECT_EQ(w->ThirdByteBoxes[0]->text(), "B");
    Click(w->SendButtons[0]);
    EXPECT_TRUE(UserDriver::Choose(w->ReadTypeLists[2], "3"));
    EXPECT_TRUE(UserDriver::Click(w->ReadChecks[2], QPoint(8, w->ReadChecks[2]->height() / 2)));
    w->TimerRead.Advance(500);
    EXPECT_EQ(HexFrames(sim), (QStringList{"F0 46 01 40 0F 01 00 FF 00 0B 03 00 F7",
                                           "F0 46 01 41 0F 01 00 00 00 00 03 00 F7"}));
    EXPECT_EQ(w->ReadValues[2]->text(), "0xFF000B");
    Click(edit.LabelTestRead);  // open already: only to the front
    EXPECT_EQ(app->TestReadWindow(), w);

    edit.close();
    EXPECT_EQ(app->TestReadWindow(), nullptr);
}

}  // namespace
