// rackpilot/link/connectdialogstate.h — module ConnectDialogState: the guard the connect and
// change-link dialogs hold up for the timers that must wait for them.
#pragma once
#include <QtGlobal>

namespace ConnectDialogState {

extern qint16 ConnectDialogOpen;  // -1 around the connect and change-link dialogs and removal

// Every variable above back to its start-up value.
void ResetState();

}  // namespace ConnectDialogState
