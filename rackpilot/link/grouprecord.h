// rackpilot/link/grouprecord.h — the channel group records and the group window places as the
// session and project files hold them, the group state that holds them with the members' marks,
// and the device group byte. A member index m is slot x 4 + input channel.
//
// File form of a GroupRecord, little-endian: Name (i16 length, Windows-1252 bytes), InUse,
// WindowState (i16), WindowHandle, WindowHandle2 (i32), Mute, Gain, PeqBypass (u8), PeqType,
// PeqFreqHigh, PeqFreqLow, PeqQ, PeqGain (12 bytes each), ChannelExtra (3), ChannelWords
// (132 x i16), Members (256 x i16), Extra1 (512), PeqCount (i16), Extra2 (512), SyncMode (i16):
// 1882 bytes after the name.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>

#include "platform/bytes.h"

struct GroupRecord {
    static constexpr int kBands = 12;
    static constexpr int kMembers = 256;

    QString Name;
    qint16 InUse = 0;        // -1 while the group exists
    qint16 WindowState = 0;  // 0 once its window is shown after start-up or a file load
    qint32 WindowHandle = 255;
    qint32 WindowHandle2 = 255;
    quint8 Mute = 0;
    quint8 Gain = 0;
    quint8 PeqBypass = 0;
    std::array<quint8, kBands> PeqType{}, PeqFreqHigh{}, PeqFreqLow{}, PeqQ{}, PeqGain{};
    std::array<quint8, 3> ChannelExtra{};
    std::array<qint16, 132> ChannelWords{};
    std::array<qint16, kMembers> Members{};  // -1 = member
    std::array<quint8, 512> Extra1{};
    qint16 PeqCount = 0;
    std::array<quint8, 512> Extra2{};
    qint16 SyncMode = 0;

    bool operator==(const GroupRecord&) const = default;
};

// Appends the record; false, and nothing appended, when the name has no single-byte form.
bool EncodeGroupRecord(Platform::ByteWriter& w, const GroupRecord& g);
// Reads one record; false when the bytes end early or the name length is negative. out is
// assigned only on success.
bool DecodeGroupRecord(Platform::ByteReader& r, GroupRecord& out);

// Every field a loaded record would send or show lies in its range: InUse 0 or -1; for a group
// in use also Mute and PeqBypass 0 or 1, Gain 0..240 (-12..+12 dB), each band's type 0..16,
// frequency 20..20000 Hz, Q index 0..100 and gain index 0..60, PeqCount 0..12, and every
// channel and member word 0 or -1. A record that fails is refused whole.
bool GroupRecordIsSane(const GroupRecord& g);

// The largest record a project or session file takes: a name of 260 single-byte characters.
inline constexpr qint64 kMaxGroupRecordBytes = 2 + 260 + 1882;

namespace Grouping {
inline constexpr int kGroupCount = 8;

// Where each group window stands, twips; the session and project files keep it beside the
// records.
struct GroupWindowPlaces {
    std::array<qint32, kGroupCount> WindowTop{};
    std::array<qint32, kGroupCount> WindowLeft{};
};

// The channel groups: the eight records the group windows edit and the session and project files
// keep, where each group window stands, and per member channel m its conflict mark (-1: another
// controller held the input's group bit when it was read) and its PEQ out-of-step mark (-1: its
// bands differ from the group's). The main window owns the one instance and hands it to the group
// windows, the connect sequence, the tiles, the settings writes and the file commands.
struct GroupState {
    std::array<GroupRecord, kGroupCount> GroupTable{};
    std::array<qint16, GroupRecord::kMembers> ChannelConflict{};
    std::array<qint16, GroupRecord::kMembers> ChannelPeqOutOfStep{};
    GroupWindowPlaces Places;
};

// The 66-byte group settings at their flat defaults: unmuted, gain 120 (0 dB), PEQ active, every
// band a Bell of Q index 21 and 0 dB at 62, 125, 250, 500, 1000, 2000 and 4000 Hz (bands 6..11).
void SetGroupPeqFlat(GroupRecord& g);
// The record of an unused group: no name, not in use, no window, flat settings, no members, the
// reserved words at their fixed values.
GroupRecord EmptyGroupRecord();
// Every record := EmptyGroupRecord(); the conflict and out-of-step flags cleared (a table reset
// comes with a project change, which also ends every connection). The window places stay.
void ResetAllGroups(GroupState& groups);
// Writes settings byte 90 of slot 1..32 to the device (one-byte block write at address 90);
// returns the exchange's result, -1 for a slot out of range (nothing sent).
qint16 SendDeviceGroupByte(qint16 slot);
}  // namespace Grouping
