// common/device/devicerecords.h — the device slot record DeviceEntry and the program-list
// record ProgramListRecord, and their file forms as the session, project and hand-over files
// embed them: little-endian, no padding, each text as an i16 length n and n Windows-1252 bytes.
//
// DeviceEntry: Connected, EditOpen, SlotIndex (i16), Address (text), Link, ModelCode, Listed
// (i16), Name, UniqueId (text), AuxByte (u8), Variant, TileCell, AuxCell (i16), TileWindow,
// EditWindow (i32), ComPort (i16), Reserved (20 bytes); BusId, PendingProgramFile and the two
// captions are not stored.
// ProgramListRecord: LinkMode, CursorOn, EqOpen (8 x i16 each), Reserved, AdminState,
// DelayUnit (i16), 51 ProgramNames (text), 51 ProgramFlags (i16), 8 ChannelNames (text).
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <type_traits>

#include "common/device/recordfields.h"
#include "platform/bytes.h"

// Identity record of one device slot; fields in the order of its file form, then those the file
// leaves out.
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
    // Bus id of the connected device, set only by its identify reply: the exchange addresses
    // the device's frames with its low byte.
    quint16 BusId = 0;
    // Title of a program file loaded while the device was off line and not yet written into it;
    // empty when none.
    QString PendingProgramFile;
    // The link text ("USB", "IP:" and the address) and the program text of the edit window's
    // title, kept for the plot windows and the titles other steps rebuild.
    QString LinkCaption;
    QString ProgramCaption;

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

// A text field: i16 length n, then n Windows-1252 bytes. Encode fails (appending nothing) for a
// character with no single-byte form or more than 32767 bytes; decode fails when the bytes end
// early or the length is negative, leaving text unchanged.
bool EncodeFileText(Platform::ByteWriter& w, const QString& text);
bool DecodeFileText(Platform::ByteReader& r, QString& text);
// The most bytes a text field takes: its length and 32767 bytes.
inline constexpr qint64 kMaxFileTextBytes = 2 + 32767;

// A text field, or a fixed array of them, in a record's field list (RecordFields::Fields).
template <class S>
struct FileTextField {
    S& Value;
};
template <class S>
FileTextField<S> FileText(S& s) {
    return {s};
}
template <class S>
bool Field(Platform::ByteWriter& w, FileTextField<S> t) {
    if constexpr (std::is_same_v<std::remove_const_t<S>, QString>) {
        return EncodeFileText(w, t.Value);
    } else {
        for (const QString& s : t.Value)
            if (!EncodeFileText(w, s)) return false;
        return true;
    }
}
template <class S>
bool Field(Platform::ByteReader& r, FileTextField<S> t) {
    if constexpr (std::is_same_v<S, QString>) {
        return DecodeFileText(r, t.Value);
    } else {
        for (QString& s : t.Value)
            if (!DecodeFileText(r, s)) return false;
        return true;
    }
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
