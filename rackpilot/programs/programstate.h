// rackpilot/programs/programstate.h — the program dialogs' shared state back to its start-up value.
#pragma once
#include <QtGlobal>

#include "rackpilot/link/devicelink.h"

namespace Programs {
// DeviceLink::StoreBusy, the store guard the memory dialog holds, lives with the link module
// (rackpilot/link/devicelink.h).

// The store guard back to its start-up value.
void ResetProgramState();
}  // namespace Programs
