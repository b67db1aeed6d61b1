/*
 * Defines the shared per-slot tables, all starting value-initialised. FirTaps is flat, one record
 * per slot and output, indexed through FirTapIndex.
 */
#include "rackpilot/link/devicetables.h"

namespace DeviceTables {
std::array<DeviceEntry, kSlotCount> DeviceTable{};
std::array<ProgramListRecord, kSlotCount> ProgramLists{};
std::array<std::array<quint8, kPasswordLength>, kSlotCount> TypedProgramPwd{};
std::array<QString, kSlotCount> FwVersionText{};
std::array<ProgramImage, kSlotCount> ProgramImages{};
std::array<SettingsBlock, kSlotCount> DeviceSettings{};
std::array<FirTapRecord, kSlotCount * kChannelCount> FirTaps{};
std::array<ChannelIrRecord, kSlotCount> ChannelIrRecords{};
std::array<std::array<qint16, kViewWords>, kSlotCount> ViewEntries{};

// Assigns in place, so references to the arrays stay valid; a table added above needs its line
// here.
void ResetState() {
    DeviceTable = {};
    ProgramLists = {};
    TypedProgramPwd = {};
    FwVersionText = {};
    ProgramImages = {};
    DeviceSettings = {};
    FirTaps = {};
    ChannelIrRecords = {};
    ViewEntries = {};
}
}  // namespace DeviceTables
