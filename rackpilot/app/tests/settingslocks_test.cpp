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

#include "platform/color.h"
#include "platform/testsupport/fakefirmwareloader.h"
#include "rackpilot/app/tests/settingsprogramfixture.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/editwin/frmeditdevice.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/settings/formtestread.h"
#include "rackpilot/settings/frmpwd.h"
#include "rackpilot/settings/frmsettings.h"
#include "rackpilot/settings/frmtest.h"
#include "rackpilot/settings/frmversion.h"
#include "rackpilot/settings/fwupdatedemo.h"
#include "rackpilot/settings/settingsparts.h"
#include "common/widgets/ucbutton.h"
#include "common/widgets/uilayout.h"

namespace {
namespace SF = ModVar::SettingsField;

TEST_F(SettingsProgramTest, LocksNeedTheAdministratorAndPasswordsTheCurrentOne) {
    settings[SF::kLockedFunctions] = 0x64;  // functions 10, 13 and 14 set, not shown
    const QByteArray pwd = "12    ";
    for (int i = 0; i < 6; ++i) settings[SF::kUserPassword + i] = quint8(pwd[i]);
    ConnectDevice(0x01);
    WithDialog(kSlot, false, [&](FrmSettings& d) {
        Click(d.LblSetup[3]);
        TestSupport::MessageBoxes().Clear();
        Click(d.LabelLockMode[0]);  // not logged in
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, ModLanguage::GetString("StrEnterasAdmintomodifytheparameter"));
        EXPECT_FALSE(SettingsParts::IsMarked(d.ShapeLockMode[0]));
        d.Timer1.Advance(500);
        EXPECT_EQ(d.PageChanged[20], 0);
        ModVar::ProgramLists[kSlot].AdminState = 1;
        Click(d.LabelLockMode[0]);
        EXPECT_TRUE(SettingsParts::IsMarked(d.ShapeLockMode[0]));
        EXPECT_GE(Contrast(d.LabelLockMode[0], d.ShapeLockMode[0]), 3.0);
        d.Timer1.Advance(500);
        Click(d.LabelApply[20]);

        EXPECT_EQ(d.TextUser->echoMode(), QLineEdit::Password);
        Type(d.TextUser, "12");  // without its padding
        Type(d.TextUserNew, "ab");
        d.Timer1.Advance(500);
        TestSupport::MessageBoxes().Clear();
        Click(d.LabelApply[3]);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, ModLanguage::GetString("StrWrongPassword"));
        EXPECT_EQ(d.TextUser->text(), "");
        EXPECT_FALSE(d.TextUser->isEnabled());  // the wait after a wrong password
        d.Timer1.Advance(1000);
        ASSERT_TRUE(d.TextUser->isEnabled());
        Type(d.TextUser, "12    ");
        d.Timer1.Advance(500);
        Click(d.LabelApply[3]);
        EXPECT_EQ(d.TextUser->text(), "");
        EXPECT_EQ(d.TextUserNew->text(), "");

        Type(d.TextUser, "ab    ");
        Type(d.TextUserNew, "   ");
        d.Timer1.Advance(500);
        TestSupport::MessageBoxes().Clear();
        Click(d.LabelApply[3]);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, ModLanguage::GetString("StrWrongPasswordLenght"));
        EXPECT_EQ(d.TextUserNew->text(), "");
    });
    EXPECT_EQ(HexFrames(sim), (QStringList{"F0 46 01 15 00 00 2E 00 02 64 01 F7",
                                           "F0 46 01 15 00 00 30 00 06 61 62 20 20 20 20 F7"}));
    EXPECT_EQ(ModVar::DeviceSettings[kSlot][SF::kUserPassword + 1], 'b');
}

