// eqwizard/store/recordbytes.h — the pieces the session state files and the .aeq file store
// alike, little-endian: a text (16-bit byte count, UTF-8 bytes), a character-code list (16-bit
// count, one 16-bit UTF-16 code each), a grid (dimension count 1, 32-bit row count E, 32-bit
// lower bound 0, E rows of three texts and three 16-bit flags, then LastRow, CurrentRow, MaxRow)
// and a run of Doubles; and the records both keep. Every reader checks its count against the
// bytes that remain before it allocates; the list readers leave their output untouched on
// failure.
#pragma once
#include <QString>
#include <cstddef>
#include <vector>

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

// The records, for any struct holding these members in this order (the readers take the exact
// member types). A reader that fails leaves the record partly read.

// AEQ mode: mode, correction type (32 bit each), largest boost.
template <class T>
void AeqMode(Platform::ByteWriter& w, const T& m) {
    const auto& [mode, corrType, boost] = m;
    w.I32LE(mode);
    w.I32LE(corrType);
    w.F64LE(boost);
}
template <class T>
bool AeqMode(Platform::ByteReader& r, T& m) {
    auto& [mode, corrType, boost] = m;
    return r.I32LE(mode) && r.I32LE(corrType) && r.F64LE(boost);
}

// IR window: automatic (16 bit), then the ten Doubles.
template <class T>
void IrCut(Platform::ByteWriter& w, const T& c) {
    const auto& [autoWindow, s0, e0, as0, ae0, s1, e1, as1, ae1, taper, autoTaper] = c;
    w.I16LE(autoWindow);
    for (double v : {s0, e0, as0, ae0, s1, e1, as1, ae1, taper, autoTaper}) w.F64LE(v);
}
template <class T>
bool IrCut(Platform::ByteReader& r, T& c) {
    auto& [autoWindow, s0, e0, as0, ae0, s1, e1, as1, ae1, taper, autoTaper] = c;
    if (!r.I16LE(autoWindow)) return false;
    for (double* v : {&s0, &e0, &as0, &ae0, &s1, &e1, &as1, &ae1, &taper, &autoTaper})
        if (!r.F64LE(*v)) return false;
    return true;
}

// FIR options: taps (32 bit), latency, then five 16-bit switches.
template <class T>
void FirOptions(Platform::ByteWriter& w, const T& f) {
    const auto& [taps, latency, minimumPhase, linearPhase, autoLatency, minLatency, minError] = f;
    w.I32LE(taps);
    w.F64LE(latency);
    for (qint16 v : {minimumPhase, linearPhase, autoLatency, minLatency, minError}) w.I16LE(v);
}
template <class T>
bool FirOptions(Platform::ByteReader& r, T& f) {
    auto& [taps, latency, minimumPhase, linearPhase, autoLatency, minLatency, minError] = f;
    return r.I32LE(taps) && r.F64LE(latency) && r.I16LE(minimumPhase) && r.I16LE(linearPhase) &&
           r.I16LE(autoLatency) && r.I16LE(minLatency) && r.I16LE(minError);
}

// IIR options: sample rate, filter count (32 bit each), highest and lowest gain.
template <class T>
void IirOptions(Platform::ByteWriter& w, const T& i) {
    const auto& [rate, count, maxGain, minGain] = i;
    w.I32LE(rate);
    w.I32LE(count);
    w.F64LE(maxGain);
    w.F64LE(minGain);
}
template <class T>
bool IirOptions(Platform::ByteReader& r, T& i) {
    auto& [rate, count, maxGain, minGain] = i;
    return r.I32LE(rate) && r.I32LE(count) && r.F64LE(maxGain) && r.F64LE(minGain);
}

// Target: on (16 bit), level, kind (32 bit).
template <class T>
void TargetHeader(Platform::ByteWriter& w, const T& t) {
    const auto& [on, level, kind] = t;
    w.I16LE(on);
    w.F64LE(level);
    w.I32LE(kind);
}
template <class T>
bool TargetHeader(Platform::ByteReader& r, T& t) {
    auto& [on, level, kind] = t;
    return r.I16LE(on) && r.F64LE(level) && r.I32LE(kind);
}

// PEQ band: on (16 bit), type (32 bit), frequency, gain, Q.
template <class T>
void PeqBand(Platform::ByteWriter& w, const T& b) {
    const auto& [on, type, frequency, gain, q] = b;
    w.I16LE(on);
    w.I32LE(type);
    for (double v : {frequency, gain, q}) w.F64LE(v);
}
template <class T>
bool PeqBand(Platform::ByteReader& r, T& b) {
    auto& [on, type, frequency, gain, q] = b;
    return r.I16LE(on) && r.I32LE(type) && r.F64LE(frequency) && r.F64LE(gain) && r.F64LE(q);
}

// Correction: on, automatic range, automatic points (16 bit each), lowest and highest
// frequency, then each point's frequency, amount and width.
template <class T>
void Correction(Platform::ByteWriter& w, const T& c) {
    const auto& [on, autoRange, autoPoints, minFreq, maxFreq, points] = c;
    for (qint16 v : {on, autoRange, autoPoints}) w.I16LE(v);
    w.F64LE(minFreq);
    w.F64LE(maxFreq);
    for (const auto& p : points) {
        const auto& [frequency, amount, width] = p;
        for (double v : {frequency, amount, width}) w.F64LE(v);
    }
}
template <class T>
bool Correction(Platform::ByteReader& r, T& c) {
    auto& [on, autoRange, autoPoints, minFreq, maxFreq, points] = c;
    if (!r.I16LE(on) || !r.I16LE(autoRange) || !r.I16LE(autoPoints) || !r.F64LE(minFreq) ||
        !r.F64LE(maxFreq))
        return false;
    for (auto& p : points) {
        auto& [frequency, amount, width] = p;
        if (!r.F64LE(frequency) || !r.F64LE(amount) || !r.F64LE(width)) return false;
    }
    return true;
}

}  // namespace RecordBytes
