#include "rackpilot/mainwin/dialogstate.h"

namespace MainWindowState {
std::array<GenericMenuItem, kGenericMenuItems> GenericMenu;
DialogHooks Dialogs;
}  // namespace MainWindowState
