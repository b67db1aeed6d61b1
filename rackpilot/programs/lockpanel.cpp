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
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modlanguagestrings.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/programs/programstate.h"

namespace Programs {
namespace {
namespace PF = ModVar::ProgramField;
namespace SF = ModVar::SettingsField;
constexpr int kProgramBase = ModVar::kSettingsBlockSize;  // device address of image byte 0

QString S(const char* key) { return ModLanguage::GetString(QLatin1String(key)); }

void Tell(const char* textKey, const char* titleKey, Platform::MsgIcon icon) {
    Platform::MsgBox(S(textKey), Platform::MsgButtons::Ok, icon, S(titleKey));
}

// The dialogs are light: silver and the bright highlight of the dark windows would not read.
const QColor kTickedOnLight(150, 80, 0);

bool CodeAdmitted(QChar c) {
    const auto code = Platform::CharToCp1252(c);
    return code && *code >= 32 && *code <= 127;
}

PasswordCodes OwnPassword(qint16 slot) {
    PasswordCodes pw{};
    std::copy_n(ModVar::ProgramImages[slot].begin() + PF::kProgramPassword, pw.size(), pw.begin());
    return pw;
}

PasswordCodes AdminPassword(qint16 slot) {
    PasswordCodes pw{};
    std::copy_n(ModVar::DeviceSettings[slot].begin() + SF::kAdminPassword, pw.size(), pw.begin());
    return pw;
}

std::array<quint8, 2> OwnLocks(qint16 slot) {
    const auto& image = ModVar::ProgramImages[slot];
    return {image[PF::kProgramLockBits], image[PF::kProgramLockBits + 1]};
}
}  // namespace

void ShowTickState(QCheckBox* box) {
    QPalette p = box->palette();
    p.setColor(QPalette::WindowText, box->isChecked() ? kTickedOnLight
                                                      : box->window()->palette().color(
                                                            QPalette::WindowText));
    box->setPalette(p);
}

qint16 InitialPanelMode(qint16 slot) {
    if (!ModVar::IsValidSlot(slot) || ModVar::ProgramImages[slot][PF::kProgramPassword] == 0)
        return 0;
    return ModCommon::IsProgramPwdAdminPwd(slot) != 0 ? 2 : 1;
}

LockBoxes LockBoxValues(qint16 slot, qint16 mode) {
    LockBoxes boxes{};
    if (!ModVar::IsValidSlot(slot)) return boxes;
    for (int n = 0; n < kLockBits; ++n)
        boxes[n] = (mode == 1 ? ModCommon::IsProgramFunctionLocked(slot, n)
                              : ModCommon::IsLockedAny(slot, n)) == 1;
    return boxes;
}

std::array<quint8, 2> LockBytes(const LockBoxes& boxes) {
    std::array<quint8, 2> bytes{};
    for (int n = 0; n < kLockBits; ++n)
        if (boxes[n]) bytes[n < 8 ? 1 : 0] |= quint8(1 << (n % 8));
    return bytes;
}

PasswordCodes PasswordFromText(const QString& text) {
    PasswordCodes pw{};
    for (qsizetype i = 0; i < qsizetype(pw.size()) && i < text.size(); ++i)
        pw[std::size_t(i)] = Platform::CharToCp1252(text[i]).value_or(0);
    return pw;
}

bool ValidatePasswordChars(const QString& text) {
    if (text.size() < 6) {
        Tell("StrPleaseinput6charactersLC", "StrInsertPassword", Platform::MsgIcon::Exclamation);
        return false;
    }
    for (qsizetype i = 0; i < 6; ++i) {
        if (CodeAdmitted(text[i])) continue;
        Platform::MsgBox(S("StrSymbollc") + QLatin1Char(' ') + text[i] + QLatin1Char(' ') +
                             S("Strnotadmitted") + QLatin1Char('.'),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         S("StrWrongPassword"));
        return false;
    }
    return true;
}

bool ValidatePasswordEntry(const QString& text) {
    if (text.trimmed().isEmpty()) {
        Tell("StrWrongPassword", "StrInsertPassword", Platform::MsgIcon::Information);
        return false;
    }
    return ValidatePasswordChars(text);
}

std::optional<PanelOutcome> ExportOutcome(qint16 slot, const PanelInputs& in) {
    if (!ModVar::IsValidSlot(slot)) return std::nullopt;
    PanelOutcome out;
    out.Locks = LockBytes(in.Boxes);
    switch (in.Mode) {
    case 0:
        if (in.AdminPwdTicked) {
            out.Password = AdminPassword(slot);
        } else {
            if (!ValidatePasswordEntry(in.Text2)) return std::nullopt;
            out.Password = PasswordFromText(in.Text2);
        }
        break;
    case 1:
        out.Password = OwnPassword(slot);
        out.Locks = OwnLocks(slot);
        break;
    case 3:
        if (!in.Text4.trimmed().isEmpty()) {
            if (!ValidatePasswordEntry(in.Text4)) return std::nullopt;
            out.Password = PasswordFromText(in.Text4);
            break;
        }
        [[fallthrough]];
    default:  // state 2
        out.Password = OwnPassword(slot);
        break;
    }
    return out;
}

std::optional<StoreLockWrite> StoreLockWriteFor(qint16 slot, const PanelInputs& in) {
    if (!ModVar::IsValidSlot(slot)) return std::nullopt;
    const auto locks = LockBytes(in.Boxes);
    StoreLockWrite w;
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
        if (in.Text4.trimmed().isEmpty()) {
            full(OwnPassword(slot));
        } else {
            if (!ValidatePasswordChars(in.Text4)) return std::nullopt;
            full(PasswordFromText(in.Text4));
        }
        break;
    case 2:
        full(OwnPassword(slot));
        break;
    case 0:
        if (!in.AdminPwdTicked) {
            if (!ValidatePasswordEntry(in.Text2)) return std::nullopt;
            full(PasswordFromText(in.Text2));
        } else if (ModCommon::IsProgramPwdAdminPwd(slot) != 0) {
            locksOnly();
        } else if (ModVar::ProgramImages[slot][PF::kProgramPassword] == 0) {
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

LockPanel::LockPanel(Host host, QWidget* parent) : QWidget(parent), m_host(host) {
    int row = 0;
    for (int n = 0; n < kLockBits; ++n) {
        Check1[n] = new QCheckBox(this);
        connect(Check1[n], &QCheckBox::clicked, this, [this, n] { Check1_Click(n); });
        // Boxes of the hidden bits lie outside the visible panel.
        if (std::find(kHiddenLockBits.begin(), kHiddenLockBits.end(), n) != kHiddenLockBits.end())
            Check1[n]->hide();
        else
            UiLayout::Place(Check1[n], 120, 120 + 300 * row++, 4200, 285);
    }
    for (int i = 0; i < 4; ++i) {
        Frame2[i] = new QFrame(this);
        UiLayout::Place(Frame2[i], 4500, 120, 3600, 1500);
    }
    const auto box = [](QWidget* parent) {
        auto* t = new QLineEdit(parent);
        t->setEchoMode(QLineEdit::Password);
        t->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
        t->setMaxLength(6);
        return t;
    };
    CheckPwdAdmin = new QCheckBox(Frame2[3]);
    UiLayout::Place(CheckPwdAdmin, 60, 60, 3400, 285);
    Label4 = new QLabel(Frame2[3]);
    UiLayout::Place(Label4, 60, 480, 1400, 285);
    Text2 = box(Frame2[3]);
    UiLayout::Place(Text2, 1500, 450, 1500, 315);
    for (int i = 0; i < 2; ++i) {
        Label5[i] = new QLabel(Frame2[0]);
        UiLayout::Place(Label5[i], 60, 60 + 300 * i, 3400, 285);
        Label6[i] = new QLabel(Frame2[2]);
        UiLayout::Place(Label6[i], 60, 60 + 300 * i, 3400, 285);
    }
    Text3 = box(Frame2[0]);
    UiLayout::Place(Text3, 60, 720, 1500, 315);
    Text4 = box(Frame2[2]);
    UiLayout::Place(Text4, 60, 720, 1500, 315);
    Label7 = new QLabel(Frame2[1]);
    UiLayout::Place(Label7, 60, 60, 3400, 285);
    connect(CheckPwdAdmin, &QCheckBox::clicked, this, [this] { CheckPwdAdmin_Click(); });
    for (QLineEdit* t : {Text2, Text3, Text4}) t->installEventFilter(this);
    UiLayout::Place(this, 0, 0, 8200, 3600);
}

LockPanel::~LockPanel() {
    for (QLineEdit* t : {Text2, Text3, Text4}) t->clear();
    PwdBuffer.fill(0);
}

bool LockPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = dynamic_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Text2) Text2_Enter();
            if (watched == Text3) Text3_Enter();
            if (watched == Text4) Text4_Enter();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == Text2) Text2_LostFocus();
        if (watched == Text4) Text4_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

void LockPanel::SetCaptions() {
    const QString lock = S("StrLOCK") + QLatin1Char(' ');
    const QString output = S("StrOUTPUT") + QLatin1Char(' ');
    const QString captions[kLockBits] = {
        lock + S("StrOUTPUTPEAKLIMITER"),
        lock + S("StrOUTPUTCOMPRESSOR"),
        lock + output + ModLanguageStrings::SpeakerDrive,
        lock + output + ModLanguageStrings::Xover + QLatin1Char(' ') + ModLanguageStrings::Mode,
        lock + S("StrOUTPUTDELAY"),
        lock + S("StrOUTPUTGAINPOLARITY"),
        lock + S("StrOUTPUTROUTINGS"),
        lock + output + ModLanguageStrings::Equalizer,
        QStringLiteral("STORE PROGRAM"),
        QStringLiteral("RECALL FACTORY"),
        lock + S("StrPLUGIN"),
        S("StrHIDELOCKEDPARAM"),
        lock + S("StrEXPORTPROGRAM"),
        QStringLiteral("====="),
        QStringLiteral("======"),
        S("StrHIDEALLOUTPUTS"),
    };
    for (int n = 0; n < kLockBits; ++n) Check1[n]->setText(captions[n]);
    Label4->setText(S("StrPASSWORD"));
    Label7->setText(S("StrPROGRAMPASSWORD"));
    CheckPwdAdmin->setText(S("StrUSEADMINPASSWORD"));
    // An exported file is only compressed, not encrypted: whoever has it can read the password.
    CheckPwdAdmin->setToolTip(m_host == Host::Export ? S("StrExportAdminPasswordTip") : QString());
    Label6[0]->setText(S("StrINSERTNEW"));
    Label6[1]->setText(S("StrPROGRAMPASSWORD"));
    Label5[0]->setText(S("StrINSERTTHE") + QLatin1Char(' ') + S("StrPROGRAMPASSWORD"));
    Label5[1]->setText(S("StrTOEDITLOCKSETTINGS"));
}

void LockPanel::ShowFrame(int index) {
    for (int i = 0; i < 4; ++i) Frame2[i]->setVisible(i == index);
    Frame2[index]->raise();
}

void LockPanel::SetUp(qint16 slot) {
    m_slot = slot;
    ModRxTx::StoreBusy = -1;
    PanelMode = InitialPanelMode(slot);
    static constexpr int kFrameOfMode[4] = {3, 0, 1, 2};
    ShowFrame(kFrameOfMode[PanelMode]);
    if (PanelMode == 0) {
        CheckPwdAdmin->setChecked(true);
        PwdBuffer.fill(0);
        ApplyAdminPwdOption();
        Text2->clear();
    } else {
        Text3->clear();
    }
    ShowLockBits(slot);
    ModRxTx::StoreBusy = 0;
    SetCaptions();
}

void LockPanel::ShowLockBits(qint16 slot) {
    if (!ModVar::IsValidSlot(slot) || PanelMode == 3) return;
    if (m_host == Host::Store && ModVar::ProgramLists[slot].AdminState != 1) return;
    const LockBoxes values = LockBoxValues(slot, PanelMode);
    for (int n = 0; n < kLockBits; ++n) {
        Check1[n]->setChecked(values[n]);
        Check1[n]->setEnabled(PanelMode != 1);
        ShowTickState(Check1[n]);
    }
}

void LockPanel::ApplyAdminPwdOption() {
    const bool ticked = CheckPwdAdmin->isChecked();
    Text2->setVisible(!ticked);
    Label4->setVisible(!ticked);
    if (!ticked) Text2->clear();
    ShowTickState(CheckPwdAdmin);
}

void LockPanel::CheckPwdAdmin_Click() {
    if (ModRxTx::StoreBusy == -1) return;
    ApplyAdminPwdOption();
    if (m_host == Host::Export) ShowLockBits(m_slot);
}

void LockPanel::Check1_Click(int bit) {
    if (bit >= 0 && bit < kLockBits) ShowTickState(Check1[bit]);
}

void LockPanel::ChangePassword() {
    ShowFrame(2);
    PanelMode = 3;
    Text4->clear();
    emit ModeChanged();
}

void LockPanel::Text2_Enter() {
    if (ValidatePasswordEntry(Text2->text())) {
        PwdBuffer = PasswordFromText(Text2->text());
        if (m_host == Host::Export) ShowLockBits(m_slot);
        if (m_host == Host::Store) emit NameFocusWanted();
    } else if (m_host == Host::Store) {
        Text2->clear();
    }
}

void LockPanel::Text4_Enter() {
    if (ValidatePasswordEntry(Text4->text())) {
        PwdBuffer = PasswordFromText(Text4->text());
        if (m_host == Host::Store) emit NameFocusWanted();
    } else if (m_host == Host::Store) {
        Text4->clear();
    }
}

void LockPanel::Text3_Enter() {
    const QString text = Text3->text();
    bool ok = false;
    if (text.trimmed().isEmpty()) {
        Tell("StrWrongPassword", "StrInsertPassword", Platform::MsgIcon::Information);
    } else if (ValidatePasswordChars(text)) {
        if (PasswordFromText(text) == OwnPassword(m_slot))
            ok = true;
        else
            Tell("StrWrongPassword", "StrInsertPassword", Platform::MsgIcon::Information);
    }
    if (!ok) {
        if (m_host == Host::Store) Text3->clear();
        return;
    }
    Text3->clear();
    PwdBuffer = OwnPassword(m_slot);
    ShowFrame(1);
    PanelMode = 2;
    ShowLockBits(m_slot);
    Text4->clear();
    emit ModeChanged();
    if (m_host == Host::Store) emit NameFocusWanted();
}

void LockPanel::RewriteFromBuffer(QLineEdit* box) {
    QString text;
    for (quint8 c : PwdBuffer)
        if (c >= 32 && c <= 127) text += Platform::Cp1252ToChar(c);
    box->setText(text);
}

void LockPanel::Text2_LostFocus() {
    if (m_host != Host::Export) return;
    RewriteFromBuffer(Text2);
    ShowLockBits(m_slot);
}

void LockPanel::Text4_LostFocus() { RewriteFromBuffer(Text4); }

LockBoxes LockPanel::Boxes() const {
    LockBoxes boxes{};
    for (int n = 0; n < kLockBits; ++n) boxes[n] = Check1[n]->isChecked();
    return boxes;
}

PanelInputs LockPanel::Inputs() const {
    return {PanelMode, CheckPwdAdmin->isChecked(), Text2->text(), Text4->text(), Boxes()};
}

}  // namespace Programs
