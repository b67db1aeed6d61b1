/*
 * Writes the entries of a backup to the device and keeps the device tables in step with what is
 * sent. Entry 0 supplies settings, network data and live program, entries 1 to 50 the stored
 * programs. After a write the link is tested too, and the first failure ends the procedure with
 * what was already written left in place. Clone and the single restores share the same writing
 * helpers, which a clone flag makes more or less inclusive.
 */
#include "rackpilot/programs/restoreprocedures.h"

#include <algorithm>

#include "platform/cp1252.h"
#include "platform/msgbox.h"
#include "platform/savefile.h"
#include "rackpilot/dspmath/curvestore.h"
#include "rackpilot/dspmath/outputfir.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/programs/programrefresh.h"

namespace Programs {
namespace {
namespace SF = DeviceTables::SettingsField;
namespace PF = DeviceTables::ProgramField;
constexpr int kPrograms = 50;
constexpr int kNetworkFirst = SF::kLanMode;  // 25..37

// An entry's settings, program and taps in memory form.
struct EntryBlocks {
    DeviceTables::SettingsBlock Settings{};
    DeviceTables::ProgramImage Program{};
    DeviceTables::ProgramFirTaps Taps{};
};

// The decoded entry.
EntryBlocks TakeEntry(const DeviceSlots::BackupEntry& e) {
    // The settings lie at the start of the block and the program directly behind them. The result
    // is a copy, so callers can merge into it without altering the entry.
    const std::span<const quint8> block(e.Block);
    EntryBlocks out;
    out.Settings = DeviceTables::UnpackSettings(block.first<DeviceTables::kSettingsBlockSize>());
    DeviceTables::UnpackProgram(
        block.subspan<DeviceTables::kSettingsBlockSize, DeviceTables::kProgramBlockSize>(),
        out.Program);
    out.Taps = FileBlockTaps(e.Block);
    return out;
}

bool Up(qint16 d) { return IsConnected(d); }

bool WriteSettings(qint16 d) { return DeviceSlots::WriteSettingsBlock(d) && Up(d); }

bool WriteLiveProgram(qint16 d, const EntryBlocks& blocks, bool clone, RestoreHost& host) {
    // The table is filled first because WriteProgramBlock is given only the slot number. Program,
    // output taps and the commit command then follow in this order.
    DeviceTables::ProgramImages[d] = blocks.Program;
    if (!DeviceSlots::WriteProgramBlock(d) || !Up(d)) return false;
    host.Step();
    // A clone writes the taps of all kChannelCount channels, a plain restore only those of the
    // outputs the device has.
    const int outputs = clone ? DeviceTables::kChannelCount : DeviceSlots::GetOutputCount(d);
    for (int k = 0; k < outputs; ++k) {
        DeviceTables::FirTaps[DeviceTables::FirTapIndex(d, k)].Taps = blocks.Taps[k].Taps;
        // Outside a clone, an output in mode 2 has its filter calculated anew; otherwise the taps
        // from the file are sent as they are. Output k is channel k + 4 in these calls, so output
        // 0 is channel 4.
        if (!clone && DeviceTables::ProgramImages[d][PF::kXoverMode + k] == 2) {
            OutputFir::CalcCrossoverFir(host.Curves, d, qint16(k + 4));
        } else {
            if (!DeviceSlots::WriteFirTaps(d, qint16(k + 4))) return false;
            DeviceSlots::ComputeFirResponse(host.Curves.DeviceHooks, d, qint16(k + 4));
        }
        if (!Up(d)) return false;
    }
    host.Step();
    const bool ok =
        DeviceLink::SendCommand(d, DeviceLink::CmdCommitProgram, 0, 0, 0, 0, 0, 0, 0, 0) == 0 &&
        Up(d);
    if (ok) host.Step();
    return ok;
}

QString TrimmedName(const DeviceTables::ProgramImage& program) {
    QString name;
    // The name is the first 16 bytes of the program image, one character per byte.
    for (int i = 0; i < 16; ++i) name += Platform::Cp1252ToChar(program[i]);
    return name.trimmed();
}

// Stored programs 0..49 written straight into their memory areas, each marked with 0x55.
RestoreResult WriteStoredPrograms(qint16 d, const std::vector<DeviceSlots::BackupEntry>& e,
                                  RestoreHost& host, bool clone) {
    ProgramListRecord& list = DeviceTables::ProgramLists[d];
    for (qint16 p = 0; p < kPrograms; ++p) {
        const DeviceSlots::BackupEntry& entry = e[p + 1];
        const bool locked = entry.Locked != 0;
        // A program locked on the device is kept only outside a clone and with AdminState 0. One
        // locked in the file is not written in either case.
        const bool kept = !clone && list.ProgramFlags[p] == 1 && list.AdminState == 0;
        if (!locked && !kept) {
            const EntryBlocks blocks = TakeEntry(entry);
            // Each stored program has an area of 16384 bytes, and the first area is left out:
            // program 0 starts at 16384, program 2 at 49152. Within an area the taps of channel k
            // start at 2048 + 1536 * k, so those of channel 1 at 3584.
            const qint32 base = 16384 * (p + 1);
            bool ok = DeviceSlots::WriteStoredProgram(d, p, blocks.Program) && Up(d);
            // Name and flag are taken over as soon as the program part is written, even if a tap
            // area fails after it.
            if (ok) {
                list.ProgramNames[p] = TrimmedName(blocks.Program);
                list.ProgramFlags[p] = blocks.Program[PF::kFlag];
            }
            for (int k = 0; ok && k < DeviceTables::kChannelCount; ++k) {
                const auto area =
                    std::span(entry.Block)
                        .subspan(DeviceTables::kFirBlockOffset + DeviceTables::kFirBlockStride * k,
                                 DeviceTables::kFirBlockStride);
                ok = DeviceSlots::WriteBlock(d, base + 2048 + 1536 * k, 1536, area) && Up(d);
            }
            // The marker is written last, so a program whose transfer breaks off gets no new one.
            const std::array<quint8, 1> marker{0x55};
            ok = ok && DeviceSlots::WriteBlock(d, base, 1, marker) && Up(d);
            if (!ok) return RestoreResult::Failed;
        }
        if (!(locked && !clone)) host.Step();
        // Asked between programs, so an abort doesn't leave one half written.
        if (host.AbortCheck()) return RestoreResult::Aborted;
    }
    return RestoreResult::Done;
}

RestoreResult Fail() { return RestoreResult::Failed; }
}  // namespace

std::optional<std::vector<DeviceSlots::BackupEntry>> ReadBackupEntries(
    DeviceSlots::BackupChoice& choice, qint16 d, const LanguageTable::Table& table) {
    auto entries = DeviceSlots::ReadChosenBackup(choice, DeviceTables::DeviceTable[d].ModelCode);
    if (!entries)
        Platform::MsgBox(table.Text("StrWrongFileFormat"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation, table.Text("StrRESTORE"));
    return entries;
}

void MergeSettings(bool clone, bool admin, const DeviceTables::SettingsBlock& device,
                   DeviceTables::SettingsBlock& file) {
    // Puts the device's own bytes over those from the file, so that the file block becomes the one
    // to write. Both ends are included: keep(0, 2) copies three bytes.
    const auto keep = [&](int from, int to) {
        std::copy(device.begin() + from, device.begin() + to + 1, file.begin() + from);
    };
    keep(0, 2);
    keep(19, 38);  // unique id, network, current program
    keep(90, 92);
    // A clone takes these ranges from the file whatever admin says.
    if (!clone) {
        keep(39, 44);
        keep(48, 54);
        if (!admin) {  // only an administrator takes the file's locks
            keep(46, 47);
            keep(55, 55);
        }
    }
}

RestoreResult RestoreClone(qint16 d, const std::vector<DeviceSlots::BackupEntry>& e,
                           RestoreHost& host, bool copyNetwork) {
    host.StartProgress(56);
    // A locked entry 0 skips settings and live program together; the stored programs are still
    // written.
    if (e[0].Locked == 0) {
        EntryBlocks blocks = TakeEntry(e[0]);
        NetworkBytes fileNetwork{};
        // Saved before the merge, which replaces these bytes with the device's own.
        std::copy_n(blocks.Settings.begin() + kNetworkFirst, fileNetwork.size(),
                    fileNetwork.begin());
        MergeSettings(true, true, DeviceTables::DeviceSettings[d], blocks.Settings);
        DeviceTables::DeviceSettings[d] = blocks.Settings;
        // At this point the block holds the device's present network bytes, so writing it doesn't
        // move the device to another address in mid-clone.
        if (!WriteSettings(d)) return Fail();
        host.Step();
        // Sent by the dialog's network commands once the clone is through.
        if (copyNetwork)
            std::copy(fileNetwork.begin(), fileNetwork.end(),
                      DeviceTables::DeviceSettings[d].begin() + kNetworkFirst);
        if (!WriteLiveProgram(d, blocks, true, host)) return Fail();
    }
    const RestoreResult r = WriteStoredPrograms(d, e, host, true);
    host.HideProgress();
    return r;
}

RestoreResult RestoreSysData(qint16 d, const std::vector<DeviceSlots::BackupEntry>& e,
                             RestoreHost& host) {
    host.StartProgress(2);
    EntryBlocks blocks = TakeEntry(e[0]);
    MergeSettings(false, DeviceTables::ProgramLists[d].AdminState == 1,
                  DeviceTables::DeviceSettings[d], blocks.Settings);
    host.Step();
    DeviceTables::DeviceSettings[d] = blocks.Settings;
    if (!WriteSettings(d)) return Fail();
    host.Step();
    // The settings are already written here, so an abort doesn't take them back; it keeps the
    // dialog from starting its next step.
    if (host.AbortCheck()) return RestoreResult::Aborted;
    host.HideProgress();
    return RestoreResult::Done;
}

RestoreResult RestoreActualProgram(qint16 d, const std::vector<DeviceSlots::BackupEntry>& e,
                                   RestoreHost& host) {
    host.StartProgress(4);
    // A locked live program counts as done without a write, and the dialog goes on with its next
    // step.
    if (e[0].Locked == 0) {
        const EntryBlocks blocks = TakeEntry(e[0]);
        if (!WriteLiveProgram(d, blocks, false, host)) return Fail();
    }
    host.HideProgress();
    return RestoreResult::Done;
}

RestoreResult RestoreAllPrograms(qint16 d, const std::vector<DeviceSlots::BackupEntry>& e,
                                 RestoreHost& host) {
    host.StartProgress(56);
    const RestoreResult r = WriteStoredPrograms(d, e, host, false);
    // After a failure or an abort the bar is left showing; the dialog hides it when it ends the
    // run.
    if (r == RestoreResult::Done) host.HideProgress();
    return r;
}

bool SendNetworkSettings(qint16 d) {
    const auto& s = DeviceTables::DeviceSettings[d];
    const auto send = [d](quint8 cmd, const quint8* b, quint8 p5) {
        return DeviceLink::SendCommand(d, cmd, b[0], b[1], b[2], b[3], p5, 0, 0, 0) == 0 && Up(d);
    };
    // The chain stops at the first command that fails. The address comes last, together with the
    // LAN mode byte, so mask and gateway are sent while the device still has its old address.
    const bool ok = send(DeviceLink::CmdSetSubnetMask, s.data() + SF::kNetMask, 0) &&
                    send(DeviceLink::CmdSetGateway, s.data() + SF::kGateway, 0) &&
                    send(DeviceLink::CmdSetIpAddress, s.data() + SF::kIpAddress, s[SF::kLanMode]);
    return ok;
}

RestoreResult RestoreNetworkData(qint16 d, const std::vector<DeviceSlots::BackupEntry>& e,
                                 RestoreHost& host) {
    host.StartProgress(2);
    const EntryBlocks blocks = TakeEntry(e[0]);
    // The 13 bytes from 25 to 37 go into the table first, because SendNetworkSettings reads them
    // there.
    std::copy_n(blocks.Settings.begin() + kNetworkFirst, 13,
                DeviceTables::DeviceSettings[d].begin() + kNetworkFirst);
    if (!SendNetworkSettings(d)) return Fail();
    host.Step();
    if (host.AbortCheck()) return RestoreResult::Aborted;
    host.HideProgress();
    return RestoreResult::Done;
}

}  // namespace Programs
