// eqwizard/measure/irfiles.h — the impulse-response files: the binary response file (Ir.tmp,
// IrVerify.tmp, exported .air), the Wiz sample file (.irw), and the SMAART and RiTA text exports.
// Every reader checks counts against the bytes before allocating and gives nullopt for a file it
// cannot use; nothing here touches program state.
#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <span>
#include <vector>

#include "platform/textlines.h"

namespace eqwizard {

class FftHelper;

// A response as the engine takes it: frequency (Hz), magnitude (dB), phase (degrees).
struct IrResponse {
    std::vector<double> Freq, Magn, Phase;
    QString Name;
};

inline constexpr quint16 kIrFileVersion = 2;
inline constexpr qint32 kMaxIrUpper = 1 << 20;       // highest index N of a response file
inline constexpr qint32 kMaxIrwUpper = (1 << 21) - 1;  // highest sample index of a .irw file
inline constexpr int kMaxRitaSamples = 1 << 21;
// Largest files of each kind read: the binary response file at kMaxIrUpper with a name of the
// longest length, the Wiz file at kMaxIrwUpper, and a text export (SMAART or RiTA) of 64 bytes
// a row at the most rows either takes.
inline constexpr qint64 kMaxIrFileBytes = 2 + 4 + 24 * (qint64(kMaxIrUpper) + 1) + 2 + 2 * 32767;
inline constexpr qint64 kMaxIrwFileBytes = 4 + 8 * (qint64(kMaxIrwUpper) + 1);
inline constexpr qint64 kMaxIrTextFileBytes = 64 * qint64(kMaxRitaSamples);

// Samples the engine needs after the impulse's peak (2 ms at 48000 Hz) to design from a
// response.
inline constexpr std::size_t kMinIrSamplesAfterPeak = 96;
// Empty when the engine can design from the response: rebuilt as an impulse response it holds
// kMinIrSamplesAfterPeak samples after its peak at least. A response on a short uniform axis,
// such as a capture of fewer than 128 samples at 48000 Hz, does not; the reason otherwise.
QString CheckEngineLength(const IrResponse& r);

// Binary response file, little-endian: version 2 (16 bit), N (32 bit), three arrays of N + 1
// doubles, name length L (16 bit), L character codes (16 bit each). Empty for arrays of unequal
// length or fewer than minPoints points.
std::vector<quint8> EncodeIrFile(const IrResponse& r, std::size_t minPoints = 2);
// Needs version 2, minPoints - 1 <= N <= kMaxIrUpper and exactly 2 + 4 + 24 (N + 1) + 2 + 2 L
// bytes.
std::optional<IrResponse> DecodeIrFile(std::span<const quint8> bytes, std::size_t minPoints = 2);
// The binary response file at path: its version is read first and a file of another version
// (or larger than kMaxIrFileBytes) is refused before the rest is read; then DecodeIrFile.
std::optional<IrResponse> ReadIrFile(const QString& path);

// Wiz file: N (32 bit), then N + 1 doubles at 48000 Hz; needs N >= 1, exactly 4 + 8 (N + 1)
// bytes, and samples Platform::Aeq::CheckSamples takes (finite, not silent).
std::optional<std::vector<double>> DecodeIrw(std::span<const quint8> bytes);
// Whether a Wiz file's head (its first 4 bytes, N) is in range and fixes fileSize.
bool CheckIrwHead(std::span<const quint8> head, qint64 fileSize);
// The Wiz file at path: its size and head are checked before the rest is read; then DecodeIrw.
std::optional<std::vector<double>> ReadIrwFile(const QString& path);

// True when the first line, in upper case, holds "FREQUENCY,VALUES" (a RiTA export).
bool IsRitaText(const QByteArray& text);

// The text readers walk the lines they are given, from memory or from the file in pieces, and
// refuse a line longer than Platform::kMaxExportLineBytes.
//
// SMAART text: two header lines, then tab-separated frequency, magnitude, phase (and a fourth
// field); blank lines are left out everywhere, the headers included. "." and "," both read as
// the decimal separator. A cell without a number (dashes, blanks) takes the cell above; in the
// first row it becomes 0.1 Hz, 0 dB, 0 degrees. Needs at most kMaxIrUpper + 1 rows (the read
// stops at the first row beyond), three fields in every row, one row at least whose first three
// fields are numbers, and no cell that holds a broken number (digits that do not read, nan, inf).
std::optional<IrResponse> ReadSmaartIr(const Platform::LineWalk& lines);
std::optional<IrResponse> ReadSmaartIr(const QByteArray& text);

// RiTA text: a header line, then "time ms,value" lines; empty lines are left out. Needs 2
// samples at least with strictly rising, equally spaced times (each step within half the mean
// step, the first step's rate within 1 % of the mean rate) at 8000 .. 384000 Hz, and samples
// Platform::Aeq::CheckSamples takes (not silent). The spectrum is computed by fft at the file's
// rate, whose helper is back at 48000 Hz afterwards (also on failure); the impulse's peak is
// moved to time zero. sampleRate receives the file's rate.
std::optional<IrResponse> ReadRitaIr(const Platform::LineWalk& lines, FftHelper& fft,
                                     qint32& sampleRate);
std::optional<IrResponse> ReadRitaIr(const QByteArray& text, FftHelper& fft, qint32& sampleRate);

}  // namespace eqwizard
