// platform/bridge/bridgeframe.h — BridgeFrame, one message between rackpilot and eqwizard.
#pragma once
#include <QtGlobal>
#include <optional>
#include <span>
#include <vector>

namespace Platform {

constexpr quint8 kBridgeIdByte = 0x46;
constexpr std::size_t kBridgeHeaderBytes = 6;

// Command byte (byte 2) of a BridgeFrame.
namespace BridgeCommand {
constexpr quint8 CmdDeviceFrame = 13;       // tool -> rackpilot: a whole device frame to forward
constexpr quint8 CmdSetPeqBypass = 30;      // tool -> rackpilot
constexpr quint8 CmdSetFirBypass = 31;      // tool -> rackpilot
constexpr quint8 CmdQueryDeviceReady = 32;  // tool -> rackpilot
constexpr quint8 CmdLoadPeqBands = 33;      // tool -> rackpilot, 5 bytes per band
constexpr quint8 CmdLoadFirTaps = 34;       // tool -> rackpilot, 3 bytes per tap
constexpr quint8 CmdDeviceChanged = 35;     // rackpilot -> tool, echoed
constexpr quint8 CmdQueryLockState = 36;    // tool -> rackpilot
}  // namespace BridgeCommand

// Bytes: 0 slot, 1 id byte 0x46, 2 command, 3..4 value (MSB first), 5 parameter, 6.. payload.
// Value is the payload length for commands 33 and 34 and something else for the others, so
// the codec does not tie it to the payload; handlers check it against the bytes present.
struct BridgeFrame {
    quint8 Slot = 0;  // device slot 1..32, also the tool's client id
    quint8 Command = 0;
    quint16 Value = 0;
    quint8 Parameter = 0;
    std::vector<quint8> Payload;
};

std::vector<quint8> EncodeBridgeFrame(const BridgeFrame& frame);

// Fails when fewer than 6 bytes are present or byte 1 is not 0x46; the rest is the payload.
std::optional<BridgeFrame> DecodeBridgeFrame(std::span<const quint8> bytes);

}  // namespace Platform
