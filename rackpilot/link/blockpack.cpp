/*
 * Converts the settings and program blocks between the device's byte order and the one used in
 * memory, guided by a layout table for each. A field starts at the same offset in both forms; only
 * the order inside a field with rows differs, and one with Rows 0 is copied as it is.
 */
#include "rackpilot/link/blockpack.h"

#include <algorithm>
#include <span>

#include "common/device/programimage.h"

namespace DeviceTables {
namespace {
// Device form (channel-major) -> memory form (element-major), field by field.
void ToMemory(std::span<const BlockField> layout, const quint8* device, quint8* memory) {
    for (const BlockField& f : layout) {
        if (f.Rows == 0) {
            std::copy_n(device + f.Offset, f.Size, memory + f.Offset);
            continue;
        }
        const quint8* d = device + f.Offset;
        // With 3 rows, the fifth device byte of the field is channel 1, element 1.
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
        // The loops must run in the same order as in ToMemory, or packing and unpacking would no
        // longer undo each other.
        for (int ch = 0; ch < kChannelCount; ++ch)
            for (int k = 0; k < f.Rows; ++k) *d++ = memory[TableByte(f.Offset, ch, k)];
    }
}

}  // namespace

SettingsBytes PackSettings(const SettingsBlock& settings) {
    SettingsBytes bytes{};
    ToDevice(SettingsLayout(), settings.data(), bytes.data());
    return bytes;
}

SettingsBlock UnpackSettings(std::span<const quint8, kSettingsBlockSize> bytes) {
    SettingsBlock settings{};
    ToMemory(SettingsLayout(), bytes.data(), settings.data());
    return settings;
}

ProgramBytes PackProgram(const ProgramImage& image) {
    ProgramBytes bytes{};
    ToDevice(ProgramLayout(), image.data(), bytes.data());
    return bytes;
}

// Writes into the caller's image, so bytes that no field covers keep their value, whereas
// UnpackSettings starts from zeros.
void UnpackProgram(std::span<const quint8, kProgramBlockSize> bytes, ProgramImage& image) {
    ToMemory(ProgramLayout(), bytes.data(), image.data());
}
}  // namespace DeviceTables
