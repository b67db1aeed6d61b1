#include "rackpilot/link/blockpack.h"

#include "rackpilot/link/programimage.h"

#include <algorithm>
#include <span>

namespace ModVar {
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
}  // namespace

bool UnpackSettings(qint16 slot, qint16 selector) {
    if (!ValidTarget(slot, selector)) return false;
    ToMemory(SettingsLayout(), TransferBuf.data(), SettingsRecord.data());
    (selector == 0 ? DeviceSettings[slot] : SettingsCopy) = SettingsRecord;
    return true;
}

bool PackSettings(qint16 slot, qint16 selector) {
    if (!ValidTarget(slot, selector)) return false;
    SettingsRecord = selector == 0 ? DeviceSettings[slot] : SettingsCopy;
    ToDevice(SettingsLayout(), SettingsRecord.data(), TransferBuf.data());
    return true;
}

bool UnpackProgram(qint16 slot, qint16 selector) {
    if (!ValidTarget(slot, selector)) return false;
    // Bytes 1152..2047 have no device form; the record keeps what it held.
    ToMemory(ProgramLayout(), TransferBuf.data(), ProgramRecord.data());
    (selector == 0 ? ProgramImages[slot] : ProgramCopy) = ProgramRecord;
    return true;
}

bool PackProgram(qint16 slot, qint16 selector) {
    if (!ValidTarget(slot, selector)) return false;
    ProgramRecord = selector == 0 ? ProgramImages[slot] : ProgramCopy;
    ToDevice(ProgramLayout(), ProgramRecord.data(), TransferBuf.data());
    return true;
}
}  // namespace ModVar
