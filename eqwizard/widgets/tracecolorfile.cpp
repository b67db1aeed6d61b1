/*
 * Converts the trace colours to and from their tagged byte form and moves that form between memory
 * and disk; a load replaces the caller's colours only after the whole set has decoded.
 */
#include "eqwizard/widgets/tracecolorfile.h"

#include "platform/bytes.h"
#include "platform/savefile.h"

namespace eqwizard {

// Bytes after the eleventh colour are ignored, and a short input returns before the partly filled
// out can reach the caller.
std::optional<TraceColorSet> DecodeTraceColors(std::span<const quint8> bytes) {
    Platform::ByteReader r(bytes);
    quint16 tag = 0;
    if (!r.U16LE(tag) || tag != kTraceColorTag) return std::nullopt;
    TraceColorSet out{};
    for (quint32& c : out)
        if (!r.U32LE(c)) return std::nullopt;
    return out;
}

std::vector<quint8> EncodeTraceColors(const TraceColorSet& colors) {
    Platform::ByteWriter w;
    w.U16LE(kTraceColorTag);
    for (quint32 c : colors) w.U32LE(c);
    return w.Take();
}

bool LoadTraceColors(const QString& path, TraceColorSet& colors) {
    const auto bytes = Platform::ReadFileHead(path, qint64(kTraceColorFileSize));
    if (!bytes) return false;
    const auto decoded = DecodeTraceColors(*bytes);
    if (!decoded) return false;
    colors = *decoded;
    return true;
}

bool SaveTraceColors(const QString& path, const TraceColorSet& colors) {
    return Platform::SaveWholeFile(path, EncodeTraceColors(colors));
}

}  // namespace eqwizard
