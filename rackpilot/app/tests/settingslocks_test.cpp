// Locks and passwords in the running program: the settings dialog's locks and the administrator
// password, the password dialog switching locks and the login, and locked functions refused
// once the administrator logged out.
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "platform/color.h"
#include "rackpilot/app/tests/settingsprogramfixture.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/link/tests/installedlanguage.h"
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
namespace SF = DeviceTables::SettingsField;

// The settings are filled in before ConnectDevice, which copies them into the simulator and then
// connects. One dialog session then covers a refused lock click, an accepted one, and three
// password attempts. The frames are compared only at the end, so a refused step that still sent
// something would show up as an extra entry.
TEST_F(SettingsProgramTest, LocksNeedTheAdministratorAndPasswordsTheCurrentOne) {
    settings[SF::kLockedFunctions] = 0x64;  // functions 10, 13 and 14 set, not shown
    const QByteArray pwd = "12    ";
    // The password field is six bytes, filled up with spaces, so "12" is stored as 31 32 20 20 20
    // 20.
    for (int i = 0; i < 6; ++i) settings[SF::kUserPassword + i] = quint8(pwd[i]);
    ConnectDevice(0x01);
    WithDialog(kSlot, false, [&](SettingsDialog& d) {
        Click(d.LblSetup[3]);
        // Emptied right before the click, so that the count of one below belongs to this click
        // alone.
        TestSupport::MessageBoxes().Clear();
        Click(d.LabelLockMode[0]);  // not logged in
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, InstalledText("StrEnterasAdmintomodifytheparameter"));
        EXPECT_FALSE(SettingsParts::IsMarked(d.ShapeLockMode[0]));
        // Ticks run only when stepped here. The refused click must leave nothing behind that the
        // next tick would count as a change.
        d.ChangeTimer.Advance(500);
        EXPECT_EQ(d.PageChanged[20], 0);
        // Sets the login flag directly, without the password dialog; the login through the toolbar
        // is tested separately below.
        DeviceTables::ProgramLists[kSlot].AdminState = 1;
        Click(d.LabelLockMode[0]);
        EXPECT_TRUE(SettingsParts::IsMarked(d.ShapeLockMode[0]));
        EXPECT_GE(Contrast(d.LabelLockMode[0], d.ShapeLockMode[0]), 3.0);
        d.ChangeTimer.Advance(500);
        Click(d.LabelApply[20]);

        EXPECT_EQ(d.TextUser->echoMode(), QLineEdit::Password);
        // The check covers the padding too: "12" does not match the stored "12" with its four
        // spaces.
        Type(d.TextUser, "12");  // without its padding
        Type(d.TextUserNew, "ab");
        d.ChangeTimer.Advance(500);
        TestSupport::MessageBoxes().Clear();
        Click(d.LabelApply[3]);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, InstalledText("StrWrongPassword"));
        EXPECT_EQ(d.TextUser->text(), "");
        EXPECT_FALSE(d.TextUser->isEnabled());  // the wait after a wrong password
        // Two 500 ms ticks of the same timer end the wait.
        d.ChangeTimer.Advance(1000);
        ASSERT_TRUE(d.TextUser->isEnabled());
        // Only the current password is typed again. The new one, "ab", survived the refusal, as
        // the second frame below shows.
        Type(d.TextUser, "12    ");
        d.ChangeTimer.Advance(500);
        Click(d.LabelApply[3]);
        EXPECT_EQ(d.TextUser->text(), "");
        EXPECT_EQ(d.TextUserNew->text(), "");

        // The current password is now the one applied a moment ago, in its padded form. An entry
        // made only of spaces is refused with the length message and emptied, and no third frame
        // follows.
        Type(d.TextUser, "ab    ");
        Type(d.TextUserNew, "   ");
        d.ChangeTimer.Advance(500);
        TestSupport::MessageBoxes().Clear();
        Click(d.LabelApply[3]);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, InstalledText("StrWrongPasswordLenght"));
        EXPECT_EQ(d.TextUserNew->text(), "");
    });
    // The log was cleared when the dialog opened. The first frame writes two bytes at 2E:
    // functions 8 to 15 come first, then 0 to 7. The 64 set at the start is kept, and function 0
    // adds 01 in the second byte. The second frame writes six bytes at 30, "ab" padded with four
    // spaces (20).
    EXPECT_EQ(HexFrames(sim), (QStringList{"F0 46 01 15 00 00 2E 00 02 64 01 F7",
                                           "F0 46 01 15 00 00 30 00 06 61 62 20 20 20 20 F7"}));
    EXPECT_EQ(DeviceTables::DeviceSettings[kSlot][SF::kUserPassword + 1], 'b');
}

