// rackpilot/link/devicetables.h — module DeviceTables: the device slot table and the per-slot
// records.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>

#include "common/device/devicerecords.h"
#include "common/device/programimage.h"

// Imported impulse responses of one slot.
struct ChannelIrRecord {
    static constexpr int kChannels = 8;      // inputs 0..3, outputs 4..7
    std::array<qint16, kChannels> Loaded{};  // 1 = an impulse response was imported
    std::array<qint16, kChannels> Shown{};   // 1 = it is added to the plotted response
    std::array<QString, kChannels> Names{};

    bool operator==(const ChannelIrRecord&) const = default;
};

namespace DeviceTables {
inline constexpr int kModelCount = 9;
inline constexpr int kViewWords = 16;

inline bool IsValidSlot(int slot) { return slot >= 0 && slot < kSlotCount; }
inline constexpr int kPasswordLength = 6;

extern std::array<DeviceEntry, kSlotCount> DeviceTable;
// The amplifiers one search found, in 1..32 (Listed -1).
using SearchResults = std::array<DeviceEntry, kSlotCount>;
extern std::array<ProgramListRecord, kSlotCount> ProgramLists;
// Program password characters the user typed, per slot.
extern std::array<std::array<quint8, kPasswordLength>, kSlotCount> TypedProgramPwd;
// Firmware version text of each device as read at connect; empty until then.
extern std::array<QString, kSlotCount> FwVersionText;
// Device memory images per slot.
extern std::array<ProgramImage, kSlotCount> ProgramImages;
extern std::array<SettingsBlock, kSlotCount> DeviceSettings;
extern std::array<FirTapRecord, kSlotCount * kChannelCount> FirTaps;  // index FirTapIndex()
// The taps of one program, by output.
using ProgramFirTaps = std::array<FirTapRecord, kChannelCount>;
extern std::array<ChannelIrRecord, kSlotCount> ChannelIrRecords;
// Per slot: words 0..7 the channels selected in the all-channel response window, words 8..15
// that window's further settings.
extern std::array<std::array<qint16, kViewWords>, kSlotCount> ViewEntries;
// The firmware version shown for a device that is not connected.
inline constexpr const char* kVersionSuffix = "?";
// The highest firmware version pair this software supports.
inline constexpr std::array<quint8, 2> kSupportedFw = {0, 0};

// Every variable above back to its start-up value.
void ResetState();
}  // namespace DeviceTables
