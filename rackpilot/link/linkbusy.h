// rackpilot/link/linkbusy.h — the flag a dialog or a multi-command operation holds up while it
// runs; what waits for the operation to end (the failure notice, timers) reads it.
#pragma once
#include <QtGlobal>

namespace DeviceLink {

inline qint16 Busy = 0;  // -1 during dialogs and multi-command operations; ResetState clears it

}  // namespace DeviceLink
