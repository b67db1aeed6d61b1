// rackpilot/link/slotcaptions.h — module SlotCaptions: per slot, the link text and the program
// text that the edit window's title and the plot windows show.
#pragma once
#include <QString>
#include <array>

#include "common/device/programimage.h"

namespace SlotCaptions {

// The link text ("USB", "IP:" and the address) and the program text of each slot.
extern std::array<QString, DeviceTables::kSlotCount> LinkCaption;
extern std::array<QString, DeviceTables::kSlotCount> ProgramCaption;

// Every caption empty again.
void ResetState();

}  // namespace SlotCaptions
