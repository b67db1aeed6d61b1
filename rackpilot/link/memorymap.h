// rackpilot/link/memorymap.h — the amplifier's memory as the block routines address it.
// Addresses are 24-bit byte addresses. Program memory p (0..49) occupies the 16384 bytes from
// 16384 x (p + 1) with the same inner offsets as the live area. Output o is 0..3.
#pragma once
#include <QtGlobal>

namespace DeviceSlots {
inline constexpr qint32 kSettingsAddress = 0;       // live settings block, 192 bytes
inline constexpr qint32 kLiveProgramAddress = 192;  // live program block, 1152 bytes
inline constexpr qint32 kLiveFirAddress = 2048;     // live taps of output 0
inline constexpr qint32 kFirTableBytes = 1536;      // 512 taps of 3 bytes, most significant first
inline constexpr qint32 kProgramMemorySize = 16384;
inline constexpr int kProgramMemoryCount = 50;
inline constexpr qint32 kStoredProgramHeaderBytes = 17;  // name (16) and flag byte
inline constexpr qint32 kStoredPasswordBytes = 8;        // password (6) and lock bits (2)

// Every read exchange moves at most 192 bytes; writes go in 192-byte pieces on LAN, 48 on serial.
inline constexpr qint32 kReadPieceBytes = 192;
inline constexpr qint32 kLanWritePieceBytes = 192;
inline constexpr qint32 kSerialWritePieceBytes = 48;

constexpr qint32 LiveFirTapsAddress(int output) {
    return kLiveFirAddress + kFirTableBytes * output;
}
constexpr qint32 ProgramMemoryBase(int program) { return kProgramMemorySize * (program + 1); }
// Program block of a program memory; its first 17 bytes are the name and flag header.
constexpr qint32 StoredProgramAddress(int program) {
    return ProgramMemoryBase(program) + kLiveProgramAddress;
}
constexpr qint32 StoredFirTapsAddress(int program, int output) {
    return ProgramMemoryBase(program) + LiveFirTapsAddress(output);
}
}  // namespace DeviceSlots
