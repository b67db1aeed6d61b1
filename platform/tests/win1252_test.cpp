/*
 * Checks that Windows-1252 decoding and encoding undo each other for all 256 byte values, and that
 * a character outside the code page is refused.
 */
#include "platform/win1252.h"

#include <gtest/gtest.h>

TEST(Win1252Test, EveryByteSurvivesDecodeAndEncode) {
    std::vector<quint8> all(256);
    for (int i = 0; i < 256; ++i) all[i] = quint8(i);
    const QString text = Platform::FromWin1252(all);
    EXPECT_EQ(text[0x80], QChar(0x20AC));  // euro sign, not a Latin-1 control
    EXPECT_EQ(text[0xE9], QChar(0xE9));
    const auto back = Platform::ToWin1252(text);
    // Must hold before the optional is dereferenced below.
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, all);
}

TEST(Win1252Test, CharactersWithoutASingleByteAreRefused) {
    EXPECT_FALSE(Platform::ToWin1252(QString::fromUtf8("CH-\u4E2D")));
    EXPECT_EQ(Platform::Win1252Byte(QChar(0x2122)), quint8(0x99));
}
