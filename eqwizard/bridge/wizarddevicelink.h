// eqwizard/bridge/wizarddevicelink.h — the device and AEQ commands of eqwizard, framed for
// rackpilot's bridge (the tool never talks to the amplifier itself).
//
// Command 13 frame: slot, Id2, 13, L (2 bytes, MSB first), 0, R + 8 (2 bytes), the device frame
// of L bytes. Commands 30, 31, 32, 36: slot, Id2, cmd, n (2 bytes), v. Commands 33 and 34: the
// same six bytes, then n payload bytes from ToolLink::SendBuffer.
#pragma once
#include <QtGlobal>

#include "eqwizard/bridge/toollink.h"

namespace eqwizard::DeviceLink {

// Largest block-write payload rackpilot forwards; a longer one is refused here, unsent.
inline constexpr int kMaxForwardPayload = 401;

// Device reply length R of a command (20: p4 x 256 + p5 + 5).
int DeviceReplyLength(quint8 command, quint8 p4, quint8 p5);

// Forwards one device command (21: a block write of p4 x 256 + p5 bytes of PayloadBuffer) and
// copies the device's reply into DeviceReply; the device's connected flag follows reply byte 5.
// 0 on success; -1 when the bridge exchange failed, the reply does not echo bytes 0..2, or the
// lengths do not fit (payload above kMaxForwardPayload, reply above DeviceReply). deviceIndex is
// not used: byte 0 is always ToolStartup::DeviceSlot.
qint16 SendDeviceCommandViaBridge(ToolLink& link, qint16 deviceIndex, quint8 command, quint8 p1,
                                  quint8 p2, quint8 p3, quint8 p4, quint8 p5, quint8 p6, quint8 p7,
                                  quint8 p8);

// One AEQ command (30, 31, 32, 33, 34, 36), connecting first if needed. True when a 6-byte reply
// echoing bytes 0..2 arrived (an empty answer, rackpilot's refusal, is false). 32 stores the
// connected flag, 36 ToolStartup::LockState, from reply byte 5. False, nothing sent, for n beyond
// SendBuffer or a command outside the list.
bool SendBridgeCommand(ToolLink& link, qint16 deviceIndex, qint16 id2, qint16 command, qint32 n,
                       qint16 v);

}  // namespace eqwizard::DeviceLink
