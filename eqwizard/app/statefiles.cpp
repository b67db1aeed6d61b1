/*
 * Turns the session state records into tagged byte blocks and back. An encoder starts a writer
 * with the tag, appends the fields in a fixed order and hands over the bytes; its decoder reads
 * the same fields in the same order through Decode, which checks the tag first and the end of the
 * data last. A field added or moved on one side must change on the other too. The response goes
 * through the binary response file's own functions instead, and the session name is simply the
 * bytes after the tag.
 */
#include "eqwizard/app/statefiles.h"

#include "eqwizard/measure/irfiles.h"
#include "eqwizard/store/recordbytes.h"
#include "platform/bytes.h"

namespace StateFiles {

namespace {

using Platform::ByteReader;
using Platform::ByteWriter;
using namespace RecordBytes;

// ---- writing ----

bool SameLengths(const std::vector<double>& a, const std::vector<double>& b,
                 const std::vector<double>& c, std::size_t limit) {
    // An empty array is refused because the files store the upper index, size - 1, which would be
    // -1. At the limit of 32768 that index is 32767, the largest a qint16 holds.
    return !a.empty() && a.size() <= limit && b.size() == a.size() && c.size() == a.size();
}

ByteWriter Tagged(quint16 tag) {
    ByteWriter w;
    w.U16LE(tag);
    return w;
}

// ---- reading ----

// A 16-bit upper index n, then three arrays of n + 1 Doubles.
bool ThreeArrays(ByteReader& r, std::vector<double>& a, std::vector<double>& b,
                 std::vector<double>& c) {
    qint16 upper = 0;
    // The sign is tested before the conversion to size_t, which would turn a negative index into a
    // huge count. An upper index of 0 means one element in each array.
    if (!r.I16LE(upper) || upper < 0 || std::size_t(upper) + 1 > kMaxArray) return false;
    const std::size_t n = std::size_t(upper) + 1;
    return Doubles(r, n, a) && Doubles(r, n, b) && Doubles(r, n, c);
}

// Moves the reader past the tag, so the fields can be read next; a file too short for a tag fails
// like a wrong one.
bool ReadTag(ByteReader& r, quint16 tag) {
    quint16 t = 0;
    return r.U16LE(t) && t == tag;
}

// Decodes with read(r, out) after the tag; the whole file must be used.
template <class T, class F>
std::optional<T> Decode(In bytes, quint16 tag, F&& read) {
    ByteReader r(bytes);
    T out{};
    // The order matters: the tag, then the fields, then the check that nothing is left. A record
    // filled only in part is dropped with out, so callers get a complete one or nothing.
    if (!ReadTag(r, tag) || !read(r, out) || r.Remaining() != 0) return std::nullopt;
    return out;
}

}  // namespace

Bytes EncodeDevice(const DeviceViewRecord& d) {
    // Seven 16-bit values follow the tag, 16 bytes in all; DecodeDevice reads them in this order.
    ByteWriter w = Tagged(kDeviceTag);
    for (qint16 v : {d.PlotView, d.Reserved1, d.Reserved2, d.FirLatencySamples,
                     d.ShowCorrPoints[0], d.ShowCorrPoints[1], d.ModelCode})
        w.I16LE(v);
    return w.Take();
}

Bytes EncodeParam(const AeqModeRecord& p) {
    ByteWriter w = Tagged(kParamTag);
    // The RecordBytes helpers are overloaded on their first argument: with a ByteWriter they
    // append the record, with a ByteReader they read it and report success.
    AeqMode(w, p);
    return w.Take();
}

Bytes EncodeIrCut(const IrCutRecord& c) {
    ByteWriter w = Tagged(kIrCutTag);
    IrCut(w, c);
    return w.Take();
}

Bytes EncodeFir(const FirOptionRecord& f) {
    ByteWriter w = Tagged(kFirTag);
    FirOptions(w, f);
    return w.Take();
}

Bytes EncodeIir(const IirFile& f) {
    ByteWriter w = Tagged(kIirTag);
    IirOptions(w, f.Iir);
    w.I16LE(f.ResetUnused);
    return w.Take();
}

Bytes EncodePeq(const PeqFile& f) {
    // Checked before anything is written, so unequal arrays give an empty result, which
    // StateFileStore::SaveTmp refuses without touching the file already there.
    if (!SameLengths(f.SegStart, f.SegStop, f.SegSlope, kMaxArray)) return {};
    ByteWriter w = Tagged(kPeqTag);
    TargetHeader(w, f.Header);
    for (const PeqBandRecord& b : f.Bands) PeqBand(w, b);
    Rows(w, f.EqRows);
    Rows(w, f.SegRows);
    w.I16LE(f.Modified);
    w.I16LE(f.PresetIndex);
    Codes(w, f.PresetName);
    // One index serves all three arrays, so they must be equally long: 4 segments are stored as 3,
    // and ThreeArrays adds the 1 back.
    w.I16LE(qint16(f.SegStart.size() - 1));
    Doubles(w, f.SegStart);
    Doubles(w, f.SegStop);
    Doubles(w, f.SegSlope);
    return w.Take();
}

Bytes EncodePostPeq(const PostPeqFile& f) {
    ByteWriter w = Tagged(kPostPeqTag);
    for (const PeqBandRecord& b : f.Bands) PeqBand(w, b);
    Rows(w, f.Rows);
    w.I16LE(f.Modified);
    w.I16LE(f.PresetIndex);
    Codes(w, f.PresetName);
    return w.Take();
}

// The tag is the only thing that tells the magnitude file from the phase file; DecodeCorr must be
// given the same one.
Bytes EncodeCorr(quint16 tag, const CorrFile& f) {
    ByteWriter w = Tagged(tag);
    Correction(w, f.Corr);
    Rows(w, f.Rows);
    return w.Take();
}

Bytes EncodeSmooth(quint16 tag, const SmoothFile& f) {
    if (!SameLengths(f.Start, f.Stop, f.Octave, kMaxArray)) return {};
    ByteWriter w = Tagged(tag);
    // Here the arrays come before the grid rows, the other way round from EncodePeq.
    w.I16LE(qint16(f.Start.size() - 1));
    Doubles(w, f.Start);
    Doubles(w, f.Stop);
    Doubles(w, f.Octave);
    Rows(w, f.Rows);
    return w.Take();
}

Bytes EncodeIr(const IrFile& f) {
    // EncodeIrFile writes its own version number where the other files have their tag. The two
    // must stay equal, because StateFileStore::ReadIrTmp compares those first two bytes with
    // kIrTag.
    static_assert(kIrTag == eqwizard::kIrFileVersion);
    return eqwizard::EncodeIrFile({f.First, f.Second, f.Third, f.Name}, 1);
}

Bytes EncodeAsio(const AsioFile& f) {
    ByteWriter w = Tagged(kAsioTag);
    w.I16LE(f.DriverIndex);
    w.I16LE(f.InputChannel);
    w.I16LE(f.OutputChannel);
    return w.Take();
}

Bytes EncodeExtra(const QString& sessionName) {
    ByteWriter w = Tagged(kExtraTag);
    // No length is stored, as the end of the file ends the name; an empty name leaves just the two
    // tag bytes.
    for (char c : sessionName.toUtf8()) w.U8(quint8(c));
    return w.Take();
}

std::optional<DeviceViewRecord> DecodeDevice(In bytes) {
    return Decode<DeviceViewRecord>(bytes, kDeviceTag, [](ByteReader& r, DeviceViewRecord& d) {
        // The chain stops at the first read that fails, and Decode then returns nullopt.
        return r.I16LE(d.PlotView) && r.I16LE(d.Reserved1) && r.I16LE(d.Reserved2) &&
               r.I16LE(d.FirLatencySamples) && r.I16LE(d.ShowCorrPoints[0]) &&
               r.I16LE(d.ShowCorrPoints[1]) && r.I16LE(d.ModelCode);
    });
}

std::optional<AeqModeRecord> DecodeParam(In bytes) {
    return Decode<AeqModeRecord>(bytes, kParamTag,
                                 [](ByteReader& r, AeqModeRecord& p) { return AeqMode(r, p); });
}

std::optional<IrCutRecord> DecodeIrCut(In bytes) {
    return Decode<IrCutRecord>(bytes, kIrCutTag, [](ByteReader& r, IrCutRecord& c) {
        return IrCut(r, c);
    });
}

std::optional<FirOptionRecord> DecodeFir(In bytes) {
    return Decode<FirOptionRecord>(
        bytes, kFirTag, [](ByteReader& r, FirOptionRecord& f) { return FirOptions(r, f); });
}

std::optional<IirFile> DecodeIir(In bytes) {
    return Decode<IirFile>(bytes, kIirTag, [](ByteReader& r, IirFile& f) {
        return IirOptions(r, f.Iir) && r.I16LE(f.ResetUnused);
    });
}

std::optional<PeqFile> DecodePeq(In bytes) {
    return Decode<PeqFile>(bytes, kPeqTag, [](ByteReader& r, PeqFile& f) {
        if (!TargetHeader(r, f.Header)) return false;
        for (PeqBandRecord& b : f.Bands)
            if (!PeqBand(r, b)) return false;
        return Rows(r, f.EqRows) && Rows(r, f.SegRows) && r.I16LE(f.Modified) &&
               r.I16LE(f.PresetIndex) && Codes(r, f.PresetName) &&
               ThreeArrays(r, f.SegStart, f.SegStop, f.SegSlope);
    });
}

std::optional<PostPeqFile> DecodePostPeq(In bytes) {
    return Decode<PostPeqFile>(bytes, kPostPeqTag, [](ByteReader& r, PostPeqFile& f) {
        for (PeqBandRecord& b : f.Bands)
            if (!PeqBand(r, b)) return false;
        return Rows(r, f.Rows) && r.I16LE(f.Modified) && r.I16LE(f.PresetIndex) &&
               Codes(r, f.PresetName);
    });
}

std::optional<CorrFile> DecodeCorr(quint16 tag, In bytes) {
    return Decode<CorrFile>(bytes, tag, [](ByteReader& r, CorrFile& f) {
        return Correction(r, f.Corr) && Rows(r, f.Rows);
    });
}

std::optional<SmoothFile> DecodeSmooth(quint16 tag, In bytes) {
    return Decode<SmoothFile>(bytes, tag, [](ByteReader& r, SmoothFile& f) {
        return ThreeArrays(r, f.Start, f.Stop, f.Octave) && Rows(r, f.Rows);
    });
}

std::optional<IrFile> DecodeIr(In bytes) {
    auto ir = eqwizard::DecodeIrFile(bytes, 1);
    if (!ir) return std::nullopt;
    // The fields are matched by position, as in EncodeIr: First is the frequency, Second the
    // magnitude and Third the phase.
    return IrFile{std::move(ir->Freq), std::move(ir->Magn), std::move(ir->Phase),
                  std::move(ir->Name)};
}

std::optional<AsioFile> DecodeAsio(In bytes) {
    return Decode<AsioFile>(bytes, kAsioTag, [](ByteReader& r, AsioFile& f) {
        return r.I16LE(f.DriverIndex) && r.I16LE(f.InputChannel) && r.I16LE(f.OutputChannel);
    });
}

std::optional<QString> DecodeExtra(In bytes) {
    ByteReader r(bytes);
    if (!ReadTag(r, kExtraTag)) return std::nullopt;
    // ReadTag has succeeded, so at least two bytes exist and subspan stays within the data. With
    // nothing after them the result is an empty name, not nullopt.
    const auto rest = bytes.subspan(2);
    return QString::fromUtf8(reinterpret_cast<const char*>(rest.data()), qsizetype(rest.size()));
}

}  // namespace StateFiles
