/*
 * Checks an announcement datagram and extracts the amplifier's id and name.
 */
#include "rackpilot/mainwin/announcepacket.h"

#include "platform/cp1252.h"
#include "rackpilot/link/numbertext.h"

namespace {
constexpr quint8 kMarker = 0x46;
constexpr std::size_t kIdOffset = 3, kIdSize = 6;
constexpr std::size_t kNameOffset = 9, kNameSize = 16;
constexpr std::size_t kChecksum = 25;
}  // namespace

std::optional<AnnouncePacket> DecodeAnnouncePacket(std::span<const quint8> msg) {
    // The size is tested first; the fixed offsets below rely on it.
    if (msg.size() != kAnnouncePacketSize || msg[0] != kMarker) return std::nullopt;
    quint8 sum = 0;
    // The cast keeps the sum modulo 256: 250 + 10 gives 4.
    for (std::size_t i = 0; i < kChecksum; ++i) sum = quint8(sum + msg[i]);
    if (sum != msg[kChecksum]) return std::nullopt;
    AnnouncePacket p;
    for (quint8 b : msg.subspan(kIdOffset, kIdSize)) p.UniqueId += NumberText::ByteToHex(b);
    // A name of blanks alone ends up empty.
    auto name = msg.subspan(kNameOffset, kNameSize);
    while (!name.empty() && name.back() == ' ') name = name.first(name.size() - 1);
    p.Name = Platform::DecodeCp1252(name);
    return p;
}
