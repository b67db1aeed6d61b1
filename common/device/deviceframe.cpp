/*
 * Translates between command or reply bytes and plain values. Build and BuildWithPayload lay out
 * the two shapes of command frame, and Decode accepts exactly these shapes, so it reverses both.
 * ReplyLength gives the byte count to expect for a command, and the two reply decoders pick fields
 * out of the received bytes by fixed offset. The functions keep no state, and the decoders report
 * unusable input as nullopt.
 */
#include "common/device/deviceframe.h"

#include "platform/cp1252.h"

namespace DeviceFrame {
namespace {
// The offsets from here to kNameSize describe the identify reply; kBusIdAt also holds for command
// frames, and the last two offsets are for command frames alone.
constexpr std::size_t kBusIdAt = 2;
constexpr std::size_t kMakerAt = 4;
constexpr std::size_t kUniqueIdAt = 6;
constexpr std::size_t kUniqueIdSize = 6;
constexpr std::size_t kModelAt = 12;
constexpr std::size_t kNameAt = 13;
constexpr std::size_t kNameSize = 16;
constexpr std::size_t kCommandAt = 3;
constexpr std::size_t kWriteLengthAt = 7;  // nH nL of a block write

using namespace DeviceCommand;
}  // namespace

std::array<quint8, kFrameSize> Build(quint8 busId, quint8 cmd, const std::array<quint8, 8>& p) {
    return {kStart, kMaker, busId, cmd, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], kEnd};
}

std::vector<quint8> BuildWithPayload(quint8 busId, quint8 cmd,
                                     const std::array<quint8, kWriteHeadSize>& head,
                                     std::span<const quint8> payload) {
    std::vector<quint8> f{kStart, kMaker, busId, cmd};
    // Four leading bytes, the five of head, the payload and the end byte: 10 + n in total, the
    // size Decode checks for.
    f.reserve(4 + head.size() + payload.size() + 1);
    f.insert(f.end(), head.begin(), head.end());
    f.insert(f.end(), payload.begin(), payload.end());
    f.push_back(kEnd);
    return f;
}

std::size_t ReplyLength(quint8 cmd, quint8 p4, quint8 p5) {
    switch (cmd) {
        case CmdIdentify:
            return kIdentifyReplySize;
        case CmdReadBlock:
            // For example p4 = 1 and p5 = 4 give 256 + 4 + 5 = 265 bytes.
            return std::size_t(p4) * 256 + p5 + 5;
        case CmdReadIpSettings:
            return 17;
        case CmdReadMeters:
            return 55;
        case CmdRelease:
        case CmdTestWrite:
        case CmdTestRead:
        case CmdModelQuery:
            return 13;
        default:
            return 5;
    }
}

std::optional<Decoded> Decode(std::span<const quint8> frame) {
    // Requires at least 9 bytes, so that the length bytes at 7 and 8 can be read before the exact
    // size is known. The size test must stay first, as it guards the indexing after it.
    if (frame.size() <= kWriteLengthAt + 1 || frame[0] != kStart || frame[1] != kMaker ||
        frame.back() != kEnd)
        return std::nullopt;
    Decoded d;
    d.BusId = frame[kBusIdAt];
    d.Command = frame[kCommandAt];
    const auto params = frame.subspan(kCommandAt + 1);
    if (d.Command == CmdWriteBlock) {
        const std::size_t n = std::size_t(frame[kWriteLengthAt]) * 256 + frame[kWriteLengthAt + 1];
        // Length bytes 01 00 mean n = 256 and so a frame of exactly 266 bytes; a shorter or longer
        // one is refused.
        if (frame.size() != 4 + kWriteHeadSize + n + 1) return std::nullopt;
        // Fills P[0] to P[4]; the other three stay zero.
        std::copy_n(params.begin(), kWriteHeadSize, d.P.begin());
        // params starts at byte 4, so the payload starts at frame byte 9 and stops before the end
        // byte.
        d.Payload.assign(params.begin() + kWriteHeadSize, params.end() - 1);
    } else {
        if (frame.size() != kFrameSize) return std::nullopt;
        std::copy_n(params.begin(), d.P.size(), d.P.begin());
    }
    return d;
}

// 0x2B, for example, gives model 2, variant 3 and Foreign true.
ModelByte DecodeModelByte(quint8 b) { return {qint16(b >> 4), qint16(b & 0x07), (b & 0x08) != 0}; }

std::optional<IdentifyReply> DecodeIdentifyReply(std::span<const quint8> reply) {
    // 13 + 16 = 29 bytes reach the end of the name; the byte after it is not needed.
    if (reply.size() < kNameAt + kNameSize) return std::nullopt;
    IdentifyReply r;
    r.MakerOk = reply[kMakerAt] == kMaker;
    r.BusId = reply[kBusIdAt];
    // Padding to two digits keeps the id at 12 characters: 0x0A adds "0A", not "A".
    for (std::size_t i = 0; i < kUniqueIdSize; ++i)
        r.UniqueId +=
            QStringLiteral("%1").arg(reply[kUniqueIdAt + i], 2, 16, QLatin1Char('0')).toUpper();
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
