// common/bridge/bridgeframe.h — BridgeFrame, one message between rackpilot and eqwizard.
#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <optional>
#include <span>
#include <vector>

namespace Platform {

// Byte 1 of every bridge frame; the hand-over file carries it too.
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
QByteArray BridgeFrameBytes(const BridgeFrame& frame);  // the same bytes, for the sockets

// Fails when fewer than 6 bytes are present or byte 1 is not 0x46; the rest is the payload.
std::optional<BridgeFrame> DecodeBridgeFrame(std::span<const quint8> bytes);
std::optional<BridgeFrame> DecodeBridgeFrame(const QByteArray& bytes);

// A request's bytes 0..4 and one result byte at 5, no payload: the answer to commands 30..36
// and to the device-changed notice (whose answer echoes its flags).
BridgeFrame BridgeAnswer(const BridgeFrame& request, quint8 result);

// True when an answer carries the slot, id byte and command of the request it answers.
bool AnswersRequest(const BridgeFrame& answer, quint8 slot, quint8 command);

// Command 13, a device frame rackpilot forwards to the amplifier. Request: Value = the device
// frame's length L, Parameter 0, payload = the answer's length (device reply + 8, MSB first),
// then the L frame bytes. Answer: the request's bytes 0..4, the device state at 5 (1 connected),
// the answer's length again at 6..7, then the device's reply.
constexpr std::size_t kForwardHeaderBytes = 8;
// Longest block-write payload a forwarded frame may carry (rackpilot's device payload buffer).
constexpr std::size_t kMaxForwardPayload = 401;
BridgeFrame ForwardRequest(quint8 slot, std::span<const quint8> deviceFrame,
                           std::size_t deviceReplyBytes);
struct ForwardedFrame {
    std::size_t AnswerBytes = 0;  // the whole answer, header included
    std::vector<quint8> DeviceFrame;
};
// nullopt unless command 13 whose payload holds the answer length and L frame bytes (bytes
// past them are not part of the frame).
std::optional<ForwardedFrame> DecodeForwardRequest(const BridgeFrame& request);
BridgeFrame ForwardAnswer(const BridgeFrame& request, std::size_t answerBytes, quint8 deviceState,
                          std::span<const quint8> deviceReply);
// The device reply of a forward answer: its bytes from 8 up to answerBytes; nullopt when the
// answer is shorter.
std::optional<std::vector<quint8>> ForwardedReply(const BridgeFrame& answer,
                                                  std::size_t answerBytes);

}  // namespace Platform
