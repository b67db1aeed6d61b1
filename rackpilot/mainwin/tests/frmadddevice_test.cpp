/*
 * Drives the add-device dialog through its own handlers and checks what it leaves in the shared
 * tables. The model and link choices are module variables, set before a dialog is built and read
 * by it, while AddDeviceSlot names the table row to fill. An accepted add writes that row and its
 * factory program without talking to the device. A refused add shows one message box and leaves
 * both the row and the dialog's result untouched.
 */
#include "rackpilot/mainwin/frmadddevice.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/testsupport/testdialogs.h"
#include "rackpilot/dspmath/modgraph.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/link/factorydefaults.h"
#include "rackpilot/link/tests/simdevicefixture.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/mainstate.h"

namespace {

constexpr qint16 kFree = 6;

class FrmAddDeviceTest : public SimDeviceTest {
protected:
    void SetUp() override {
        SimDeviceTest::SetUp();
        ModGraph::InitGraphArrays();
        // The dialog does not search for a free row itself in these tests; it fills the one named
        // here, so the results are read from DeviceTable[kFree].
        ModDevice::AddDeviceSlot = kFree;
    }
    // The texts go into the four address boxes from left to right, so the list must hold at least
    // four entries.
    static void SetBoxes(FrmAddDevice& f, const QStringList& texts) {
        for (int i = 0; i < 4; ++i) f.TextSeveralIP[i]->setText(texts[i]);
    }
    // The recorder keeps adding boxes until it is cleared, so a test that expects exactly one box
    // clears it before each attempt.
    std::vector<Platform::RecordingMessageBox::Box> Boxes() const {
        return TestSupport::MessageBoxes().Shown();
    }
};

// A position in the popup list is not the model number: position 2 is model 2, but position 4 is
// model 7. Position 9 lies beyond the six entries offered and leaves the choice at 7.
TEST_F(FrmAddDeviceTest, ModelListOffersSixModelsAndMapsPositions) {
    ModVar::ModelListLow = 2;
    FrmAddDevice f;
    f.LabelDeviceSelected_Click();
    EXPECT_EQ(ModCommon::PopupOwner, 0);
    int visible = 0;
    // The generic menu is shared and its array is walked to the end, so an entry beyond the six
    // models that was left visible would spoil the count.
    for (int i = 0; i < ModMainWin::kGenericMenuItems; ++i) {
        const auto& item = ModMainWin::GenericMenu[i];
        visible += item.Visible;
        if (item.Visible) {
            EXPECT_EQ(item.Checked, i == 2) << i;  // position 2 is model 2
        }
    }
    EXPECT_EQ(visible, 6);
    f.DeviceListItemSelected(4);
    EXPECT_EQ(ModVar::ModelListLow, 7);
    EXPECT_EQ(f.LabelDeviceSelectedFix->text(), "Valdor 2-2000");
    f.DeviceListItemSelected(9);
    EXPECT_EQ(ModVar::ModelListLow, 7);

    ModVar::ModelListLow = 5;  // hidden model: nothing visible is checked
    f.LabelDeviceSelected_Click();
    for (const auto& item : ModMainWin::GenericMenu) EXPECT_FALSE(item.Visible && item.Checked);
}

TEST_F(FrmAddDeviceTest, AddListsTheDeviceWithTheFactoryProgram) {
    ModVar::ModelListLow = 3;
    FrmAddDevice f;
    // Link choice 2 is the LAN link, which needs an address, so the frame with the four boxes has
    // to appear.
    f.Option2[2]->click();
    EXPECT_FALSE(f.Frame1->isHidden());
    // An octet with a leading zero is accepted and normalised: "010" is written back to its box as
    // "10" and the stored address becomes 10.10.0.7.
    SetBoxes(f, {"10", "010", "0", "7"});
    f.LabelButton_Click(0);
    EXPECT_EQ(f.TextSeveralIP[1]->text(), "10");
    EXPECT_EQ(ModDevice::AddDeviceOk, -1);
    const DeviceEntry& e = ModVar::DeviceTable[kFree];
    EXPECT_EQ(e.Address, "10.10.0.7");
    EXPECT_EQ(e.Listed, -1);
    EXPECT_EQ(e.Connected, 0);
    EXPECT_EQ(e.Link, 2);
    EXPECT_EQ(e.ModelCode, 3);
    EXPECT_EQ(e.Variant, 6);
    EXPECT_EQ(e.Name, "Valdor 2-600");
    EXPECT_EQ(e.TileCell, 255);
    EXPECT_EQ(ModVar::ProgramLists[kFree].ProgramNames[0], "FACTORY PRESET");
    EXPECT_EQ(ModDevice::GetFirName(kFree, 4), "FLAT");
    // Adding is purely local. The row is listed but not connected, and the simulator must not have
    // received a frame.
    EXPECT_TRUE(sim.Frames().empty());

    // The link choice is kept outside the dialog object, so a new dialog starts on LAN again. The
    // typed address is not kept: the last box shows 100, not 7.
    FrmAddDevice reopened;  // the link choice survives
    EXPECT_TRUE(reopened.Option2[2]->isChecked());
    EXPECT_EQ(reopened.TextSeveralIP[3]->text(), "100");
}

TEST_F(FrmAddDeviceTest, RefusedAddsChangeNothingAndKeepTheDialogOpen) {
    DeviceEntry& listed = ModVar::DeviceTable[2];
    listed.Listed = -1;
    listed.Link = 2;
    listed.Address = "192.168.0.100";
    struct Case {
        const char* Name;
        qint16 Link;
        QStringList Boxes;
        // Key of the language text expected in the box, looked up at run time so that the test
        // does not depend on its wording.
        const char* Key;
    };
    const Case kCases[] = {
        {"taken address", 2, {"192", "168", "0", "100"}, "StrDevicewithIPaddressalreadyadded"},
        {"empty box", 2, {"192", "", "0", "5"}, "StrInvalidIPaddress"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Name);
        TestSupport::MessageBoxes().Clear();
        // Sets the link choice that the dialog reads when it is built, so it has to come before
        // the constructor: 2 for LAN, 0 for USB.
        ModVar::ModelListHigh = c.Link;
        FrmAddDevice f;
        SetBoxes(f, c.Boxes);
        f.LabelButton_Click(0);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, ModLanguage::GetString(c.Key));
        EXPECT_EQ(Boxes()[0].Title, ModLanguage::GetString("StrCantadddevice"));
        EXPECT_EQ(ModVar::DeviceTable[kFree].Listed, 0);
        // A result still at 0 means the dialog was not accepted, so the user can correct the entry
        // and try again.
        EXPECT_EQ(f.result(), 0);
    }

    // One USB device in the list, whatever its model; the boxes do not matter for USB.
    DeviceEntry& usb = ModVar::DeviceTable[3];
    usb.Listed = -1;
    usb.Link = 0;
    usb.ModelCode = 8;
    TestSupport::MessageBoxes().Clear();
    ModVar::ModelListHigh = 0;
    FrmAddDevice f;
    EXPECT_TRUE(f.Frame1->isHidden());
    f.LabelButton_Click(0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Text, ModLanguage::GetString("StrDevicewithUSBisalreadyqdded"));
    // Taking the other USB device off the list removes the conflict. The same dialog object then
    // accepts the add, which shows that a refusal leaves it usable.
    usb.Listed = 0;
    f.LabelButton_Click(0);
    EXPECT_EQ(ModVar::DeviceTable[kFree].Address, "USB");
    EXPECT_EQ(ModVar::DeviceTable[kFree].Link, 0);
}

}  // namespace