TEST_F(SettingsProgramTest, PasswordDialogSwitchesLocksOnTheDeviceAndTheLoginInTheProgram) {
    const QByteArray user = "12    ";
    const QByteArray admin = "admin ";
    for (int i = 0; i < 6; ++i) {
        settings[SF::kUserPassword + i] = quint8(user[i]);
        settings[SF::kAdminPassword + i] = quint8(admin[i]);
    }
    ConnectDevice(0x20);
    OpenEditWindow();
    FrmEditDevice& w = app->EditWindow().Window();
    sim.ClearLog();

    bool ran = false;
    InNextDialog<FrmPwd>(ran, [&](FrmPwd& d) {
        d.RetryTimer.SetManual(true);
        EXPECT_EQ(d.Label3->text(), ModLanguage::GetString("StrLockGUI"));
        EXPECT_EQ(d.Text1->echoMode(), QLineEdit::Password);
        TestSupport::MessageBoxes().Clear();
        EXPECT_TRUE(UserDriver::Type(d.Text1, "12"));  // without its padding spaces
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, ModLanguage::GetString("StrWrongPassword"));
        EXPECT_EQ(d.Text1->text(), "");
        EXPECT_FALSE(d.Text1->isEnabled());
        d.RetryTimer.Advance(1000);
        ASSERT_TRUE(d.Text1->isEnabled());
        Type(d.Text1, "12    ");
        Click(d.Label2[0]);
        EXPECT_FALSE(d.isVisible());
    });
    Click(w.ImageBtn[4]);  // the user-interface lock
    EXPECT_TRUE(ran);
    EXPECT_EQ(ModRxTx::Busy, 0);
    EXPECT_EQ(HexFrames(sim), QStringList{"F0 46 01 15 00 00 36 00 01 01 F7"});
    EXPECT_EQ(ModVar::DeviceSettings[kSlot][SF::kUiLock], 1);
    EXPECT_EQ(w.ImageBtn[4]->toolTip(), ModLanguage::GetString("StrUnLockGUI"));

    sim.ClearLog();
    ran = false;
    InNextDialog<FrmPwd>(ran, [&](FrmPwd& d) {
        Type(d.Text1, "admin ");
        Click(d.Label2[0]);
    });
    Click(w.ImageBtn[5]);  // the administrator login
    EXPECT_TRUE(ran);
    EXPECT_EQ(ModVar::ProgramLists[kSlot].AdminState, 1);
    EXPECT_TRUE(DeviceFrames(sim).empty());
    EXPECT_EQ(w.ImageBtn[5]->toolTip(), ModLanguage::GetString("StrAdminLogout"));
    EXPECT_EQ(EditDesign::TextColor(w.LblBtn[5]), Platform::ColorFromVb(0x80FF));

    ran = false;
    InNextDialog<FrmPwd>(ran, [&](FrmPwd& d) {
        EXPECT_EQ(d.Label3->text(), ModLanguage::GetString("StrLockPanel"));
        Type(d.Text1, "12    ");
        EXPECT_TRUE(UserDriver::Key(d.Text1, Qt::Key_Enter));
    });
    Click(w.ImageBtn[15]);  // the front-panel lock
    EXPECT_TRUE(ran);
    EXPECT_EQ(HexFrames(sim), QStringList{"F0 46 01 15 00 00 37 00 01 01 F7"});

    // Off-line the lock write is not confirmed: the copy keeps the old state, and says so.
    ModRxTx::TcpLink.Close(kSlot);
    ModVar::DeviceTable[kSlot].Connected = 0;
    ran = false;
    InNextDialog<FrmPwd>(ran, [&](FrmPwd& d) {
        Type(d.Text1, "12    ");
        TestSupport::MessageBoxes().Clear();
        Click(d.Label2[0]);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, ModLanguage::GetString("StrSettingNotConfirmed"));
    });
    ModMainWin::Dialogs.ShowPasswordDialog(kSlot, 0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(ModVar::DeviceSettings[kSlot][SF::kUiLock], 1);
}

// Functions an administrator locked in the dialog are refused to the user once the
// administrator logged out; the password dialog takes Escape and an empty entry as no change.
TEST_F(SettingsProgramTest, LockedFunctionsAreRefusedAfterTheAdministratorLoggedOut) {
    const QByteArray admin = "admin ";
    for (int i = 0; i < 6; ++i) settings[SF::kAdminPassword + i] = quint8(admin[i]);
    ConnectDevice(0x01);
    OpenEditWindow();
    FrmEditDevice& w = app->EditWindow().Window();
    bool ran = false;
    InNextDialog<FrmPwd>(ran, [&](FrmPwd& d) {
        d.RetryTimer.SetManual(true);
        TestSupport::MessageBoxes().Clear();
        EXPECT_TRUE(UserDriver::Key(d.Text1, Qt::Key_Return));  // nothing typed
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, ModLanguage::GetString("StrWrongPassword"));
        d.RetryTimer.Advance(1000);
        EXPECT_TRUE(UserDriver::Key(d.Text1, Qt::Key_Escape));
        EXPECT_FALSE(d.isVisible());
    });
    Click(w.ImageBtn[5]);
    ASSERT_TRUE(ran);
    EXPECT_EQ(ModVar::ProgramLists[kSlot].AdminState, 0);
    ran = false;
    InNextDialog<FrmPwd>(ran, [&](FrmPwd& d) {
        Type(d.Text1, "admin ");
        Click(d.Label2[0]);
    });
    Click(w.ImageBtn[5]);
    ASSERT_EQ(ModVar::ProgramLists[kSlot].AdminState, 1);
    WithDialog([&] { Click(w.ImageBtn[13]); },
               [&](FrmSettings& d) {
                   Click(d.LblSetup[3]);
                   for (int n : {8, 9, 12})
                       Click(d.LabelLockMode[n]);  // store, factory recall, export
                   d.Timer1.Advance(500);
                   Click(d.LabelApply[20]);
               });
    EXPECT_EQ(HexFrames(sim), QStringList{"F0 46 01 15 00 00 2E 00 02 13 00 F7"});
    Click(w.ImageBtn[5]);  // logout
    ASSERT_EQ(ModVar::ProgramLists[kSlot].AdminState, 0);
    sim.ClearLog();
    struct Refusal {
        int button;
        const char* text;
    };
    const Refusal kRefused[] = {{2, "StrFunctionLoackedlc"},
                                {14, "StrFunctionLoackedlc"},
                                {1, "StrThecurrentprogramcantbeexported"}};
    for (const Refusal& r : kRefused) {
        SCOPED_TRACE(r.button);
        TestSupport::MessageBoxes().Clear();
        Click(w.ImageBtn[r.button]);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, ModLanguage::GetString(r.text));
    }
    EXPECT_TRUE(DeviceFrames(sim).empty());
}

}  // namespace
