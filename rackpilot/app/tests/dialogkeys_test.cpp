// Dialogs from the keyboard: Escape closes each dialog as its CANCEL or close control does,
// never as its OK, and sends nothing; in the group settings it asks before edits are lost, as
// the close box does. Tab walks the settings dialog's boxes in the order they stand.
#include <QLineEdit>
#include <algorithm>
#include <optional>

#include "rackpilot/app/tests/editprogramfixture.h"
#include "rackpilot/groups/groupmembersdialog.h"
#include "rackpilot/groups/groupwindow.h"
#include "rackpilot/groups/groupwindows.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/settings/passworddialog.h"
#include "rackpilot/settings/settingsdialog.h"
#include "rackpilot/settings/settingsparts.h"

namespace {

QString S(const char* key) { return InstalledText(QString::fromLatin1(key)); }

class DialogKeysTest : public EditProgramTest {
protected:
    // Opens the dialog through opener and presses Escape in it: the dialog must close at once,
    // with no question, no frame and the exchange flag back.
    void EscapeCloses(QWidget* opener, const char* what) {
        SCOPED_TRACE(what);
        sim.ClearLog();
        TestSupport::MessageBoxes().Clear();
        bool closed = false;
        const auto r = UserDriver::ClickIntoDialog(opener, [&](QWidget* dialog) {
            EXPECT_TRUE(UserDriver::Key(dialog, Qt::Key_Escape));
            closed = !dialog->isVisible();
        });
        ASSERT_TRUE(r);
        EXPECT_TRUE(closed);
        EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(" | ").toStdString();
        EXPECT_TRUE(Writes().isEmpty()) << Writes().join(" | ").toStdString();
        EXPECT_EQ(DeviceLink::Busy, 0);
    }

    // What was sent less the address read the settings dialog makes while it is open.
    QStringList Writes() const {
        QStringList out;
        for (const auto& f : DeviceFrames())
            if (f.size() > 3 && f[3] != DeviceLink::CmdReadIpSettings)
                out << ProgramTesting::Hex(f);
        return out;
    }
};

TEST_F(DialogKeysTest, EscapeClosesEveryDialogAsItsCancelDoes) {
    ListSimulator();
    EscapeCloses(Tile(kSlot)->BtnIpUSB, "change-link dialog");
    EscapeCloses(Main().ImageButton[4], "add-device dialog");
    EscapeCloses(Main().ImageButton[3], "search dialog");
    EscapeCloses(Main().ImageButton[5], "connect dialog");
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, 0);  // Escape is not the connect's OK

    ConnectAndEdit();
    const DeviceTables::ProgramImage program = Image();
    const DeviceTables::SettingsBlock settings = DeviceTables::DeviceSettings[kSlot];
    EscapeCloses(Main().ImageButton[7], "add-group dialog");
    DeviceEditWindow& w = W();
    EscapeCloses(w.ToolbarImages[EditToolbar::Store], "store dialog");
    EscapeCloses(w.ToolbarImages[EditToolbar::Recall], "recall dialog");
    EscapeCloses(w.ToolbarImages[EditToolbar::UiLock], "user-interface lock dialog");
    EscapeCloses(w.ToolbarImages[EditToolbar::FrontPanelLock], "front-panel lock dialog");
    EscapeCloses(w.ToolbarImages[EditToolbar::Login], "administrator login dialog");
    EscapeCloses(w.ToolbarImages[EditToolbar::Version], "about box");
    EscapeCloses(w.ToolbarImages[EditToolbar::CopyChannels], "channel copy dialog");
    EscapeCloses(w.ToolbarImages[EditToolbar::Restore], "restore dialog");
    EscapeCloses(w.ToolbarImages[EditToolbar::Settings], "settings dialog");
    EXPECT_EQ(Main().Groups.GroupTable[0].InUse, 0);
    EXPECT_TRUE(Image() == program);
    EXPECT_TRUE(DeviceTables::DeviceSettings[kSlot] == settings);
}

