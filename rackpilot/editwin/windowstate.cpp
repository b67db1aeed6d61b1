// Title parts of the edit window per device.
#include "rackpilot/editwin/windowstate.h"

namespace ModCommon {
std::array<QString, ModVar::kSlotCount> AddressText;
std::array<QString, ModVar::kSlotCount> ProgramTitle;
}  // namespace ModCommon
