/*
 * Asks for the six-character password of the program in one device slot and compares its codes
 * with those in the slot's program image. Return or Enter in the text box starts the check; a
 * match is kept in TypedProgramPwd and the dialog is accepted. A mismatch disables the box until
 * RetryTimer runs out, and the wait grows with the number of mismatches up to a limit.
 */
#include "rackpilot/programs/frmpwdprogram.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

#include "common/widgets/uilayout.h"
#include "platform/cp1252.h"
#include "platform/msgbox.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/programs/lockpanel.h"

namespace {
QString S(const char* key) { return ModLanguage::GetString(QLatin1String(key)); }

void Wrong() {
    Platform::MsgBox(S("StrWrongPassword"), Platform::MsgButtons::Ok,
                     Platform::MsgIcon::Information, S("StrPROGRAMPASSWORDlc"));
}
}  // namespace

FrmPwdProgram::FrmPwdProgram(qint16 device, QWidget* parent)
    : QDialog(parent), m_dev(ModVar::IsValidSlot(device) ? device : 0) {
    setModal(true);
    Text1 = new QLineEdit(this);
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
    UiLayout::Place(Text1, 240, 240, 2400, 315);
    Text1->installEventFilter(this);
    RetryTimer.setSingleShot(true);
    connect(&RetryTimer, &QTimer::timeout, this, [this] { RetryTimer_Timer(); });
    resize(UiLayout::Px(2900), UiLayout::Px(800));
    Form_Load();
}

FrmPwdProgram::~FrmPwdProgram() { Text1->clear(); }

void FrmPwdProgram::Form_Load() {
    Text1->clear();
    setWindowTitle(S("StrPROGRAMPASSWORDlc"));
}

bool FrmPwdProgram::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = dynamic_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Text1_Enter();
            // Consumed here, so the dialog does not act on the key as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int FrmPwdProgram::RetryDelayMs(int wrongEntries) {
    if (wrongEntries <= 0) return 0;
    // The wait doubles from one second: 1 gives 1000 ms, 2 gives 2000, 5 gives 16000, and 6 gives
    // 32000, cut to 30000. Limiting the shift to 5 keeps large counts from overflowing it.
    return std::min(30000, 1000 << std::min(wrongEntries - 1, 5));
}

void FrmPwdProgram::RetryTimer_Timer() {
    RetryTimer.stop();
    Text1->setEnabled(true);
    Text1->setFocus(Qt::OtherFocusReason);
}

void FrmPwdProgram::Text1_Enter() {
    if (RetryTimer.isActive()) return;
    const QString text = Text1->text();
    // Blank input or a wrong length is refused without counting as a wrong entry or starting a
    // wait.
    if (text.trimmed().isEmpty() || text.size() != 6) {
        Wrong();
        return;
    }
    if (!Programs::ValidatePasswordChars(text)) return;
    const Programs::PasswordCodes typed = Programs::PasswordFromText(text);
    const auto& image = ModVar::ProgramImages[m_dev];
    if (!std::equal(typed.begin(), typed.end(),
                    image.begin() + ModVar::ProgramField::kProgramPassword)) {
        Text1->clear();
        ++WrongEntries;
        Text1->setEnabled(false);
        // Started before the message appears, so the wait runs from the wrong entry.
        RetryTimer.start(RetryDelayMs(WrongEntries));
        Wrong();
        return;
    }
    ModVar::TypedProgramPwd[m_dev] = typed;
    Text1->clear();
    accept();
}
