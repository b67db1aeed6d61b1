// rackpilot/link/slotwindows.h — module SlotWindows: every device window locked or unlocked at
// once, and the edit window's grouped mark of an input kept in step with the settings.
#pragma once
#include <QtGlobal>

namespace SlotWindows {

// Enables (lock false) or disables (lock true) every device, edit and group window.
void LockAllWindows(bool lock);
// Keeps the grouped mark of the edit window's input PEQ in step with settings byte 86 + ch.
void SyncChannelToggle(qint16 slot, qint16 ch);

}  // namespace SlotWindows
