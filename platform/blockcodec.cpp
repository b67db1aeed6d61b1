/*
 * Packs a block of bytes as a 4-byte little-endian raw length, a zlib stream and a CRC-32 over
 * both. Decode checks the stated length and the CRC before it inflates anything, and returns no
 * value when a check fails.
 */
#include "platform/blockcodec.h"

#include <zlib.h>

#include <algorithm>

#include "platform/bytes.h"

namespace Platform {
namespace {
constexpr std::size_t kLengthBytes = 4;
constexpr std::size_t kCrcBytes = 4;

quint32 Crc32(std::span<const quint8> bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    return quint32(crc32(crc, bytes.data(), uInt(bytes.size())));
}
}  // namespace

std::optional<std::vector<quint8>> BlockCodec::Encode(std::span<const quint8> raw) const {
    if (raw.size() > kMaxRawSize) return std::nullopt;
    // compressBound gives the worst-case size; compress2 then puts the real size in streamSize,
    // and the buffer is cut to it.
    uLongf streamSize = compressBound(uLong(raw.size()));
    std::vector<quint8> stream(streamSize);
    if (compress2(stream.data(), &streamSize, raw.data(), uLong(raw.size()), Z_BEST_COMPRESSION) !=
        Z_OK)
        return std::nullopt;
    stream.resize(streamSize);

    ByteWriter w;
    w.U32LE(quint32(raw.size()));
    w.Put(stream);
    // At this point w holds the length and the stream, so the CRC covers both but not itself.
    w.U32LE(Crc32(w.Bytes()));
    return w.Take();
}

std::optional<std::vector<quint8>> BlockCodec::Decode(std::span<const quint8> encoded,
                                                      std::size_t maxRawSize) const {
    if (encoded.size() < kLengthBytes + kCrcBytes) return std::nullopt;
    const auto body = encoded.first(encoded.size() - kCrcBytes);
    ByteReader r(body);
    quint32 rawSize = 0;
    // The limit is tested before the buffer is allocated, so a huge stated length costs no memory.
    if (!r.U32LE(rawSize) || rawSize > std::min(maxRawSize, kMaxRawSize)) return std::nullopt;
    ByteReader trailer(encoded.last(kCrcBytes));
    quint32 crc = 0;
    if (!trailer.U32LE(crc) || crc != Crc32(body)) return std::nullopt;
    const auto stream = body.subspan(kLengthBytes);

    // One spare byte: a stream that inflates to more than the stated length fails below.
    std::vector<quint8> raw(std::size_t(rawSize) + 1);
    uLongf rawLen = uLongf(raw.size());
    uLong streamLen = uLong(stream.size());
    // uncompress2 sets streamLen to the bytes it used, so bytes left over after the stream are
    // noticed.
    if (uncompress2(raw.data(), &rawLen, stream.data(), &streamLen) != Z_OK || rawLen != rawSize ||
        streamLen != stream.size())  // the stream must end the body
        return std::nullopt;
    raw.resize(rawSize);
    return raw;
}

}  // namespace Platform
