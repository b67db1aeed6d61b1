/*
 * Covers the address filter behind the octet boxes and the dialog that moves a listed device to
 * another address or to USB. The dialog loads its boxes from the row named by ChangeIpDevice, and
 * OK checks for bad or taken addresses before it writes the row. After a successful change the new
 * address is passed on to the tile, the link caption, the edit window title and the group windows.
 * A refusal shows a message box and keeps the old record.
 */
#include "rackpilot/mainwin/frmchangeip.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/testsupport/testdialogs.h"
#include "rackpilot/link/tests/fakeviews.h"
#include "rackpilot/link/tests/simdevicefixture.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/ipoctetfilter.h"
#include "rackpilot/mainwin/mainstate.h"

namespace {

constexpr qint16 kSlot = 3;

// Limits depend on the box: the first runs from 1 to 223 and the last from 1 to 254, while 300 in
// the second becomes 255. A number outside the range moves to the nearer limit, so 99999 in the
// first box gives 223. Text that is already acceptable comes back as typed, "007" with its zeros
// included, and an empty box stays empty so the user can clear it while typing.
TEST(IpOctetFilterTest, PinsEachBoxToItsRange) {
    struct Case {
        int Box;
        QString Typed, Shown;
    };
    const Case kCases[] = {{1, "300", "255"}, {0, "0", "1"},       {3, "255", "254"},
                           {2, "x", ""},      {0, "99999", "223"}, {3, "0", "1"},
                           {1, "007", "007"}, {2, "12.6", "12.6"}, {0, "", ""}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Typed.toStdString());
        EXPECT_EQ(IpOctetFilter(c.Box, c.Typed), c.Shown);
    }
}

class FrmChangeIpTest : public SimDeviceTest {
protected:
    void SetUp() override {
        SimDeviceTest::SetUp();
        ListLan(kSlot, 2);
        ModVar::DeviceTable[kSlot].Address = "10.0.0.8";
        ModVar::DeviceTable[kSlot].Name = "FOH";
        // Has to be set before a dialog is constructed, since the constructor fills the boxes and
        // the link choice from this row.
        ModDevice::ChangeIpDevice = kSlot;
    }
    void TearDown() override {
        ModMainWin::ResetState();
        SimDeviceTest::TearDown();  // ModCommon among the modules it resets
    }
    std::vector<Platform::RecordingMessageBox::Box> Boxes() const {
        return TestSupport::MessageBoxes().Shown();
    }
};

TEST_F(FrmChangeIpTest, OkRefusesBadOrTakenAddressesAndKeepsTheRecord) {
    FrmChangeIP f;
    EXPECT_FALSE(f.Frame1->isHidden());
    EXPECT_EQ(f.TextSeveralIP[3]->text(), "8");
    f.UCBtn_Click(0);  // unchanged address: taken by the device itself
    f.TextSeveralIP[2]->setText("");
    f.UCBtn_Click(0);
    // The recorder is not cleared between the two clicks, so the boxes stand in the order of the
    // attempts: taken address first, then the empty octet.
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].Text, ModLanguage::GetString("StrDevicewithIPaddressalreadyadded"));
    EXPECT_EQ(Boxes()[1].Text, ModLanguage::GetString("StrInvalidIPaddress"));
    EXPECT_EQ(ModVar::DeviceTable[kSlot].Address, "10.0.0.8");
    EXPECT_EQ(f.result(), 0);
}

// One change has to reach four places: the table row, the tile, the edit window title and the
// group member's address. The two dialog hooks write into one list, so the test also fixes their
// order, title before group.
TEST_F(FrmChangeIpTest, SuccessfulChangeReachesTileEditTitleAndGroupWindows) {
    FakeViews views;
    ModDevice::Views = &views;
    ModVar::DeviceTable[kSlot].EditOpen = -1;
    ModCommon::ProgramCaption[kSlot] = " - P1";
    GroupRecord& g = ModGroup::GroupTable[1];
    g.InUse = -1;
    g.Members[kSlot * 4 + 2] = -1;
    QStringList seen;
    ModMainWin::Dialogs.SetEditTitle = [&seen](qint16, const QString& t) { seen << t; };
    ModMainWin::Dialogs.SetGroupMemberAddress = [&seen](qint16 grp, qint16 m, const QString& a) {
        seen << QString("%1 %2 %3").arg(grp).arg(m).arg(a);
    };
    FrmChangeIP f;
    f.TextSeveralIP[3]->setText("9");
    f.UCBtn_Click(0);
    EXPECT_EQ(ModVar::DeviceTable[kSlot].Address, "10.0.0.9");
    EXPECT_TRUE(views.Log.contains("tile.address 10.0.0.9"));
    EXPECT_EQ(ModCommon::LinkCaption[kSlot], "IP:10.0.0.9");
    EXPECT_EQ(seen, (QStringList{"FOH - IP:10.0.0.9 - P1", QString("1 %1 10.0.0.9").arg(kSlot * 4 + 2)}));

    // Switching to USB updates the tile caption too.
    views.Log.clear();
    FrmChangeIP usb;
    usb.Option2[0]->click();
    EXPECT_TRUE(usb.Frame1->isHidden());
    usb.UCBtn_Click(0);
    EXPECT_EQ(ModVar::DeviceTable[kSlot].Link, 0);
    EXPECT_TRUE(views.Log.contains("tile.address USB"));
    EXPECT_EQ(ModCommon::LinkCaption[kSlot], "USB");
    // The fake views are a local of this test, so the shared pointer must be cleared before they
    // go out of scope and TearDown runs.
    ModDevice::Views = nullptr;
}

// This rule differs from the add dialog, which allows one USB device in the whole list. Here a
// listed USB device blocks the change if it has the same model code: 0 against the slot's 2 is
// accepted, 2 against 2 is refused.
TEST_F(FrmChangeIpTest, UsbIsRefusedOnlyForASecondDeviceOfTheSameModel) {
    DeviceEntry& other = ModVar::DeviceTable[9];
    other.Listed = -1;
    other.Link = 0;
    other.ModelCode = 0;  // another model: accepted
    FrmChangeIP f;
    f.Option2[0]->click();
    f.UCBtn_Click(0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(ModVar::DeviceTable[kSlot].Address, "USB");

    other.ModelCode = 2;
    // The first half has already moved the device to USB. Setting the link back to 2 makes the
    // second attempt a change from LAN to USB again.
    ModVar::DeviceTable[kSlot].Link = 2;
    FrmChangeIP g;
    g.Option2[0]->click();
    g.UCBtn_Click(0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Text, ModLanguage::GetString("StrDevicewithUSBisalreadyqdded"));
}

// The stored address of a USB device is the word "USB", which has no octets to split, so the boxes
// fall back to a usable default for a later switch to LAN.
TEST_F(FrmChangeIpTest, UsbDeviceOffers192_168_0_1) {
    ModVar::DeviceTable[kSlot].Link = 0;
    ModVar::DeviceTable[kSlot].Address = "USB";
    FrmChangeIP f;
    EXPECT_TRUE(f.Frame1->isHidden());
    QStringList shown;
    for (QLineEdit* b : f.TextSeveralIP) shown << b->text();
    EXPECT_EQ(shown, (QStringList{"192", "168", "0", "1"}));
    EXPECT_EQ(f.LinkChoice, 0);
}

}  // namespace
