// The simulated amplifier as the demo starts it (its factory state), met as a user meets it: its
// own administrator password is the documented default, and a PEQ band edited in the window,
// stored in a program memory and changed again comes back as stored when the memory is recalled.
#include <QListWidget>
#include <QMenu>

#include "common/widgets/ucbutton.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/programs/frmstore.h"
#include "rackpilot/settings/frmpwd.h"
#include "rackpilot/widgets/ucpeqout.h"
#include "tools/ampsim/factorystate.h"

namespace {
namespace PF = ModVar::ProgramField;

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
        ASSERT_EQ(ModVar::DeviceTable[kSlot].Connected, -1);
        OpenEditWindow();
    }

    FrmEditDevice& W() { return app->EditWindow().Window(); }

    // Opens the memory dialog from the edit window's toolbar, STORE (2) or RECALL (3).
    void WithStoreDialog(bool store, std::function<void(FrmStore&)> act) {
        const auto r = UserDriver::ClickIntoDialog(W().ImageBtn[store ? 2 : 3], [&](QWidget* d) {
            auto* dialog = qobject_cast<FrmStore*>(d);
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
            b[std::size_t(i++)] = ModVar::ProgramImages[kSlot][ModVar::TableByte(table, 0, 0)];
        return b;
    }
};

TEST_F(SimulatedAmpTest, TheDocumentedAdministratorPasswordLogsIn) {
    ASSERT_NE(ModVar::ProgramLists[kSlot].AdminState, 1);
    const auto login = UserDriver::ClickIntoDialog(W().ImageBtn[5], [](QWidget* d) {
        auto* dialog = qobject_cast<FrmPwd*>(d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(UserDriver::Type(dialog->Text1, "000000"));
    });
    ASSERT_TRUE(login);
    EXPECT_EQ(ModVar::ProgramLists[kSlot].AdminState, 1);
}

TEST_F(SimulatedAmpTest, AStoredBandIsRecalledAsStored) {
    ShowEditPage(4);  // output 1
    ASSERT_TRUE(UserDriver::Click(W().UCBtnEqOpen[0]));
    const PeqEditorBase::Row& row = W().UCOutPeq->RowControls(0);
    ASSERT_TRUE(UserDriver::Type(row.TextPeqOutFreq, "1000"));
    ASSERT_TRUE(UserDriver::Key(row.SliderOut2, Qt::Key_PageUp));
    const std::array<quint8, 5> stored = Band();

    WithStoreDialog(true, [this](FrmStore& d) {
        ASSERT_TRUE(UserDriver::Click(d.LabelCombo));
        ASSERT_TRUE(UserDriver::ChooseMenuItem(Main().PresetRangeMenu[0]->title()));
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return QApplication::activePopupWidget() == Main().PresetRangeMenu[0]; }));
        ASSERT_TRUE(UserDriver::ChooseMenuItem("2"));
        EXPECT_TRUE(UserDriver::Type(d.Text1, "EDITED", false));
        EXPECT_TRUE(UserDriver::Click(d.LabelButton[0]));
    });
    ASSERT_EQ(ModVar::DeviceSettings[kSlot][ModVar::SettingsField::kCurrentProgram], 1);

    ASSERT_TRUE(UserDriver::Type(row.TextPeqOutFreq, "4000"));
    ASSERT_TRUE(UserDriver::Key(row.SliderOut2, Qt::Key_PageDown));
    ASSERT_TRUE(UserDriver::Key(row.SliderOut2, Qt::Key_PageDown));
    ASSERT_NE(Band(), stored);

    WithStoreDialog(false, [](FrmStore& d) {
        QListWidgetItem* item = d.List1->item(1);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(UserDriver::Click(d.List1->viewport(), d.List1->visualItemRect(item).center()));
        EXPECT_TRUE(UserDriver::Click(d.LabelButton[0]));
    });
    EXPECT_EQ(Band(), stored);
    EXPECT_EQ(row.TextPeqOutFreq->text(), "1000");
}

}  // namespace
