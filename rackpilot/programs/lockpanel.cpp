/*
 * Provides the panel for a program's password and its 16 lock bits, and the functions that turn
 * its entries into an export result or a device write. PanelMode drives it: 0 sets a first
 * password, 1 waits for the program password, 2 allows the locks to be edited and 3 takes a
 * replacement password. SetUp picks the mode from the slot's data, a correct password leads from 1
 * to 2, and ChangePassword leads to 3. The hosting dialog takes a snapshot with Inputs and passes
 * it to ExportOutcome or StoreLockWriteFor, which change neither the device nor the local images.
 */
#include "rackpilot/programs/lockpanel.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "common/widgets/uilayout.h"
#include "platform/color.h"
#include "platform/cp1252.h"
#include "platform/msgbox.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/lockrules.h"

namespace Programs {
namespace {
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;
constexpr int kProgramBase = DeviceTables::kSettingsBlockSize;  // device address of image byte 0

void Tell(const char* textKey, const char* titleKey, Platform::MsgIcon icon,
          const LanguageTable::Table& table) {
    Platform::MsgBox(table.Text(textKey), Platform::MsgButtons::Ok, icon, table.Text(titleKey));
}

// The dialogs are light: silver and the bright highlight of the dark windows would not read.
const QColor kTickedOnLight(150, 80, 0);

// Codes start at 32, so an admitted password never contains a zero byte. InitialPanelMode relies
// on this when it tests only the first byte.
bool CodeAdmitted(QChar c) {
    const auto code = Platform::CharToCp1252(c);
    return code && *code >= 32 && *code <= 127;
}

PasswordCodes OwnPassword(qint16 slot) {
    PasswordCodes pw{};
    std::copy_n(DeviceTables::ProgramImages[slot].begin() + PF::kProgramPassword, pw.size(),
                pw.begin());
    return pw;
}

PasswordCodes AdminPassword(qint16 slot) {
    PasswordCodes pw{};
    std::copy_n(DeviceTables::DeviceSettings[slot].begin() + SF::kAdminPassword, pw.size(),
                pw.begin());
    return pw;
}

std::array<quint8, 2> OwnLocks(qint16 slot) {
    const auto& image = DeviceTables::ProgramImages[slot];
    return {image[PF::kProgramLockBits], image[PF::kProgramLockBits + 1]};
}
}  // namespace

// Colours the caption by tick state. The unticked colour comes from the window and not from the
// box, whose own palette may still hold the ticked colour.
void ShowTickState(QCheckBox* box) {
    QPalette p = box->palette();
    p.setColor(QPalette::WindowText, box->isChecked() ? kTickedOnLight
                                                      : box->window()->palette().color(
                                                            QPalette::WindowText));
    box->setPalette(p);
}

// A zero first byte means that the program has no password, which gives mode 0. If the program
// password is the administrator's, the panel opens unlocked in mode 2; any other password has to
// be entered first, in mode 1.
qint16 InitialPanelMode(qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot) ||
        DeviceTables::ProgramImages[slot][PF::kProgramPassword] == 0)
        return 0;
    return LockRules::IsProgramPwdAdminPwd(slot) != 0 ? 2 : 1;
}

// Mode 1 asks for the locks of the program alone, the other modes for the combined check. An
// invalid slot gives no ticks.
LockBoxes LockBoxValues(qint16 slot, qint16 mode) {
    LockBoxes boxes{};
    if (!DeviceTables::IsValidSlot(slot)) return boxes;
    for (int n = 0; n < kLockBits; ++n)
        boxes[n] = (mode == 1 ? LockRules::IsProgramFunctionLocked(slot, n)
                              : LockRules::IsLockedAny(slot, n)) == 1;
    return boxes;
}

// Packs the boxes with the high byte first, in the order of the image. Boxes 3 and 12 give 1 << 3
// = 8 in the second byte and 1 << 4 = 16 in the first.
std::array<quint8, 2> LockBytes(const LockBoxes& boxes) {
    std::array<quint8, 2> bytes{};
    for (int n = 0; n < kLockBits; ++n)
        if (boxes[n]) bytes[n < 8 ? 1 : 0] |= quint8(1 << (n % 8));
    return bytes;
}

// Expects text that has passed ValidatePasswordChars. Otherwise missing characters and those
// without a code become 0, and surplus ones are dropped without notice.
PasswordCodes PasswordFromText(const QString& text) {
    PasswordCodes pw{};
    for (qsizetype i = 0; i < qsizetype(pw.size()) && i < text.size(); ++i)
        pw[std::size_t(i)] = Platform::CharToCp1252(text[i]).value_or(0);
    return pw;
}

