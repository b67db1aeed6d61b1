// SettingsDialog: the user page (locked functions, user password), the administrator page and the
// channel-group reset page.
#include <QLabel>
#include <QLineEdit>

#include "common/widgets/uilayout.h"
#include "platform/msgbox.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/settings/settingsdialog.h"
#include "rackpilot/settings/settingsparts.h"
#include "rackpilot/settings/settingswrites.h"

namespace {
namespace SF = DeviceTables::SettingsField;
// Functions 10, 13 and 14 are left out when the page is filled. Their bits are still loaded into
// LockBits and stay there unchanged.
bool IsShownLock(int n) { return n != 10 && n != 13 && n != 14; }
}  // namespace

// Locked functions ------------------------------------------------------------------------

void SettingsDialog::InitUser() {
    const auto& s = DeviceTables::DeviceSettings[Device];
    // The first byte holds functions 8 to 15 and the second 0 to 7, the order FlipLockBit and
    // LockBitSet rely on.
    LockBits = {s[SF::kLockedFunctions], s[SF::kLockedFunctions + 1]};
    for (qint16 n = 0; n < 16; ++n)
        if (IsShownLock(n)) ShowLockState(n);
}

void SettingsDialog::ShowLockState(qint16 n) {
    // A function may have no mark, so the pointer is tested as well as the range.
    if (n < 0 || n > 15 || !ShapeLockMode[n]) return;
    SettingsParts::SetMark(ShapeLockMode[n], SettingsRules::LockBitSet(LockBits, n));
}

void SettingsDialog::LabelLockMode_Click(qint16 index) {
    const LanguageTable::TextOf S{m_texts.Table};
    if (index < 0 || index > 15) return;
    // The state is looked up at each click, so a change of login counts at once. In state 0 the
    // click only brings up the message and LockBits stays as it was.
    if (DeviceTables::ProgramLists[Device].AdminState == 0) {
        Platform::MsgBox(S("StrEnterasAdmintomodifytheparameter"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Information, S("StrUSERSETTINGS"));
        return;
    }
    LockBits = SettingsRules::FlipLockBit(LockBits, index);
    ShowLockState(index);
}

// Passwords -------------------------------------------------------------------------------

void SettingsDialog::InitUserPwd() {
    UserPwdText.clear();
    NewUserPwdText.clear();
    TextUser->clear();
    TextUserNew->clear();
}

void SettingsDialog::InitAdminPwd() {
    AdminPwdText.clear();
    NewAdminPwdText.clear();
    textAdmin->clear();
    textAdminNew->clear();
}

// Runs the checks in a fixed order: waiting time, current password, length, characters. Each
// refusal returns before the write. The flag picks the boxes, the offset and the retry counter
// together, so wrong tries on one page do not delay the other.
void SettingsDialog::ApplyPassword(bool admin) {
    const LanguageTable::TextOf S{m_texts.Table};
    QLineEdit* current = admin ? textAdmin : TextUser;
    QLineEdit* fresh = admin ? textAdminNew : TextUserNew;
    SettingsRules::RetryDelay& retry = admin ? AdminRetry : UserRetry;
    const int offset = admin ? SF::kAdminPassword : SF::kUserPassword;
    auto message = [&S](const char* key) {
        Platform::MsgBox(S(key), Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         S("StrAPPLY"));
    };
    if (retry.Waiting()) {  // a wrong current password was typed a moment ago
        message("StrPasswordWait");
        return;
    }
    const QString stored =
        SettingsRules::StoredPasswordText(DeviceTables::DeviceSettings[Device].data() + offset);
    if (current->text() != stored) {
        message("StrWrongPassword");
        current->clear();
        retry.Wrong();
        current->setEnabled(false);  // until the wait is over
        return;
    }
    // Called as soon as the current password matches. The refusals below concern only the new
    // password and do not count as wrong tries.
    retry.Right();
    // Counts the text as typed, before trailing blanks are dropped: abc followed by four blanks
    // has seven characters and is refused here. The box keeps its text, unlike after the next
    // check.
    if (fresh->text().isEmpty() || fresh->text().size() > 6) {
        message("StrWrongPassword");
        return;
    }
    const SettingsRules::PasswordCheck check = SettingsRules::VerifyNewPassword(fresh->text());
    if (check.Error != 0) {
        // With one to six characters certain by now, error 1 can only mean that the text was all
        // blanks.
        message(check.Error == 1 ? "StrWrongPasswordLenght" : "StrWrongPassword");
        fresh->clear();
        return;
    }
    CmdResult =
        m_writes.WritePassword(Device, offset, SettingsRules::PasswordBytes(check.Padded)) ? 0 : -1;
    // The typed passwords never stay in the boxes, whatever the device answered.
    if (admin)
        InitAdminPwd();
    else
        InitUserPwd();
}

// Channel-group reset ---------------------------------------------------------------------

void SettingsDialog::InitGroupReset() {
    for (int ch = 0; ch < 4; ++ch) {
        // Members are numbered across devices, four to each: channel 1 of device 2 is member 9.
        const int member = Device * 4 + ch;
        for (const GroupRecord& g : m_groups.GroupTable) {
            // An InUse of -1 marks a group in use. The range test stands before the array access
            // so that a member number past the table is never looked up. A channel found in such a
            // group has its reset disabled, and nothing in this loop enables it again.
            if (g.InUse != -1 || member >= GroupRecord::kMembers || g.Members[member] == 0)
                continue;
            FrameReset[ch]->setEnabled(false);
            LabelReset[ch]->setEnabled(false);
        }
    }
}

void SettingsDialog::LabelReset_Click(qint16 ch) {
    const LanguageTable::TextOf S{m_texts.Table};
    if (ch < 0 || ch > 3) return;
    // The question names the channel by its last loaded or written label, so InitLabels must have
    // filled LoadedChannelNames before. Text still being edited is not used.
    const QString text = S("StrResetGroupparameteronchannel") + QStringLiteral(" ") +
                         LoadedChannelNames[ch] + QStringLiteral(", ") + S("StrAreyuoSure");
    if (Platform::MsgBox(text, Platform::MsgButtons::YesNo, Platform::MsgIcon::None,
                         S("StrGROUPRESET")) != Platform::MsgResult::Yes)
        return;
    LabelReset[ch]->setCursor(UiLayout::PointerCursor(11));
    CmdResult = m_writes.ResetChannelGroup(Device, ch, m_groups) ? 0 : -1;
    // Puts back the cursor that the ClickLabel constructor set.
    LabelReset[ch]->setCursor(UiLayout::PointerCursor(99));
}
