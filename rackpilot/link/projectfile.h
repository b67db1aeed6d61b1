// rackpilot/link/projectfile.h — project files (.prj): the whole working state of up to 32
// devices and the 8 channel groups, and the new, save and load commands.
//
// Little-endian: i16 version 130; 32 ProjectSlotRecords (slots 1..32, projectslot.h); for group
// 0..7 its GroupRecord (grouprecord.h), i32 window top, i32 window left (twips).
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/projectslot.h"

namespace DeviceSlots {
inline constexpr qint16 kProjectVersion = 130;
inline constexpr int kProjectSlots = DeviceTables::kSlotCount - 1;  // slots 1..32

struct ProjectContent {
    std::array<ProjectSlotRecord, kProjectSlots> Slots;  // element s - 1 for slot s
    std::array<GroupRecord, Grouping::kGroupCount> Groups;
    std::array<qint32, Grouping::kGroupCount> Tops{};
    std::array<qint32, Grouping::kGroupCount> Lefts{};
};

// The program's state as a project, with the records and window places of groups and the
// imported-response curves of curves.
ProjectContent CaptureProject(const Grouping::GroupState& groups, const CurveStoreHooks& curves);
// nullopt when a record does not encode (a text without a single-byte form).
std::optional<std::vector<quint8>> EncodeProjectFile(const ProjectContent& p);
// Whether a file's head (its first 2 bytes) is the version of a project.
bool CheckProjectFileHead(std::span<const quint8> head);
// The whole file, checked: version 130, every record complete, each curve cell of 1 or 8193
// points, a listed slot's model code 0..8, texts of at most 260 characters. nullopt for
// anything else. Bytes after the groups are ignored.
std::optional<ProjectContent> DecodeProjectFile(std::span<const quint8> bytes);
// The largest file DecodeProjectFile takes whole; a load reads no more than these first bytes.
inline constexpr qint64 kMaxProjectFileBytes =
    2 + kProjectSlots * kMaxProjectSlotRecordBytes +
    Grouping::kGroupCount * (kMaxGroupRecordBytes + 4 + 4);

// Asks for a file (starting in userFolder's Project) and writes the project to it (mode 0600,
// through a temporary file). True when written; a failed write is reported and leaves any old file
// as it was. Messages are in table's language.
bool SaveProject(const QString& userFolder, const Grouping::GroupState& groups,
                 const CurveStoreHooks& curves, const LanguageTable::Table& table);
// Asks for a file (starting in userFolder's Project) and replaces the whole state by it: -1 when
// loaded, else 0. A file of another version is refused from its head before the rest is read; the
// rest is read and checked whole before anything changes; a missing or wrong file is reported and
// leaves the devices, images, groups and places as they were. The slots come back listed, not
// connected; the groups come into groups with their window places, the curves into curves.
// Messages are in table's language.
qint16 LoadProject(const QString& userFolder, Grouping::GroupState& groups,
                   const Grouping::GroupServiceHooks& groupServices, const CurveStoreHooks& curves,
                   const LanguageTable::Table& table);
// Releases and closes every open link, removes every group of groups (and its window, through
// groupServices), device, tile and curve (of curves).
void NewProject(Grouping::GroupState& groups, const Grouping::GroupServiceHooks& groupServices,
                const CurveStoreHooks& curves);
}  // namespace DeviceSlots
