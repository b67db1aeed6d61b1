// common/bridge/bridgeframe.cpp
#include "common/bridge/bridgeframe.h"

#include "platform/bytes.h"

namespace Platform {

// Turns bridge frames into their wire bytes and back, and builds and checks answers. The functions
// share no state and hand BridgeFrame values along. Forwarding adds a second layer inside the
// payload: ForwardRequest and ForwardAnswer put a two-byte answer length before the device bytes,
// and DecodeForwardRequest and ForwardedReply take that layer off once the frame header has been
// decoded.
std::vector<quint8> EncodeBridgeFrame(const BridgeFrame& frame) {
    ByteWriter w;
    w.U8(frame.Slot);
    w.U8(kBridgeIdByte);
    w.U8(frame.Command);
    w.U16BE(frame.Value);
    w.U8(frame.Parameter);
    w.Put(frame.Payload);
    return w.Take();
}

std::optional<BridgeFrame> DecodeBridgeFrame(std::span<const quint8> bytes) {
    ByteReader r(bytes);
    BridgeFrame f;
    quint8 id = 0;
    // The id is compared only after the reads have succeeded; exactly 6 bytes give a frame with an
    // empty payload.
    if (!r.U8(f.Slot) || !r.U8(id) || !r.U8(f.Command) || !r.U16BE(f.Value) ||
        !r.U8(f.Parameter) || id != kBridgeIdByte)
        return std::nullopt;
    r.Take(r.Remaining(), f.Payload);
    return f;
}

QByteArray BridgeFrameBytes(const BridgeFrame& frame) {
    const std::vector<quint8> b = EncodeBridgeFrame(frame);
    return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

std::optional<BridgeFrame> DecodeBridgeFrame(const QByteArray& bytes) {
    return DecodeBridgeFrame(std::span<const quint8>(
        reinterpret_cast<const quint8*>(bytes.constData()), std::size_t(bytes.size())));
}

BridgeFrame BridgeAnswer(const BridgeFrame& request, quint8 result) {
    return {request.Slot, request.Command, request.Value, result, {}};
}

bool AnswersRequest(const BridgeFrame& answer, quint8 slot, quint8 command) {
    return answer.Slot == slot && answer.Command == command;
}

// Bytes 6..7 of a forward request and of its answer (the first two payload bytes).
constexpr std::size_t kAnswerLengthBytes = kForwardHeaderBytes - kBridgeHeaderBytes;

BridgeFrame ForwardRequest(quint8 slot, std::span<const quint8> deviceFrame,
                           std::size_t deviceReplyBytes) {
    ByteWriter w;
    // The announced length counts the 6 header bytes and these 2 length bytes too, so a 10-byte
    // device reply is announced as 18. The sum has to fit in 16 bits.
    w.U16BE(quint16(deviceReplyBytes + kForwardHeaderBytes));
    w.Put(deviceFrame);
    return {slot, BridgeCommand::CmdDeviceFrame, quint16(deviceFrame.size()), 0, w.Take()};
}

std::optional<ForwardedFrame> DecodeForwardRequest(const BridgeFrame& request) {
    ByteReader r(request.Payload);
    quint16 answerBytes = 0;
    ForwardedFrame f;
    if (request.Command != BridgeCommand::CmdDeviceFrame || !r.U16BE(answerBytes) ||
        !r.Take(request.Value, f.DeviceFrame))
        return std::nullopt;
    f.AnswerBytes = answerBytes;
    return f;
}

BridgeFrame ForwardAnswer(const BridgeFrame& request, std::size_t answerBytes, quint8 deviceState,
                          std::span<const quint8> deviceReply) {
    // Value stays that of the request, so it still gives the length of the forwarded frame, not of
    // the reply.
    BridgeFrame a = BridgeAnswer(request, deviceState);
    ByteWriter w;
    w.U16BE(quint16(answerBytes));
    w.Put(deviceReply);
    a.Payload = w.Take();
    return a;
}

std::optional<std::vector<quint8>> ForwardedReply(const BridgeFrame& answer,
                                                  std::size_t answerBytes) {
    // The first test keeps the subtraction from wrapping. For answerBytes 18 the payload needs 12
    // bytes, and its bytes 2 to 11 are returned; 8 gives an empty reply.
    if (answerBytes < kForwardHeaderBytes ||
        answer.Payload.size() < answerBytes - kBridgeHeaderBytes)
        return std::nullopt;
    return std::vector<quint8>(
        answer.Payload.begin() + kAnswerLengthBytes,
        answer.Payload.begin() + std::ptrdiff_t(answerBytes - kBridgeHeaderBytes));
}

}  // namespace Platform
