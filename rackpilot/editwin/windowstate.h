// rackpilot/editwin/windowstate.h — the per-device title parts of the edit window.
#pragma once
#include <QString>
#include <array>

#include "rackpilot/link/programimage.h"

namespace ModCommon {
// Per slot: "" / "USB" / "IP:" + address, and " - P<n>: <program name>".
extern std::array<QString, ModVar::kSlotCount> AddressText;
extern std::array<QString, ModVar::kSlotCount> ProgramTitle;
}  // namespace ModCommon
