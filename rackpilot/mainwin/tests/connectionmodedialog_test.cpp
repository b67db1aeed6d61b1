/*
 * Checks the dialog that switches a listed device between LAN and USB or changes its IP address,
 * and the filter that keeps each address box in range. No connection is made: the tests fill in
 * the boxes, press OK and compare the device table with the recorded message boxes. An accepted
 * change must also reach the places that show the address. These are seen through the fake tile
 * set's log and through hooks that have to be set before the dialog is used.
 */
#include "rackpilot/mainwin/connectionmodedialog.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/testsupport/testdialogs.h"
#include "rackpilot/link/tests/fakeviews.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/link/tests/simdevicefixture.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/ipoctetfilter.h"

namespace {

constexpr qint16 kSlot = 3;

TEST(IpOctetFilterTest, PinsEachBoxToItsRange) {
    struct Case {
        int Box;
        QString Typed, Shown;
    };
    // The first box runs from 1 to 223, the last from 1 to 254, and the second goes up to 255.
    // Out-of-range numbers become the nearest limit, so 99999 in box 0 turns into 223. Text in
    // range stays as typed, including 007 and 12.6, and a non-number empties the box.
    const Case kCases[] = {{1, "300", "255"}, {0, "0", "1"},       {3, "255", "254"},
                           {2, "x", ""},      {0, "99999", "223"}, {3, "0", "1"},
                           {1, "007", "007"}, {2, "12.6", "12.6"}, {0, "", ""}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Typed.toStdString());
        EXPECT_EQ(IpOctetFilter(c.Box, c.Typed), c.Shown);
    }
}

class ConnectionModeDialogTest : public SimDeviceTest {
protected:
    void SetUp() override {
        SimDeviceTest::SetUp();
        ListLan(kSlot, 2);
        DeviceTables::DeviceTable[kSlot].Address = "10.0.0.8";
        DeviceTables::DeviceTable[kSlot].Name = "FOH";
    }
    std::vector<Platform::RecordingMessageBox::Box> Boxes() const {
        return TestSupport::MessageBoxes().Shown();
    }
    MainWindowState::DialogHooks dialogs;  // the main window's dialog hooks
    FakeViews views;                       // their tile set stands for the main window's
};

TEST_F(ConnectionModeDialogTest, OkRefusesBadOrTakenAddressesAndKeepsTheRecord) {
    ConnectionModeDialog f(kSlot, groups, views.Tiles(), dialogs, language.Table());
    EXPECT_FALSE(f.FrameAddress->isHidden());
    EXPECT_EQ(f.TextSeveralIP[3]->text(), "8");
    f.ActionButtons_Click(0);  // unchanged address: taken by the device itself
    f.TextSeveralIP[2]->setText("");
    f.ActionButtons_Click(0);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].Text, language.Table().Text("StrDevicewithIPaddressalreadyadded"));
    EXPECT_EQ(Boxes()[1].Text, language.Table().Text("StrInvalidIPaddress"));
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Address, "10.0.0.8");
    EXPECT_EQ(f.result(), 0);
}

TEST_F(ConnectionModeDialogTest, SuccessfulChangeReachesTileEditTitleAndGroupWindows) {
    DeviceTables::DeviceTable[kSlot].EditOpen = -1;
    DeviceTables::DeviceTable[kSlot].ProgramCaption = " - P1";
    GroupRecord& g = groups.GroupTable[1];
    g.InUse = -1;
    // Members are numbered slot times 4 plus channel, so channel 2 of slot 3 is member 14.
    g.Members[kSlot * 4 + 2] = -1;
    // Both hooks append to one list, so the comparison below also fixes their order: edit title
    // first, then group member.
    QStringList seen;
    dialogs.SetEditTitle = [&seen](qint16, const QString& t) { seen << t; };
    dialogs.SetGroupMemberAddress = [&seen](qint16 grp, qint16 m, const QString& a) {
        seen << QString("%1 %2 %3").arg(grp).arg(m).arg(a);
    };
    ConnectionModeDialog f(kSlot, groups, views.Tiles(), dialogs, language.Table());
    f.TextSeveralIP[3]->setText("9");
    f.ActionButtons_Click(0);
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Address, "10.0.0.9");
    EXPECT_TRUE(views.Log.contains("tile.address 10.0.0.9"));
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].LinkCaption, "IP:10.0.0.9");
    // The title joins name, link caption and program caption. The program caption brings its own
    // leading dash, so nothing is added before P1.
    EXPECT_EQ(seen,
              (QStringList{"FOH - IP:10.0.0.9 - P1", QString("1 %1 10.0.0.9").arg(kSlot * 4 + 2)}));

    // Switching to USB updates the tile caption too.
    views.Log.clear();
    ConnectionModeDialog usb(kSlot, groups, views.Tiles(), dialogs, language.Table());
    usb.LinkOptions[0]->click();
    EXPECT_TRUE(usb.FrameAddress->isHidden());
    usb.ActionButtons_Click(0);
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Link, 0);
    EXPECT_TRUE(views.Log.contains("tile.address USB"));
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].LinkCaption, "USB");
}

// Two USB entries may share the list as long as their model codes differ. The slot has model 2, so
// the other device passes with 0 and blocks the change with 2.
TEST_F(ConnectionModeDialogTest, UsbIsRefusedOnlyForASecondDeviceOfTheSameModel) {
    DeviceEntry& other = DeviceTables::DeviceTable[9];
    other.Listed = -1;
    other.Link = 0;
    other.ModelCode = 0;  // another model: accepted
    ConnectionModeDialog f(kSlot, groups, views.Tiles(), dialogs, language.Table());
    f.LinkOptions[0]->click();
    f.ActionButtons_Click(0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Address, "USB");

    other.ModelCode = 2;
    // The first half has already switched the slot to USB. Putting the link back to 2 makes the
    // second dialog start from LAN again.
    DeviceTables::DeviceTable[kSlot].Link = 2;
    ConnectionModeDialog g(kSlot, groups, views.Tiles(), dialogs, language.Table());
    g.LinkOptions[0]->click();
    g.ActionButtons_Click(0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Text, language.Table().Text("StrDevicewithUSBisalreadyqdded"));
}

// A USB device has no IP address to split into the boxes, so they start with 192.168.0.1. They
// stay hidden while USB is the chosen link.
TEST_F(ConnectionModeDialogTest, UsbDeviceOffers192_168_0_1) {
    DeviceTables::DeviceTable[kSlot].Link = 0;
    DeviceTables::DeviceTable[kSlot].Address = "USB";
    ConnectionModeDialog f(kSlot, groups, views.Tiles(), dialogs, language.Table());
    EXPECT_TRUE(f.FrameAddress->isHidden());
    QStringList shown;
    for (QLineEdit* b : f.TextSeveralIP) shown << b->text();
    EXPECT_EQ(shown, (QStringList{"192", "168", "0", "1"}));
    EXPECT_EQ(f.LinkChoice, 0);
}

}  // namespace
