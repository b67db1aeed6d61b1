// eqwizard/bridge/wizarddevicelink.h — the device and AEQ commands of eqwizard, framed for
// rackpilot's bridge (the tool never talks to the amplifier itself).
//
// Every frame goes to rackpilot as the link's slot, ToolLink::Address(); the frames and the
// device frames inside them are the bridge and device codecs' (common/bridge/bridgeframe.h,
// common/device/deviceframe.h).
#pragma once
#include <QtGlobal>
#include <optional>
#include <span>
#include <vector>

#include "eqwizard/bridge/toollink.h"

namespace eqwizard::DeviceLink {

// The device's reply to a forwarded command, and whether rackpilot's link to the amplifier was
// still up after it (byte 5 of the bridge answer).
struct DeviceReply {
    std::vector<quint8> Bytes;
    bool Connected = false;
};

// Forwards one device command (21: a block write of the first p4 x 256 + p5 bytes of payload)
// and returns the device's reply. nullopt when
// the bridge exchange failed, the reply does not echo bytes 0..2, or the lengths do not fit (a
// payload shorter than the block or above Platform::kMaxForwardPayload, a reply above
// kMaxDeviceReply).
inline constexpr std::size_t kMaxDeviceReply = 2049;
std::optional<DeviceReply> SendDeviceCommandViaBridge(ToolLink& link, quint8 command, quint8 p1,
                                                      quint8 p2, quint8 p3, quint8 p4, quint8 p5,
                                                      quint8 p6, quint8 p7, quint8 p8,
                                                      std::span<const quint8> payload = {});

// One AEQ command (30, 31, 32, 33, 34, 36) with value n and parameter v, connecting first if
// needed. Reply byte 5 when a 6-byte reply echoing bytes 0..2 arrived (for 36 the channel's lock
// state, non-zero when locked; for 32 non-zero while the device is connected); nullopt for an empty
// answer (rackpilot's refusal), and, nothing sent, for n beyond SendBuffer or a command outside
// the list.
std::optional<quint8> SendBridgeCommand(ToolLink& link, quint8 command, qint32 n, quint8 v);

}  // namespace eqwizard::DeviceLink
