// eqwizard/shell/bitbytes.h — module eqwizard::BitBytes: bit tests and bit changes on a 32-bit
// value given as four bytes, and a number as four big-endian bytes, shared by the device image and
// the bridge frames.
#pragma once
#include <QtGlobal>
#include <array>
#include <optional>

namespace eqwizard::BitBytes {

// Four bytes of a 32-bit value, most significant first.
using Bytes4 = std::array<quint8, 4>;

// 1 when bit bitIndex (0..31) of the value b3 b2 b1 b0 (most significant first) is set, else 0;
// 0 for any other index.
qint16 IsBitSet(qint16 bitIndex, quint8 b3, quint8 b2, quint8 b1, quint8 b0);

// b3..b0 with bit bitIndex (0..31) cleared, and set again only when setFlag is exactly 1. Another
// index gives the bytes unchanged.
Bytes4 WithBit(qint16 bitIndex, qint16 setFlag, quint8 b3, quint8 b2, quint8 b1, quint8 b0);

// value, rounded half to even, as four big-endian bytes (its low 32 bits in two's complement);
// nothing when value is not finite.
std::optional<Bytes4> ValueToBytes(double value);

}  // namespace eqwizard::BitBytes
