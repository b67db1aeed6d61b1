#include "rackpilot/link/slotcaptions.h"

namespace SlotCaptions {

std::array<QString, DeviceTables::kSlotCount> LinkCaption;
std::array<QString, DeviceTables::kSlotCount> ProgramCaption;

void ResetState() {
    LinkCaption = {};
    ProgramCaption = {};
}

}  // namespace SlotCaptions
