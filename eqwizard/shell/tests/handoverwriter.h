// eqwizard/shell/tests/handoverwriter.h — writes the hand-over file rackpilot's AEQ launch
// writes for one listed, connected device in its factory-blank state, with chosen program bytes.
// The system tests hold it against rackpilot's own writer byte for byte.
#pragma once
#include <QString>
#include <utility>
#include <vector>

#include "common/device/programimage.h"
#include "common/handover/handoverfile.h"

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
    HandoverFile::Contents c;
    for (const auto& [offset, value] : d.ProgramBytes)
        c.RawBlock[std::size_t(HandoverFile::kSettingsBytes + DeviceOffset(offset))] = value;
    c.Slot = d.Slot;
    c.Channel = d.Channel;
    c.BridgePort = d.Port;
    c.Device.Listed = -1;
    c.Device.Connected = -1;
    c.Device.Link = d.Link;
    c.Device.Address = d.Address;
    c.Device.Name = d.Name;
    c.Language = d.Language;
    return HandoverFile::Write(path, c);
}

}  // namespace HandOverTest
