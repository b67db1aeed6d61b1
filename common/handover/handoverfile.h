// common/handover/handoverfile.h — the hand-over file rackpilot writes when it starts eqwizard
// for one channel, and eqwizard reads. Little-endian, no padding: i16 slot, i16 channel, u8 id
// byte, i32 bridge port, i32 main window, DeviceEntry (file form), i16 encoded bound (bytes - 1),
// i16 4095, the BlockCodec form of the 4096-byte raw block, ProgramListRecord (file form), i16
// language.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "common/device/devicerecords.h"
#include "common/bridge/bridgeframe.h"

namespace HandoverFile {

inline constexpr int kRawBlockSize = 4096;
inline constexpr int kSettingsBytes = 192;  // settings 0..191, program block after
inline constexpr int kProgramBytes = 1152;  // 192..1343; zeros after

struct Contents {
    qint16 Slot = 0;
    qint16 Channel = 0;
    quint8 IdByte = Platform::kBridgeIdByte;
    qint32 BridgePort = 0;
    qint32 MainWindow = 0;
    DeviceEntry Device;
    std::array<quint8, kRawBlockSize> RawBlock{};
    ProgramListRecord ProgramList;
    qint16 Language = 0;
};

// The largest file: the fixed head (13 bytes), a device record and a program list whose texts
// hold 32767 bytes each, two bounds, a codec block of 32768 bytes (its bound is an i16), the
// language.
inline constexpr qint64 kMaxBytes =
    13 + MaxDeviceEntryBytes() + 2 + 2 + 32768 + MaxProgramListRecordBytes() + 2;

// The file's bytes; nullopt when a text has no file form or the block does not encode to
// 1..32768 bytes.
std::optional<std::vector<quint8>> Encode(const Contents& c);
// nullopt for bytes that do not parse: short, a negative bound, a block that does not decode to
// kRawBlockSize bytes, bytes left over. The fields' values are not checked.
std::optional<Contents> Decode(std::span<const quint8> bytes);

// Encodes c and writes it to path through a temporary file and a rename, with mode 0600. False,
// with no file changed, when it does not encode or cannot be written.
bool Write(const QString& path, const Contents& c);

}  // namespace HandoverFile
