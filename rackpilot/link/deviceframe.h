// rackpilot/link/deviceframe.h — the bytes of a device command frame and the decoding of the
// identify and model-query replies. Every frame sent to an amplifier is built here.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace DeviceFrame {

inline constexpr quint8 kStart = 0xF0;
inline constexpr quint8 kMaker = 0x46;  // also byte 4 of a valid identify reply
inline constexpr quint8 kEnd = 0xF7;
inline constexpr std::size_t kFrameSize = 13;
inline constexpr std::size_t kWriteHeadSize = 5;  // a2 a1 a0 nH nL of a block write

// F0 46 busId cmd p1..p8 F7.
std::array<quint8, kFrameSize> Build(quint8 busId, quint8 cmd, const std::array<quint8, 8>& p);

// Block write: F0 46 busId cmd a2 a1 a0 nH nL, the payload, F7. head holds a2..nL; the payload
// is sent as given (its length is the caller's to match nH nL).
std::vector<quint8> BuildWithPayload(quint8 busId, quint8 cmd,
                                     const std::array<quint8, kWriteHeadSize>& head,
                                     std::span<const quint8> payload);

// Model byte: model in the high nibble, bit 3 set when the unit must not be used by this
// program, variant in bits 0..2.
struct ModelByte {
    qint16 Model = 0;
    qint16 Variant = 0;
    bool Foreign = false;  // bit 3
};
ModelByte DecodeModelByte(quint8 b);

// Identify reply (30 bytes): 2 bus id, 4 0x46, 6..11 unique id, 12 model byte, 13..28 name.
struct IdentifyReply {
    quint8 BusId = 0;
    QString UniqueId;  // 12 upper-case hex digits, byte 6 first
    quint8 ModelByteRaw = 0;
    ModelByte Model;
    QString Name;  // 16 Windows-1252 bytes as stored, not trimmed
    bool MakerOk = false;  // byte 4 is 0x46; callers refuse the reply otherwise
};
inline constexpr std::size_t kIdentifyReplySize = 30;
// Empty when the reply is shorter than 29 bytes.
std::optional<IdentifyReply> DecodeIdentifyReply(std::span<const quint8> reply);

// Model-query reply (13 bytes): the model byte at 4.
inline constexpr std::size_t kModelReplyByte = 4;
// Empty when the reply is too short to hold the model byte.
std::optional<ModelByte> DecodeModelReply(std::span<const quint8> reply);

}  // namespace DeviceFrame
