#include "rackpilot/mainwin/dialogstate.h"

namespace ModCommon {
std::array<QString, ModVar::kSlotCount> LinkCaption;
std::array<QString, ModVar::kSlotCount> ProgramCaption;
}  // namespace ModCommon

namespace ModDevice {
qint16 AddDeviceSlot = 0;
qint16 AddDeviceOk = 0;
}  // namespace ModDevice

namespace ModMainWin {
std::array<GenericMenuItem, kGenericMenuItems> GenericMenu;
DialogHooks Dialogs;
}  // namespace ModMainWin
