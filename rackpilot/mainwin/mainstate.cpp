#include "rackpilot/mainwin/mainstate.h"

#include "rackpilot/mainwin/dialogstate.h"

namespace ModMainWin {
ServiceHooks Services;

void ResetState() {
    Services = {};
    GenericMenu = {};
    Dialogs = {};
}
}  // namespace ModMainWin
