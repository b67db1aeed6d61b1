/*
 * Keeps the program's state between runs as a set of files in one folder: devices, program names,
 * groups, language, view words and last path. SaveSession writes them independently and reports
 * the ones that failed. LoadSession has ReadSession decode the files into a SessionContent first,
 * and only then changes the global tables and the caller's groups. The project file leads: if it
 * is damaged the whole session is left out, while damage to another file costs only that file's
 * part. ReadSessionLanguage stands apart and reads the language file alone.
 */
#include "rackpilot/link/sessionfiles.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/bytes.h"
#include "platform/cp1252.h"
#include "platform/msgbox.h"
#include "platform/savefile.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/projectslot.h"

namespace DeviceSlots {
namespace {

const QString kProjectFile = QStringLiteral("tmpPrj.prj");
const QString kNamesFile = QStringLiteral("tmpNP.npr");
const QString kGroupsFile = QStringLiteral("tmpPrj.grp");
const QString kLanguageFile = QStringLiteral("tmpLangPrj.tmp");
const QString kViewFile = QStringLiteral("View.tmp");
const QString kLastPathFile = QStringLiteral("LastPath.tmp");
const QString kFactoryName = QStringLiteral("FACTORY PRESET");
constexpr int kDeviceSlots = DeviceTables::kSlotCount - 1;  // 1..32
// Names have fixed width and no header, so the length of a valid file is known in advance and is
// what DecodeNamesFile checks.
constexpr qsizetype kNamesFileSize = qsizetype(kDeviceSlots) * kSessionPrograms * kSessionNameBytes;

QString SessionPath(const QString& folder, const QString& name) {
    return folder + QLatin1Char('/') + name;
}

bool WriteFile(const QString& folder, const QString& name, const QByteArray& bytes,
               bool ownerOnly) {
    const std::span<const quint8> data(reinterpret_cast<const quint8*>(bytes.constData()),
                                       std::size_t(bytes.size()));
    return Platform::SaveWholeFile(
        SessionPath(folder, name), data,
        ownerOnly ? Platform::FileMode::OwnerOnly : Platform::FileMode::Default);
}

QByteArray ToBytes(const std::vector<quint8>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

// Reads a whole session file of at most maxBytes; nullopt when it does not exist. A file that
// cannot be read, is larger than maxBytes (refused from its size, before anything is read) or
// whose first headBytes headOk refuses (before the rest is read) is named in damaged.
std::optional<std::vector<quint8>> ReadFile(
    const QString& folder, const QString& name, qint64 maxBytes, QString& damaged,
    qint64 headBytes = 0, const std::function<bool(std::span<const quint8>)>& headOk = {}) {
    const QString path = SessionPath(folder, name);
    // A missing file returns without being named in damaged; ReadSession relies on that to tell an
    // absent file from a broken one.
    if (!QFile::exists(path)) return std::nullopt;
    auto bytes = Platform::ReadWholeFile(path, maxBytes, headBytes, headOk);
    if (!bytes && damaged.isEmpty()) damaged = name;
    return bytes;
}

// Uses the same slot records as a saved project but the session's version constant, and leaves the
// groups to EncodeGroupsFile.
std::optional<std::vector<quint8>> EncodeProjectFile(const CurveStoreHooks& curves) {
    Platform::ByteWriter w;
    w.I16LE(kSessionVersion);
    for (qint16 slot = 1; slot <= kDeviceSlots; ++slot)
        if (!EncodeProjectSlotRecord(w, CaptureSlotRecord(curves, slot))) return std::nullopt;
    return w.Take();
}

// Slot s, program p starts at ((s - 1) x kSessionPrograms + p) x kSessionNameBytes, so each name
// must take exactly kSessionNameBytes bytes.
std::vector<quint8> EncodeNamesFile() {
    std::vector<quint8> out;
    out.reserve(std::size_t(kNamesFileSize));
    for (int slot = 1; slot <= kDeviceSlots; ++slot)
        for (int p = 0; p < kSessionPrograms; ++p) {
            const QString& name = DeviceTables::ProgramLists[slot].ProgramNames[p];
            // The name is cut before encoding, which is enough because Windows-1252 uses one byte
            // per character. One that cannot be encoded becomes an empty field, all blanks after
            // the resize.
            std::vector<quint8> bytes = Platform::EncodeCp1252(name.left(kSessionNameBytes))
                                            .value_or(std::vector<quint8>{});
            bytes.resize(kSessionNameBytes, quint8(' '));
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
    return out;
}

// There is no version word: ReadSession ties this file to the project file by opening it only
// after that one decodes.
std::optional<std::vector<quint8>> EncodeGroupsFile(const Grouping::GroupState& groups) {
    Platform::ByteWriter w;
    for (int g = 0; g < Grouping::kGroupCount; ++g) {
        if (!EncodeGroupRecord(w, groups.GroupTable[g])) return std::nullopt;
        w.I32LE(groups.Places.WindowTop[g]);
        w.I32LE(groups.Places.WindowLeft[g]);
    }
    return w.Take();
}

// Everything a session restores, decoded before any of it is applied.
struct SessionContent {
    bool HasProject = false;
    std::array<ProjectSlotRecord, DeviceTables::kSlotCount> Slots;  // 1..32
    bool HasGroups = false;
    bool GroupsRefused = false;  // the groups file was whole but a record was out of range
    std::array<GroupRecord, Grouping::kGroupCount> Groups;
    std::array<qint32, Grouping::kGroupCount> Tops{}, Lefts{};
    // Names and View are empty optionals when their file is absent or damaged, so LoadSession can
    // tell that from blank names or zero words.
    std::optional<std::array<std::array<QString, kSessionPrograms>, DeviceTables::kSlotCount>>
        Names;
    std::optional<
        std::array<std::array<qint16, DeviceTables::kViewWords>, DeviceTables::kSlotCount>>
        View;
    QString LastPath;
};

// The project file's head: its version.
bool SessionVersionIs(std::span<const quint8> head) {
    Platform::ByteReader r(head);
    qint16 version = 0;
    return r.I16LE(version) && version == kSessionVersion;
}

bool DecodeProjectFile(const std::vector<quint8>& bytes, SessionContent& s) {
    Platform::ByteReader r(bytes);
    if (!SessionVersionIs(bytes) || !r.Skip(2)) return false;
    for (int slot = 1; slot <= kDeviceSlots; ++slot)
        if (!DecodeProjectSlotRecord(r, s.Slots[slot]) || !ProjectSlotRecordIsSane(s.Slots[slot]))
            return false;
    // Set last, so a file that fails partway leaves it false although some slots are already
    // filled.
    s.HasProject = true;
    return true;
}

// Two kinds of bad file are kept apart: a record that ends early or a name that is too long
// returns false, which counts as damage, while complete records with values out of range return
// true with GroupsRefused set.
bool DecodeGroupsFile(const std::vector<quint8>& bytes, SessionContent& s) {
    Platform::ByteReader r(bytes);
    for (int g = 0; g < Grouping::kGroupCount; ++g)
        if (!DecodeGroupRecord(r, s.Groups[g]) || !SaneProjectText(s.Groups[g].Name) ||
            !r.I32LE(s.Tops[g]) || !r.I32LE(s.Lefts[g]))
            return false;
    // Out-of-range values would go to the amplifiers: the groups are refused, the rest loads.
    s.GroupsRefused = !std::all_of(s.Groups.begin(), s.Groups.end(), GroupRecordIsSane);
    s.HasGroups = !s.GroupsRefused;
    return true;
}

bool DecodeNamesFile(const std::vector<quint8>& bytes, SessionContent& s) {
    if (qsizetype(bytes.size()) != kNamesFileSize) return false;
    auto& names = s.Names.emplace();
    std::size_t at = 0;
    for (int slot = 1; slot <= kDeviceSlots; ++slot)
        for (int p = 0; p < kSessionPrograms; ++p, at += kSessionNameBytes) {
            // Padding cannot be told from blanks the name itself ended in, so both are removed:
            // "ROCK" followed by blanks comes back as "ROCK".
            QString name = Platform::DecodeCp1252(
                std::span<const quint8>(bytes).subspan(at, kSessionNameBytes));
            while (name.endsWith(QLatin1Char(' '))) name.chop(1);
            names[slot][p] = name;
        }
    return true;
}

bool DecodeViewFile(const std::vector<quint8>& bytes, SessionContent& s) {
    Platform::ByteReader r(bytes);
    // The optional is filled before the reading starts; on false it holds a partial table, which
    // ReadSession resets.
    auto& view = s.View.emplace();
    for (auto& words : view)
        for (qint16& v : words)
            if (!r.I16LE(v)) return false;
    return true;
}

QString FirstLine(const std::vector<quint8>& bytes) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    // SaveSession ends the path with CR LF, so "/data/Preset" comes back without the line end;
    // text that has none is taken whole.
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end);
}

// Reads every session file into s. A project file that is unreadable, damaged or of another
// version leaves the whole session out: the result is false and damaged names it. A damaged
// groups, names or view file or an unreadable last path leaves out only its own part (the
// devices still come back whole); damaged names the first such file.
bool ReadSession(const QString& folder, SessionContent& s, QString& damaged) {
    const auto note = [&damaged](const QString& name) {
        if (damaged.isEmpty()) damaged = name;
    };
    if (auto prj =
            ReadFile(folder, kProjectFile, kMaxSessionProjectBytes, damaged, 2, SessionVersionIs)) {
        if (!DecodeProjectFile(*prj, s)) {
            note(kProjectFile);
            return false;
        }
        if (auto grp = ReadFile(folder, kGroupsFile, kMaxSessionGroupsBytes, damaged);
            grp && !DecodeGroupsFile(*grp, s)) {
            s.HasGroups = false;
            note(kGroupsFile);
        }
    } else if (!damaged.isEmpty()) {
        // Reached only when the project file exists but could not be read or its version was
        // refused. An absent one is no error: names, view and last path are still loaded.
        return false;
    }
    if (auto names = ReadFile(folder, kNamesFile, kNamesFileSize, damaged);
        names && !DecodeNamesFile(*names, s)) {
        s.Names.reset();
        note(kNamesFile);
    }
    if (auto view = ReadFile(folder, kViewFile, kMaxSessionViewBytes, damaged);
        view && !DecodeViewFile(*view, s)) {
        s.View.reset();
        note(kViewFile);
    }
    if (auto last = ReadFile(folder, kLastPathFile, kMaxSessionLastPathBytes, damaged))
        s.LastPath = FirstLine(*last);
    return true;
}

// A slot gets its entry and taps from the file, listed or not; settings, program image, response
// record and curves are applied to listed slots only.
void ApplyProject(SessionContent& s, Grouping::GroupState& groups, const CurveStoreHooks& curves) {
    for (int slot = 1; slot <= kDeviceSlots; ++slot) {
        ProjectSlotRecord& rec = s.Slots[slot];
        DeviceTables::DeviceTable[slot] = LoadedEntry(rec.Entry);
        for (int o = 0; o < DeviceTables::kChannelCount; ++o) {
            auto& taps = DeviceTables::FirTaps[DeviceTables::FirTapIndex(slot, o)].Taps;
            for (int t = 0; t < DeviceTables::kFirTapCount; ++t)
                taps[t] = FileBlockTap(rec.Block, o, t);
        }
        if (rec.Entry.Listed != 0) {
            // Comes after the entry is stored, because the curves are sized by the slot's state,
            // and before SetIrCurves fills them.
            ResetDeviceCurves(curves, qint16(slot));
            DeviceTables::ProgramImage program{};
            UnpackFileBlock(rec.Block, DeviceTables::DeviceSettings[slot], program);
            std::copy_n(program.begin(), DeviceTables::kProgramBlockSize,
                        DeviceTables::ProgramImages[slot].begin());
            DeviceTables::ChannelIrRecords[slot] = rec.Ir;
            Hooks::Call(curves.SetIrCurves, "DeviceSlots::CurveStore.SetIrCurves", qint16(slot),
                        FullLengthCurves(rec.Curves));
        }
        // Has to follow UnpackFileBlock, which replaces the whole settings block and would bring
        // stored group bits back.
        DeviceTables::DeviceSettings[slot][DeviceTables::SettingsField::kDeviceGroupBits] = 0;
    }
    // If the groups file was absent, damaged or refused, the caller's groups stay as they are.
    if (s.HasGroups) {
        for (int g = 0; g < Grouping::kGroupCount; ++g) {
            GroupRecord& rec = s.Groups[g];
            rec.WindowState = 0;
            rec.WindowHandle = rec.WindowHandle2 = 255;
            groups.GroupTable[g] = rec;
            groups.Places.WindowTop[g] = s.Tops[g];
            groups.Places.WindowLeft[g] = s.Lefts[g];
        }
    }
    // A second pass, when all taps and curves are in place. Login state is reset here, after
    // unpacking has replaced the settings.
    for (int slot = 1; slot <= kDeviceSlots; ++slot) {
        if (DeviceTables::DeviceTable[slot].Listed == 0) continue;
        DeviceTables::DeviceSettings[slot][DeviceTables::SettingsField::kSessionState] = 0;
        DeviceTables::ProgramLists[slot].AdminState = 0;
        for (qint16 o = 0; o < DeviceTables::kChannelCount; ++o)
            Hooks::Call(curves.RecalcFirResponse, "DeviceSlots::CurveStore.RecalcFirResponse",
                        qint16(slot), o);
    }
}

}  // namespace

QStringList SaveSession(const QString& folder, const Grouping::GroupState& groups,
                        const CurveStoreHooks& curves, const QString& lastPath, qint16 language) {
    // A failure does not stop the run: the remaining files are still written, and the caller gets
    // the names of those that failed.
    QStringList failed;
    const auto project = EncodeProjectFile(curves);
    // If a record does not encode, WriteFile is not called and the previous project file stays.
    if (!project || !WriteFile(folder, kProjectFile, ToBytes(*project), true))
        failed << kProjectFile;
    if (!WriteFile(folder, kNamesFile, ToBytes(EncodeNamesFile()), false)) failed << kNamesFile;
    const auto groupBytes = EncodeGroupsFile(groups);
    if (!groupBytes || !WriteFile(folder, kGroupsFile, ToBytes(*groupBytes), false))
        failed << kGroupsFile;

    Platform::ByteWriter languageBytes;
    languageBytes.I16LE(language);
    if (!WriteFile(folder, kLanguageFile, ToBytes(languageBytes.Bytes()), false))
        failed << kLanguageFile;

    Platform::ByteWriter view;
    // The words carry no count or head, so DecodeViewFile must loop over the same table size; slot
    // 0 is included here as well.
    for (const auto& words : DeviceTables::ViewEntries)
        for (qint16 v : words) view.I16LE(v);
    if (!WriteFile(folder, kViewFile, ToBytes(view.Bytes()), false)) failed << kViewFile;

    if (!WriteFile(folder, kLastPathFile, (lastPath + QStringLiteral("\r\n")).toUtf8(), false))
        failed << kLastPathFile;
    return failed;
}

qint16 LoadSession(const QString& folder, Grouping::GroupState& groups,
                   const CurveStoreHooks& curves, QString& lastPath,
                   const LanguageTable::Table& table) {
    auto s = std::make_unique<SessionContent>();
    QString damaged;
    const bool ok = ReadSession(folder, *s, damaged);
    // Nothing in the tables has changed up to this point; a refused session leaves devices and
    // groups as they were.
    if (ok && s->HasProject) ApplyProject(*s, groups, curves);
    // The next exit writes the session anew: the user is told which file it was while it still
    // lies there.
    if (!damaged.isEmpty())
        Platform::MsgBox(table.Text(ok ? "StrSessionPartlyRestored" : "StrSessionNotRestored") +
                             QStringLiteral("\r\n") + SessionPath(folder, damaged),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         QStringLiteral("rackpilot"));
    // Refused groups do not count as damage: they get a message of their own and do not alter the
    // return value.
    if (ok && s->GroupsRefused)
        Platform::MsgBox(table.Text("StrWrongFileFormat") + QStringLiteral("\r\n") + kGroupsFile,
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         table.Text("StrGroup"));
    // Runs whatever was read, so no slot is left with names from before: it takes the file's name
    // or the factory one.
    for (int slot = 1; slot <= kDeviceSlots; ++slot)
        for (int p = 0; p < kSessionPrograms; ++p)
            DeviceTables::ProgramLists[slot].ProgramNames[p] =
                ok && s->Names ? (*s->Names)[slot][p] : kFactoryName;
    if (ok && s->View) DeviceTables::ViewEntries = *s->View;
    lastPath = ok && !s->LastPath.isEmpty() ? s->LastPath : folder + QStringLiteral("/Preset/");
    // -1 also covers a start with no session files at all, since an absent file is not damage.
    return damaged.isEmpty() ? -1 : 0;
}

qint16 ReadSessionLanguage(const QString& folder) {
    const auto b = Platform::ReadFileHead(SessionPath(folder, kLanguageFile), 2);
    // A missing or short file means language 0, as does any word but 1: bytes 01 00 give 1, bytes
    // 02 00 give 0.
    if (!b || b->size() < 2) return 0;
    // Any other word would show one language on the button and the texts in another.
    return qint16((*b)[0] | ((*b)[1] << 8)) == 1 ? 1 : 0;
}

}  // namespace DeviceSlots
