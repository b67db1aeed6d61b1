// rackpilot/programs/programstate.h — the program dialogs' shared state: the export choice handed
// from the export dialog to the file writer.
#pragma once
#include <QtGlobal>
#include <array>

#include "rackpilot/link/devicelink.h"

namespace Programs {
extern qint16 ExportConfirmed;                // -1: the export dialog was closed with OK
extern std::array<quint8, 6> ExportPassword;  // six character codes; all 0 = no password
extern std::array<quint8, 2> ExportLockBits;  // [0] bits 8..15 (image 1046), [1] bits 0..7

// DeviceLink::StoreBusy lives with the link module (rackpilot/link/devicelink.h).

// Every variable above back to its start-up value.
void ResetProgramState();
}  // namespace Programs
