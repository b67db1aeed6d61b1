/*
 * Asks for a password and, when it matches, toggles one of three states: the interface lock, the
 * front-panel lock or the admin login. The mode given to the constructor selects the stored
 * password, the captions and the state that changes. The OK button and the Enter key both lead to
 * CheckPassword. A wrong entry disables the box until the retry delay has run down on the timer; a
 * right one makes the change and closes the dialog as accepted.
 */
#include "rackpilot/settings/passworddialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "common/widgets/uilayout.h"
#include "platform/msgbox.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/settings/settingsparts.h"
#include "rackpilot/settings/settingswrites.h"

namespace {
namespace SF = DeviceTables::SettingsField;
}  // namespace

PasswordDialog::PasswordDialog(qint16 device, qint16 mode,
                               const DeviceSlots::CurveStoreHooks& curves,
                               AutoUpdates::LiveViews& views, const LanguageTable::Table& table,
                               QWidget* parent)
    : QDialog(parent),
      Device(DeviceTables::IsValidSlot(device) ? device : 0),
      Mode(mode),
      m_writes(curves, views),
      m_text{table} {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, EditDesign::kWindowBack);
    setPalette(p);
    resize(UiLayout::Px(4200), UiLayout::Px(1900));
    setWindowTitle(m_text("StrInsertPassword"));
    ActionCaption = EditDesign::MakeLabel(this, QString(), 120, 120, 3960, 285, UiLayout::kLit);
    PromptCaption = EditDesign::MakeLabel(this, QString(), 120, 480, 3960, 285);
    PasswordBox = new QLineEdit(this);
    PasswordBox->setEchoMode(QLineEdit::Password);
    // The style property takes a character code; 42 is the asterisk.
    PasswordBox->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    UiLayout::Place(PasswordBox, 120, 840, 3960, 285);
    // The filter sees key presses before the line edit does, which lets Enter start the check.
    PasswordBox->installEventFilter(this);
    AnswerButtons[0] =
        SettingsParts::MakeButton(this, m_text("StrOK"), 1080, 1320, 1300, 375, nullptr);
    AnswerButtons[1] =
        SettingsParts::MakeButton(this, m_text("StrCANCEL"), 2640, 1320, 1300, 375, nullptr);
    for (int i = 0; i < 2; ++i)
        connect(AnswerButtons[i], &ClickLabel::Click, this,
                [this, i] { AnswerButton_Click(qint16(i)); });
    connect(&RetryTimer, &RepeatTimer::Tick, this, &PasswordDialog::RetryTimer_Tick);

    const auto& s = DeviceTables::DeviceSettings[Device];
    // The password text is taken from the settings bytes once, when the dialog is built; a later
    // change to those settings is not seen by an open dialog.
    auto stored = [&](int offset) { return SettingsRules::StoredPasswordText(s.data() + offset); };
    switch (Mode) {
        case PwdModeGuiLock:
            // The caption names what a right password will do, by the same non-zero test that
            // CheckPassword uses to choose the new lock byte.
            ActionCaption->setText(m_text(s[SF::kUiLock] != 0 ? "StrUnLockGUI" : "StrLockGUI"));
            UserPwd = stored(SF::kUserPassword);
            PromptCaption->setText(m_text("StrInsertUserPassword"));
            break;
        case PwdModeAdmin:
            ActionCaption->setText(m_text(DeviceTables::ProgramLists[Device].AdminState != 0
                                              ? "StrAdminLogout"
                                              : "StrAdminLogin"));
            AdminPwd = stored(SF::kAdminPassword);
            PromptCaption->setText(m_text("StrInsertAdminPassword"));
            break;
        case PwdModePanelLock:
            ActionCaption->setText(
                m_text(s[SF::kFrontPanelLock] != 0 ? "StrunLockPanel" : "StrLockPanel"));
            UserPwd = stored(SF::kUserPassword);
            PromptCaption->setText(m_text("StrInsertUserPassword"));
            break;
        // Another mode gets no captions, and CheckPassword returns at once for it, so no state can
        // change.
        default:
            break;
    }
}

// Takes the left edge from the button and the top from the toolbar's lower edge, then keeps the
// dialog on the screen. The button needs a parent widget, which is taken as the toolbar.
void PasswordDialog::PlaceBelowToolbar(const QWidget* button) {
    const QWidget* toolbar = button->parentWidget();
    QPoint at(button->mapToGlobal(QPoint(0, 0)).x(),
              toolbar->mapToGlobal(QPoint(0, toolbar->height())).y());
    if (const QScreen* screen = button->screen()) {
        const QRect area = screen->availableGeometry();
        // With an area from 0 to 1919 and a width of 280, a button at 1800 puts the dialog at
        // 1639. The inner max covers a screen narrower than the dialog, since std::clamp requires
        // its lower bound not to exceed the upper.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(at);
}

void PasswordDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(UiLayout::kCaption, 2));
    // The pen is 2 wide and centred on the line, so moving the frame in by 1 keeps its whole width
    // inside the widget.
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void PasswordDialog::AnswerButton_Click(qint16 index) {
    if (index == 0)
        CheckPassword();
    else if (index == 1)
        reject();
}

bool PasswordDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PasswordBox && event->type() == QEvent::KeyPress) {
        const int key = dynamic_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CheckPassword();
            // Returning true ends the handling of Enter here, so neither the line edit nor the
            // dialog acts on it again. Other keys, Escape included, go on as usual.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PasswordDialog::CheckPassword() {
    if (Mode != PwdModeGuiLock && Mode != PwdModeAdmin && Mode != PwdModePanelLock) return;
    if (Retry.Waiting()) return;  // the box is disabled meanwhile; Enter cannot get here
    const bool admin = Mode == PwdModeAdmin;
    if (PasswordBox->text() != (admin ? AdminPwd : UserPwd)) {  // as typed, padding spaces included
        Platform::MsgBox(m_text("StrWrongPassword"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Information, m_text("StrInsertPassword"));
        PasswordBox->clear();
        // The delay is registered first, then the box is locked and the timer started;
        // RetryTimer_Tick undoes both once the delay has passed.
        Retry.Wrong();
        PasswordBox->setEnabled(false);
        RetryTimer.Start(500);
        return;
    }
    Retry.Right();
    if (admin) {  // the program alone keeps the login
        qint16& state = DeviceTables::ProgramLists[Device].AdminState;
        state = state == 1 ? 0 : 1;
        accept();
        return;
    }
    // A byte other than 0 and 1 counts as locked and is unlocked.
    const int offset = Mode == PwdModeGuiLock ? SF::kUiLock : SF::kFrontPanelLock;
    // The current byte is read at this point, not when the dialog opened: 0 becomes 1, while 1 or
    // 7 becomes 0.
    const quint8 next = DeviceTables::DeviceSettings[Device][offset] != 0 ? 0 : 1;
    m_writes.WriteLockByte(Device, offset, next);
    accept();
}

void PasswordDialog::RetryTimer_Tick() {
    // The 500 must equal the interval given to RetryTimer.Start, because the delay is counted in
    // these steps and not by a clock.
    Retry.Elapse(500);
    if (Retry.Waiting()) return;
    RetryTimer.Stop();
    // The box is enabled before it gets the focus, as a disabled widget cannot take it.
    PasswordBox->setEnabled(true);
    PasswordBox->setFocus();
}
