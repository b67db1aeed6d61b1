/*
 * Saves, loads and clears the working state held in the global device tables, the caller's
 * GroupState and the curve store behind the hooks. For a save, CaptureProject copies the state
 * into a ProjectContent, EncodeProjectFile turns that into bytes, and the bytes go to disk.
 * Loading runs back through DecodeProjectFile, which fills a separate ProjectContent, so a refused
 * file never reaches the tables. Once the content is accepted, NewProject empties the old state
 * and ApplyProject fills it again. That order matters, since applying overwrites device entries
 * that releasing a link still needs.
 */
#include "rackpilot/link/projectfile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "platform/filedialog.h"
#include "platform/msgbox.h"
#include "platform/savefile.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/filenamecheck.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/sessionfiles.h"

namespace DeviceSlots {
namespace {
constexpr int kOutputs = DeviceTables::kChannelCount;
constexpr qint16 kFirstOutput = 4;
const QString kFilter = QStringLiteral("file project (*.prj)");

QString ProjectFolder(const QString& userFolder) {
    return userFolder + QStringLiteral("/Project/");
}

// The title loses its last four characters (the extension); one shorter than that ends the
// routine as a cancel, without a message.
bool TitlePassesCheck(const QString& path, bool saving, const LanguageTable::Table& table) {
    const QString title = QFileInfo(path).fileName();
    if (title.size() < 4) return false;
    return BlockCommands::CheckFileNameChars(title.left(title.size() - 4), saving, table);
}

void ShowError(const QString& text, Platform::MsgIcon icon, const LanguageTable::Table& table) {
    Platform::MsgBox(text, Platform::MsgButtons::Ok, icon, table.Text("StrERROR"));
}

// The entry is stored even for an unlisted slot, so the old entry is always replaced; the rest is
// applied to listed slots only. It precedes ResetDeviceCurves, which sizes curves by the slot's
// state.
void ApplySlot(const CurveStoreHooks& curves, qint16 slot, const ProjectSlotRecord& rec) {
    DeviceTables::DeviceTable[slot] = LoadedEntry(rec.Entry);
    if (rec.Entry.Listed == 0) return;
    ResetDeviceCurves(curves, slot);
    DeviceTables::ProgramImage program{};
    UnpackFileBlock(rec.Block, DeviceTables::DeviceSettings[slot], program);
    // Only the packed program's range, bytes 0..1151, is overwritten; the remainder of the
    // 2048-byte live image keeps its contents.
    std::copy_n(program.begin(), DeviceTables::kProgramBlockSize,
                DeviceTables::ProgramImages[slot].begin());
    for (int o = 0; o < kOutputs; ++o) {
        auto& taps = DeviceTables::FirTaps[DeviceTables::FirTapIndex(slot, o)].Taps;
        for (int t = 0; t < DeviceTables::kFirTapCount; ++t)
            taps[t] = FileBlockTap(rec.Block, o, t);
    }
    DeviceTables::ChannelIrRecords[slot] = rec.Ir;
    Hooks::Call(curves.SetIrCurves, "DeviceSlots::CurveStore.SetIrCurves", slot,
                FullLengthCurves(rec.Curves));
}

// Goes over the slots twice: the first pass puts settings, taps and curves in place, the second
// resets login state and computes the FIR responses from those taps.
void ApplyProject(const ProjectContent& p, Grouping::GroupState& groups,
                  const CurveStoreHooks& curves) {
    for (qint16 s = 1; s <= kProjectSlots; ++s) ApplySlot(curves, s, p.Slots[s - 1]);
    for (int g = 0; g < Grouping::kGroupCount; ++g) {
        GroupRecord rec = p.Groups[g];
        rec.WindowState = 0;  // no group window exists yet
        rec.WindowHandle = rec.WindowHandle2 = 255;
        groups.GroupTable[g] = rec;
        groups.Places.WindowTop[g] = p.Tops[g];
        groups.Places.WindowLeft[g] = p.Lefts[g];
    }
    // A project file carries no view words, so those of the previous project are cleared.
    for (auto& words : DeviceTables::ViewEntries) words.fill(0);
    for (qint16 s = 1; s <= kProjectSlots; ++s) {
        if (DeviceTables::DeviceTable[s].Listed == 0) continue;
        // UnpackFileBlock has written the file's settings over this field, so the reset has to
        // come after ApplySlot.
        DeviceTables::DeviceSettings[s][DeviceTables::SettingsField::kSessionState] =
            0;  // logged out
        DeviceTables::ProgramLists[s].AdminState = 0;
        // Outputs are addressed here as channels 4..7, while the tap tables count them 0..3.
        for (qint16 ch = kFirstOutput; ch < kFirstOutput + kOutputs; ++ch)
            ComputeFirResponse(curves, s, ch);
    }
}

// Tells the device to release before its link is closed; the entry's Link field decides between
// TCP and serial. A slot whose link is already down is left as it is, entry included.
void ReleaseLink(qint16 slot) {
    DeviceEntry& e = DeviceTables::DeviceTable[slot];
    if (e.Link != 0) {
        if (!DeviceLink::TcpLink.IsConnected(slot)) return;
        DeviceLink::SendCommand(slot, DeviceLink::CmdRelease, 0, 0, 0, 0, 0, 0, 0, 0);
        // Asked again because the link may have dropped during the send.
        if (DeviceLink::TcpLink.IsConnected(slot)) DeviceLink::TcpLink.Close(slot);
    } else {
        if (e.Listed == 0 || e.Connected == 0 || !DeviceLink::SerialLink.IsOpen()) return;
        DeviceLink::SendCommand(slot, DeviceLink::CmdRelease, 0, 0, 0, 0, 0, 0, 0, 0);
        // There is one serial link and not one per slot, so closing it ends it for the others too.
        DeviceLink::SerialLink.Close();
        e.ComPort = 0;
    }
    e.Connected = 0;
}
}  // namespace

ProjectContent CaptureProject(const Grouping::GroupState& groups, const CurveStoreHooks& curves) {
    ProjectContent p;
    for (qint16 s = 1; s <= kProjectSlots; ++s) p.Slots[s - 1] = CaptureSlotRecord(curves, s);
    p.Groups = groups.GroupTable;
    p.Tops = groups.Places.WindowTop;
    p.Lefts = groups.Places.WindowLeft;
    return p;
}

std::optional<std::vector<quint8>> EncodeProjectFile(const ProjectContent& p) {
    Platform::ByteWriter w;
    // The version goes first so that two bytes are enough to recognise the file: 130 is stored as
    // 82 00 hex.
    w.I16LE(kProjectVersion);
    for (const ProjectSlotRecord& rec : p.Slots)
        if (!EncodeProjectSlotRecord(w, rec)) return std::nullopt;
    for (int g = 0; g < Grouping::kGroupCount; ++g) {
        if (!EncodeGroupRecord(w, p.Groups[g])) return std::nullopt;
        w.I32LE(p.Tops[g]);
        w.I32LE(p.Lefts[g]);
    }
    return w.Take();
}

bool CheckProjectFileHead(std::span<const quint8> head) {
    Platform::ByteReader r(head);
    qint16 version = 0;
    return r.I16LE(version) && version == kProjectVersion;
}

// Fields are read in the order EncodeProjectFile writes them. The first failure drops the partly
// filled content, so a caller gets a complete project or none.
std::optional<ProjectContent> DecodeProjectFile(std::span<const quint8> bytes) {
    Platform::ByteReader r(bytes);
    if (!CheckProjectFileHead(bytes) || !r.Skip(2)) return std::nullopt;
    ProjectContent p;
    for (ProjectSlotRecord& rec : p.Slots)
        if (!DecodeProjectSlotRecord(r, rec) || !ProjectSlotRecordIsSane(rec)) return std::nullopt;
    for (int g = 0; g < Grouping::kGroupCount; ++g) {
        if (!DecodeGroupRecord(r, p.Groups[g]) || !SaneProjectText(p.Groups[g].Name) ||
            !GroupRecordIsSane(p.Groups[g]) ||
            !r.I32LE(p.Tops[g]) || !r.I32LE(p.Lefts[g]))
            return std::nullopt;
    }
    return p;
}

bool SaveProject(const QString& userFolder, const Grouping::GroupState& groups,
                 const CurveStoreHooks& curves, const LanguageTable::Table& table) {
    const QString path = Platform::GetSaveFileName(QString(), ProjectFolder(userFolder), kFilter);
    if (path.isEmpty() || !TitlePassesCheck(path, true, table)) return false;
    const auto bytes = EncodeProjectFile(CaptureProject(groups, curves));
    if (!bytes || !Platform::SaveWholeFile(path, *bytes, Platform::FileMode::OwnerOnly)) {
        ShowError(QStringLiteral("The project could not be saved:\r\n") + path,
                  Platform::MsgIcon::Exclamation, table);
        return false;
    }
    return true;
}

qint16 LoadProject(const QString& userFolder, Grouping::GroupState& groups,
                   const Grouping::GroupServiceHooks& groupServices, const CurveStoreHooks& curves,
                   const LanguageTable::Table& table) {
    const QString path = Platform::GetOpenFileName(QString(), ProjectFolder(userFolder), kFilter);
    if (path.isEmpty() || !TitlePassesCheck(path, false, table)) return 0;
    if (!QFile::exists(path)) {
        ShowError(QStringLiteral(" File not found. Try again."), Platform::MsgIcon::None, table);
        return 0;
    }
    // Bytes after the groups are ignored: only the head a project can fill is read, and only
    // once its version is the project's. What cannot be read as a file (a named pipe, a
    // folder) is no project either.
    const auto bytes = Platform::ReadFileHead(path, kMaxProjectFileBytes, 2, CheckProjectFileHead);
    const auto content = bytes ? DecodeProjectFile(*bytes) : std::nullopt;
    if (!content) {
        ShowError(table.Text("StrWrongFileFormat"), Platform::MsgIcon::Exclamation, table);
        return 0;
    }
    // Everything that can refuse the file lies above; from here the old state is gone and there is
    // no way back.
    NewProject(groups, groupServices, curves);
    ApplyProject(*content, groups, curves);
    return -1;
}

void NewProject(Grouping::GroupState& groups, const Grouping::GroupServiceHooks& groupServices,
                const CurveStoreHooks& curves) {
    // Groups go first, through the hooks, while their records are still in GroupTable;
    // ResetAllGroups resets the table afterwards.
    for (qint16 g = 0; g < Grouping::kGroupCount; ++g) {
        if (groups.GroupTable[g].InUse != -1) continue;
        Hooks::Call(groupServices.RemoveGroup, "Grouping::GroupServices.RemoveGroup", g);
        Hooks::Call(groupServices.UnloadGroupWindow, "Grouping::GroupServices.UnloadGroupWindow",
                    g);
    }
    Grouping::ResetAllGroups(groups);
    // Links are released in a pass of their own because ReleaseLink reads Link, Listed and
    // Connected from the entry, which RemoveDevice clears.
    for (qint16 s = 1; s <= kProjectSlots; ++s) ReleaseLink(s);
    for (qint16 s = 1; s <= kProjectSlots; ++s) {
        if (DeviceTables::DeviceTable[s].Listed == 0) continue;
        RemoveDevice(s);  // closes its edit window, clears the slot, drops the tile
        ResetDeviceCurves(curves, s);
    }
}

}  // namespace DeviceSlots
