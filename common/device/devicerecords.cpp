#include "common/device/devicerecords.h"

#include "platform/cp1252.h"

bool EncodeFileText(Platform::ByteWriter& w, const QString& text) {
    const auto bytes = Platform::EncodeCp1252(text);
    if (!bytes || bytes->size() > 32767) return false;
    w.I16LE(qint16(bytes->size()));
    w.Put(*bytes);
    return true;
}

bool DecodeFileText(Platform::ByteReader& r, QString& text) {
    qint16 n = 0;
    std::vector<quint8> bytes;
    if (!r.I16LE(n) || n < 0 || !r.Take(std::size_t(n), bytes)) return false;
    text = Platform::DecodeCp1252(bytes);
    return true;
}

namespace {

template <std::size_t N>
bool PutTexts(Platform::ByteWriter& w, const std::array<QString, N>& texts) {
    for (const QString& t : texts)
        if (!EncodeFileText(w, t)) return false;
    return true;
}

template <std::size_t N>
bool GetTexts(Platform::ByteReader& r, std::array<QString, N>& texts) {
    for (QString& t : texts)
        if (!DecodeFileText(r, t)) return false;
    return true;
}

}  // namespace

bool EncodeDeviceEntry(Platform::ByteWriter& out, const DeviceEntry& e) {
    Platform::ByteWriter w;
    w.I16LE(e.Connected);
    w.I16LE(e.EditOpen);
    w.I16LE(e.SlotIndex);
    if (!EncodeFileText(w, e.Address)) return false;
    w.I16LE(e.Link);
    w.I16LE(e.ModelCode);
    w.I16LE(e.Listed);
    if (!EncodeFileText(w, e.Name) || !EncodeFileText(w, e.UniqueId)) return false;
    w.U8(e.AuxByte);
    w.I16LE(e.Variant);
    w.I16LE(e.TileCell);
    w.I16LE(e.AuxCell);
    w.I32LE(e.TileWindow);
    w.I32LE(e.EditWindow);
    w.I16LE(e.ComPort);
    w.Put(e.Reserved);
    out.Put(w.Bytes());
    return true;
}

bool DecodeDeviceEntry(Platform::ByteReader& r, DeviceEntry& out) {
    DeviceEntry e;
    const bool ok = r.I16LE(e.Connected) && r.I16LE(e.EditOpen) && r.I16LE(e.SlotIndex) &&
                    DecodeFileText(r, e.Address) && r.I16LE(e.Link) && r.I16LE(e.ModelCode) &&
                    r.I16LE(e.Listed) && DecodeFileText(r, e.Name) &&
                    DecodeFileText(r, e.UniqueId) && r.U8(e.AuxByte) && r.I16LE(e.Variant) &&
                    r.I16LE(e.TileCell) && r.I16LE(e.AuxCell) && r.I32LE(e.TileWindow) &&
                    r.I32LE(e.EditWindow) && r.I16LE(e.ComPort) && r.Take(e.Reserved);
    if (!ok) return false;
    out = std::move(e);
    return true;
}

bool EncodeProgramListRecord(Platform::ByteWriter& out, const ProgramListRecord& rec) {
    Platform::ByteWriter w;
    EncodeWords(w, rec.LinkMode);
    EncodeWords(w, rec.CursorOn);
    EncodeWords(w, rec.EqOpen);
    w.I16LE(rec.Reserved);
    w.I16LE(rec.AdminState);
    w.I16LE(rec.DelayUnit);
    if (!PutTexts(w, rec.ProgramNames)) return false;
    EncodeWords(w, rec.ProgramFlags);
    if (!PutTexts(w, rec.ChannelNames)) return false;
    out.Put(w.Bytes());
    return true;
}

bool DecodeProgramListRecord(Platform::ByteReader& r, ProgramListRecord& out) {
    ProgramListRecord rec;
    const bool ok = DecodeWords(r, rec.LinkMode) && DecodeWords(r, rec.CursorOn) &&
                    DecodeWords(r, rec.EqOpen) && r.I16LE(rec.Reserved) &&
                    r.I16LE(rec.AdminState) && r.I16LE(rec.DelayUnit) &&
                    GetTexts(r, rec.ProgramNames) && DecodeWords(r, rec.ProgramFlags) &&
                    GetTexts(r, rec.ChannelNames);
    if (!ok) return false;
    out = std::move(rec);
    return true;
}
