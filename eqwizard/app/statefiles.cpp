#include "eqwizard/app/statefiles.h"

#include "eqwizard/measure/irfiles.h"
#include "eqwizard/store/recordbytes.h"
#include "platform/bytes.h"

namespace StateFiles {

namespace {

using Platform::ByteReader;
using Platform::ByteWriter;
using eqwizard::GridRows;
using RecordBytes::Codes;
using RecordBytes::Doubles;
using RecordBytes::Rows;

// Rows are read up to the state files' limit.
bool Rows(ByteReader& r, GridRows& out) { return RecordBytes::Rows(r, kMaxGridRows, out); }

// ---- writing ----

void Band(ByteWriter& w, const PeqBandRecord& b) {
    w.I16LE(b.Enabled);
    w.I32LE(b.Type);
    w.F64LE(b.Frequency);
    w.F64LE(b.Gain);
    w.F64LE(b.Q);
}

void Corr(ByteWriter& w, const CorrRecord& c) {
    w.I16LE(c.Enabled);
    w.I16LE(c.AutoRange);
    w.I16LE(c.AutoBands);
    w.F64LE(c.MinFreq);
    w.F64LE(c.MaxFreq);
    for (const CorrBandRecord& b : c.Bands) {
        w.F64LE(b.Frequency);
        w.F64LE(b.Amount);
        w.F64LE(b.Bandwidth);
    }
}

bool SameLengths(const std::vector<double>& a, const std::vector<double>& b,
                 const std::vector<double>& c, std::size_t limit) {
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
    if (!r.I16LE(upper) || upper < 0 || std::size_t(upper) + 1 > kMaxArray) return false;
    const std::size_t n = std::size_t(upper) + 1;
    return Doubles(r, n, a) && Doubles(r, n, b) && Doubles(r, n, c);
}

bool Band(ByteReader& r, PeqBandRecord& b) {
    return r.I16LE(b.Enabled) && r.I32LE(b.Type) && r.F64LE(b.Frequency) && r.F64LE(b.Gain) &&
           r.F64LE(b.Q);
}

bool Corr(ByteReader& r, CorrRecord& c) {
    if (!r.I16LE(c.Enabled) || !r.I16LE(c.AutoRange) || !r.I16LE(c.AutoBands) ||
        !r.F64LE(c.MinFreq) || !r.F64LE(c.MaxFreq))
        return false;
    for (CorrBandRecord& b : c.Bands)
        if (!r.F64LE(b.Frequency) || !r.F64LE(b.Amount) || !r.F64LE(b.Bandwidth)) return false;
    return true;
}

bool ReadTag(ByteReader& r, quint16 tag) {
    quint16 t = 0;
    return r.U16LE(t) && t == tag;
}

// Decodes with read(r, out) after the tag; the whole file must be used.
template <class T, class F>
std::optional<T> Decode(In bytes, quint16 tag, F&& read) {
    ByteReader r(bytes);
    T out{};
    if (!ReadTag(r, tag) || !read(r, out) || r.Remaining() != 0) return std::nullopt;
    return out;
}

}  // namespace

Bytes EncodeDevice(const DeviceViewRecord& d) {
    ByteWriter w = Tagged(kDeviceTag);
    for (qint16 v : {d.PlotView, d.Reserved1, d.Reserved2, d.FirLatencySamples,
                     d.ShowCorrPoints[0], d.ShowCorrPoints[1], d.ModelCode})
        w.I16LE(v);
    return w.Take();
}

Bytes EncodeParam(const ParamSetRecord& p) {
    ByteWriter w = Tagged(kParamTag);
    w.I32LE(p.AeqMode);
    w.I32LE(p.CorrType);
    w.F64LE(p.MaxBoost);
    return w.Take();
}

Bytes EncodeIrCut(const IrCutRecord& c) {
    ByteWriter w = Tagged(kIrCutTag);
    w.I16LE(c.AutoWindow);
    for (double v : {c.Start0, c.Stop0, c.AutoStart0, c.AutoStop0, c.Start1, c.Stop1,
                     c.AutoStart1, c.AutoStop1, c.Taper, c.AutoTaper})
        w.F64LE(v);
    return w.Take();
}

Bytes EncodeFir(const FirRecord& f) {
    ByteWriter w = Tagged(kFirTag);
    w.I32LE(f.Taps);
    w.F64LE(f.Latency);
    for (qint16 v : {f.MinimumPhase, f.LinearPhase, f.AutoLatency, f.MinimizeLatency,
                     f.MinimizeError})
        w.I16LE(v);
    return w.Take();
}

Bytes EncodeIir(const IirFile& f) {
    ByteWriter w = Tagged(kIirTag);
    w.I32LE(f.Iir.SampleRate);
    w.I32LE(f.Iir.FilterCount);
    w.F64LE(f.Iir.MaxGain);
    w.F64LE(f.Iir.MinGain);
    w.I16LE(f.ResetUnused);
    return w.Take();
}

Bytes EncodePeq(const PeqFile& f) {
    if (!SameLengths(f.SegStart, f.SegStop, f.SegSlope, kMaxArray)) return {};
    ByteWriter w = Tagged(kPeqTag);
    w.I16LE(f.Header.Enabled);
    w.F64LE(f.Header.Level);
    w.I32LE(f.Header.Mode);
    for (const PeqBandRecord& b : f.Bands) Band(w, b);
    Rows(w, f.EqRows);
    Rows(w, f.SegRows);
    w.I16LE(f.Modified);
    w.I16LE(f.PresetIndex);
    Codes(w, f.PresetName);
    w.I16LE(qint16(f.SegStart.size() - 1));
    Doubles(w, f.SegStart);
    Doubles(w, f.SegStop);
    Doubles(w, f.SegSlope);
    return w.Take();
}

Bytes EncodePostPeq(const PostPeqFile& f) {
    ByteWriter w = Tagged(kPostPeqTag);
    for (const PeqBandRecord& b : f.Bands) Band(w, b);
    Rows(w, f.Rows);
    w.I16LE(f.Modified);
    w.I16LE(f.PresetIndex);
    Codes(w, f.PresetName);
    return w.Take();
}

Bytes EncodeCorr(quint16 tag, const CorrFile& f) {
    ByteWriter w = Tagged(tag);
    Corr(w, f.Corr);
    Rows(w, f.Rows);
    return w.Take();
}

Bytes EncodeSmooth(quint16 tag, const SmoothFile& f) {
    if (!SameLengths(f.Start, f.Stop, f.Octave, kMaxArray)) return {};
    ByteWriter w = Tagged(tag);
    w.I16LE(qint16(f.Start.size() - 1));
    Doubles(w, f.Start);
    Doubles(w, f.Stop);
    Doubles(w, f.Octave);
    Rows(w, f.Rows);
    return w.Take();
}

Bytes EncodeIr(const IrFile& f) {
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
    for (char c : sessionName.toUtf8()) w.U8(quint8(c));
    return w.Take();
}

std::optional<DeviceViewRecord> DecodeDevice(In bytes) {
    return Decode<DeviceViewRecord>(bytes, kDeviceTag, [](ByteReader& r, DeviceViewRecord& d) {
        return r.I16LE(d.PlotView) && r.I16LE(d.Reserved1) && r.I16LE(d.Reserved2) &&
               r.I16LE(d.FirLatencySamples) && r.I16LE(d.ShowCorrPoints[0]) &&
               r.I16LE(d.ShowCorrPoints[1]) && r.I16LE(d.ModelCode);
    });
}

std::optional<ParamSetRecord> DecodeParam(In bytes) {
    return Decode<ParamSetRecord>(bytes, kParamTag, [](ByteReader& r, ParamSetRecord& p) {
        return r.I32LE(p.AeqMode) && r.I32LE(p.CorrType) && r.F64LE(p.MaxBoost);
    });
}

std::optional<IrCutRecord> DecodeIrCut(In bytes) {
    return Decode<IrCutRecord>(bytes, kIrCutTag, [](ByteReader& r, IrCutRecord& c) {
        if (!r.I16LE(c.AutoWindow)) return false;
        for (double* v : {&c.Start0, &c.Stop0, &c.AutoStart0, &c.AutoStop0, &c.Start1, &c.Stop1,
                          &c.AutoStart1, &c.AutoStop1, &c.Taper, &c.AutoTaper})
            if (!r.F64LE(*v)) return false;
        return true;
    });
}

std::optional<FirRecord> DecodeFir(In bytes) {
    return Decode<FirRecord>(bytes, kFirTag, [](ByteReader& r, FirRecord& f) {
        return r.I32LE(f.Taps) && r.F64LE(f.Latency) && r.I16LE(f.MinimumPhase) &&
               r.I16LE(f.LinearPhase) && r.I16LE(f.AutoLatency) && r.I16LE(f.MinimizeLatency) &&
               r.I16LE(f.MinimizeError);
    });
}

std::optional<IirFile> DecodeIir(In bytes) {
    return Decode<IirFile>(bytes, kIirTag, [](ByteReader& r, IirFile& f) {
        return r.I32LE(f.Iir.SampleRate) && r.I32LE(f.Iir.FilterCount) && r.F64LE(f.Iir.MaxGain) &&
               r.F64LE(f.Iir.MinGain) && r.I16LE(f.ResetUnused);
    });
}

std::optional<PeqFile> DecodePeq(In bytes) {
    return Decode<PeqFile>(bytes, kPeqTag, [](ByteReader& r, PeqFile& f) {
        if (!r.I16LE(f.Header.Enabled) || !r.F64LE(f.Header.Level) || !r.I32LE(f.Header.Mode))
            return false;
        for (PeqBandRecord& b : f.Bands)
            if (!Band(r, b)) return false;
        return Rows(r, f.EqRows) && Rows(r, f.SegRows) && r.I16LE(f.Modified) &&
               r.I16LE(f.PresetIndex) && Codes(r, f.PresetName) &&
               ThreeArrays(r, f.SegStart, f.SegStop, f.SegSlope);
    });
}

std::optional<PostPeqFile> DecodePostPeq(In bytes) {
    return Decode<PostPeqFile>(bytes, kPostPeqTag, [](ByteReader& r, PostPeqFile& f) {
        for (PeqBandRecord& b : f.Bands)
            if (!Band(r, b)) return false;
        return Rows(r, f.Rows) && r.I16LE(f.Modified) && r.I16LE(f.PresetIndex) &&
               Codes(r, f.PresetName);
    });
}

std::optional<CorrFile> DecodeCorr(quint16 tag, In bytes) {
    return Decode<CorrFile>(bytes, tag, [](ByteReader& r, CorrFile& f) {
        return Corr(r, f.Corr) && Rows(r, f.Rows);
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
    const auto rest = bytes.subspan(2);
    return QString::fromUtf8(reinterpret_cast<const char*>(rest.data()), qsizetype(rest.size()));
}

}  // namespace StateFiles
