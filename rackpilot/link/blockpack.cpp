#include "rackpilot/link/blockpack.h"

#include <algorithm>
#include <span>

#include "common/device/programimage.h"
#include "rackpilot/link/devicetables.h"

namespace DeviceTables {
namespace {
bool ValidTarget(qint16 slot, qint16 selector) {
    return selector != 0 || (slot >= 0 && slot < kSlotCount);
}

// Device form (channel-major) -> memory form (element-major), field by field.
void ToMemory(std::span<const BlockField> layout, const quint8* device, quint8* memory) {
    for (const BlockField& f : layout) {
        if (f.Rows == 0) {
            std::copy_n(device + f.Offset, f.Size, memory + f.Offset);
            continue;
        }
        const quint8* d = device + f.Offset;
        for (int ch = 0; ch < kChannelCount; ++ch)
            for (int k = 0; k < f.Rows; ++k) memory[TableByte(f.Offset, ch, k)] = *d++;
    }
}

void ToDevice(std::span<const BlockField> layout, const quint8* memory, quint8* device) {
    for (const BlockField& f : layout) {
        if (f.Rows == 0) {
            std::copy_n(memory + f.Offset, f.Size, device + f.Offset);
            continue;
        }
        quint8* d = device + f.Offset;
        for (int ch = 0; ch < kChannelCount; ++ch)
            for (int k = 0; k < f.Rows; ++k) *d++ = memory[TableByte(f.Offset, ch, k)];
    }
}

template <std::size_t N>
void Unpack(std::span<const BlockField> layout, std::array<quint8, N>& record,
            std::array<quint8, N>& target) {
    // Program bytes 1152..2047 have no device form; the record keeps what it held.
    ToMemory(layout, TransferBuf.data(), record.data());
    target = record;
}

template <std::size_t N>
void Pack(std::span<const BlockField> layout, const std::array<quint8, N>& source,
          std::array<quint8, N>& record) {
    record = source;
    ToDevice(layout, record.data(), TransferBuf.data());
}
}  // namespace

bool UnpackSettings(qint16 slot, qint16 selector) {
    if (!ValidTarget(slot, selector)) return false;
    Unpack(SettingsLayout(), SettingsRecord, selector == 0 ? DeviceSettings[slot] : SettingsCopy);
    return true;
}

bool PackSettings(qint16 slot, qint16 selector) {
    if (!ValidTarget(slot, selector)) return false;
    Pack(SettingsLayout(), selector == 0 ? DeviceSettings[slot] : SettingsCopy, SettingsRecord);
    return true;
}

bool UnpackProgram(qint16 slot, qint16 selector) {
    if (!ValidTarget(slot, selector)) return false;
    Unpack(ProgramLayout(), ProgramRecord, selector == 0 ? ProgramImages[slot] : ProgramCopy);
    return true;
}

bool PackProgram(qint16 slot, qint16 selector) {
    if (!ValidTarget(slot, selector)) return false;
    Pack(ProgramLayout(), selector == 0 ? ProgramImages[slot] : ProgramCopy, ProgramRecord);
    return true;
}
}  // namespace DeviceTables