// Tests the first six characters and names the first one refused in a message. Six spaces pass
// here, because a space has code 32; ValidatePasswordEntry is the stricter check that refuses
// blank text.
bool ValidatePasswordChars(const QString& text, const LanguageTable::Table& table) {
    if (text.size() < 6) {
        Tell("StrPleaseinput6charactersLC", "StrInsertPassword", Platform::MsgIcon::Exclamation,
             table);
        return false;
    }
    for (qsizetype i = 0; i < 6; ++i) {
        if (CodeAdmitted(text[i])) continue;
        Platform::MsgBox(table.Text("StrSymbollc") + QLatin1Char(' ') + text[i] + QLatin1Char(' ') +
                             table.Text("Strnotadmitted") + QLatin1Char('.'),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         table.Text("StrWrongPassword"));
        return false;
    }
    return true;
}

bool ValidatePasswordEntry(const QString& text, const LanguageTable::Table& table) {
    if (text.trimmed().isEmpty()) {
        Tell("StrWrongPassword", "StrInsertPassword", Platform::MsgIcon::Information, table);
        return false;
    }
    return ValidatePasswordChars(text, table);
}

// Works out the password and locks for the export from the panel's mode. An empty result means an
// invalid slot or an entry that was refused with a message, so the caller has nothing to report.
std::optional<PanelOutcome> ExportOutcome(qint16 slot, const PanelInputs& in,
                                          const LanguageTable::Table& table) {
    if (!DeviceTables::IsValidSlot(slot)) return std::nullopt;
    PanelOutcome out;
    out.Locks = LockBytes(in.Boxes);
    switch (in.Mode) {
    case 0:
        if (in.AdminPwdTicked) {
            out.Password = AdminPassword(slot);
        } else {
            if (!ValidatePasswordEntry(in.NewPassword, table)) return std::nullopt;
            out.Password = PasswordFromText(in.NewPassword);
        }
        break;
    case 1:
        out.Password = OwnPassword(slot);
        // The program was not unlocked, so the ticks are ignored and the stored lock bytes go out
        // unchanged.
        out.Locks = OwnLocks(slot);
        break;
    case 3:
        if (!in.ChangedPassword.trimmed().isEmpty()) {
            if (!ValidatePasswordEntry(in.ChangedPassword, table)) return std::nullopt;
            out.Password = PasswordFromText(in.ChangedPassword);
            break;
        }
        // A blank box means no new password: the present one is kept, as in mode 2, together with
        // the edited locks.
        [[fallthrough]];
    default:  // state 2
        out.Password = OwnPassword(slot);
        break;
    }
    return out;
}

// Works out what a store has to write, in device addresses. An empty result means refused input,
// while a result without an address means that nothing needs writing; StorePath treats the two
// differently.
std::optional<StoreLockWrite> StoreLockWriteFor(qint16 slot, const PanelInputs& in,
                                                const LanguageTable::Table& table) {
    if (!DeviceTables::IsValidSlot(slot)) return std::nullopt;
    const auto locks = LockBytes(in.Boxes);
    StoreLockWrite w;
    // Covers password and locks in one write of eight bytes, six codes followed by the two lock
    // bytes. This needs the lock bytes to lie directly behind the password in the image.
    const auto full = [&w, &locks](const PasswordCodes& pw) {
        w.Address = kProgramBase + PF::kProgramPassword;
        w.Length = 8;
        std::copy(pw.begin(), pw.end(), w.Bytes.begin());
        w.Bytes[6] = locks[0];
        w.Bytes[7] = locks[1];
    };
    const auto locksOnly = [&w, &locks] {
        w.Address = kProgramBase + PF::kProgramLockBits;
        w.Length = 2;
        w.Bytes[0] = locks[0];
        w.Bytes[1] = locks[1];
    };
    switch (in.Mode) {
    case 3:
        if (in.ChangedPassword.trimmed().isEmpty()) {
            full(OwnPassword(slot));
        } else {
            if (!ValidatePasswordChars(in.ChangedPassword, table)) return std::nullopt;
            full(PasswordFromText(in.ChangedPassword));
        }
        break;
    case 2:
        full(OwnPassword(slot));
        break;
    case 0:
        if (!in.AdminPwdTicked) {
            if (!ValidatePasswordEntry(in.NewPassword, table)) return std::nullopt;
            full(PasswordFromText(in.NewPassword));
        } else if (LockRules::IsProgramPwdAdminPwd(slot) != 0) {
            // The password is already the administrator's, so only the two lock bytes change.
            locksOnly();
        } else if (DeviceTables::ProgramImages[slot][PF::kProgramPassword] == 0) {
            // The administrator password is set only when there is something to lock. With no box
            // ticked, zeros are written and the program stays without a password.
            const bool anyLock = std::find(in.Boxes.begin(), in.Boxes.end(), true) != in.Boxes.end();
            full(anyLock ? AdminPassword(slot) : PasswordCodes{});
        } else {
            locksOnly();
        }
        break;
    default:  // state 1: password and locks stay as they are
        break;
    }
    return w;
}

