// common/device/deviceframe.h — the device command codes, the bytes of a command frame, the
// reply length of each command, and the decoding of a frame and of the identify and model-query
// replies. Every frame either program sends towards an amplifier is built here.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <span>
#include <vector>

// Command codes (byte 3 of a frame).
namespace DeviceCommand {
inline constexpr quint8 CmdIdentify = 0x00;
inline constexpr quint8 CmdStandby = 0x01;
inline constexpr quint8 CmdInputSource = 0x02;
inline constexpr quint8 CmdMute = 0x03;
inline constexpr quint8 CmdGain = 0x04;
inline constexpr quint8 CmdPolarity = 0x05;
inline constexpr quint8 CmdDelay = 0x06;
inline constexpr quint8 CmdRouting = 0x07;
inline constexpr quint8 CmdPeqBypass = 0x08;
inline constexpr quint8 CmdPeqBand = 0x09;
inline constexpr quint8 CmdRmsCompressor = 0x0A;
inline constexpr quint8 CmdPeakLimiter = 0x0B;
inline constexpr quint8 CmdHpLpFilter = 0x0C;
inline constexpr quint8 CmdGate = 0x0D;
inline constexpr quint8 CmdNoiseGenerator = 0x0E;
inline constexpr quint8 CmdRelease = 0x0F;
inline constexpr quint8 CmdFirLoad = 0x10;
inline constexpr quint8 CmdSpeakerDrive = 0x12;
inline constexpr quint8 CmdHardLimiter = 0x13;
inline constexpr quint8 CmdReadBlock = 0x14;
inline constexpr quint8 CmdWriteBlock = 0x15;
inline constexpr quint8 CmdReadIpSettings = 0x16;
inline constexpr quint8 CmdSetIpAddress = 0x17;
inline constexpr quint8 CmdSetSubnetMask = 0x18;
inline constexpr quint8 CmdSetGateway = 0x19;
inline constexpr quint8 CmdEqMode = 0x1A;
inline constexpr quint8 CmdReadMeters = 0x1B;
inline constexpr quint8 CmdRecallProgram = 0x1D;
inline constexpr quint8 CmdCommitProgram = 0x1E;
inline constexpr quint8 CmdStoreProgram = 0x1F;
inline constexpr quint8 CmdRecallFactory = 0x20;
inline constexpr quint8 CmdFirBypass = 0x21;
inline constexpr quint8 CmdDlf = 0x22;
inline constexpr quint8 CmdLocate = 0x23;
inline constexpr quint8 CmdPowerSaveA = 0x24;
inline constexpr quint8 CmdPowerSaveB = 0x25;
inline constexpr quint8 CmdXoverMode = 0x26;
inline constexpr quint8 CmdSetAmpGain = 0x27;
inline constexpr quint8 CmdTestWrite = 0x40;
inline constexpr quint8 CmdTestRead = 0x41;
inline constexpr quint8 CmdModelQuery = 0xEF;
}  // namespace DeviceCommand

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

// Reply bytes the device sends for a command; for a block read, the block length nH nL (p4 p5)
// plus 5. Every other command has a fixed length.
std::size_t ReplyLength(quint8 cmd, quint8 p4 = 0, quint8 p5 = 0);

// A frame as decode finds it: for a block write p holds a2 a1 a0 nH nL and Payload the n bytes;
// for any other command p1..p8.
struct Decoded {
    quint8 BusId = 0;
    quint8 Command = 0;
    std::array<quint8, 8> P{};
    std::vector<quint8> Payload;
};
// nullopt unless frame is exactly one frame: F0 46, 13 bytes (a block write: 10 + n), F7 last.
std::optional<Decoded> Decode(std::span<const quint8> frame);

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
    QString Name;          // 16 Windows-1252 bytes as stored, not trimmed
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
