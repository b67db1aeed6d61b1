// rackpilot/settings/passworddialog.h — PasswordDialog: the password dialog that switches one of
// three states of a device: the user-interface lock (mode 0, settings byte 54) and the front-panel
// lock (mode 10, byte 55) with the user password, the administrator login (mode 1, program-list
// word 25) with the administrator password. Controls are public for the tests.
#pragma once
#include <QDialog>
#include <QString>
#include <QtGlobal>
#include <array>

#include "common/widgets/repeattimer.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/settings/settingsrules.h"
#include "rackpilot/settings/settingswrites.h"

class ClickLabel;
class QLabel;
class QLineEdit;

class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr qint16 PwdModeGuiLock = 0;
    static constexpr qint16 PwdModeAdmin = 1;
    static constexpr qint16 PwdModePanelLock = 10;

    // The dialog for device slot device in mode, in table's language; a lock byte's write shows
    // its slot again through views (the caller's) after a lost reply, its FIR curves read back
    // into curves (the main window's store hooks). The caller runs exec().
    PasswordDialog(qint16 device, qint16 mode, const DeviceSlots::CurveStoreHooks& curves,
                   AutoUpdates::LiveViews& views, const LanguageTable::Table& table,
                   QWidget* parent = nullptr);

    void AnswerButton_Click(qint16 index);  // 0 OK, 1 Cancel
    // Moves the dialog to the left edge of button, its top right under the toolbar that holds
    // the button, so it covers no toolbar caption; kept whole on button's screen.
    void PlaceBelowToolbar(const QWidget* button);
    // Compares the box with the stored password of the mode. Right: the state switches (a lock
    // byte only once the device confirmed its write) and the dialog closes. Wrong: the message,
    // the box cleared and disabled for a wait that grows with each wrong try.
    void CheckPassword();
    void RetryTimer_Tick();

    qint16 Device = 0;
    qint16 Mode = 0;
    QString UserPwd, AdminPwd;
    SettingsRules::RetryDelay Retry;
    RepeatTimer RetryTimer;  // 500 ms steps of the wait

    QLabel* ActionCaption = nullptr;  // what the dialog will do
    QLabel* PromptCaption = nullptr;  // the prompt
    QLineEdit* PasswordBox = nullptr;
    std::array<ClickLabel*, 2> AnswerButtons{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;  // Enter in PasswordBox
    // A border in the caption colour: the dialog opens over the edit window's dark page,
    // often without a frame of the window system's.
    void paintEvent(QPaintEvent* event) override;

private:
    SettingsWrites::Writer m_writes;
    const LanguageTable::TextOf m_text;
};
