// rackpilot/link/sessionfiles.h — the six session files in the program folder that carry the
// working state from one run to the next.
//
// tmpPrj.prj      i16 version 130, then 32 ProjectSlotRecords (slots 1..32); mode 0600
// tmpNP.npr       for slot 1..32, program 0..49: the name as 16 Windows-1252 bytes, space padded
// tmpPrj.grp      for group 0..7: GroupRecord, i32 window top, i32 window left
// tmpLangPrj.tmp  i16 language index
// View.tmp        33 x 16 i16 view words, slots 0..32
// LastPath.tmp    the last used folder, one UTF-8 line ending in CR LF
#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/projectslot.h"

namespace DeviceSlots {
inline constexpr qint16 kSessionVersion = 130;
inline constexpr int kSessionNameBytes = 16;
inline constexpr int kSessionPrograms = 50;
// The largest file of each kind a load reads (a larger one is refused like a damaged one): 32
// records of the largest slot, 8 of the largest group with their window places, the view
// words, a folder path (at most 4095 bytes on Linux) with its CR LF. tmpNP.npr has one size.
inline constexpr qint64 kMaxSessionProjectBytes =
    2 + qint64(DeviceTables::kSlotCount - 1) * kMaxProjectSlotRecordBytes;
inline constexpr qint64 kMaxSessionGroupsBytes =
    Grouping::kGroupCount * (kMaxGroupRecordBytes + 4 + 4);
inline constexpr qint64 kMaxSessionViewBytes =
    2 * qint64(DeviceTables::kSlotCount) * DeviceTables::kViewWords;
inline constexpr qint64 kMaxSessionLastPathBytes = 4095 + 2;

// Writes the six files into folder (the user folder), each through a temporary file and a
// rename, the group records and window places of groups; LastPath.tmp holds lastPath and
// tmpLangPrj.tmp the language index. Returns the names of the files that could not be written
// (empty on success). The imported-response curves come from curves.
QStringList SaveSession(const QString& folder, const Grouping::GroupState& groups,
                        const CurveStoreHooks& curves, const QString& lastPath, qint16 language);

// Restores the devices, groups, program names and view words from the files in folder (the user
// folder), and sets lastPath to the stored folder (default folder + "/Preset/"). Every file is
// optional; tmpPrj.grp is read only with a tmpPrj.prj of version 130. All files are decoded before
// anything changes. A tmpPrj.prj that is unreadable, of another version or damaged restores
// nothing: program names and last path get their defaults. Any other such file leaves out only its
// own part, which gets its defaults; the devices come back whole. Either way the user is told which
// file it was (in table's language) and the result is 0; otherwise -1. Opens no link. Restored
// groups come into groups with their window places, the restored curves into curves.
qint16 LoadSession(const QString& folder, Grouping::GroupState& groups,
                   const CurveStoreHooks& curves, QString& lastPath,
                   const LanguageTable::Table& table);

// The language index of folder's tmpLangPrj.tmp: 1 (Chinese) when it holds 1, else 0 (English, also
// when the file is missing or shorter than 2 bytes).
qint16 ReadSessionLanguage(const QString& folder);
}  // namespace DeviceSlots
