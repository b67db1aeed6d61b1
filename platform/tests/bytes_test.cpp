/*
 * Writes one value per width into a ByteWriter, then reads the bytes back in the same order, so
 * byte layout and round trip are both checked. The second test runs a reader short of data and
 * uses its position and next good read to show that a failed read consumes nothing.
 */
#include "platform/bytes.h"

#include <gtest/gtest.h>

using Platform::ByteReader;
using Platform::ByteWriter;

TEST(BytesTest, WriterAndReaderAgreeOnEveryWidth) {
    ByteWriter w;
    w.U8(0xAB);
    w.U16LE(0x1234);
    w.U16BE(0x1234);
    w.U24BE(0x0000C0);
    w.I32LE(-2);
    w.F64LE(-1.25);
    // The first five writes take 1 + 2 + 2 + 3 + 4 = 12 bytes; the double's bytes are left to the
    // read-back.
    const std::vector<quint8> expectHead = {0xAB, 0x34, 0x12, 0x12, 0x34, 0x00, 0x00, 0xC0,
                                            0xFE, 0xFF, 0xFF, 0xFF};
    // Must stop the test on a short buffer, since std::equal below would read past its end.
    ASSERT_GE(w.Bytes().size(), expectHead.size());
    EXPECT_TRUE(std::equal(expectHead.begin(), expectHead.end(), w.Bytes().begin()));

    ByteReader r(w.Bytes());
    quint8 a = 0;
    quint16 b = 0, c = 0;
    quint32 d = 0;
    qint32 e = 0;
    double f = 0;
    ASSERT_TRUE(r.U8(a) && r.U16LE(b) && r.U16BE(c) && r.U24BE(d) && r.I32LE(e) && r.F64LE(f));
    EXPECT_EQ(a, 0xAB);
    EXPECT_EQ(b, 0x1234);
    EXPECT_EQ(c, 0x1234);
    EXPECT_EQ(d, 0xC0u);
    EXPECT_EQ(e, -2);
    EXPECT_EQ(f, -1.25);
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(BytesTest, EveryTruncatedReadFailsWithoutMoving) {
    const std::vector<quint8> three = {1, 2, 3};
    ByteReader r(three);
    quint32 v = 0;
    EXPECT_FALSE(r.U32LE(v));
    EXPECT_EQ(r.Position(), 0u);
    std::vector<quint8> out;
    EXPECT_FALSE(r.Take(4, out));
    // Getting 0x010203 here shows that the failed Take(4) also left the position at 0.
    EXPECT_TRUE(r.U24BE(v));
    EXPECT_EQ(v, 0x010203u);
    quint8 b = 0;
    EXPECT_FALSE(r.U8(b));
}