// The same dialog serves three toolbar buttons. The two locks write one byte each to the device,
// while the login only changes the program's own state. The last part repeats a lock with the link
// closed.
TEST_F(SettingsProgramTest, PasswordDialogSwitchesLocksOnTheDeviceAndTheLoginInTheProgram) {
    const QByteArray user = "12    ";
    const QByteArray admin = "admin ";
    for (int i = 0; i < 6; ++i) {
        settings[SF::kUserPassword + i] = quint8(user[i]);
        settings[SF::kAdminPassword + i] = quint8(admin[i]);
    }
    ConnectDevice(0x20);
    OpenEditWindow();
    DeviceEditWindow& w = app->EditWindow().Window();
    // Drops whatever connecting and opening the window sent, so that the exact comparisons below
    // see the lock writes alone.
    sim.ClearLog();

    bool ran = false;
    // This only arms the callback. The dialog opens at the toolbar click further down, which
    // returns after the dialog has closed, so the callback must be registered first.
    InNextDialog<PasswordDialog>(ran, [&](PasswordDialog& d) {
        // In manual mode the wait after a wrong password passes only through Advance, not in real
        // time.
        d.RetryTimer.SetManual(true);
        EXPECT_EQ(d.ActionCaption->text(), InstalledText("StrLockGUI"));
        EXPECT_EQ(d.PasswordBox->echoMode(), QLineEdit::Password);
        TestSupport::MessageBoxes().Clear();
        // Called without the fixture's false argument, this also presses Enter, so the entry is
        // submitted at once; the fixture's own Type leaves that to the button.
        EXPECT_TRUE(UserDriver::Type(d.PasswordBox, "12"));  // without its padding spaces
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, InstalledText("StrWrongPassword"));
        EXPECT_EQ(d.PasswordBox->text(), "");
        EXPECT_FALSE(d.PasswordBox->isEnabled());
        d.RetryTimer.Advance(1000);
        ASSERT_TRUE(d.PasswordBox->isEnabled());
        Type(d.PasswordBox, "12    ");
        Click(d.AnswerButtons[0]);
        EXPECT_FALSE(d.isVisible());
    });
    Click(w.ToolbarImages[EditToolbar::UiLock]);  // the user-interface lock
    EXPECT_TRUE(ran);
    EXPECT_EQ(DeviceLink::Busy, 0);
    // A single byte, 01, at address 36. The wrong attempt before it sent nothing.
    EXPECT_EQ(HexFrames(sim), QStringList{"F0 46 01 15 00 00 36 00 01 01 F7"});
    EXPECT_EQ(DeviceTables::DeviceSettings[kSlot][SF::kUiLock], 1);
    EXPECT_EQ(w.ToolbarImages[EditToolbar::UiLock]->toolTip(), InstalledText("StrUnLockGUI"));

    sim.ClearLog();
    // Without this reset the true left by the previous dialog would hide a login dialog that never
    // opened.
    ran = false;
    InNextDialog<PasswordDialog>(ran, [&](PasswordDialog& d) {
        Type(d.PasswordBox, "admin ");
        Click(d.AnswerButtons[0]);
    });
    Click(w.ToolbarImages[EditToolbar::Login]);  // the administrator login
    EXPECT_TRUE(ran);
    EXPECT_EQ(DeviceTables::ProgramLists[kSlot].AdminState, 1);
    EXPECT_TRUE(DeviceFrames(sim).empty());
    EXPECT_EQ(w.ToolbarImages[EditToolbar::Login]->toolTip(), InstalledText("StrAdminLogout"));
    // Read as 0x00BBGGRR, 0x80FF is red 255, green 128, blue 0: the caption turns orange while the
    // administrator is logged in.
    EXPECT_EQ(EditDesign::TextColor(w.ToolbarCaptions[EditToolbar::Login]),
              Platform::ColorFromVb(0x80FF));

    ran = false;
    InNextDialog<PasswordDialog>(ran, [&](PasswordDialog& d) {
        EXPECT_EQ(d.ActionCaption->text(), InstalledText("StrLockPanel"));
        Type(d.PasswordBox, "12    ");
        EXPECT_TRUE(UserDriver::Key(d.PasswordBox, Qt::Key_Enter));
    });
    Click(w.ToolbarImages[EditToolbar::FrontPanelLock]);  // the front-panel lock
    EXPECT_TRUE(ran);
    // The log was last cleared before the login, so this also confirms that the login added no
    // frame. The front-panel lock is the byte after the user-interface lock, 37 instead of 36.
    EXPECT_EQ(HexFrames(sim), QStringList{"F0 46 01 15 00 00 37 00 01 01 F7"});

    // Off-line the lock write is not confirmed: the copy keeps the old state, and says so.
    DeviceLink::TcpLink.Close(kSlot);
    DeviceTables::DeviceTable[kSlot].Connected = 0;
    ran = false;
    InNextDialog<PasswordDialog>(ran, [&](PasswordDialog& d) {
        Type(d.PasswordBox, "12    ");
        TestSupport::MessageBoxes().Clear();
        Click(d.AnswerButtons[0]);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, InstalledText("StrSettingNotConfirmed"));
    });
    // Opened through the program's dialog hook instead of the toolbar.
    Main().Dialogs.ShowPasswordDialog(kSlot, 0);
    EXPECT_TRUE(ran);
    // The lock was already on, so this request was to switch it off; a confirmed write would have
    // left 0 here.
    EXPECT_EQ(DeviceTables::DeviceSettings[kSlot][SF::kUiLock], 1);
}

