// rackpilot/link/sharedwindowstate.h — what the main window shares with the tiles, the dialogs
// and the windows it opens: the test flags, the guard the connect dialogs hold up, the unit output
// levels are shown in and the backup file chosen last. The main window owns the one instance and hands it to the parts that read or
// set it.
#pragma once
#include <QtGlobal>

#include "rackpilot/link/backupchoice.h"

// Highlight of selected items (a tile whose edit window is open), a Windows colour value.
inline constexpr qint32 kSelectedColor = 1876218;  // red 250, green 160, blue 28

struct SharedWindowState {
    qint16 TestMode = 0;       // -1 once the hidden key pair was pressed on the start-up form
    qint16 TestFormShown = 0;  // -1 while the engineering window is shown
    // -1 around the connect and change-link dialogs and a device's removal: the timers that
    // must not interrupt them wait.
    qint16 ConnectDialogOpen = 0;
    qint16 FwUpdateActive = 0;  // -1 from start-up and while the firmware window is shown;
                                // 0 once that window has closed
    qint16 OutputUnit = 5;  // unit of output levels: 2 volts rms, 3 watts, 5 dBu
    DeviceSlots::BackupChoice Backup;  // the backup file chosen last, for the backup and restore
};
