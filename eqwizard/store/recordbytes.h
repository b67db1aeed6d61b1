// eqwizard/store/recordbytes.h — the pieces the session state files and the .aeq file store
// alike, little-endian: a text (16-bit byte count, UTF-8 bytes), a character-code list (16-bit
// count, one 16-bit UTF-16 code each), a grid (dimension count 1, 32-bit row count E, 32-bit
// lower bound 0, E rows of three texts and three 16-bit flags, then LastRow, CurrentRow, MaxRow)
// and a run of Doubles; and the records both keep. Every reader checks its count against the
// bytes that remain before it allocates; the list readers leave their output untouched on
// failure.
#pragma once
#include <QString>
#include <array>
#include <cstddef>
#include <vector>

#include "common/device/recordfields.h"
#include "eqwizard/widgets/gridrow.h"
#include "platform/bytes.h"

namespace RecordBytes {

// Most grid rows a reader takes.
inline constexpr std::size_t kMaxGridRows = 4096;

// Texts and code lists longer than 32767 are cut there.
void Text(Platform::ByteWriter& w, const QString& s);
void Codes(Platform::ByteWriter& w, const QString& s);
void Rows(Platform::ByteWriter& w, const eqwizard::GridRows& r);
void Doubles(Platform::ByteWriter& w, const std::vector<double>& v);

bool Text(Platform::ByteReader& r, QString& s);
bool Codes(Platform::ByteReader& r, QString& s);
// At most maxRows rows.
bool Rows(Platform::ByteReader& r, eqwizard::GridRows& out, std::size_t maxRows = kMaxGridRows);
// Exactly n Doubles.
bool Doubles(Platform::ByteReader& r, std::size_t n, std::vector<double>& out);

// The records both files keep, in file order. The session state files and the .aeq file add
// a view record of their own beside these.
inline constexpr int kCorrBands = 10;

struct AeqModeRecord {  // 16 bytes; the largest boost in dB
    qint32 AeqMode = 0, CorrectionType = 0;
    double MaxBoostDb = 0;
    bool operator==(const AeqModeRecord&) const = default;
};
struct FirOptionRecord {  // 22 bytes; the latency in ms
    qint32 FirTaps = 0;
    double FirLatencyMs = 0;
    qint16 MinimumPhase = 0, LinearPhase = 0, AutoLatency = 0, MinimizeLatency = 0,
           MinimizeError = 0;
    bool operator==(const FirOptionRecord&) const = default;
};

struct IrCutRecord {  // 82 bytes; seconds, the tapers as whole percent
    qint16 AutoWindow = 0;
    double Start0 = 0, Stop0 = 0, AutoStart0 = 0, AutoStop0 = 0;
    double Start1 = 0, Stop1 = 0, AutoStart1 = 0, AutoStop1 = 0;
    double Taper = 0, AutoTaper = 0;
    bool operator==(const IrCutRecord&) const = default;
};
struct IirRecord {  // 24 bytes
    qint32 SampleRate = 48000, FilterCount = 0;
    double MaxGain = 0, MinGain = 0;
    bool operator==(const IirRecord&) const = default;
};
struct TargetHeaderRecord {  // 14 bytes
    qint16 Enabled = 0;
    double Level = 0;
    qint32 Mode = 0;
    bool operator==(const TargetHeaderRecord&) const = default;
};
struct PeqBandRecord {  // 30 bytes
    qint16 Enabled = 0;
    qint32 Type = 0;
    double Frequency = 0, Gain = 0, Q = 0;
    bool operator==(const PeqBandRecord&) const = default;
};
struct CorrBandRecord {  // 24 bytes
    double Frequency = 0, Amount = 0, Bandwidth = 0;
    bool operator==(const CorrBandRecord&) const = default;
};
struct CorrRecord {  // 262 bytes
    qint16 Enabled = 0, AutoRange = 0, AutoBands = 0;
    double MinFreq = 0, MaxFreq = 0;
    std::array<CorrBandRecord, kCorrBands> Bands{};
    bool operator==(const CorrRecord&) const = default;
};

// A text in a record's field list (RecordFields::Fields).
template <class S>
struct TextField {
    S& Value;
};
template <class S>
TextField<S> AsText(S& s) {
    return {s};
}
inline bool Field(Platform::ByteWriter& w, TextField<const QString> t) {
    Text(w, t.Value);
    return true;
}
inline bool Field(Platform::ByteWriter& w, TextField<QString> t) {
    Text(w, t.Value);
    return true;
}
inline bool Field(Platform::ByteReader& r, TextField<QString> t) { return Text(r, t.Value); }

using RecordFields::Field;
using RecordFields::Fields;

// Each record is one field list for a ByteWriter and a ByteReader alike; they take any struct
// holding these members in this order (the reader the exact member types). A reader that fails
// leaves the record partly read.

// AEQ mode: mode, correction type (32 bit each), largest boost.
template <class Io, class T>
bool AeqMode(Io& io, T& m) {
    auto& [mode, corrType, boost] = m;
    return Fields(io, mode, corrType, boost);
}

// IR window: automatic (16 bit), then the ten Doubles.
template <class Io, class T>
bool IrCut(Io& io, T& c) {
    auto& [autoWindow, s0, e0, as0, ae0, s1, e1, as1, ae1, taper, autoTaper] = c;
    return Fields(io, autoWindow, s0, e0, as0, ae0, s1, e1, as1, ae1, taper, autoTaper);
}

// FIR options: taps (32 bit), latency, then five 16-bit switches.
template <class Io, class T>
bool FirOptions(Io& io, T& f) {
    auto& [taps, latency, minimumPhase, linearPhase, autoLatency, minLatency, minError] = f;
    return Fields(io, taps, latency, minimumPhase, linearPhase, autoLatency, minLatency, minError);
}

// IIR options: sample rate, filter count (32 bit each), highest and lowest gain.
template <class Io, class T>
bool IirOptions(Io& io, T& i) {
    auto& [rate, count, maxGain, minGain] = i;
    return Fields(io, rate, count, maxGain, minGain);
}

// Target: on (16 bit), level, kind (32 bit).
template <class Io, class T>
bool TargetHeader(Io& io, T& t) {
    auto& [on, level, kind] = t;
    return Fields(io, on, level, kind);
}

// PEQ band: on (16 bit), type (32 bit), frequency, gain, Q.
template <class Io, class T>
bool PeqBand(Io& io, T& b) {
    auto& [on, type, frequency, gain, q] = b;
    return Fields(io, on, type, frequency, gain, q);
}

// Correction: on, automatic range, automatic points (16 bit each), lowest and highest
// frequency, then each point's frequency, amount and width.
template <class Io, class T>
bool Correction(Io& io, T& c) {
    auto& [on, autoRange, autoPoints, minFreq, maxFreq, points] = c;
    if (!Fields(io, on, autoRange, autoPoints, minFreq, maxFreq)) return false;
    for (auto& p : points) {
        auto& [frequency, amount, width] = p;
        if (!Fields(io, frequency, amount, width)) return false;
    }
    return true;
}

}  // namespace RecordBytes
