// rackpilot/link/modvar.h — module ModVar: the device slot table and the per-slot records.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>

#include "rackpilot/link/programimage.h"

// Identity record of one device slot; fields in the order of its file form.
struct DeviceEntry {
    qint16 Connected = 0;   // -1 while the link is open and the device answers
    qint16 EditOpen = 0;    // -1 while the device's edit window is open
    qint16 SlotIndex = 0;   // own slot when placed by the announce handler, else 0
    QString Address;        // dotted IP address, "USB" for a serial device
    qint16 Link = 0;        // LinkKind: 0 serial (COM port), 2 LAN; any non-zero value is LAN
    qint16 ModelCode = 0;   // AmpModel 0..8
    qint16 Listed = 0;      // non-zero while the slot holds a device
    QString Name;           // trimmed device name
    QString UniqueId;       // 6-byte unique id as 12 hex digits
    quint8 AuxByte = 0;     // always 0
    qint16 Variant = 0;     // bits 0..2 of the identify model byte; 6 in a cleared slot
    qint16 TileCell = 0;    // placement-grid cell of the tile; 255 = none
    qint16 AuxCell = 0;     // always 255 once placed or cleared
    qint32 TileWindow = 0;  // tile window handle; 255 = none
    qint32 EditWindow = 0;  // edit window handle while it shows the device; 255 = none
    qint16 ComPort = 0;     // COM port number of a serial device; 0 = none
    std::array<quint8, 20> Reserved{};

    bool operator==(const DeviceEntry&) const = default;
};

// Per-slot channel link modes, plot/EQ toggles and the cached program and channel names.
struct ProgramListRecord {
    static constexpr int kChannels = 8;
    static constexpr int kPrograms = 51;  // 0..49 used

    std::array<qint16, kChannels> LinkMode{};  // 0 not linked, 1 side group, 2 stereo pair
    std::array<qint16, kChannels> CursorOn{};
    std::array<qint16, kChannels> EqOpen{};
    qint16 Reserved = 0;
    qint16 AdminState = 0;  // 1 while an administrator is logged in on the device
    qint16 DelayUnit = 0;   // 0 milliseconds, 1 metres
    std::array<QString, kPrograms> ProgramNames{};
    std::array<qint16, kPrograms> ProgramFlags{};
    std::array<QString, kChannels> ChannelNames{};

    bool operator==(const ProgramListRecord&) const = default;
};

// Imported impulse responses of one slot.
struct ChannelIrRecord {
    static constexpr int kChannels = 8;      // inputs 0..3, outputs 4..7
    std::array<qint16, kChannels> Loaded{};  // 1 = an impulse response was imported
    std::array<qint16, kChannels> Shown{};   // 1 = it is added to the plotted response
    std::array<QString, kChannels> Names{};

    bool operator==(const ChannelIrRecord&) const = default;
};

namespace ModVar {
inline constexpr int kModelCount = 9;
inline constexpr int kViewWords = 16;

inline bool IsValidSlot(int slot) { return slot >= 0 && slot < kSlotCount; }
inline constexpr int kPasswordLength = 6;

extern std::array<DeviceEntry, kSlotCount> DeviceTable;
extern std::array<DeviceEntry, kSlotCount> SearchTable;  // results of the search dialog
extern std::array<ProgramListRecord, kSlotCount> ProgramLists;
// Program password characters the user typed, per slot.
extern std::array<std::array<quint8, kPasswordLength>, kSlotCount> TypedProgramPwd;
// Firmware version text of each device as read at connect; empty until then.
extern std::array<QString, kSlotCount> FwVersionText;
// Device memory images per slot, and the scratch records of pack, unpack and inspection.
extern std::array<ProgramImage, kSlotCount> ProgramImages;
extern std::array<SettingsBlock, kSlotCount> DeviceSettings;
extern std::array<FirTapRecord, kSlotCount * kChannelCount> FirTaps;  // index FirTapIndex()
extern std::array<FirTapRecord, kChannelCount> FirTapsStored;         // one program, by output
extern std::array<quint8, kTransferBufferSize> TransferBuf;           // one packed block at a time
extern ProgramImage ProgramRecord;                                    // scratch of pack and unpack
extern ProgramImage ProgramCopy;                                      // a block read for inspection
extern SettingsBlock SettingsRecord;
extern SettingsBlock SettingsCopy;
extern CopyOrigin SettingsCopyOrigin;
extern CopyOrigin ProgramCopyOrigin;
// Password (6 bytes) and lock bits (2 bytes, program bytes 1046, 1047) of the program memory
// read last by ModDevice::ReadStoredProgramPwd.
extern std::array<quint8, 6> StoredPwd;
extern std::array<quint8, 2> StoredLockByte;
extern std::array<ChannelIrRecord, kSlotCount> ChannelIrRecords;
// Per slot: words 0..7 the channels selected in the all-channel response window, words 8..15
// that window's further settings.
extern std::array<std::array<qint16, kViewWords>, kSlotCount> ViewEntries;
// Model list bounds of the add-device dialog, 0 after start-up.
extern qint16 ModelListLow;
extern qint16 ModelListHigh;
// Version texts and the highest firmware supported (set by InitInstallPaths).
extern QString SwVersion;                  // "0.1.6"
extern QString VersionSuffix;              // "?"
extern std::array<quint8, 2> SupportedFw;  // 0, 0

// Every variable above back to its start-up value. FieldOffsets, a table computed once at
// start-up, is kept.
void ResetState();
}  // namespace ModVar
