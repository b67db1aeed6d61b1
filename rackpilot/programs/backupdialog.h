// rackpilot/programs/backupdialog.h — BackupDialog: writes the backup file of a connected device
// (its settings, live program and 50 stored programs with their FIR taps) with progress and abort.
// The entries are gathered first and the file written whole at the end, so an aborted or failed
// backup leaves no file and an older one of the same name untouched.
#pragma once
#include <QDialog>
#include <QString>
#include <QTimer>
#include <QtGlobal>
#include <array>

#include "rackpilot/link/backupchoice.h"
#include "rackpilot/link/languagetable.h"

class QLabel;
class QProgressBar;
class QPushButton;

class BackupDialog : public QDialog {
    Q_OBJECT
public:
    // The file is choice.File, chosen beforehand; choice.Busy is -1 while it is written.
    BackupDialog(qint16 device, DeviceSlots::BackupChoice& choice,
                 const LanguageTable::Table& table, QWidget* parent = nullptr);

    void Form_Load();
    void StartTimer_Timer();   // the run, once, shortly after the window is shown
    void LabelButton_Click();  // abort request, answered at the run's next check
    // The whole run; true when the file was written.
    bool RunBackup(qint16 device);
    // Lists the export-locked programs that are not unlocked and asks whether to go on. False
    // to stop; also when a stored password cannot be read (the user is told).
    bool CheckExportLocks(qint16 device);

    // A stored program's password as read from the device.
    using StoredPwd = std::array<quint8, 6>;
    // -1 when the stored password equals the device's typed program password, else 0.
    static qint16 checkPswProgramtPreset(const StoredPwd& stored, qint16 device);
    // -1 when the stored password equals the device's administrator password, else 0.
    static qint16 IsStoredPwdAdminPwd(const StoredPwd& stored, qint16 device);
    // 1 when a stored program with this password counts as unlocked, else 0.
    static qint16 IsStoredProgramUnlocked(const StoredPwd& stored, qint16 device);

    qint16 AbortRequested = 0;
    qint16 BackupPending = 0;  // 255 while a run is under way, 0 after a complete one
    QString LockedLiveName;
    std::array<QString, 50> LockedNames;

    QPushButton* LabelButton = nullptr;
    QLabel* WaitLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QTimer StartTimer;

    // Escape is a close request like the close box: it asks before the window goes.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool AskAbort();
    qint16 m_dev = 0;
    DeviceSlots::BackupChoice& m_choice;
    bool m_closingByRun = false;
    bool m_cancelled = false;  // the window was closed with Yes to the abort question
    const LanguageTable::TextOf m_text;  // the language shown
};
