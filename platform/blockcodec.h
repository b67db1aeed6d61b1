// platform/blockcodec.h — the codec of raw program blocks stored in files (zlib).
//
// Encoded form: raw length (4 bytes, little-endian), the zlib stream of the raw bytes, then a
// CRC-32 (4 bytes, little-endian) of everything before it. Decode(Encode(x)) == x byte for byte;
// an encoded 8192-byte block takes at most 8192 + 29 bytes. A block with any byte changed,
// truncated or extended fails to decode instead of giving other bytes.
#pragma once
#include <QtGlobal>
#include <optional>
#include <span>
#include <vector>

namespace Platform {

class BlockCodec {
public:
    // Largest raw block either direction accepts.
    static constexpr std::size_t kMaxRawSize = 1 << 20;

    // nullopt when raw is larger than kMaxRawSize or zlib fails.
    std::optional<std::vector<quint8>> Encode(std::span<const quint8> raw) const;
    // nullopt for anything that is not exactly an encoded block, and for a block whose stated
    // raw length exceeds maxRawSize (the caller's expected size): refused before any allocation,
    // so the output never holds more than maxRawSize bytes.
    std::optional<std::vector<quint8>> Decode(std::span<const quint8> encoded,
                                              std::size_t maxRawSize) const;
};

}  // namespace Platform
