// rackpilot/mainwin/announcepacket.h — the amplifiers' UDP announcement.
//   0      0x46
//   1, 2   not interpreted (counted in the checksum)
//   3..8   unique id
//   9..24  name, Windows-1252, blank padded on the right
//   25     sum of bytes 0..24 modulo 256
#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>
#include <span>

inline constexpr std::size_t kAnnouncePacketSize = 26;

struct AnnouncePacket {
    QString UniqueId;  // 12 upper-case hex digits, the form of DeviceEntry.UniqueId
    QString Name;      // trailing blanks (0x20 only) removed; other bytes, 0 included, kept
};

// nullopt unless msg has exactly 26 bytes, byte 0 is 0x46 and the checksum holds.
std::optional<AnnouncePacket> DecodeAnnouncePacket(std::span<const quint8> msg);
