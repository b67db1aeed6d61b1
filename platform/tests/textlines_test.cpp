#include "platform/textlines.h"

#include <gtest/gtest.h>

// Files saved on Windows, Linux and old Macs give the same lines.
TEST(TextLinesTest, EveryLineEndGivesTheSameLines) {
    const QList<QByteArray> rows = {"[StringEN]", "", "StrA=one", "\tx , 2"};
    for (const char* end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(QByteArray(end).toHex().constData());
        QByteArray text;
        for (const QByteArray& r : rows) text += r + end;
        EXPECT_EQ(Platform::SplitLines(text), rows);
        text.chop(qsizetype(qstrlen(end)));  // no end after the last line
        EXPECT_EQ(Platform::SplitLines(text), rows);
        QStringList strings;
        for (const QByteArray& r : rows) strings << QString::fromLatin1(r);
        EXPECT_EQ(Platform::SplitLines(QString::fromLatin1(text)), strings);
    }
    // Mixed ends, and an LF CR pair that is two ends.
    EXPECT_EQ(Platform::SplitLines(QByteArray("a\r\nb\nc\rd\n\re")),
              (QList<QByteArray>{"a", "b", "c", "d", "", "e"}));
    EXPECT_TRUE(Platform::SplitLines(QByteArray()).isEmpty());
}
