// rackpilot/link/slotstate.h — SlotState: which device slot the edit window shows and the flag
// its hard-limiter and makeup edits are sent under. The main window owns the one instance and
// hands it to the edit window, its parts and the windows opened for the shown slot.
#pragma once
#include <QtGlobal>

namespace DeviceSlots {

struct SlotState {
    qint16 CurrentDevice = 0;  // slot shown in the edit window
    // The hard-limiter and makeup edits are sent only while this is non-zero; the edit window's
    // load clears it and nothing in the program sets it.
    qint16 LimiterFlag = 0;
};

}  // namespace DeviceSlots
