// Settings and program files as a user meets them across openings: what one dialog applied is
// what the next one shows and checks against, and program files that are not whole or are of
// another model are refused before anything reaches the amplifier.
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "rackpilot/app/tests/editprogramfixture.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/settings/passworddialog.h"
#include "rackpilot/settings/settingsdialog.h"
#include "rackpilot/settings/settingsparts.h"

namespace {
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;

// Expected messages are looked up by key in the installed language, so the tests do not depend on
// the wording.
QString S(const char* key) { return InstalledText(QLatin1String(key)); }

// Adds a settings dialog session to the edit window fixture. InSettings does not clear the
// simulator's log, so a test that compares frames afterwards must filter them by command or clear
// the log itself.
class SettingsReopenTest : public EditProgramTest {
protected:
    // Opens the settings dialog from the edit window's toolbar and runs act inside it with its
    // ticks stepped by hand; the exit entry closes it afterwards.
    void InSettings(const std::function<void(SettingsDialog&)>& act) {
        bool ran = false;
        // Registered before the toolbar click below, since that click returns only once the modal
        // dialog has closed.
        UserDriver::WhenModal([&](QWidget* modal) {
            auto* d = qobject_cast<SettingsDialog*>(modal);
            if (!d) {
                ADD_FAILURE() << "the settings dialog did not open";
                // An unexpected dialog is closed as well; left open, it would keep the click from
                // returning.
                modal->close();
                return;
            }
            d->ChangeTimer.SetManual(true);
            d->TimerLanDHCP.SetManual(true);
            act(*d);
            ran = true;
            if (d->isVisible()) {
                EXPECT_TRUE(UserDriver::Click(d->LblSetup[SettingsDialog::kExitEntry]));
            }
            // Fallback in case the exit entry did not close the dialog, so that the test fails
            // instead of hanging.
            if (d->isVisible()) d->reject();
        });
        EXPECT_TRUE(UserDriver::Click(W().ToolbarImages[EditToolbar::Settings]));
        EXPECT_TRUE(ran);
    }
    static void Click(QWidget* w) { EXPECT_TRUE(UserDriver::Click(w)); }
    // Types into the box without Enter.
    static void Type(QLineEdit* box, const QString& text) {
        EXPECT_TRUE(UserDriver::Type(box, text, false));
    }
};

TEST_F(SettingsReopenTest, AppliedValuesAreWhatTheNextOpeningShows) {
    ConnectAndEdit();
    // Gives the eight channels known names, CH0 to CH7, so that "KICK" on channel 0 can only come
    // from the dialog.
    for (int k = 0; k < 8; ++k)
        DeviceSlots::SetChannelName(kSlot, QStringLiteral("CH%1").arg(k), qint16(k));
    // Every page follows the same order: edit, one tick, then that page's own Apply. The name page
    // needs no click on its entry, as the dialog opens with it.
    InSettings([&](SettingsDialog& d) {
        Type(d.TextNameDev, "STAGE");
        Type(d.TextInpName[0], "KICK");
        d.ChangeTimer.Advance(500);
        Click(d.LabelApply[1]);
        Click(d.LblSetup[5]);
        Click(d.LabelAmpGain[1]);  // 21 dBu
        // Gain entries 1 and 4 are independent choices: the second click does not take back the
        // first, and the next opening must show both marked.
        Click(d.LabelAmpGain[4]);  // low gain
        d.ChangeTimer.Advance(500);
        Click(d.LabelApply[5]);
        Click(d.LblSetup[8]);
        Click(d.LabelSleepModeEn);
        Click(d.LabelSleepModeTime[2]);
        d.ChangeTimer.Advance(500);
        Click(d.LabelApply[8]);
        Click(d.LblSetup[2]);
        Click(d.LabelRecallMode[5]);
        d.ChangeTimer.Advance(500);
        Click(d.LabelApply[2]);
    });
    EXPECT_EQ(W().LabelRout[0]->text(), "KICK");  // the edit window's captions follow
    InSettings([&](SettingsDialog& d) {
        EXPECT_EQ(d.TextNameDev->text(), "STAGE");
        EXPECT_EQ(d.TextInpName[0]->text(), "KICK");
        Click(d.LblSetup[5]);
        EXPECT_TRUE(d.LabelAmpGain[4]->isVisible());
        EXPECT_TRUE(SettingsParts::IsMarked(d.ShapeAmpGain[1]));
        EXPECT_TRUE(SettingsParts::IsMarked(d.ShapeAmpGain[4]));
        Click(d.LblSetup[8]);
        EXPECT_TRUE(SettingsParts::IsMarked(d.ShapeSleepModeEn));
        EXPECT_TRUE(SettingsParts::IsMarked(d.ShapeSleepModeTime[2]));
        Click(d.LblSetup[2]);
        EXPECT_TRUE(SettingsParts::IsMarked(d.ShapeLabelRecallMode[5]));
        // Merely visiting a page must not count as a change: after a tick the values shown have to
        // equal the stored ones. Index 0 is checked under entry 1, the others under their own
        // entry.
        for (int k : {0, 1, 2, 5, 8}) {
            Click(d.LblSetup[k == 0 ? 1 : k]);
            d.ChangeTimer.Advance(500);
            EXPECT_EQ(d.PageChanged[k], 0) << k;
        }
    });
}

// Changes the user password in the settings dialog, then uses it in the lock dialog, which must
// check against the new value without a reconnect.
TEST_F(SettingsReopenTest, ANewUserPasswordIsTheOneTheLockDialogAsksFor) {
    const QByteArray user = "old   ";
    // Has to come before ConnectAndEdit, so that the old password is already in place when the
    // dialog checks it.
    std::copy(user.begin(), user.end(), settings.begin() + SF::kUserPassword);
    ConnectAndEdit();
    InSettings([&](SettingsDialog& d) {
        Click(d.LblSetup[3]);
        Type(d.TextUser, "old   ");
        Type(d.TextUserNew, "new");
        d.ChangeTimer.Advance(500);
        Click(d.LabelApply[3]);
    });
    // Filtered by command, because the log still holds the traffic from connecting. "new" is typed
    // without padding and sent as 6E 65 77 followed by three spaces (20).
    ASSERT_EQ(FramesOf(DeviceLink::CmdWriteBlock).size(), 1u);
    EXPECT_EQ(ProgramTesting::Hex(FramesOf(DeviceLink::CmdWriteBlock)[0]),
              "F0 46 01 15 00 00 30 00 06 6E 65 77 20 20 20 F7");
    sim.ClearLog();
    bool ran = false;
    UserDriver::WhenModal([&](QWidget* modal) {
        auto* d = qobject_cast<PasswordDialog*>(modal);
        ASSERT_NE(d, nullptr);
        ran = true;
        TestSupport::MessageBoxes().Clear();
        // Type presses Enter here, so this line also submits. The entry needs the three spaces,
        // since the lock dialog compares the padded form.
        ASSERT_TRUE(UserDriver::Type(d->PasswordBox, "new   "));
        EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(" | ").toStdString();
        if (d->isVisible()) d->reject();
    });
    Click(W().ToolbarImages[EditToolbar::UiLock]);
    EXPECT_TRUE(ran);
    // The lock write is the real proof that the password was accepted; an absent message alone
    // would not show it.
    EXPECT_EQ(Sent(), QStringList{"F0 46 01 15 00 00 36 00 01 01 F7"});
}

// Saves a valid program file, derives seven damaged ones from it and loads them in turn. Each must
// give the same message and leave both the device and the program in memory untouched.
TEST_F(SettingsReopenTest, ProgramFilesThatAreNotWholeAreRefusedBeforeAnyFrame) {
    ASSERT_TRUE(QDir(home.path()).mkpath("Preset"));
    ConnectAndEdit();
    TestSupport::FileDialogs().Clear();
    // Queued before the click, because the save asks for its file name while the click is being
    // handled.
    TestSupport::FileDialogs().QueueAnswer(home.filePath("Preset/Good.mlc"));
    Click(W().ToolbarImages[EditToolbar::Save]);  // save program
    QFile good(home.filePath("Preset/Good.mlc"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    // Makes sure the variants really differ: the 8-byte cut must be shorter than the file, and the
    // corruption starting at index 8 must find bytes to change.
    ASSERT_GT(bytes.size(), 16);
    struct Case {
        const char* name;
        QByteArray content;
    };
    QByteArray otherModel = bytes;
    otherModel[2] = 7;
    QByteArray corrupt = bytes;
    // Changes indexes 8, 11, 14 and so on. XOR with a nonzero value alters every byte it touches,
    // while the length and the first eight bytes stay valid, so only a check of the content can
    // refuse this file.
    for (int i = 8; i < corrupt.size(); i += 3) corrupt[i] = char(corrupt[i] ^ 0x5A);
    // The first five have a wrong length, from empty to three bytes too long; the last two keep
    // the right length.
    const Case kCases[] = {{"Empty.mlc", QByteArray()},
                           {"Header.mlc", bytes.left(8)},
                           {"Half.mlc", bytes.left(bytes.size() / 2)},
                           {"LastByte.mlc", bytes.left(bytes.size() - 1)},
                           {"Longer.mlc", bytes + QByteArray(3, 'x')},
                           {"Model.mlc", otherModel},
                           {"Corrupt.mlc", corrupt}};
    const auto imageBefore = Image();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        QFile f(home.filePath(QStringLiteral("Preset/") + QLatin1String(c.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        // Closed before loading, so that the buffered bytes are on disk when the program reads the
        // file.
        f.close();
        sim.ClearLog();
        TestSupport::MessageBoxes().Clear();
        TestSupport::FileDialogs().QueueAnswer(f.fileName());
        Click(W().ToolbarImages[EditToolbar::Load]);  // load program
        EXPECT_EQ(BoxTexts(), QStringList{S("StrWrongFileFormat")});
        EXPECT_TRUE(Sent().isEmpty());
        // Compared with the copy taken before the loop, so a partial load by any earlier file
        // would show here too.
        EXPECT_TRUE(Image() == imageBefore);
    }
    TestSupport::FileDialogs().Clear();
}
}  // namespace
