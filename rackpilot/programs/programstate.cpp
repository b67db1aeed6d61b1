/*
 * Clears the shared store guard by writing zero to it.
 */
#include "rackpilot/programs/programstate.h"

namespace Programs {
void ResetProgramState() { DeviceLink::StoreBusy = 0; }
}  // namespace Programs
