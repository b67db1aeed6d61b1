// rackpilot/link/backupchoice.h — the backup file chosen last and the flag held up while a backup
// or a restore has it open. The main window owns the one instance (in its SharedWindowState) and
// hands it to the edit window's toolbar and the backup and restore dialogs.
#pragma once
#include <QString>
#include <QtGlobal>

namespace DeviceSlots {

struct BackupChoice {
    QString File;     // full path of the backup file chosen last
    qint16 Busy = 0;  // -1 while a backup or restore has the file open
};

// Busy -1 while it lives; 0 when it ends, whatever it was before.
class BackupBusyScope {
public:
    explicit BackupBusyScope(BackupChoice& choice) : m_choice(choice) { m_choice.Busy = -1; }
    ~BackupBusyScope() { m_choice.Busy = 0; }
    BackupBusyScope(const BackupBusyScope&) = delete;
    BackupBusyScope& operator=(const BackupBusyScope&) = delete;

private:
    BackupChoice& m_choice;
};

}  // namespace DeviceSlots
