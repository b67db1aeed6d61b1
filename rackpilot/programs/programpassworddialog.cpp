/*
 * Return or Enter in the password box starts the check: the entry is tested for length, then for
 * its characters, then its codes are compared with the password field of the device's program
 * image. A match is stored in the table of typed passwords and accepts the dialog. A mismatch
 * clears and disables the box until the single-shot timer opens it again.
 */
#include "rackpilot/programs/programpassworddialog.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

#include "common/widgets/uilayout.h"
#include "platform/cp1252.h"
#include "platform/msgbox.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/programs/lockpanel.h"

namespace {
void Wrong(const LanguageTable::Table& table) {
    Platform::MsgBox(table.Text("StrWrongPassword"), Platform::MsgButtons::Ok,
                     Platform::MsgIcon::Information, table.Text("StrPROGRAMPASSWORDlc"));
}
}  // namespace

// A number that isn't a valid slot becomes slot 0, so m_dev can index the device tables without a
// further test. The language table is kept by reference and must outlive the dialog.
ProgramPasswordDialog::ProgramPasswordDialog(qint16 device, const LanguageTable::Table& table,
                                             QWidget* parent)
    : QDialog(parent), m_dev(DeviceTables::IsValidSlot(device) ? device : 0), m_table(table) {
    setModal(true);
    PasswordBox = new QLineEdit(this);
    PasswordBox->setEchoMode(QLineEdit::Password);
    PasswordBox->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
    UiLayout::Place(PasswordBox, 240, 240, 2400, 315);
    PasswordBox->installEventFilter(this);
    RetryTimer.setSingleShot(true);
    connect(&RetryTimer, &QTimer::timeout, this, [this] { RetryTimer_Timer(); });
    resize(UiLayout::Px(2900), UiLayout::Px(800));
    Form_Load();
}

ProgramPasswordDialog::~ProgramPasswordDialog() { PasswordBox->clear(); }

void ProgramPasswordDialog::Form_Load() {
    PasswordBox->clear();
    setWindowTitle(m_table.Text("StrPROGRAMPASSWORDlc"));
}

bool ProgramPasswordDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PasswordBox && event->type() == QEvent::KeyPress) {
        const int key = dynamic_cast<QKeyEvent*>(event)->key();
        // Returning true ends the key's handling here, so QDialog's own treatment of Enter doesn't
        // see it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            PasswordBox_Enter();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int ProgramPasswordDialog::RetryDelayMs(int wrongEntries) {
    if (wrongEntries <= 0) return 0;
    // The shift is capped at 5, so the value can't pass 32000 or overflow. Entry 1 gives 1000 ms,
    // entry 3 gives 4000, entry 5 gives 16000, and from entry 6 on 32000 is cut to 30000.
    return std::min(30000, 1000 << std::min(wrongEntries - 1, 5));
}

void ProgramPasswordDialog::RetryTimer_Timer() {
    RetryTimer.stop();
    PasswordBox->setEnabled(true);
    PasswordBox->setFocus(Qt::OtherFocusReason);
}

void ProgramPasswordDialog::PasswordBox_Enter() {
    if (RetryTimer.isActive()) return;
    const QString text = PasswordBox->text();
    // Six blanks have the right length but are refused by the trimmed test.
    if (text.trimmed().isEmpty() || text.size() != 6) {
        Wrong(m_table);
        return;
    }
    if (!Programs::ValidatePasswordChars(text, m_table)) return;
    const Programs::PasswordCodes typed = Programs::PasswordFromText(text);
    const auto& image = DeviceTables::ProgramImages[m_dev];
    if (!std::equal(typed.begin(), typed.end(),
                    image.begin() + DeviceTables::ProgramField::kProgramPassword)) {
        PasswordBox->clear();
        ++WrongEntries;
        PasswordBox->setEnabled(false);
        // The hold starts before the message, so time spent reading it counts towards the hold.
        RetryTimer.start(RetryDelayMs(WrongEntries));
        Wrong(m_table);
        return;
    }
    DeviceTables::TypedProgramPwd[m_dev] = typed;
    PasswordBox->clear();
    accept();
}
