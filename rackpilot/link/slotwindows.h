// rackpilot/link/slotwindows.h — module SlotWindows: every device window locked or unlocked at
// once, and the edit window's grouped mark of an input kept in step with the settings.
#pragma once
#include <QtGlobal>

namespace DeviceSlots {
class DeviceViews;
}

namespace SlotWindows {

// On views (nullptr: no windows, nothing happens): enables (lock false) or disables (lock true)
// every device tile, edit window and group window.
void LockAllWindows(DeviceSlots::DeviceViews* views, bool lock);
// Keeps the grouped mark of the input PEQ of views' edit window in step with settings byte
// 86 + ch; nothing without views.
void SyncChannelToggle(DeviceSlots::DeviceViews* views, qint16 slot, qint16 ch);

}  // namespace SlotWindows
