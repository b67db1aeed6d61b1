// The lock-options panel: which state a program opens in, what the boxes show, what the user's
// entries do, and the password and lock word the export and the store take from it.
#include "rackpilot/programs/lockpanel.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "platform/testsupport/testdialogs.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/lockrules.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/programs/programpassworddialog.h"

namespace {
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;
using Programs::LockPanel;

// Each table the tests seed is indexed with this one slot, so a panel or dialog given another slot
// would not see the seeded values.
constexpr qint16 kSlot = 2;
// Must hold at least six characters, because Seed copies kAdmin[0] to kAdmin[5] without checking
// the length.
const QByteArray kAdmin = "123456";

QString S(const char* key) { return InstalledText(QLatin1String(key)); }

class LockPanelTest : public testing::Test {
protected:
    void SetUp() override { texts = BuildLanguageTexts(InstalledLanguageTable()); }
    // The device tables are global and outlive the fixture, so they are reset after each test.
    // Between the cases of one test there is no reset, and Seed has to overwrite what the previous
    // case left.
    void TearDown() override { DeviceTables::ResetState(); }
    // The slot's program password and lock word, the device's lock word, the admin state and
    // the password typed earlier.
    static void Seed(const QByteArray& pwd, quint16 programLocks, quint16 deviceLocks,
                     qint16 admin, const QByteArray& typed) {
        auto& p = DeviceTables::ProgramImages[kSlot];
        auto& s = DeviceTables::DeviceSettings[kSlot];
        // All six bytes are written each time and short passwords are padded with zeros, so
        // nothing remains of a longer password from the case before. An empty typed value
        // therefore means six zeros.
        for (int i = 0; i < 6; ++i) {
            p[PF::kProgramPassword + i] = i < pwd.size() ? quint8(pwd[i]) : 0;
            s[SF::kAdminPassword + i] = quint8(kAdmin[i]);
            DeviceTables::TypedProgramPwd[kSlot][i] = i < typed.size() ? quint8(typed[i]) : 0;
        }
        // Lock words are stored high byte first: 0x6702 becomes 0x67 followed by 0x02.
        p[PF::kProgramLockBits] = quint8(programLocks >> 8);
        p[PF::kProgramLockBits + 1] = quint8(programLocks);
        s[SF::kLockedFunctions] = quint8(deviceLocks >> 8);
        s[SF::kLockedFunctions + 1] = quint8(deviceLocks);
        DeviceTables::ProgramLists[kSlot].AdminState = admin;
    }
    // Sends real key events and ends with Return, which is what submits the entry. Text already in
    // the box stays in front of the new characters.
    static void Type(QLineEdit* box, const QString& text) {
        box->setFocus();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    Platform::RecordingMessageBox& boxes = TestSupport::MessageBoxes();
    LanguageTexts texts;  // the panel's captions
};

// Each case seeds the tables, opens a panel, plays the user's part, then checks the state, the
// messages and the values ExportOutcome builds from the panel's inputs.
TEST_F(LockPanelTest, StatesEntriesAndExportOutcome) {
    struct Case {
        const char* name;
        QByteArray pwd;
        qint16 admin;
        QByteArray typed;
        quint16 programLocks, deviceLocks;
        std::function<void(LockPanel&)> act;  // what the user does in the panel
        // As the cases show: 0 is a program without a password, 1 one whose own password has not
        // been entered, 2 one whose password is known, 3 a password change in progress.
        qint16 mode;                          // state afterwards
        bool boxesEnabled;
        const char* message;  // key of the one message shown, or nullptr
        // Independent of message: a wrong unlock entry shows a message, yet the export still goes
        // through with the program's own password and locks.
        bool refused;         // the export refuses its OK
        QByteArray password;  // outcome
        quint16 locks;
    };
    const auto none = [](LockPanel&) {};
    const QByteArray zero(6, '\0');
    // Where the boxes are enabled, the device's lock bits are added to the program's: 0x0001 with
    // 0x0010 gives 0x0011. While the program's own password is missing its word stays as it is, so
    // 0x6702 remains 0x6702, and after the right unlock entry it becomes 0x6712.
    const Case kCases[] = {
        {"no password: admin password, device bit 4 comes along", zero, 1, "", 0x0001, 0x0010, none,
         0, true, nullptr, false, kAdmin, 0x0011},
        {"admin-password program opens known", kAdmin, 1, "", 0x0800, 0, none, 2, true, nullptr,
         false, kAdmin, 0x0800},
        {"own password not entered: own values, hidden bits kept", "secret", 1, "", 0x6702, 0x0010,
         none, 1, false, nullptr, false, "secret", 0x6702},
        {"a password typed earlier still asks here", "secret", 1, "secret", 0x0002, 0, none, 1,
         false, nullptr, false, "secret", 0x0002},
        {"unlock entry opens the boxes", "secret", 1, "", 0x6702, 0x0010,
         [](LockPanel& p) { Type(p.UnlockPassword, "secret"); }, 2, true, nullptr, false, "secret",
         0x6712},
        {"wrong unlock entry", "secret", 1, "", 0x0002, 0,
         [](LockPanel& p) { Type(p.UnlockPassword, "secreX"); }, 1, false, "StrWrongPassword",
         false, "secret", 0x0002},
        {"five characters refused", zero, 1, "", 0, 0,
         [](LockPanel& p) {
             // This click turns from the admin password to one typed in NewPassword. Without it,
             // as in the first case, the export takes kAdmin.
             QTest::mouseClick(p.CheckPwdAdmin, Qt::LeftButton);
             p.NewPassword->setText("abcde");
         },
         0, true, "StrPleaseinput6charactersLC", true, "", 0},
        {"code 128 refused", zero, 1, "", 0, 0,
         [](LockPanel& p) {
             QTest::mouseClick(p.CheckPwdAdmin, Qt::LeftButton);
             // Six characters long, so the length rule cannot be what refuses this entry.
             p.NewPassword->setText(QStringLiteral("abc\u20acef"));  // Windows-1252 0x80
         },
         0, true, "StrSymbollc", true, "", 0},
        {"empty new password refused", zero, 1, "", 0, 0,
         [](LockPanel& p) { QTest::mouseClick(p.CheckPwdAdmin, Qt::LeftButton); }, 0, true,
         "StrWrongPassword", true, "", 0},
        {"new password of six", zero, 1, "", 0, 0x0100,
         [](LockPanel& p) {
             QTest::mouseClick(p.CheckPwdAdmin, Qt::LeftButton);
             // Box 0 stands for bit 0 of the lock word. With 0x0100 from the device the outcome is
             // 0x0101.
             QTest::mouseClick(p.LockChecks[0], Qt::LeftButton);
             p.NewPassword->setText("newpw1");
         },
         0, true, nullptr, false, "newpw1", 0x0101},
        {"change password, left empty: the current one", kAdmin, 1, "", 0x0004, 0,
         [](LockPanel& p) { p.ChangePassword(); }, 3, true, nullptr, false, kAdmin, 0x0004},
        {"change password", kAdmin, 1, "", 0x0004, 0,
         [](LockPanel& p) {
             // Moves the panel from state 2 to 3. Here an empty box keeps the current password,
             // whereas an empty NewPassword in state 0 is refused.
             p.ChangePassword();
             p.ChangedPassword->setText("zz zz9");
         },
         3, true, nullptr, false, "zz zz9", 0x0004},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by the cases, so a message left from the previous one would fail
        // the check for silence.
        boxes.Clear();
        Seed(c.pwd, c.programLocks, c.deviceLocks, c.admin, c.typed);
        LockPanel panel(LockPanel::Host::Export, texts);
        panel.show();
        // Seeding has to come first: this call tells the panel its slot, and the opening state
        // follows from that slot's tables.
        panel.SetUp(kSlot);
        c.act(panel);
        EXPECT_EQ(panel.PanelMode, c.mode);
        EXPECT_EQ(panel.LockChecks[0]->isEnabled(), c.boxesEnabled);
        // Runs before the messages are checked, so that check covers both the user's entries and
        // the export's own refusal.
        const auto outcome = Programs::ExportOutcome(kSlot, panel.Inputs(), texts.Table);
        if (c.message) {
            ASSERT_FALSE(boxes.Shown().empty());
            EXPECT_TRUE(boxes.Shown()[0].Text.startsWith(S(c.message)));
        } else {
            EXPECT_TRUE(boxes.Shown().empty());
        }
        if (c.refused) {
            EXPECT_FALSE(outcome);
            // A refused export has no value to read; the password and locks in those rows are only
            // placeholders.
            continue;
        }
        ASSERT_TRUE(outcome);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(outcome->Password.data()), 6),
                  c.password.leftJustified(6, '\0'));
        EXPECT_EQ(outcome->Locks[0] * 256 + outcome->Locks[1], c.locks);
    }
}

