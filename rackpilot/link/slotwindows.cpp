#include "rackpilot/link/slotwindows.h"

#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/slotstate.h"

namespace SlotWindows {

namespace {
constexpr int kGroupBandsB = 86;  // settings byte + input channel
}  // namespace

void LockAllWindows(bool lock) {
    for (qint16 slot = 1; slot < DeviceTables::kSlotCount; ++slot) {
        const DeviceEntry& e = DeviceTables::DeviceTable[slot];
        if (e.Listed == 0) continue;
        if (DeviceSlots::DeviceTile* tile = DeviceSlots::FindTile(slot))
            tile->SetTileEnabled(!lock);
        if (e.EditOpen != 0 && DeviceSlots::Views)
            DeviceSlots::Views->SetEditWindowEnabled(slot, !lock);
    }
    if (!DeviceSlots::Views) return;
    DeviceSlots::Views->SetGroupWindowsEnabled(!lock);
    DeviceSlots::Views->SetMainWindowLockControl(!lock);
}

void SyncChannelToggle(qint16 slot, qint16 ch) {
    if (!DeviceTables::IsValidSlot(slot) || ch < 0 || ch > 3) return;
    if (!DeviceSlots::Views || DeviceSlots::Views->Slots().EditChannel[slot] != ch) return;
    const qint16 g = BitBytes::GetBit(0, DeviceTables::DeviceSettings[slot][kGroupBandsB + ch]);
    const bool enabled = DeviceSlots::Views->InputPeqEnabled(slot);
    if (g == 1 && enabled)
        DeviceSlots::Views->SetInputPeqGrouped(slot, true);
    else if (g == 0 && !enabled)
        DeviceSlots::Views->SetInputPeqGrouped(slot, false);
}

}  // namespace SlotWindows
