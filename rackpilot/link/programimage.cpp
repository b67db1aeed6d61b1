/*
 * Defines the per-slot program and settings arrays, zero-filled at start.
 */
#include "rackpilot/link/programimage.h"

namespace ModVar {
std::array<ProgramImage, kSlotCount> ProgramImages{};
std::array<SettingsBlock, kSlotCount> DeviceSettings{};
}  // namespace ModVar
