/*
 * Defines the dialog guard, initially 0, and its reset.
 */
#include "rackpilot/link/connectdialogstate.h"

namespace ConnectDialogState {

qint16 ConnectDialogOpen = 0;

void ResetState() { ConnectDialogOpen = 0; }

}  // namespace ConnectDialogState
