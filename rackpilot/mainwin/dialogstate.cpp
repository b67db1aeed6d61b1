/*
 * Defines the shared Dialogs table, whose hooks all start out empty.
 */
#include "rackpilot/mainwin/dialogstate.h"

namespace MainWindowState {
DialogHooks Dialogs;
}  // namespace MainWindowState
