/*
 * Checks that real clicks in the main window reach the actions that InstallMainActions ties to
 * them, using a listed device's standby setting and a popup handler as evidence.
 */
#include "rackpilot/mainwin/mainactionswiring.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QTest>

#include "rackpilot/link/tests/simdevicefixture.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/mainstate.h"
#include "rackpilot/mainwin/rackmainwindow.h"

namespace {

class MainActionsWiringTest : public SimDeviceTest {};

TEST_F(MainActionsWiringTest, ToolbarClicksAndPopupItemsReachTheirActions) {
    RackMainWindow w(folders);
    InstallMainActions(w);
    ListLan(3, 2);
    QTest::mouseClick(w.ImageButton[9], Qt::LeftButton);  // STBY
    EXPECT_EQ(DeviceTables::DeviceSettings[3][DeviceTables::SettingsField::kStandby], 1);
    QTest::mouseClick(w.ImageButton[8], Qt::LeftButton);  // ON
    EXPECT_EQ(DeviceTables::DeviceSettings[3][DeviceTables::SettingsField::kStandby], 0);

    qint16 chosen = -1;
    qint16 chosenArg = -1;
    // Set after InstallMainActions, so nothing installed there can replace it. The owner selects
    // the handler, 0 here, and the menu argument 2 arrives as its second parameter.
    w.Dialogs.PopupHandlers[0] = [&](qint16 i, qint16 arg) {
        chosen = i;
        chosenArg = arg;
    };
    w.GenericMenuOwner = 0;
    w.GenericMenuArg = 2;
    w.GenericMenuItem[0]->trigger();
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(chosenArg, 2);
}

}  // namespace
