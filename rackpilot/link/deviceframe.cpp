/*
 * Puts device frames together and takes identify and model-query replies apart, without keeping
 * state or touching a link. The two builders differ in length: one gives the fixed 13-byte frame,
 * the other grows with its payload. Both decoders check the reply's length before they index it
 * and split the model byte through the same function.
 */
#include "rackpilot/link/deviceframe.h"

#include "platform/cp1252.h"
#include "rackpilot/link/commonhelpers.h"

namespace DeviceFrame {
namespace {
constexpr std::size_t kBusIdAt = 2;
constexpr std::size_t kMakerAt = 4;
constexpr std::size_t kUniqueIdAt = 6;
constexpr std::size_t kUniqueIdSize = 6;
constexpr std::size_t kModelAt = 12;
constexpr std::size_t kNameAt = 13;
constexpr std::size_t kNameSize = 16;
}  // namespace

std::array<quint8, kFrameSize> Build(quint8 busId, quint8 cmd, const std::array<quint8, 8>& p) {
    return {kStart, kMaker, busId, cmd, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], kEnd};
}

std::vector<quint8> BuildWithPayload(quint8 busId, quint8 cmd,
                                     const std::array<quint8, kWriteHeadSize>& head,
                                     std::span<const quint8> payload) {
    std::vector<quint8> f{kStart, kMaker, busId, cmd};
    f.reserve(4 + head.size() + payload.size() + 1);
    f.insert(f.end(), head.begin(), head.end());
    f.insert(f.end(), payload.begin(), payload.end());
    f.push_back(kEnd);
    return f;
}

ModelByte DecodeModelByte(quint8 b) {
    // 0x2B, for example, gives model 2, variant 3 and Foreign true.
    return {qint16(b >> 4), qint16(b & 0x07), (b & 0x08) != 0};
}

std::optional<IdentifyReply> DecodeIdentifyReply(std::span<const quint8> reply) {
    // The name ends at 13 + 16 = 29, so the 30th byte is not needed.
    if (reply.size() < kNameAt + kNameSize) return std::nullopt;
    IdentifyReply r;
    // A wrong byte is only recorded; the other fields are still filled.
    r.MakerOk = reply[kMakerAt] == kMaker;
    r.BusId = reply[kBusIdAt];
    for (std::size_t i = 0; i < kUniqueIdSize; ++i)
        r.UniqueId += CommonHelpers::ByteToHex(reply[kUniqueIdAt + i]);
    r.ModelByteRaw = reply[kModelAt];
    r.Model = DecodeModelByte(reply[kModelAt]);
    r.Name = Platform::DecodeCp1252Name(reply.subspan(kNameAt, kNameSize));
    return r;
}

std::optional<ModelByte> DecodeModelReply(std::span<const quint8> reply) {
    if (reply.size() <= kModelReplyByte) return std::nullopt;
    return DecodeModelByte(reply[kModelReplyByte]);
}

}  // namespace DeviceFrame
