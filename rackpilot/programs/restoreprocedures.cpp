#include "rackpilot/programs/restoreprocedures.h"

#include <algorithm>

#include "platform/cp1252.h"
#include "platform/msgbox.h"
#include "platform/savefile.h"
#include "rackpilot/dspmath/modmirfir.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modrxtx.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/programs/programrefresh.h"

namespace Programs {
namespace {
namespace SF = ModVar::SettingsField;
namespace PF = ModVar::ProgramField;
constexpr int kPrograms = 50;
constexpr int kNetworkFirst = SF::kLanMode;  // 25..37

QString S(const char* key) { return ModLanguage::GetString(QLatin1String(key)); }

// Decoded entry into the scratch records: settings into SettingsCopy, program into
// ProgramRecord and ProgramCopy, taps into FirTapsStored.
void TakeEntry(qint16 d, const ModDevice::BackupEntry& e) {
    std::copy_n(e.Block.begin(), ModVar::kSettingsBlockSize, ModVar::TransferBuf.begin());
    ModVar::UnpackSettings(d, 1);
    std::copy_n(e.Block.begin() + ModVar::kSettingsBlockSize, ModVar::kProgramBlockSize,
                ModVar::TransferBuf.begin());
    ModVar::UnpackProgram(d, 1);
    for (int o = 0; o < ModVar::kChannelCount; ++o)
        for (int t = 0; t < ModVar::kFirTapCount; ++t)
            ModVar::FirTapsStored[o].Taps[t] = FileBlockTap(e.Block, o, t);
}

bool Up(qint16 d) { return IsConnected(d); }

bool WriteSettings(qint16 d) { return ModDevice::WriteSettingsBlock(d, 0) && Up(d); }

bool WriteLiveProgram(qint16 d, bool clone, RestoreHost& host) {
    ModVar::ProgramImages[d] = ModVar::ProgramRecord;
    if (!ModDevice::WriteProgramBlock(d, 0) || !Up(d)) return false;
    host.Step();
    const int outputs = clone ? ModVar::kChannelCount : ModDevice::GetOutputCount(d);
    for (int k = 0; k < outputs; ++k) {
        ModVar::FirTaps[ModVar::FirTapIndex(d, k)].Taps = ModVar::FirTapsStored[k].Taps;
        if (!clone && ModVar::ProgramImages[d][PF::kXoverMode + k] == 2) {
            ModMirFir::CalcCrossoverFir(d, qint16(k + 4));
        } else {
            if (!ModDevice::WriteFirTaps(d, qint16(k + 4))) return false;
            ModDevice::ComputeFirResponse(d, qint16(k + 4));
        }
        if (!Up(d)) return false;
    }
    host.Step();
    const bool ok = ModRxTx::SendCommand(d, ModRxTx::CmdCommitProgram, 0, 0, 0, 0, 0, 0, 0, 0) == 0 &&
                    Up(d);
    ModCommon::LastResult = ok ? 0 : -1;
    if (ok) host.Step();
    return ok;
}

QString TrimmedRecordName() {
    QString name;
    for (int i = 0; i < 16; ++i) name += Platform::Cp1252ToChar(ModVar::ProgramRecord[i]);
    return name.trimmed();
}

// Stored programs 0..49 written straight into their memory areas, each marked with 0x55.
RestoreResult WriteStoredPrograms(qint16 d, const std::vector<ModDevice::BackupEntry>& e,
                                  RestoreHost& host, bool clone) {
    ProgramListRecord& list = ModVar::ProgramLists[d];
    for (qint16 p = 0; p < kPrograms; ++p) {
        const ModDevice::BackupEntry& entry = e[p + 1];
        const bool locked = entry.Locked != 0;
        const bool kept = !clone && list.ProgramFlags[p] == 1 && list.AdminState == 0;
        if (!locked && !kept) {
            TakeEntry(d, entry);
            const qint32 base = 16384 * (p + 1);
            bool ok = ModDevice::WriteStoredProgram(d, p) && Up(d);
            if (ok) {
                list.ProgramNames[p] = TrimmedRecordName();
                list.ProgramFlags[p] = ModVar::ProgramRecord[PF::kFlag];
            }
            for (int k = 0; ok && k < ModVar::kChannelCount; ++k) {
                const auto area = std::span(entry.Block).subspan(
                    ModVar::kFirBlockOffset + ModVar::kFirBlockStride * k, ModVar::kFirBlockStride);
                ok = ModDevice::WriteBlock(d, base + 2048 + 1536 * k, 1536, area) && Up(d);
            }
            const std::array<quint8, 1> marker{0x55};
            ok = ok && ModDevice::WriteBlock(d, base, 1, marker) && Up(d);
            ModCommon::LastResult = ok ? 0 : -1;
            if (!ok) return RestoreResult::Failed;
        }
        if (!(locked && !clone)) host.Step();
        if (host.AbortCheck()) return RestoreResult::Aborted;
    }
    return RestoreResult::Done;
}

RestoreResult Fail() { return RestoreResult::Failed; }
}  // namespace

std::optional<std::vector<ModDevice::BackupEntry>> ReadBackupEntries(qint16 d) {
    std::optional<std::vector<ModDevice::BackupEntry>> entries;
    {
        ModDevice::BackupBusy = -1;
        entries =
            ModDevice::ReadBackupFile(ModDevice::BackupFile, ModVar::DeviceTable[d].ModelCode);
        ModDevice::BackupBusy = 0;
    }
    if (!entries)
        Platform::MsgBox(S("StrWrongFileFormat"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation, S("StrRESTORE"));
    return entries;
}

void MergeSettings(bool clone, bool admin, const ModVar::SettingsBlock& device,
                   ModVar::SettingsBlock& file) {
    const auto keep = [&](int from, int to) {
        std::copy(device.begin() + from, device.begin() + to + 1, file.begin() + from);
    };
    keep(0, 2);
    keep(19, 38);  // unique id, network, current program
    keep(90, 92);
    if (!clone) {
        keep(39, 44);
        keep(48, 54);
        if (!admin) {  // only an administrator takes the file's locks
            keep(46, 47);
            keep(55, 55);
        }
    }
}

RestoreResult RestoreClone(qint16 d, const std::vector<ModDevice::BackupEntry>& e,
                           RestoreHost& host, bool copyNetwork) {
    host.StartProgress(56);
    if (e[0].Locked == 0) {
        TakeEntry(d, e[0]);
        NetworkBytes fileNetwork{};
        std::copy_n(ModVar::SettingsCopy.begin() + kNetworkFirst, fileNetwork.size(),
                    fileNetwork.begin());
        MergeSettings(true, true, ModVar::DeviceSettings[d], ModVar::SettingsCopy);
        ModVar::DeviceSettings[d] = ModVar::SettingsCopy;
        if (!WriteSettings(d)) return Fail();
        host.Step();
        // Sent by the dialog's network commands once the clone is through.
        if (copyNetwork)
            std::copy(fileNetwork.begin(), fileNetwork.end(),
                      ModVar::DeviceSettings[d].begin() + kNetworkFirst);
        if (!WriteLiveProgram(d, true, host)) return Fail();
    }
    const RestoreResult r = WriteStoredPrograms(d, e, host, true);
    host.HideProgress();
    return r;
}

RestoreResult RestoreSysData(qint16 d, const std::vector<ModDevice::BackupEntry>& e,
                             RestoreHost& host) {
    host.StartProgress(2);
    TakeEntry(d, e[0]);
    MergeSettings(false, ModVar::ProgramLists[d].AdminState == 1, ModVar::DeviceSettings[d],
                  ModVar::SettingsCopy);
    host.Step();
    ModVar::DeviceSettings[d] = ModVar::SettingsCopy;
    if (!WriteSettings(d)) return Fail();
    host.Step();
    if (host.AbortCheck()) return RestoreResult::Aborted;
    host.HideProgress();
    return RestoreResult::Done;
}

RestoreResult RestoreActualProgram(qint16 d, const std::vector<ModDevice::BackupEntry>& e,
                                   RestoreHost& host) {
    host.StartProgress(4);
    if (e[0].Locked == 0) {
        TakeEntry(d, e[0]);
        if (!WriteLiveProgram(d, false, host)) return Fail();
    }
    host.HideProgress();
    return RestoreResult::Done;
}

RestoreResult RestoreAllPrograms(qint16 d, const std::vector<ModDevice::BackupEntry>& e,
                                 RestoreHost& host) {
    host.StartProgress(56);
    const RestoreResult r = WriteStoredPrograms(d, e, host, false);
    if (r == RestoreResult::Done) host.HideProgress();
    return r;
}

bool SendNetworkSettings(qint16 d) {
    const auto& s = ModVar::DeviceSettings[d];
    const auto send = [d](quint8 cmd, const quint8* b, quint8 p5) {
        return ModRxTx::SendCommand(d, cmd, b[0], b[1], b[2], b[3], p5, 0, 0, 0) == 0 && Up(d);
    };
    const bool ok = send(ModRxTx::CmdSetSubnetMask, s.data() + SF::kNetMask, 0) &&
                    send(ModRxTx::CmdSetGateway, s.data() + SF::kGateway, 0) &&
                    send(ModRxTx::CmdSetIpAddress, s.data() + SF::kIpAddress, s[SF::kLanMode]);
    ModCommon::LastResult = ok ? 0 : -1;
    return ok;
}

RestoreResult RestoreNetworkData(qint16 d, const std::vector<ModDevice::BackupEntry>& e,
                                 RestoreHost& host) {
    host.StartProgress(2);
    TakeEntry(d, e[0]);
    std::copy_n(ModVar::SettingsCopy.begin() + kNetworkFirst, 13,
                ModVar::DeviceSettings[d].begin() + kNetworkFirst);
    if (!SendNetworkSettings(d)) return Fail();
    host.Step();
    if (host.AbortCheck()) return RestoreResult::Aborted;
    host.HideProgress();
    return RestoreResult::Done;
}

}  // namespace Programs