// The write, when there is one, is eight bytes: six of password, then the lock word, high byte
// first. All-zero password bytes are written only when no lock is set and no new password was
// typed.
TEST_F(LockPanelTest, StoreWritesByState) {
    struct Case {
        const char* name;
        QByteArray pwd;
        quint16 deviceLocks;
        std::function<void(LockPanel&)> act;
        qint32 address;  // 0: no write
        QByteArray bytes;
    };
    const QByteArray zero(6, '\0');
    // Byte strings containing a zero are given their length, since QByteArray would otherwise stop
    // at the first zero and lose the 0x80 of "\x00\x80".
    const Case kCases[] = {
        {"no password, no lock: zeros", zero, 0, [](LockPanel&) {}, 1232,
         QByteArray(8, '\0')},
        {"no password, a lock: the admin password", zero, 0x0080, [](LockPanel&) {}, 1232,
         kAdmin + QByteArray("\x00\x80", 2)},
        {"admin-password program (known): its password again", kAdmin, 0x0201,
         [](LockPanel&) {}, 1232, kAdmin + QByteArray("\x02\x01", 2)},
        {"own password not entered: nothing", "secret", 0, [](LockPanel&) {}, 0, ""},
        {"new password", zero, 0,
         [](LockPanel& p) {
             QTest::mouseClick(p.CheckPwdAdmin, Qt::LeftButton);
             p.NewPassword->setText("qwerty");
         },
         1232, QByteArray("qwerty\x00\x00", 8)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The program's own lock word is always zero here, so the lock bytes expected in a write
        // come from the device's word.
        Seed(c.pwd, 0, c.deviceLocks, 1, "");
        LockPanel panel(LockPanel::Host::Store, texts);
        panel.show();
        panel.SetUp(kSlot);
        c.act(panel);
        const auto w = Programs::StoreLockWriteFor(kSlot, panel.Inputs(), texts.Table);
        // Having nothing to write is still a result, with address 0 and length 0; an empty
        // optional would fail here.
        ASSERT_TRUE(w);
        EXPECT_EQ(w->Address, c.address);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(w->Bytes.data()), w->Length), c.bytes);
    }
}