// The panel ---------------------------------------------------------------------------

LockPanel::LockPanel(Host host, const LanguageTexts& texts, QWidget* parent)
    : QWidget(parent), m_host(host), m_texts(texts) {
    int row = 0;
    for (int n = 0; n < kLockBits; ++n) {
        LockChecks[n] = new QCheckBox(this);
        connect(LockChecks[n], &QCheckBox::clicked, this, [this, n] { LockCheck_Click(n); });
        // Boxes of the hidden bits lie outside the visible panel.
        if (std::find(kHiddenLockBits.begin(), kHiddenLockBits.end(), n) != kHiddenLockBits.end())
            LockChecks[n]->hide();
        else
            UiLayout::Place(LockChecks[n], 120, 120 + 300 * row++, 4200, 285);
    }
    for (int i = 0; i < 4; ++i) {
        StateFrames[i] = new QFrame(this);
        // The four frames lie on the same spot; ShowFrame makes one of them visible at a time.
        UiLayout::Place(StateFrames[i], 4500, 120, 3600, 1500);
    }
    const auto box = [](QWidget* parent) {
        auto* t = new QLineEdit(parent);
        t->setEchoMode(QLineEdit::Password);
        t->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
        // Equals the six codes of a password, so typing cannot exceed what PasswordFromText keeps.
        t->setMaxLength(6);
        return t;
    };
    CheckPwdAdmin = new QCheckBox(StateFrames[3]);
    UiLayout::Place(CheckPwdAdmin, 60, 60, 3400, 285);
    PasswordCaption = new QLabel(StateFrames[3]);
    UiLayout::Place(PasswordCaption, 60, 480, 1400, 285);
    NewPassword = box(StateFrames[3]);
    UiLayout::Place(NewPassword, 1500, 450, 1500, 315);
    for (int i = 0; i < 2; ++i) {
        UnlockCaptions[i] = new QLabel(StateFrames[0]);
        UiLayout::Place(UnlockCaptions[i], 60, 60 + 300 * i, 3400, 285);
        NewPasswordCaptions[i] = new QLabel(StateFrames[2]);
        UiLayout::Place(NewPasswordCaptions[i], 60, 60 + 300 * i, 3400, 285);
    }
    UnlockPassword = box(StateFrames[0]);
    UiLayout::Place(UnlockPassword, 60, 720, 1500, 315);
    ChangedPassword = box(StateFrames[2]);
    UiLayout::Place(ChangedPassword, 60, 720, 1500, 315);
    ProgramPasswordCaption = new QLabel(StateFrames[1]);
    UiLayout::Place(ProgramPasswordCaption, 60, 60, 3400, 285);
    connect(CheckPwdAdmin, &QCheckBox::clicked, this, [this] { CheckPwdAdmin_Click(); });
    for (QLineEdit* t : {NewPassword, UnlockPassword, ChangedPassword}) t->installEventFilter(this);
    UiLayout::Place(this, 0, 0, 8200, 3600);
}

LockPanel::~LockPanel() {
    // Passwords are removed from the text boxes and the buffer before the panel goes away.
    for (QLineEdit* t : {NewPassword, UnlockPassword, ChangedPassword}) t->clear();
    PwdBuffer.fill(0);
}

bool LockPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = dynamic_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == NewPassword) NewPassword_Enter();
            if (watched == UnlockPassword) UnlockPassword_Enter();
            if (watched == ChangedPassword) ChangedPassword_Enter();
            // Consumed, so that confirming a password does not also work as Return in the
            // surrounding dialog.
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Focus loss is handled here and then passed on, as the text box needs the event too.
        // UnlockPassword has no such handling and keeps its text.
        if (watched == NewPassword) NewPassword_LostFocus();
        if (watched == ChangedPassword) ChangedPassword_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

