/*
 * Reads and changes single bits and bit pairs in a byte or in a word of four bytes, and turns a
 * number into four bytes. The 32-bit readers join the bytes with Word first, while SetBit32 picks
 * out the one byte concerned and leaves it to SetBit. An index out of range reads as 0 and changes
 * nothing.
 */
#include "rackpilot/link/bitbytes.h"

#include <cmath>

#include "platform/vbnum.h"

namespace BitBytes {

namespace {
constexpr std::array<quint8, 8> SetMask = {1, 2, 4, 8, 16, 32, 64, 128};
constexpr std::array<quint8, 8> ClearMask = {254, 253, 251, 247, 239, 223, 191, 127};

quint32 Word(quint8 b3, quint8 b2, quint8 b1, quint8 b0) {
    return (quint32(b3) << 24) | (quint32(b2) << 16) | (quint32(b1) << 8) | b0;
}
}  // namespace

qint16 GetBit(int n, quint8 byte) {
    if (n < 0 || n > 7) return 0;
    return (byte & SetMask[n]) ? 1 : 0;
}

qint16 GetBitPair(int i, quint8 byte) {
    if (i < 0 || i > 3) return 0;
    return qint16((byte >> (2 * i)) & 3);
}

void SetBit(int n, qint16 on, quint8& byte) {
    if (n < 0 || n > 7) return;
    byte = on == 1 ? quint8(byte | SetMask[n]) : quint8(byte & ClearMask[n]);
}

qint16 GetBit32(int n, quint8 b3, quint8 b2, quint8 b1, quint8 b0) {
    if (n < 0 || n > 31) return 0;
    return (Word(b3, b2, b1, b0) >> n) & 1 ? 1 : 0;
}

std::array<quint8, 4> SetBit32(int n, qint16 on, quint8 b3, quint8 b2, quint8 b1, quint8 b0) {
    std::array<quint8, 4> a{b3, b2, b1, b0};
    // Bit 10 is bit 2 of b1, which stands at index 3 - 1 = 2.
    if (n >= 0 && n <= 31) SetBit(n % 8, on, a[std::size_t(3 - n / 8)]);
    return a;
}

qint16 GetBitPair32(int i, quint8 b3, quint8 b2, quint8 b1, quint8 b0) {
    if (i < 0 || i > 15) return 0;
    return qint16((Word(b3, b2, b1, b0) >> (2 * i)) & 3);
}

std::array<quint8, 4> BigEndian32(double value) {
    double r = std::isfinite(value) ? Platform::RoundHalfEven(value) : 0.0;
    r = std::fmod(r, 4294967296.0);  // the low 32 bits, two's complement for negatives
    // fmod keeps the sign, and a negative double must not be cast to unsigned. -2 becomes
    // 4294967294, bytes FF FF FF FE.
    if (r < 0) r += 4294967296.0;
    const quint32 w = quint32(r);
    std::array<quint8, 4> bytes{};
    for (std::size_t i = 0; i < 4; ++i) bytes[i] = quint8(w >> (24 - 8 * i));
    return bytes;
}

}  // namespace BitBytes
