/*
 * Converts device slot and program-list records to and from their file form. Each record has one
 * functor naming its stored fields in order, and both encoding and decoding go through it, so the
 * two directions cannot drift apart. FileText marks the text members, which are handled by
 * EncodeFileText and DecodeFileText.
 */
#include "common/device/devicerecords.h"

#include "platform/cp1252.h"

bool EncodeFileText(Platform::ByteWriter& w, const QString& text) {
    const auto bytes = Platform::EncodeCp1252(text);
    // Checked before the first write, so a refused text leaves w untouched; 32767 is the largest
    // length an i16 holds.
    if (!bytes || bytes->size() > 32767) return false;
    w.I16LE(qint16(bytes->size()));
    w.Put(*bytes);
    return true;
}

bool DecodeFileText(Platform::ByteReader& r, QString& text) {
    qint16 n = 0;
    std::vector<quint8> bytes;
    // The sign is tested before the cast, since -1 as a size_t would be a huge count.
    if (!r.I16LE(n) || n < 0 || !r.Take(std::size_t(n), bytes)) return false;
    text = Platform::DecodeCp1252(bytes);
    return true;
}

namespace {

// Each record's fields in file order, for writing (const record) and reading alike.
struct DeviceEntryFields {
    // E is const when writing and mutable when reading. The non-text fields add up to 49 bytes,
    // the figure MaxDeviceEntryBytes uses; a change to this list must be carried over there.
    template <class Io, class E>
    bool operator()(Io& io, E& e) const {
        return RecordFields::Fields(io, e.Connected, e.EditOpen, e.SlotIndex, FileText(e.Address),
                                    e.Link, e.ModelCode, e.Listed, FileText(e.Name),
                                    FileText(e.UniqueId), e.AuxByte, e.Variant, e.TileCell,
                                    e.AuxCell, e.TileWindow, e.EditWindow, e.ComPort, e.Reserved);
    }
};

struct ProgramListFields {
    // FileText on an array handles its texts one after another, so this record holds 51 + 8 = 59
    // texts besides 156 fixed bytes.
    template <class Io, class R>
    bool operator()(Io& io, R& rec) const {
        return RecordFields::Fields(io, rec.LinkMode, rec.CursorOn, rec.EqOpen, rec.Reserved,
                                    rec.AdminState, rec.DelayUnit, FileText(rec.ProgramNames),
                                    rec.ProgramFlags, FileText(rec.ChannelNames));
    }
};

}  // namespace

bool EncodeDeviceEntry(Platform::ByteWriter& out, const DeviceEntry& e) {
    return RecordFields::WriteWhole(out, e, DeviceEntryFields{});
}

bool DecodeDeviceEntry(Platform::ByteReader& r, DeviceEntry& out) {
    return RecordFields::ReadWhole(r, out, DeviceEntryFields{});
}

bool EncodeProgramListRecord(Platform::ByteWriter& out, const ProgramListRecord& rec) {
    return RecordFields::WriteWhole(out, rec, ProgramListFields{});
}

bool DecodeProgramListRecord(Platform::ByteReader& r, ProgramListRecord& out) {
    return RecordFields::ReadWhole(r, out, ProgramListFields{});
}
