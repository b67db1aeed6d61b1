// rackpilot/link/slotstate.h — SlotState: which device slot the edit window shows, the channel
// selected and the page shown for each slot, and the flag its hard-limiter and makeup edits are
// sent under. The main window owns the one instance and hands it to the edit window, its parts
// and the windows opened for the shown slot.
#pragma once
#include <QtGlobal>
#include <array>

#include "common/device/programimage.h"

namespace DeviceSlots {

struct SlotState {
    qint16 CurrentDevice = 0;  // slot shown in the edit window
    // The hard-limiter and makeup edits are sent only while this is non-zero; the edit window's
    // load clears it and nothing in the program sets it.
    qint16 LimiterFlag = 0;
    // Per slot: the channel selected, 0..7; the edit window's pages and plots follow it.
    std::array<qint16, DeviceTables::kSlotCount> SelChannel{};
    // Per slot: the page shown, channel 0..7 (8 the overview, 9 none).
    std::array<qint16, DeviceTables::kSlotCount> EditChannel{};
};

}  // namespace DeviceSlots