// An entry of the wrong length is refused without a hold. A wrong entry of six characters empties
// and disables the box, for 1000 ms after the first miss and 2000 ms after the second.
TEST_F(LockPanelTest, ProgramPasswordDialogNeedsExactlySixAndHoldsLongerAfterEachMiss) {
    Seed("secret", 0x0001, 0, 1, "");
    ProgramPasswordDialog dialog(kSlot, texts.Table);
    dialog.show();
    Type(dialog.PasswordBox, "secrets");  // seven: refused, the text stays
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, S("StrWrongPassword"));
    EXPECT_EQ(dialog.PasswordBox->text(), "secrets");
    // The refused text is still in the box, and the next entry would be appended to it.
    dialog.PasswordBox->clear();
    Type(dialog.PasswordBox, "secreX");
    EXPECT_TRUE(dialog.PasswordBox->text().isEmpty());
    EXPECT_FALSE(dialog.PasswordBox->isEnabled());
    EXPECT_EQ(dialog.RetryTimer.interval(), 1000);
    dialog.PasswordBox_Enter();  // held: nothing happens
    // Still two messages, one for the seven characters and one for "secreX"; the Enter during the
    // hold added none.
    EXPECT_EQ(boxes.Shown().size(), 2u);
    // Calls the timer's handler directly to end the hold without waiting, so that the box takes
    // keys again.
    dialog.RetryTimer_Timer();
    Type(dialog.PasswordBox, "secreY");
    EXPECT_EQ(dialog.RetryTimer.interval(), 2000);
    EXPECT_EQ(ProgramPasswordDialog::RetryDelayMs(10), 30000);
    EXPECT_EQ(LockRules::IsProgramUnlocked(kSlot), 0);
    dialog.RetryTimer_Timer();
    Type(dialog.PasswordBox, "secret");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The password does not stay in the box after success either, and only now does the slot count
    // as unlocked.
    EXPECT_TRUE(dialog.PasswordBox->text().isEmpty());
    EXPECT_EQ(LockRules::IsProgramUnlocked(kSlot), 1);
}

}  // namespace
