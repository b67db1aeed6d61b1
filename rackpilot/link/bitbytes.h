// rackpilot/link/bitbytes.h — module BitBytes: bits of a byte and of a 32-bit word given as four
// bytes, and a number as the four big-endian bytes of a device command.
#pragma once
#include <QtGlobal>
#include <array>

namespace BitBytes {

// A 32-bit word is passed as four bytes (b3, b2, b1, b0), bits 0..7 in b0. Results that are true
// or false are exactly 1 or 0.
qint16 GetBit(int n, quint8 byte);            // n 0..7; 0 for any other n
qint16 GetBitPair(int i, quint8 byte);        // bits 2i, 2i+1 as 0..3; 0 outside 0..3
void SetBit(int n, qint16 on, quint8& byte);  // sets only for on == 1; -1 clears
qint16 GetBit32(int n, quint8 b3, quint8 b2, quint8 b1, quint8 b0);  // 0 outside 0..31
// b3..b0 (most significant first) with bit n set (on == 1) or cleared as SetBit does; unchanged
// for n outside 0..31.
std::array<quint8, 4> SetBit32(int n, qint16 on, quint8 b3, quint8 b2, quint8 b1, quint8 b0);
qint16 GetBitPair32(int i, quint8 b3, quint8 b2, quint8 b1, quint8 b0);  // 0 outside 0..15
// value rounded half-even as its 32-bit two's complement, most significant byte first (-1 gives
// FF FF FF FF; not a number gives 0).
std::array<quint8, 4> BigEndian32(double value);

}  // namespace BitBytes
