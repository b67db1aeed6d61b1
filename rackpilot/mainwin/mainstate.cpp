#include "rackpilot/mainwin/mainstate.h"

#include "rackpilot/mainwin/dialogstate.h"

namespace MainWindowState {
ServiceHooks Services;

void ResetState() {
    Services = {};
    Dialogs = {};
}
}  // namespace MainWindowState
