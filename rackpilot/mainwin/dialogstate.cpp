#include "rackpilot/mainwin/dialogstate.h"

namespace ModMainWin {
std::array<GenericMenuItem, kGenericMenuItems> GenericMenu;
DialogHooks Dialogs;
}  // namespace ModMainWin
