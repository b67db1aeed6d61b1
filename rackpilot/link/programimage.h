// rackpilot/link/programimage.h — per-slot mirrors of each amplifier's live program and settings.
#pragma once
#include <QtGlobal>
#include <array>

namespace ModVar {
inline constexpr int kSlotCount = 33;  // slot 0 for probes, 1..32 for devices
inline constexpr int kProgramImageSize = 2048;
inline constexpr int kSettingsBlockSize = 192;

using ProgramImage = std::array<quint8, kProgramImageSize>;
using SettingsBlock = std::array<quint8, kSettingsBlockSize>;

extern std::array<ProgramImage, kSlotCount> ProgramImages;
extern std::array<SettingsBlock, kSlotCount> DeviceSettings;
}  // namespace ModVar
