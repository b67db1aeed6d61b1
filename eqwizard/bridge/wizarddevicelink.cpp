/*
 * Turns device and AEQ commands into bridge frames, sends them over a ToolLink and accepts an
 * answer only if it matches the slot and command of the request. Device commands travel as a whole
 * device frame inside a bridge frame and need a link that is already connected. AEQ commands
 * connect on demand, and those with a payload take it from the link's SendBuffer, which the caller
 * fills beforehand.
 */
#include "eqwizard/bridge/wizarddevicelink.h"

#include <QByteArray>
#include <vector>

#include "common/bridge/bridgeframe.h"
#include "common/device/deviceframe.h"

namespace eqwizard::DeviceLink {

namespace {

namespace Cmd = Platform::BridgeCommand;
constexpr int kAnswerBytes = 6;

}  // namespace

std::optional<DeviceReply> SendDeviceCommandViaBridge(ToolLink& link, quint8 command, quint8 p1,
                                                      quint8 p2, quint8 p3, quint8 p4, quint8 p5,
                                                      quint8 p6, quint8 p7, quint8 p8,
                                                      std::span<const quint8> payload) {
    // Bus id 0: rackpilot puts in the amplifier's own.
    std::vector<quint8> device;
    if (command == DeviceCommand::CmdWriteBlock) {
        // Block length, high byte first: p4 = 0x01 and p5 = 0x91 give 401. Payload bytes beyond it
        // are not sent, and p6 to p8 play no part in a block write.
        const int d = p4 * 256 + p5;
        if (d > int(Platform::kMaxForwardPayload) || std::size_t(d) > payload.size())
            return std::nullopt;
        device = DeviceFrame::BuildWithPayload(0, command, {p1, p2, p3, p4, p5},
                                               payload.first(std::size_t(d)));
    } else {
        const auto f = DeviceFrame::Build(0, command, {p1, p2, p3, p4, p5, p6, p7, p8});
        device.assign(f.begin(), f.end());
    }
    const std::size_t r = DeviceFrame::ReplyLength(command, p4, p5);
    if (r > kMaxDeviceReply) return std::nullopt;

    const quint8 slot = quint8(link.Address().DeviceSlot);
    // Command 20 with p4 = 1 and p5 = 0 gives r = 261, and the 8 header bytes make the awaited
    // answer 269 bytes long.
    const std::size_t answerBytes = r + Platform::kForwardHeaderBytes;
    const QByteArray request =
        Platform::BridgeFrameBytes(Platform::ForwardRequest(slot, device, r));
    if (link.WriteDataToServer(request, qint32(answerBytes)) != 0) return std::nullopt;
    // A reply to another request stores nothing and fails the call.
    const auto answer = Platform::DecodeBridgeFrame(link.ReceiveBuffer);
    if (!answer || !Platform::AnswersRequest(*answer, slot, Cmd::CmdDeviceFrame))
        return std::nullopt;
    const auto reply = Platform::ForwardedReply(*answer, answerBytes);
    if (!reply) return std::nullopt;
    // A parameter other than 1 still returns the device's bytes, so callers must look at Connected
    // as well as at whether a value came back.
    return DeviceReply{std::vector<quint8>(reply->begin(), reply->end()), answer->Parameter == 1};
}

std::optional<quint8> SendBridgeCommand(ToolLink& link, quint8 command, qint32 n, quint8 v) {
    const bool withPayload = command == Cmd::CmdLoadPeqBands || command == Cmd::CmdLoadFirTaps;
    const bool plain = command == Cmd::CmdSetPeqBypass || command == Cmd::CmdSetFirBypass ||
                       command == Cmd::CmdQueryDeviceReady || command == Cmd::CmdQueryLockState;
    if (!withPayload && !plain) return std::nullopt;
    // Keeps the cast to quint16 lossless and the copy inside SendBuffer: 4097 payload bytes pass,
    // 4098 do not.
    if (n < 0 || n > 0xFFFF || (withPayload && n > int(link.SendBuffer.size())))
        return std::nullopt;
    if (!link.ConnectToServer()) return std::nullopt;

    const quint8 slot = quint8(link.Address().DeviceSlot);
    Platform::BridgeFrame frame{slot, command, quint16(n), v, {}};
    if (withPayload) frame.Payload.assign(link.SendBuffer.begin(), link.SendBuffer.begin() + n);

    if (link.WriteDataToServer(Platform::BridgeFrameBytes(frame), kAnswerBytes) != 0)
        return std::nullopt;
    const auto answer = Platform::DecodeBridgeFrame(link.ReceiveBuffer);
    if (!answer || !Platform::AnswersRequest(*answer, slot, command)) return std::nullopt;
    // Zero is a valid answer and differs from nullopt.
    return answer->Parameter;
}

}  // namespace eqwizard::DeviceLink
