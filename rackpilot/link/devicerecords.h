// rackpilot/link/devicerecords.h — file forms of DeviceEntry and ProgramListRecord, as the
// session, project and hand-over files embed them: little-endian, no padding, each text as an
// i16 length n and n Windows-1252 bytes.
//
// DeviceEntry: Connected, EditOpen, SlotIndex (i16), Address (text), Link, ModelCode, Listed
// (i16), Name, UniqueId (text), AuxByte (u8), Variant, TileCell, AuxCell (i16), TileWindow,
// EditWindow (i32), ComPort (i16), Reserved (20 bytes).
// ProgramListRecord: LinkMode, CursorOn, EqOpen (8 x i16 each), Reserved, AdminState,
// DelayUnit (i16), 51 ProgramNames (text), 51 ProgramFlags (i16), 8 ChannelNames (text).
#pragma once
#include "platform/bytes.h"
#include "rackpilot/link/modvar.h"

// A text field: i16 length n, then n Windows-1252 bytes. Encode fails (appending nothing) for a
// character with no single-byte form or more than 32767 bytes; decode fails when the bytes end
// early or the length is negative, leaving text unchanged.
bool EncodeFileText(Platform::ByteWriter& w, const QString& text);
bool DecodeFileText(Platform::ByteReader& r, QString& text);
// The most bytes a text field takes: its length and 32767 bytes.
inline constexpr qint64 kMaxFileTextBytes = 2 + 32767;

// A fixed array of i16 words.
template <std::size_t N>
void EncodeWords(Platform::ByteWriter& w, const std::array<qint16, N>& words) {
    for (qint16 v : words) w.I16LE(v);
}
template <std::size_t N>
bool DecodeWords(Platform::ByteReader& r, std::array<qint16, N>& words) {
    for (qint16& v : words)
        if (!r.I16LE(v)) return false;
    return true;
}

// Appends the record. False, and nothing appended, when a text has a character with no
// single-byte form or is longer than 32767 bytes.
bool EncodeDeviceEntry(Platform::ByteWriter& w, const DeviceEntry& e);
bool EncodeProgramListRecord(Platform::ByteWriter& w, const ProgramListRecord& rec);

// Reads one record from r. False when the bytes end early or a text length is negative; out
// is assigned only on success.
bool DecodeDeviceEntry(Platform::ByteReader& r, DeviceEntry& out);

// The largest file form of each record whose texts take at most textBytes bytes each (their
// lengths included): 49 fixed bytes and 3 texts; 156 fixed bytes and 59 texts.
constexpr qint64 MaxDeviceEntryBytes(qint64 textBytes = kMaxFileTextBytes) {
    return 49 + 3 * textBytes;
}
constexpr qint64 MaxProgramListRecordBytes(qint64 textBytes = kMaxFileTextBytes) {
    return 6 * ProgramListRecord::kChannels + 6 + 2 * ProgramListRecord::kPrograms +
           (ProgramListRecord::kPrograms + ProgramListRecord::kChannels) * textBytes;
}
bool DecodeProgramListRecord(Platform::ByteReader& r, ProgramListRecord& out);
