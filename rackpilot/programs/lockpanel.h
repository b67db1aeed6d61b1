// rackpilot/programs/lockpanel.h — the lock-options panel the program memory dialog and the
// export dialog share: the program password (new, unlock, change) and the 16 function-lock boxes,
// with the panel states and the password rules.
//
// Panel states: 0 the program has no password (new password, or the administrator's); 1 it has
// its own password not yet entered (boxes disabled, showing the program's own bits); 2 the
// password is known (boxes enabled); 3 a new password is being entered.
#pragma once
#include <QString>
#include <QWidget>
#include <QtGlobal>
#include <array>
#include <optional>

#include "rackpilot/link/languagetable.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;

struct LanguageTexts;

namespace Programs {

inline constexpr int kLockBits = 16;
using LockBoxes = std::array<bool, kLockBits>;
using PasswordCodes = std::array<quint8, 6>;

// The bits whose boxes lie outside the visible panel: loaded and written back, never changed.
inline constexpr std::array<int, 5> kHiddenLockBits{8, 9, 10, 13, 14};

// A lock box's caption colour: a dark highlight when ticked, the dialog's own text colour when
// not, both readable on the light dialogs that hold the boxes.
void ShowTickState(QCheckBox* box);

// State chosen at set-up from the device's program password.
qint16 InitialPanelMode(qint16 slot);
// The boxes as the state shows them: the device's and the program's words together in states 0
// and 2, the program's word alone in state 1.
LockBoxes LockBoxValues(qint16 slot, qint16 mode);
// Bytes 1046 (bits 8..15) and 1047 (bits 0..7) of the boxes.
std::array<quint8, 2> LockBytes(const LockBoxes& boxes);
// Codes of the first six characters (0 where the text is shorter or a character has no
// single-byte form).
PasswordCodes PasswordFromText(const QString& text);

// The character rules for a typed password: not blank, at least 6 characters, the first six of
// codes 32..127. True when it passes; otherwise the user is told why, in table's language.
bool ValidatePasswordEntry(const QString& text, const LanguageTable::Table& table);
// The rules above without the blank test (a blank entry is the caller's own case).
bool ValidatePasswordChars(const QString& text, const LanguageTable::Table& table);

// What the panel holds when its dialog acts on it.
struct PanelInputs {
    qint16 Mode = 0;
    bool AdminPwdTicked = true;  // CheckPwdAdmin
    QString NewPassword, ChangedPassword;
    LockBoxes Boxes{};
};
struct PanelOutcome {
    PasswordCodes Password{};
    std::array<quint8, 2> Locks{};  // bytes 1046, 1047
};
// The export choice (password and lock word); state 1 gives the program's own. nullopt when a
// password entry is refused (the user was told).
std::optional<PanelOutcome> ExportOutcome(qint16 slot, const PanelInputs& in,
                                          const LanguageTable::Table& table);

// What a store writes of the password and locks into the live program: Length bytes of Bytes
// at device address Address (0: nothing), i.e. image bytes Address - 192 on.
struct StoreLockWrite {
    qint32 Address = 0;
    int Length = 0;
    std::array<quint8, 8> Bytes{};
};
// nullopt when a password entry is refused (the user was told).
std::optional<StoreLockWrite> StoreLockWriteFor(qint16 slot, const PanelInputs& in,
                                                const LanguageTable::Table& table);

// The panel's controls and its state for one dialog showing.
class LockPanel : public QWidget {
    Q_OBJECT
public:
    enum class Host { Store, Export };
    // texts: the language shown (its dialog's owner's), which outlives the panel.
    LockPanel(Host host, const LanguageTexts& texts, QWidget* parent = nullptr);
    ~LockPanel() override;  // typed passwords are cleared from the boxes

    // Chooses the state for the device, loads the boxes and sets the captions.
    void SetUp(qint16 slot);
    void ShowLockBits(qint16 slot);
    void ApplyAdminPwdOption();
    void ChangePassword();  // state 3, ChangedPassword emptied
    void SetCaptions();

    // Handlers of the boxes' keys and focus.
    void CheckPwdAdmin_Click();
    void LockCheck_Click(int bit);
    void NewPassword_Enter();
    void UnlockPassword_Enter();
    void ChangedPassword_Enter();
    void NewPassword_LostFocus();
    void ChangedPassword_LostFocus();

    LockBoxes Boxes() const;
    PanelInputs Inputs() const;
    qint16 PanelMode = 0;
    PasswordCodes PwdBuffer{};

    std::array<QCheckBox*, kLockBits> LockChecks{};
    QCheckBox* CheckPwdAdmin = nullptr;
    QLineEdit* NewPassword = nullptr;      // new password (state 0)
    QLineEdit* UnlockPassword = nullptr;   // unlock entry (state 1)
    QLineEdit* ChangedPassword = nullptr;  // changed password (state 3)
    std::array<QFrame*, 4> StateFrames{};
    QLabel* PasswordCaption = nullptr;
    std::array<QLabel*, 2> UnlockCaptions{};
    std::array<QLabel*, 2> NewPasswordCaptions{};
    QLabel* ProgramPasswordCaption = nullptr;

signals:
    void NameFocusWanted();  // the store dialog puts the focus on its name box
    void ModeChanged();      // PanelMode changed after set-up (the change-password button follows)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowFrame(int index);
    void RewriteFromBuffer(QLineEdit* box);
    Host m_host;
    const LanguageTexts& m_texts;
    qint16 m_slot = 0;
    qint16 m_storeBusy = 0;  // -1 while SetUp sets the boxes: the option's handler does nothing
};

}  // namespace Programs
