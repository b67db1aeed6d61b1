/*
 * Defines tables with one entry per slot, value-initialised so that each slot starts unlisted,
 * disconnected and without typed password.
 */
#include "rackpilot/link/modvar.h"

namespace ModVar {
std::array<DeviceEntry, kSlotCount> DeviceTable{};
std::array<DeviceEntry, kSlotCount> SearchTable{};
std::array<ProgramListRecord, kSlotCount> ProgramLists{};
std::array<std::array<quint8, kPasswordLength>, kSlotCount> TypedProgramPwd{};
std::array<QString, kSlotCount> FwVersionText{};
}  // namespace ModVar
