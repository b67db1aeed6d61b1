// rackpilot/programs/restoreprocedures.h — the five restores of a backup onto a connected device:
// clone, system data, live program, all stored programs, network data. The whole file is read
// and checked before anything is written; locked entries are never written; every write is
// checked and a procedure stops at the first one the device does not take.
#pragma once
#include <QtGlobal>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "common/device/programimage.h"
#include "rackpilot/link/backupfile.h"

namespace PlotCurves {
class CurveStore;
}

namespace Programs {

enum class RestoreResult { Done, Aborted, Failed };

// What a procedure needs of its dialog: the progress bar and the abort check (true: the user
// chose to stop).
struct RestoreHost {
    explicit RestoreHost(PlotCurves::CurveStore& curves) : Curves(curves) {}
    // The main window's curves: a crossover FIR written back keeps its curve there.
    PlotCurves::CurveStore& Curves;
    std::function<void(int fullScale)> StartProgress;
    std::function<void()> Step;
    std::function<void()> HideProgress;
    std::function<bool()> AbortCheck;
};

// The 51 entries of the chosen backup file for the device's model; nullopt (the user told, in
// table's language) when the file cannot be read or is not a whole backup of that model.
std::optional<std::vector<DeviceSlots::BackupEntry>> ReadBackupEntries(
    DeviceSlots::BackupChoice& choice, qint16 device, const LanguageTable::Table& table);

// Settings bytes a restore takes from the file; the others stay the device's. The clone takes
// passwords and locks; system data keeps the passwords and the GUI lock, and without an
// administrator also the locked-function word and the panel lock.
void MergeSettings(bool clone, bool admin, const DeviceTables::SettingsBlock& device,
                   DeviceTables::SettingsBlock& fromFile);

// Network part of a settings block: byte 25 (LAN mode) and bytes 26..37 (IP, mask, gateway).
using NetworkBytes = std::array<quint8, 13>;

// The target keeps its own network address unless copyNetwork: then the program's copy of its
// settings takes the file's (sent afterwards by SendNetworkSettings).
RestoreResult RestoreClone(qint16 d, const std::vector<DeviceSlots::BackupEntry>& e,
                           RestoreHost& host, bool copyNetwork);
RestoreResult RestoreSysData(qint16 d, const std::vector<DeviceSlots::BackupEntry>& e,
                             RestoreHost& host);
RestoreResult RestoreActualProgram(qint16 d, const std::vector<DeviceSlots::BackupEntry>& e,
                                   RestoreHost& host);
RestoreResult RestoreAllPrograms(qint16 d, const std::vector<DeviceSlots::BackupEntry>& e,
                                 RestoreHost& host);
RestoreResult RestoreNetworkData(qint16 d, const std::vector<DeviceSlots::BackupEntry>& e,
                                 RestoreHost& host);
// The three network commands: mask, gateway, then the IP address with the LAN mode.
bool SendNetworkSettings(qint16 d);

}  // namespace Programs
