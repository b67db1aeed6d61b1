// rackpilot/link/blockpack.h — conversion between the in-memory images and their device/file
// form in DeviceTables::TransferBuf. Only the 4 x N per-channel tables move: element k of channel
// ch is memory byte base + ch + 4k and device byte base + ch x N + k. Every other byte keeps its
// offset.
//
// A selector of 0 means the slot's own image (ProgramImages / DeviceSettings); any other value
// means the copy (ProgramCopy / SettingsCopy) and the slot is not used. Each operation returns
// false and changes nothing when selector 0 comes with a slot outside 0..32.
#pragma once
#include <QtGlobal>

namespace DeviceTables {
// TransferBuf bytes 0..191 -> SettingsRecord -> the slot's settings or SettingsCopy.
bool UnpackSettings(qint16 slot, qint16 selector);
// The slot's settings or SettingsCopy -> SettingsRecord -> TransferBuf bytes 0..191.
bool PackSettings(qint16 slot, qint16 selector);
// TransferBuf bytes 0..1151 -> ProgramRecord -> the slot's program image or ProgramCopy.
bool UnpackProgram(qint16 slot, qint16 selector);
// The slot's program image or ProgramCopy -> ProgramRecord -> TransferBuf bytes 0..1151.
// Image bytes 1152..2047 never reach the buffer.
bool PackProgram(qint16 slot, qint16 selector);
}  // namespace DeviceTables
