#include <gtest/gtest.h>

#include "platform/cp1252.h"

using Platform::DecodeCp1252;
using Platform::EncodeCp1252;

// Every byte decodes to one character and encodes back to itself, including the special
// characters of 80..9F and the five unassigned bytes.
TEST(Cp1252Test, EveryByteRoundTrips) {
    std::vector<quint8> all(256);
    for (int i = 0; i < 256; ++i) all[i] = quint8(i);
    const QString text = DecodeCp1252(all);
    ASSERT_EQ(text.size(), 256);
    const auto back = EncodeCp1252(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
}

TEST(Cp1252Test, SpecialCharactersMapByTheTable) {
    struct Case {
        quint8 byte;
        char16_t ch;
    };
    const Case kCases[] = {{0x80, u'\u20AC'}, {0x8A, u'\u0160'}, {0x96, u'\u2013'},
                           {0x9F, u'\u0178'}, {0xE9, u'\u00E9'}, {0x41, u'A'}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(Platform::Cp1252ToChar(c.byte), QChar(c.ch));
        EXPECT_EQ(Platform::CharToCp1252(QChar(c.ch)), c.byte);
    }
}

// Characters with no single-byte form are refused rather than replaced.
TEST(Cp1252Test, RefusesCharactersWithoutSingleByteForm) {
    for (const QString& s : {QStringLiteral("设备"), QStringLiteral("Amp\u0100"),
                             QStringLiteral("x\u0080")}) {
        SCOPED_TRACE(s.toStdString());
        EXPECT_FALSE(EncodeCp1252(s).has_value());
        EXPECT_FALSE(Platform::IsCp1252(s));
    }
    EXPECT_TRUE(Platform::IsCp1252(QStringLiteral("Caf\u00E9 \u20AC5")));
}

// A name field ends at its first zero byte: an unwritten (all-zero) field is empty, a
// zero-padded name is shown without the padding.
TEST(Cp1252Test, NameFieldsEndAtTheirFirstZeroByte) {
    struct Case {
        std::vector<quint8> bytes;
        const char* text;
    };
    const Case kCases[] = {{{0, 0, 0, 0}, ""},
                           {{'A', 'm', 'p', 0, 0, 0}, "Amp"},
                           {{'L', ' ', 'R', ' '}, "L R "},
                           {{'A', 0, 'B'}, "A"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Platform::DecodeCp1252Name(c.bytes), QString::fromLatin1(c.text));
    }
}
