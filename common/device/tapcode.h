// common/device/tapcode.h — the amplifier's FIR tap code: 24-bit two's complement, 2^21 per 1.0 (so
// -4.0 up to just under +4.0), three bytes MSB first. Tap sets are scaled so their largest
// magnitude is at most 4.0 before they are coded.
#pragma once
#include <QtGlobal>
#include <array>
#include <span>
#include <vector>

namespace TapCode {

inline constexpr double kUnit = 2097152.0;  // the code of 1.0
inline constexpr qint32 kMin = -8388608;    // -4.0
inline constexpr qint32 kMax = 8388607;     // the code just under +4.0
inline constexpr double kPeak = 4.0;        // largest magnitude a tap set keeps
inline constexpr std::size_t kBytes = 3;
using Bytes = std::array<quint8, kBytes>;

// value x 2^21 rounded half to even, held to kMin..kMax (so +4.0 gives kMax and never wraps to
// -4.0); a value that is not finite gives 0.
qint32 FromValue(double value);
constexpr double ToValue(qint32 code) { return code / kUnit; }

// The unsigned 24-bit pattern 0..0xFFFFFF of a code (the form the amplifier's tap tables and
// files keep), and the code of a pattern (above 0x7FFFFF negative).
constexpr quint32 Pattern(qint32 code) { return quint32(code) & 0xFFFFFFu; }
constexpr qint32 FromPattern(quint32 pattern) {
    pattern &= 0xFFFFFFu;
    return pattern > quint32(kMax) ? qint32(pattern) - 0x1000000 : qint32(pattern);
}

// The value of a code or of its 24-bit pattern (tap records hold either).
constexpr double ValueOf(qint32 codeOrPattern) {
    return ToValue(FromPattern(quint32(codeOrPattern)));
}

// The three bytes, MSB first, of a code or pattern (its low 24 bits), and the pattern of three.
constexpr Bytes ToBytes(qint32 codeOrPattern) {
    const quint32 w = quint32(codeOrPattern);
    return {quint8(w >> 16), quint8(w >> 8), quint8(w)};
}
constexpr quint32 FromBytes(const Bytes& b) { return quint32(b[0]) << 16 | b[1] << 8 | b[2]; }

// kPeak / the largest finite magnitude when that is above kPeak; 1 otherwise.
double PeakScale(std::span<const double> taps);
// Each tap x PeakScale(taps), coded.
std::vector<qint32> FromValues(std::span<const double> taps);

}  // namespace TapCode
