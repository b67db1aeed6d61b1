// eqwizard/widgets/tracecolorfile.h — the plot colour file TraceColor.tmp: the 16-bit tag 13, then
// the eleven trace colours (&HBBGGRR) as 32-bit little-endian values in index order, 46 bytes.
#pragma once
#include <QString>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace eqwizard {

using TraceColorSet = std::array<quint32, 11>;

// IR, IR-C, IR-C WIN, AEQ, IR-C Equalized, IR-CS Equalized, IR-S, IR-CS, Target, PostEQ,
// Target + PostEQ.
inline constexpr TraceColorSet kDefaultTraceColors = {
    0xFF8080, 0xFF00FF, 0x0080FF, 0x0000FF, 0xFFFF00, 0xE0C1E0,
    0x00FFFF, 0x80FFFF, 0x00FF00, 0xFF0000, 0x4080FF};

inline constexpr quint16 kTraceColorTag = 13;
inline constexpr std::size_t kTraceColorFileSize = 46;

// The colours of a file's bytes; nullopt for another tag or fewer than 46 bytes.
std::optional<TraceColorSet> DecodeTraceColors(std::span<const quint8> bytes);
std::vector<quint8> EncodeTraceColors(const TraceColorSet& colors);

// Reads path into colors and returns true; a missing, short or foreign file leaves colors as
// they are and returns false.
bool LoadTraceColors(const QString& path, TraceColorSet& colors);
// Writes the whole file through the shared writer; false when it could not be saved (the old
// file then stays as it was).
bool SaveTraceColors(const QString& path, const TraceColorSet& colors);

}  // namespace eqwizard