// Logged in as administrator, SAVE first asks the export choices: Escape there is CANCEL, so
// the save goes on to its file dialog without the export choices (cancelled here: nothing saved).
TEST_F(DialogKeysTest, EscapeInTheExportChoicesIsCancel) {
    const QByteArray admin = "123456";
    std::copy(admin.begin(), admin.end(),
              settings.begin() + DeviceTables::SettingsField::kAdminPassword);
    ConnectAndEdit();
    const auto login =
        UserDriver::ClickIntoDialog(W().ToolbarImages[EditToolbar::Login], [](QWidget* d) {
            auto* dialog = qobject_cast<PasswordDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(UserDriver::Type(dialog->PasswordBox, "123456"));
        });
    ASSERT_TRUE(login);
    ASSERT_EQ(DeviceTables::ProgramLists[kSlot].AdminState, 1);
    // The save goes on with what the export dialog handed it.
    auto& save = Main().Dialogs.SaveProgramFile;
    const auto production = save;
    std::optional<std::optional<MainWindowState::ExportChoice>> handed;
    save = [&](qint16 d, const std::optional<MainWindowState::ExportChoice>& choice) {
        handed = choice;
        return production(d, choice);
    };
    TestSupport::FileDialogs().Clear();
    EscapeCloses(W().ToolbarImages[EditToolbar::Save], "export choices");
    save = production;
    ASSERT_TRUE(handed.has_value());
    EXPECT_FALSE(handed->has_value());  // no export choice after Escape
    EXPECT_EQ(TestSupport::FileDialogs().Asked().size(), 1u);
}

// The group settings discard their edits only after the question the close box asks: No keeps
// the dialog with the edits, Yes closes it and nothing reaches the group or the amplifier.
TEST_F(DialogKeysTest, EscapeInTheGroupSettingsAsksBeforeTheEditsAreLost) {
    ConnectAndEdit();
    GroupWindow* window = ShowGroupOfInputA();
    ASSERT_NE(window, nullptr);
    const GroupRecord& g = Main().Groups.GroupTable[0];
    sim.ClearLog();
    const QString lost = S("StrAllthechangeswillbelost") + ", " + S("Strdoyouwanttocontinue");
    const auto r = UserDriver::ClickIntoDialog(window->ImageSettings(), [&](QWidget* d) {
        auto* dialog = qobject_cast<GroupMembersDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kSlot + 1)));
        EXPECT_TRUE(UserDriver::Type(dialog->TextNameGroup(), QStringLiteral("Fills"), false));
        TestSupport::MessageBoxes().Clear();
        TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::No);
        EXPECT_TRUE(UserDriver::Key(dialog->TextNameGroup(), Qt::Key_Escape));
        EXPECT_EQ(BoxTexts(), QStringList{lost});
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->TextNameGroup()->text(), QStringLiteral("Fills"));
        TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
        EXPECT_TRUE(UserDriver::Key(dialog->TextNameGroup(), Qt::Key_Escape));
        EXPECT_EQ(BoxTexts(), (QStringList{lost, lost}));
        EXPECT_FALSE(dialog->isVisible());
    });
    ASSERT_TRUE(r);
    EXPECT_EQ(g.Name, QStringLiteral("Mains"));
    EXPECT_EQ(g.Members[4 * kSlot + 1], 0);
    EXPECT_TRUE(Sent().isEmpty()) << Sent().join(" | ").toStdString();
    EXPECT_EQ(DeviceLink::Busy, 0);
}

// The device name, inputs A..D, outputs 1..4, then the same way back with Shift+Tab.
TEST_F(DialogKeysTest, TabWalksTheSettingsNameBoxesInTheOrderTheyStand) {
    ConnectAndEdit();
    const auto r =
        UserDriver::ClickIntoDialog(W().ToolbarImages[EditToolbar::Settings], [&](QWidget* d) {
            auto* dialog = qobject_cast<SettingsDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(UserDriver::Click(dialog->LblSetup[1]));  // LABELS
            ASSERT_TRUE(UserDriver::Click(dialog->TextNameDev));
            for (QLineEdit* next : dialog->TextInpName) {
                EXPECT_TRUE(UserDriver::Key(dialog, Qt::Key_Tab));
                EXPECT_EQ(QApplication::focusWidget(), next)
                    << UserDriver::Describe(next).toStdString();
            }
            for (int k = 6; k >= -1; --k) {
                QWidget* back = k >= 0 ? dialog->TextInpName[std::size_t(k)] : dialog->TextNameDev;
                EXPECT_TRUE(UserDriver::Key(dialog, Qt::Key_Tab, Qt::ShiftModifier));
                EXPECT_EQ(QApplication::focusWidget(), back)
                    << UserDriver::Describe(back).toStdString();
            }
            EXPECT_TRUE(UserDriver::Key(dialog, Qt::Key_Escape));
        });
    ASSERT_TRUE(r);
}

}  // namespace
