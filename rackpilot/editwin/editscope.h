// rackpilot/editwin/editscope.h — EditScope: held for one user edit of the edit window, it shows
// what the amplifier holds when the device exchange fails during the edit.
#pragma once
#include <QtGlobal>

#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/lostreply.h"

struct EditWindowControls;

namespace EditHandlers {

// Held for one user edit of the current device. When the device was on-line at the start and an
// exchange failed during the edit (the link then marks it off-line and tells the user once), the
// end of the scope finds out what the amplifier holds: it is reached again and the blocks the
// edit touched are read back, so the window shows what the amplifier took (its reply was lost) or
// did not take (the frame was lost). An amplifier that cannot be reached stays off-line, its
// images back as it confirmed them last (or, for a command that keeps what each of its own steps
// confirmed, as the command left them), to be read back once it answers again. The window is
// shown again without sending. An off-line device keeps the edit: nothing was sent, nothing
// failed.
class EditScope {
public:
    enum class Unreachable { PutBack, KeepConfirmed };
    explicit EditScope(EditWindowControls& c, Unreachable whenUnreachable = Unreachable::PutBack);
    ~EditScope();
    EditScope(const EditScope&) = delete;
    EditScope& operator=(const EditScope&) = delete;

private:
    EditWindowControls& m_c;
    qint16 m_device;
    bool m_online;
    Unreachable m_whenUnreachable;
    DeviceSlots::HeldState m_before;
};

}  // namespace EditHandlers
