/*
 * Applies state to device windows through the DeviceViews passed in: one function enables or
 * disables them all, the other corrects a single input's grouped mark.
 */
#include "rackpilot/link/slotwindows.h"

#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/deviceviews.h"
#include "rackpilot/link/slotstate.h"
#include "rackpilot/link/tileset.h"

namespace SlotWindows {

namespace {
constexpr int kGroupBandsB = 86;  // settings byte + input channel
}  // namespace

void LockAllWindows(DeviceSlots::DeviceViews* views, bool lock) {
    if (!views) return;
    // Slot 0 is passed over. A listed slot may have no tile, hence the pointer check.
    for (qint16 slot = 1; slot < DeviceTables::kSlotCount; ++slot) {
        const DeviceEntry& e = DeviceTables::DeviceTable[slot];
        if (e.Listed == 0) continue;
        if (DeviceSlots::DeviceTile* tile = views->Tiles().Find(slot)) tile->SetTileEnabled(!lock);
        if (e.EditOpen != 0) views->SetEditWindowEnabled(slot, !lock);
    }
    views->SetGroupWindowsEnabled(!lock);
    views->SetMainWindowLockControl(!lock);
}

void SyncChannelToggle(DeviceSlots::DeviceViews* views, qint16 slot, qint16 ch) {
    if (!views || !DeviceTables::IsValidSlot(slot) || ch < 0 || ch > 3) return;
    if (views->Slots().EditChannel[slot] != ch) return;
    // An enabled PEQ counts as not grouped, so a call is made only when the group bit and that
    // state disagree; 1 with a disabled PEQ is already in step.
    const qint16 g = BitBytes::GetBit(0, DeviceTables::DeviceSettings[slot][kGroupBandsB + ch]);
    const bool enabled = views->InputPeqEnabled(slot);
    if (g == 1 && enabled)
        views->SetInputPeqGrouped(slot, true);
    else if (g == 0 && !enabled)
        views->SetInputPeqGrouped(slot, false);
}

}  // namespace SlotWindows
