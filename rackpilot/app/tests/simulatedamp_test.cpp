// The simulated amplifier as the demo starts it (its factory state), met as a user meets it: its
// own administrator password is the documented default, and a PEQ band edited in the window,
// stored in a program memory and changed again comes back as stored when the memory is recalled.
#include <QListWidget>
#include <QMenu>

#include "common/widgets/flatpushbutton.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/programs/programmemorydialog.h"
#include "rackpilot/settings/passworddialog.h"
#include "rackpilot/widgets/outputpeqeditor.h"
#include "tools/ampsim/factorystate.h"

namespace {
namespace PF = DeviceTables::ProgramField;

class SimulatedAmpTest : public ProgramTest {
protected:
    void SetUp() override {
        AmpSim::Identity id;
        id.modelByte = 0x20;  // model 2, four outputs
        sim.SetIdentity(id);
        AmpSim::LoadFactoryState(sim);
        ProgramTest::SetUp();
        if (HasFatalFailure()) return;
        ListSimulator();
        ConnectThroughToolbar(1);  // the amplifier's own settings and program are read
        ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
        OpenEditWindow();
    }

    DeviceEditWindow& W() { return app->EditWindow().Window(); }

    // Opens the memory dialog from the edit window's toolbar, STORE (2) or RECALL (3).
    void WithStoreDialog(bool store, std::function<void(ProgramMemoryDialog&)> act) {
        const auto r = UserDriver::ClickIntoDialog(
            W().ToolbarImages[store ? EditToolbar::Store : EditToolbar::Recall], [&](QWidget* d) {
                auto* dialog = qobject_cast<ProgramMemoryDialog*>(d);
                ASSERT_NE(dialog, nullptr);
                act(*dialog);
            });
        ASSERT_TRUE(r);
    }

    // The five bytes of band 0 of output 1.
    static std::array<quint8, 5> Band() {
        std::array<quint8, 5> b{};
        int i = 0;
        for (int table : {PF::kOutPeqType, PF::kOutPeqFreqHigh, PF::kOutPeqFreqLow, PF::kOutPeqQ,
                          PF::kOutPeqGain})
            b[std::size_t(i++)] =
                DeviceTables::ProgramImages[kSlot][DeviceTables::TableByte(table, 0, 0)];
        return b;
    }
};

TEST_F(SimulatedAmpTest, TheDocumentedAdministratorPasswordLogsIn) {
    ASSERT_NE(DeviceTables::ProgramLists[kSlot].AdminState, 1);
    const auto login =
        UserDriver::ClickIntoDialog(W().ToolbarImages[EditToolbar::Login], [](QWidget* d) {
            auto* dialog = qobject_cast<PasswordDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(UserDriver::Type(dialog->PasswordBox, "000000"));
        });
    ASSERT_TRUE(login);
    EXPECT_EQ(DeviceTables::ProgramLists[kSlot].AdminState, 1);
}

TEST_F(SimulatedAmpTest, AStoredBandIsRecalledAsStored) {
    ShowEditPage(4);  // output 1
    ASSERT_TRUE(UserDriver::Click(W().BtnEqOpen[0]));
    const PeqEditorBase::Row& row = W().OutPeq->RowControls(0);
    ASSERT_TRUE(UserDriver::Type(row.TextPeqFreq, "1000"));
    ASSERT_TRUE(UserDriver::Key(row.GainSlider, Qt::Key_PageUp));
    const std::array<quint8, 5> stored = Band();

    WithStoreDialog(true, [this](ProgramMemoryDialog& d) {
        ASSERT_TRUE(UserDriver::Click(d.LabelCombo));
        ASSERT_TRUE(UserDriver::ChooseMenuItem(Main().PresetRangeMenu[0]->title()));
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return QApplication::activePopupWidget() == Main().PresetRangeMenu[0]; }));
        ASSERT_TRUE(UserDriver::ChooseMenuItem("2"));
        EXPECT_TRUE(UserDriver::Type(d.NameBox, "EDITED", false));
        EXPECT_TRUE(UserDriver::Click(d.LabelButton[0]));
    });
    ASSERT_EQ(DeviceTables::DeviceSettings[kSlot][DeviceTables::SettingsField::kCurrentProgram], 1);

    ASSERT_TRUE(UserDriver::Type(row.TextPeqFreq, "4000"));
    ASSERT_TRUE(UserDriver::Key(row.GainSlider, Qt::Key_PageDown));
    ASSERT_TRUE(UserDriver::Key(row.GainSlider, Qt::Key_PageDown));
    ASSERT_NE(Band(), stored);

    WithStoreDialog(false, [](ProgramMemoryDialog& d) {
        QListWidgetItem* item = d.ProgramList->item(1);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(UserDriver::Click(d.ProgramList->viewport(),
                                      d.ProgramList->visualItemRect(item).center()));
        EXPECT_TRUE(UserDriver::Click(d.LabelButton[0]));
    });
    EXPECT_EQ(Band(), stored);
    EXPECT_EQ(row.TextPeqFreq->text(), "1000");
}

}  // namespace
