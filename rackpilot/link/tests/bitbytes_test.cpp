/*
 * Checks the bit helpers for single bytes and for 32-bit words passed as four bytes, highest
 * first, and the conversion of a number into four big-endian bytes. SetBit changes its byte in
 * place, while SetBit32 returns the changed word. The tests share no state and can run in any
 * order.
 */
#include "rackpilot/link/bitbytes.h"

#include <gtest/gtest.h>

#include "rackpilot/link/tests/linktestutil.h"

using namespace BitBytes;

TEST(BitBytesTest, SingleBitsAndPairs) {
    quint8 b = 0xFF;
    SetBit(3, -1, b);  // only exactly 1 sets; -1 clears
    EXPECT_EQ(b, 0xF7);
    SetBit(3, 2, b);
    EXPECT_EQ(b, 0xF7);
    SetBit(3, 1, b);
    EXPECT_EQ(b, 0xFF);
    EXPECT_EQ(GetBit(7, 0x80), 1);  // exactly 1, not the mask
    EXPECT_EQ(GetBit(6, 0x80), 0);
    EXPECT_EQ(GetBitPair(0, 0x09), 1);
    EXPECT_EQ(GetBitPair(1, 0x09), 2);
    EXPECT_EQ(GetBitPair(3, 0xC0), 3);
}

TEST(BitBytesTest, WordBitsOutOfRangeAreZero) {
    struct Case {
        int n;
        quint8 b3, b2, b1, b0;
        qint16 bit, pair;
    };
    // n counts bits for GetBit32 and pairs for GetBitPair32, so one row tests both. In the row n =
    // 5 with b1 = 0x0C, bit 5 lies in b0 and is 0, while pair 5 is bits 10 and 11, that is bits 2
    // and 3 of b1, and gives 3. For n = 16 the bit exists but the pair does not, as pairs end at
    // 15.
    const Case kCases[] = {{0, 0, 0, 0, 0x01, 1, 1},           {9, 0, 0, 0x02, 0, 1, 0},
                           {5, 0, 0, 0x0C, 0, 0, 3},           {31, 0x80, 0, 0, 0, 1, 0},
                           {15, 0xC0, 0, 0, 0, 0, 3},          {32, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0},
                           {16, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0}, {-1, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(GetBit32(c.n, c.b3, c.b2, c.b1, c.b0), c.bit);
        EXPECT_EQ(GetBitPair32(c.n, c.b3, c.b2, c.b1, c.b0), c.pair);
    }
}

TEST(BitBytesTest, SetBit32ReturnsTheWordWithTheBitChanged) {
    EXPECT_EQ(ToHex(SetBit32(9, 1, 0x11, 0x22, 0x00, 0x44)), "11 22 02 44");
    EXPECT_EQ(ToHex(SetBit32(30, -1, 0x40, 0, 0, 0)), "00 00 00 00");          // -1 clears
    EXPECT_EQ(ToHex(SetBit32(32, 1, 0x01, 0x02, 0x03, 0x04)), "01 02 03 04");  // no such bit
}

TEST(BitBytesTest, BigEndian32) {
    struct Case {
        double value;
        const char* bytes;
    };
    const Case kCases[] = {{192, "00 00 00 C0"},         {16384 * 3 + 192, "00 00 C0 C0"},
                           {0x123456, "00 12 34 56"},    {2.5, "00 00 00 02"},  // halves to even
                           {3.5, "00 00 00 04"},         {-1, "FF FF FF FF"},   // two's complement
                           {-192, "FF FF FF 40"},        {-20.5, "FF FF FF EC"},
                           {4294967295.0, "FF FF FF FF"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ToHex(BigEndian32(c.value)), c.bytes);
    }
}
