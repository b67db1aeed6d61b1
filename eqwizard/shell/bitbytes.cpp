/*
 * Tests and changes single bits of a 32-bit value held as four bytes, and splits a number into
 * such bytes. The functions share no state.
 */
#include "eqwizard/shell/bitbytes.h"

#include <cmath>

#include "platform/vbnum.h"

namespace eqwizard::BitBytes {

qint16 IsBitSet(qint16 bitIndex, quint8 b3, quint8 b2, quint8 b1, quint8 b0) {
    if (bitIndex < 0 || bitIndex > 31) return 0;
    // Reversed so that bitIndex / 8 picks the byte directly: bit 11 is bit 3 of b1.
    const Bytes4 bytes{b0, b1, b2, b3};  // by bit group, least significant first
    const quint8 b = bytes[std::size_t(bitIndex / 8)];
    return (b & (1 << (bitIndex % 8))) != 0 ? 1 : 0;
}

Bytes4 WithBit(qint16 bitIndex, qint16 setFlag, quint8 b3, quint8 b2, quint8 b1, quint8 b0) {
    Bytes4 w{b3, b2, b1, b0};
    if (bitIndex < 0 || bitIndex > 31) return w;
    // Here the most significant byte comes first, so bit 9 falls in element 2 with mask 2.
    const std::size_t at = std::size_t(3 - bitIndex / 8);
    const int mask = 1 << (bitIndex % 8);
    int v = w[at] & (255 - mask);
    if (setFlag == 1) v |= mask;
    w[at] = quint8(v);
    return w;
}

std::optional<Bytes4> ValueToBytes(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double r = Platform::RoundHalfEven(value);
    // Low 32 bits of the whole number in two's complement, most significant byte first.
    const double wrapped = r - 4294967296.0 * std::floor(r / 4294967296.0);
    // wrapped lies in 0..4294967295, so the conversion is defined for negative input too: -1
    // becomes 4294967295, or FF FF FF FF.
    const quint32 u = quint32(wrapped);
    Bytes4 out{};
    for (int i = 0; i < 4; ++i) out[std::size_t(i)] = quint8((u >> (24 - 8 * i)) & 0xFF);
    return out;
}

}  // namespace eqwizard::BitBytes
