// eqwizard/shell/devicelinkbuffers.h — the buffers of module eqwizard::DeviceLink that the shell's
// helpers and the bridge routines share: the buffers of the last device exchange.
#pragma once
#include <QtGlobal>
#include <array>

namespace eqwizard::DeviceLink {

extern std::array<quint8, 2049> DeviceReply;   // the device's reply of the last command-13 exchange
extern std::array<quint8, 801> PayloadBuffer;  // payload of the next forwarded block write
extern bool ControlsUpdating;                  // true while the tool itself sets up-down controls

void ResetState();

}  // namespace eqwizard::DeviceLink
