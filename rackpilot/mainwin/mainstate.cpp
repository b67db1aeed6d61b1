/*
 * Replaces Dialogs with a default-built value, dropping whatever it held.
 */
#include "rackpilot/mainwin/mainstate.h"

#include "rackpilot/mainwin/dialogstate.h"

namespace MainWindowState {
void ResetState() { Dialogs = {}; }
}  // namespace MainWindowState
