// eqwizard/shell/tests/handoverwriter.h — writes the hand-over file rackpilot's AEQ launch
// writes for one listed, connected device in its factory-blank state, with chosen program bytes.
// The system tests hold it against rackpilot's own writer byte for byte.
#pragma once
#include <QString>
#include <array>
#include <utility>
#include <vector>

#include "common/device/devicerecords.h"
#include "common/device/programimage.h"
#include "platform/blockcodec.h"
#include "platform/bytes.h"
#include "platform/savefile.h"

namespace HandOverTest {

struct Device {
    qint16 Slot = 5;
    qint16 Channel = 5;
    QString Name = QStringLiteral("Amp1");
    qint16 Link = 2;
    QString Address = QStringLiteral("10.0.0.7");
    qint16 Language = 0;
    qint32 Port = 7100;
    // Bytes of the device's program image (offset, value) as rackpilot holds them.
    std::vector<std::pair<int, quint8>> ProgramBytes;
};

// The device-form offset of a program image byte: a per-channel table's element-major memory
// byte moves to its channel-major place, every other byte keeps its offset.
inline int DeviceOffset(int memoryOffset) {
    for (const DeviceTables::BlockField& f : DeviceTables::ProgramLayout()) {
        if (f.Rows == 0) continue;
        for (int ch = 0; ch < DeviceTables::kChannelCount; ++ch)
            for (int k = 0; k < f.Rows; ++k)
                if (DeviceTables::TableByte(f.Offset, ch, k) == memoryOffset)
                    return f.Offset + ch * f.Rows + k;
    }
    return memoryOffset;
}

inline bool Write(const QString& path, const Device& d) {
    constexpr int kSettingsBytes = 192;
    std::array<quint8, 4096> raw{};
    for (const auto& [offset, value] : d.ProgramBytes)
        raw[std::size_t(kSettingsBytes + DeviceOffset(offset))] = value;
    const auto encoded = Platform::BlockCodec().Encode(raw);
    if (!encoded || encoded->empty()) return false;

    DeviceEntry e;
    e.Listed = -1;
    e.Connected = -1;
    e.Link = d.Link;
    e.Address = d.Address;
    e.Name = d.Name;

    Platform::ByteWriter w;
    w.I16LE(d.Slot);
    w.I16LE(d.Channel);
    w.U8(0x46);
    w.I32LE(d.Port);
    w.I32LE(0);  // main window handle
    if (!EncodeDeviceEntry(w, e)) return false;
    w.I16LE(qint16(encoded->size() - 1));
    w.I16LE(qint16(raw.size() - 1));
    for (quint8 b : *encoded) w.U8(b);
    if (!EncodeProgramListRecord(w, ProgramListRecord{})) return false;
    w.I16LE(d.Language);
    return Platform::SaveWholeFile(path, w.Bytes(), Platform::FileMode::OwnerOnly);
}

}  // namespace HandOverTest