void LockPanel::SetCaptions() {
    const LanguageTable::Table& table = m_texts.Table;
    const QString lock = table.Text("StrLOCK") + QLatin1Char(' ');
    const QString output = table.Text("StrOUTPUT") + QLatin1Char(' ');
    // The position in this array is the lock bit number, so the order must not change.
    const QString captions[kLockBits] = {
        lock + table.Text("StrOUTPUTPEAKLIMITER"),
        lock + table.Text("StrOUTPUTCOMPRESSOR"),
        lock + output + m_texts.SpeakerDrive,
        lock + output + m_texts.Xover + QLatin1Char(' ') + m_texts.Mode,
        lock + table.Text("StrOUTPUTDELAY"),
        lock + table.Text("StrOUTPUTGAINPOLARITY"),
        lock + table.Text("StrOUTPUTROUTINGS"),
        lock + output + m_texts.Equalizer,
        QStringLiteral("STORE PROGRAM"),
        QStringLiteral("RECALL FACTORY"),
        lock + table.Text("StrPLUGIN"),
        table.Text("StrHIDELOCKEDPARAM"),
        lock + table.Text("StrEXPORTPROGRAM"),
        QStringLiteral("====="),
        QStringLiteral("======"),
        table.Text("StrHIDEALLOUTPUTS"),
    };
    for (int n = 0; n < kLockBits; ++n) LockChecks[n]->setText(captions[n]);
    PasswordCaption->setText(table.Text("StrPASSWORD"));
    ProgramPasswordCaption->setText(table.Text("StrPROGRAMPASSWORD"));
    CheckPwdAdmin->setText(table.Text("StrUSEADMINPASSWORD"));
    // An exported file is only compressed, not encrypted: whoever has it can read the password.
    CheckPwdAdmin->setToolTip(m_host == Host::Export ? table.Text("StrExportAdminPasswordTip")
                                                     : QString());
    NewPasswordCaptions[0]->setText(table.Text("StrINSERTNEW"));
    NewPasswordCaptions[1]->setText(table.Text("StrPROGRAMPASSWORD"));
    UnlockCaptions[0]->setText(table.Text("StrINSERTTHE") + QLatin1Char(' ') +
                               table.Text("StrPROGRAMPASSWORD"));
    UnlockCaptions[1]->setText(table.Text("StrTOEDITLOCKSETTINGS"));
}

void LockPanel::ShowFrame(int index) {
    for (int i = 0; i < 4; ++i) StateFrames[i]->setVisible(i == index);
    StateFrames[index]->raise();
}

// Starts the panel afresh for a slot and must run before Inputs is used. It emits no ModeChanged,
// so the hosting dialog has to read PanelMode afterwards and set its password button itself.
void LockPanel::SetUp(qint16 slot) {
    m_slot = slot;
    m_storeBusy = -1;
    PanelMode = InitialPanelMode(slot);
    // Frames are not numbered like modes: mode 0 uses frame 3, mode 1 frame 0, mode 2 frame 1 and
    // mode 3 frame 2.
    static constexpr int kFrameOfMode[4] = {3, 0, 1, 2};
    ShowFrame(kFrameOfMode[PanelMode]);
    if (PanelMode == 0) {
        CheckPwdAdmin->setChecked(true);
        PwdBuffer.fill(0);
        // Called directly because setChecked emits no clicked signal; it hides the password box to
        // match the tick set above.
        ApplyAdminPwdOption();
        NewPassword->clear();
    } else {
        UnlockPassword->clear();
    }
    ShowLockBits(slot);
    m_storeBusy = 0;
    SetCaptions();
}

// Replaces the ticks with the slot's values. Boxes can be edited in the modes that get past the
// checks below, except in mode 1, where the program password is still missing.
void LockPanel::ShowLockBits(qint16 slot) {
    // In mode 3 the user's ticks must survive, because they are stored together with the new
    // password.
    if (!DeviceTables::IsValidSlot(slot) || PanelMode == 3) return;
    if (m_host == Host::Store && DeviceTables::ProgramLists[slot].AdminState != 1) return;
    const LockBoxes values = LockBoxValues(slot, PanelMode);
    for (int n = 0; n < kLockBits; ++n) {
        LockChecks[n]->setChecked(values[n]);
        LockChecks[n]->setEnabled(PanelMode != 1);
        ShowTickState(LockChecks[n]);
    }
}

void LockPanel::ApplyAdminPwdOption() {
    const bool ticked = CheckPwdAdmin->isChecked();
    NewPassword->setVisible(!ticked);
    PasswordCaption->setVisible(!ticked);
    // Text left from an earlier choice must not come back when the box reappears.
    if (!ticked) NewPassword->clear();
    ShowTickState(CheckPwdAdmin);
}