// Functions an administrator locked in the dialog are refused to the user once the
// administrator logged out; the password dialog takes Escape and an empty entry as no change.
TEST_F(SettingsProgramTest, LockedFunctionsAreRefusedAfterTheAdministratorLoggedOut) {
    const QByteArray admin = "admin ";
    for (int i = 0; i < 6; ++i) settings[SF::kAdminPassword + i] = quint8(admin[i]);
    ConnectDevice(0x01);
    OpenEditWindow();
    DeviceEditWindow& w = app->EditWindow().Window();
    bool ran = false;
    InNextDialog<PasswordDialog>(ran, [&](PasswordDialog& d) {
        d.RetryTimer.SetManual(true);
        TestSupport::MessageBoxes().Clear();
        // Enter on an empty box counts as a wrong password, not as a cancel. The wait it starts is
        // stepped through before Escape is tried.
        EXPECT_TRUE(UserDriver::Key(d.PasswordBox, Qt::Key_Return));  // nothing typed
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, InstalledText("StrWrongPassword"));
        d.RetryTimer.Advance(1000);
        EXPECT_TRUE(UserDriver::Key(d.PasswordBox, Qt::Key_Escape));
        EXPECT_FALSE(d.isVisible());
    });
    Click(w.ToolbarImages[EditToolbar::Login]);
    ASSERT_TRUE(ran);
    EXPECT_EQ(DeviceTables::ProgramLists[kSlot].AdminState, 0);
    ran = false;
    InNextDialog<PasswordDialog>(ran, [&](PasswordDialog& d) {
        Type(d.PasswordBox, "admin ");
        Click(d.AnswerButtons[0]);
    });
    Click(w.ToolbarImages[EditToolbar::Login]);
    // Has to hold before going on: without the login the lock clicks below would be refused and no
    // lock would be written.
    ASSERT_EQ(DeviceTables::ProgramLists[kSlot].AdminState, 1);
    WithDialog([&] { Click(w.ToolbarImages[EditToolbar::Settings]); },
               [&](SettingsDialog& d) {
                   Click(d.LblSetup[3]);
                   for (int n : {8, 9, 12})
                       Click(d.LabelLockMode[n]);  // store, factory recall, export
                   d.ChangeTimer.Advance(500);
                   Click(d.LabelApply[20]);
               });
    // Functions 8, 9 and 12 are bits 0, 1 and 4 of the first byte: 1 + 2 + 16 = 19, hex 13. The
    // settings started at zero, so the second byte stays 00.
    EXPECT_EQ(HexFrames(sim), QStringList{"F0 46 01 15 00 00 2E 00 02 13 00 F7"});
    // No callback is armed here, because logging out asks for no password.
    Click(w.ToolbarImages[EditToolbar::Login]);  // logout
    ASSERT_EQ(DeviceTables::ProgramLists[kSlot].AdminState, 0);
    sim.ClearLog();
    struct Refusal {
        EditToolbar::Item button;
        const char* text;
    };
    // The three buttons match the functions locked above. Saving to a file has its own message;
    // the other two share one.
    const Refusal kRefused[] = {{EditToolbar::Store, "StrFunctionLoackedlc"},
                                {EditToolbar::FactoryRecall, "StrFunctionLoackedlc"},
                                {EditToolbar::Save, "StrThecurrentprogramcantbeexported"}};
    for (const Refusal& r : kRefused) {
        SCOPED_TRACE(r.button);
        TestSupport::MessageBoxes().Clear();
        Click(w.ToolbarImages[r.button]);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, InstalledText(r.text));
    }
    // Cleared after the logout, the log covers all three clicks: a refusal must come before any
    // frame is sent.
    EXPECT_TRUE(DeviceFrames(sim).empty());
}

}  // namespace
