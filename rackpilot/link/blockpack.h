// rackpilot/link/blockpack.h — conversion between the in-memory images and their device/file
// form. Only the 4 x N per-channel tables move: element k of channel ch is memory byte
// base + ch + 4k and device byte base + ch x N + k. Every other byte keeps its offset.
#pragma once
#include <QtGlobal>
#include <array>
#include <span>

#include "common/device/programimage.h"

namespace DeviceTables {
using SettingsBytes = std::array<quint8, kSettingsBlockSize>;  // a settings block, device form
using ProgramBytes = std::array<quint8, kProgramBlockSize>;    // a program block, device form

// Device form of the settings.
SettingsBytes PackSettings(const SettingsBlock& settings);
// Memory form of 192 device bytes.
SettingsBlock UnpackSettings(std::span<const quint8, kSettingsBlockSize> bytes);
// Device form of image bytes 0..1151; bytes 1152..2047 never reach it.
ProgramBytes PackProgram(const ProgramImage& image);
// 1152 device bytes into image bytes 0..1151; bytes 1152..2047 keep what they held.
void UnpackProgram(std::span<const quint8, kProgramBlockSize> bytes, ProgramImage& image);
}  // namespace DeviceTables