void LockPanel::CheckPwdAdmin_Click() {
    if (m_storeBusy == -1) return;
    ApplyAdminPwdOption();
    if (m_host == Host::Export) ShowLockBits(m_slot);
}

void LockPanel::LockCheck_Click(int bit) {
    if (bit >= 0 && bit < kLockBits) ShowTickState(LockChecks[bit]);
}

// Reached from mode 2, once the locks may be edited. The present password stays in force if the
// new box is left blank, and no way back to mode 2 is needed for that.
void LockPanel::ChangePassword() {
    ShowFrame(2);
    PanelMode = 3;
    ChangedPassword->clear();
    // Sent after PanelMode has changed, because both dialogs read the mode in their handler to
    // hide the password button.
    emit ModeChanged();
}

// Keeps a valid entry in PwdBuffer. The hosts differ: the store dialog moves on to the program
// name or clears a refused entry, while the export dialog leaves the refused text in the box.
void LockPanel::NewPassword_Enter() {
    const LanguageTable::Table& table = m_texts.Table;
    if (ValidatePasswordEntry(NewPassword->text(), table)) {
        PwdBuffer = PasswordFromText(NewPassword->text());
        if (m_host == Host::Export) ShowLockBits(m_slot);
        if (m_host == Host::Store) emit NameFocusWanted();
    } else if (m_host == Host::Store) {
        NewPassword->clear();
    }
}

void LockPanel::ChangedPassword_Enter() {
    const LanguageTable::Table& table = m_texts.Table;
    if (ValidatePasswordEntry(ChangedPassword->text(), table)) {
        // Must come before NameFocusWanted: moving the focus runs ChangedPassword_LostFocus, which
        // rewrites the box from this buffer.
        PwdBuffer = PasswordFromText(ChangedPassword->text());
        if (m_host == Host::Store) emit NameFocusWanted();
    } else if (m_host == Host::Store) {
        ChangedPassword->clear();
    }
}

// Compares the entry with the program's own password and moves from mode 1 to mode 2 on a match.
// Blank, short, inadmissible or different input gives a message and leaves the mode as it is.
void LockPanel::UnlockPassword_Enter() {
    const LanguageTable::Table& table = m_texts.Table;
    const QString text = UnlockPassword->text();
    bool ok = false;
    if (text.trimmed().isEmpty()) {
        Tell("StrWrongPassword", "StrInsertPassword", Platform::MsgIcon::Information, table);
    } else if (ValidatePasswordChars(text, table)) {
        if (PasswordFromText(text) == OwnPassword(m_slot))
            ok = true;
        else
            Tell("StrWrongPassword", "StrInsertPassword", Platform::MsgIcon::Information, table);
    }
    if (!ok) {
        if (m_host == Host::Store) UnlockPassword->clear();
        return;
    }
    UnlockPassword->clear();
    PwdBuffer = OwnPassword(m_slot);
    ShowFrame(1);
    // Set before ShowLockBits, which uses the mode to choose the values and to enable the boxes.
    PanelMode = 2;
    ShowLockBits(m_slot);
    ChangedPassword->clear();
    emit ModeChanged();
    if (m_host == Host::Store) emit NameFocusWanted();
}

// Puts the last confirmed password back, so text typed without Return is dropped. Zero codes are
// skipped, and an unused buffer therefore gives an empty box.
void LockPanel::RewriteFromBuffer(QLineEdit* box) {
    QString text;
    for (quint8 c : PwdBuffer)
        if (c >= 32 && c <= 127) text += Platform::Cp1252ToChar(c);
    box->setText(text);
}

void LockPanel::NewPassword_LostFocus() {
    // In the store dialog the typed text stays as it is when the focus leaves.
    if (m_host != Host::Export) return;
    RewriteFromBuffer(NewPassword);
    ShowLockBits(m_slot);
}

void LockPanel::ChangedPassword_LostFocus() { RewriteFromBuffer(ChangedPassword); }

// Hidden boxes are included. ShowLockBits gives them their values as well, so their bits are
// carried through a store or export without being shown.
LockBoxes LockPanel::Boxes() const {
    LockBoxes boxes{};
    for (int n = 0; n < kLockBits; ++n) boxes[n] = LockChecks[n]->isChecked();
    return boxes;
}

// Copies the fields whatever the mode; the functions that receive the result decide by Mode which
// of them count.
PanelInputs LockPanel::Inputs() const {
    return {PanelMode, CheckPwdAdmin->isChecked(), NewPassword->text(), ChangedPassword->text(),
            Boxes()};
}

}  // namespace Programs
