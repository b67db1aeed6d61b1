/*
 * Tests AddDeviceDialog against the device tables and a simulated device. Each dialog gets the
 * fixture's choice by reference, and the tests set its model or link before opening one or read it
 * back afterwards. They cover the mapping from list position to model, a successful add with its
 * table entry, and refusals that must leave the slot unlisted. Message boxes are recorded instead
 * of shown, so their text can be compared with the language table.
 */
#include "rackpilot/mainwin/adddevicedialog.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/testsupport/testdialogs.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/link/factorydefaults.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/link/tests/simdevicefixture.h"
#include "rackpilot/mainwin/dialogstate.h"

namespace {

// The slot the dialogs add to. It differs from slots 2 and 3, which the refusal test fills with
// listed devices.
constexpr qint16 kFree = 6;

class AddDeviceDialogTest : public SimDeviceTest {
protected:
    // The main window's curve store, as the program hands it to the code under test.
    PlotCurves::CurveStore curves;
    void SetUp() override {
        SimDeviceTest::SetUp();
        curves.Reset();
        // The hooks work on this fixture's own store, so it has to outlive the dialogs that are
        // given them.
        curves.DeviceHooks = PlotCurves::StoreHooks(curves);  // as the program wires it
    }
    static void SetBoxes(AddDeviceDialog& f, const QStringList& texts) {
        for (int i = 0; i < 4; ++i) f.TextSeveralIP[i]->setText(texts[i]);
    }
    std::vector<Platform::RecordingMessageBox::Box> Boxes() const {
        return TestSupport::MessageBoxes().Shown();
    }
    AddDeviceChoice choice;  // the main window's, kept from one dialog to the next
    MainWindowState::DialogHooks dialogs;  // the main window's dialog hooks
};

TEST_F(AddDeviceDialogTest, ModelListOffersSixModelsAndMapsPositions) {
    choice.Model = 2;
    MainWindowState::GenericMenuItems shown;
    qint16 opened = -1;
    // Stands in for the real popup and keeps the owner and the items, so the list can be examined
    // without opening a menu.
    dialogs.PopupGenericMenu = [&](int, int, qint16 owner, qint16,
                                   const MainWindowState::GenericMenuItems& items) {
        opened = owner;
        shown = items;
    };
    AddDeviceDialog f(kFree, choice, dialogs, curves.DeviceHooks, language.Table());
    f.LabelDeviceSelected_Click();
    EXPECT_EQ(opened, 0);
    int visible = 0;
    for (int i = 0; i < MainWindowState::kGenericMenuItems; ++i) {
        const auto& item = shown[std::size_t(i)];
        // Visible is added up as a number, so the sum is the count of items offered.
        visible += item.Visible;
        if (item.Visible) {
            EXPECT_EQ(item.Checked, i == 2) << i;  // position 2 is model 2
        }
    }
    EXPECT_EQ(visible, 6);
    // Positions and model codes part ways further down the list: position 2 is model 2, but
    // position 4 is model 7.
    f.DeviceListItemSelected(4);
    EXPECT_EQ(choice.Model, 7);
    EXPECT_EQ(f.LabelDeviceSelectedFix->text(), "Valdor 2-2000");
    // Position 9 lies beyond the six offered, so the choice must stay at 7.
    f.DeviceListItemSelected(9);
    EXPECT_EQ(choice.Model, 7);

    choice.Model = 5;  // hidden model: nothing visible is checked
    f.LabelDeviceSelected_Click();
    for (const auto& item : shown) EXPECT_FALSE(item.Visible && item.Checked);
}

TEST_F(AddDeviceDialogTest, AddListsTheDeviceWithTheFactoryProgram) {
    choice.Model = 3;
    AddDeviceDialog f(kFree, choice, dialogs, curves.DeviceHooks, language.Table());
    // click() acts as the user would and runs the dialog's handler, which shows the address frame.
    f.LinkOptions[2]->click();
    EXPECT_FALSE(f.FrameAddress->isHidden());
    // The leading zero is deliberate: "010" must be read as decimal 10, both in the box and in the
    // stored address 10.10.0.7.
    SetBoxes(f, {"10", "010", "0", "7"});
    f.LabelButton_Click(0);
    EXPECT_EQ(f.TextSeveralIP[1]->text(), "10");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    const DeviceEntry& e = DeviceTables::DeviceTable[kFree];
    EXPECT_EQ(e.Address, "10.10.0.7");
    EXPECT_EQ(e.Listed, -1);
    EXPECT_EQ(e.Connected, 0);
    EXPECT_EQ(e.Link, 2);
    EXPECT_EQ(e.ModelCode, 3);
    EXPECT_EQ(e.Variant, 6);
    EXPECT_EQ(e.Name, "Valdor 2-600");
    EXPECT_EQ(e.TileCell, 255);
    EXPECT_EQ(DeviceTables::ProgramLists[kFree].ProgramNames[0], "FACTORY PRESET");
    EXPECT_EQ(DeviceSlots::GetFirName(kFree, 4), "FLAT");
    // Adding only fills the tables: no frame reaches the simulator, and the entry stays
    // unconnected.
    EXPECT_TRUE(sim.Frames().empty());

    AddDeviceDialog reopened(kFree, choice, dialogs, curves.DeviceHooks,
                             language.Table());  // the link choice survives
    EXPECT_TRUE(reopened.LinkOptions[2]->isChecked());
    // The link is remembered but the address is not: the last box shows 100 again instead of the 7
    // typed before.
    EXPECT_EQ(reopened.TextSeveralIP[3]->text(), "100");
}

TEST_F(AddDeviceDialogTest, RefusedAddsChangeNothingAndKeepTheDialogOpen) {
    DeviceEntry& listed = DeviceTables::DeviceTable[2];
    listed.Listed = -1;
    listed.Link = 2;
    listed.Address = "192.168.0.100";
    struct Case {
        const char* Name;
        qint16 Link;
        QStringList Boxes;
        const char* Key;
    };
    const Case kCases[] = {
        {"taken address", 2, {"192", "168", "0", "100"}, "StrDevicewithIPaddressalreadyadded"},
        {"empty box", 2, {"192", "", "0", "5"}, "StrInvalidIPaddress"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Name);
        // The recorder keeps boxes from earlier cases, so it is emptied to let the count of one
        // hold for each case.
        TestSupport::MessageBoxes().Clear();
        // Set before the dialog is built, since the dialog opens with the link held in choice.
        choice.Link = c.Link;
        AddDeviceDialog f(kFree, choice, dialogs, curves.DeviceHooks, language.Table());
        SetBoxes(f, c.Boxes);
        f.LabelButton_Click(0);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, language.Table().Text(c.Key));
        EXPECT_EQ(Boxes()[0].Title, language.Table().Text("StrCantadddevice"));
        EXPECT_EQ(DeviceTables::DeviceTable[kFree].Listed, 0);
        // 0 is both the starting result of a QDialog and QDialog::Rejected, so this shows that the
        // add was not accepted.
        EXPECT_EQ(f.result(), 0);
    }

    // One USB device in the list, whatever its model; the boxes do not matter for USB.
    DeviceEntry& usb = DeviceTables::DeviceTable[3];
    usb.Listed = -1;
    usb.Link = 0;
    usb.ModelCode = 8;
    TestSupport::MessageBoxes().Clear();
    choice.Link = 0;
    AddDeviceDialog f(kFree, choice, dialogs, curves.DeviceHooks, language.Table());
    EXPECT_TRUE(f.FrameAddress->isHidden());
    f.LabelButton_Click(0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Text, language.Table().Text("StrDevicewithUSBisalreadyqdded"));
    // The same dialog is used again: after the refusal it must still work, and the add succeeds
    // once no USB device is listed.
    usb.Listed = 0;
    f.LabelButton_Click(0);
    // A USB device has no IP address, so the word itself is stored in that field.
    EXPECT_EQ(DeviceTables::DeviceTable[kFree].Address, "USB");
    EXPECT_EQ(DeviceTables::DeviceTable[kFree].Link, 0);
}

}  // namespace
