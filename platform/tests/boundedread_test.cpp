// Reads bounded by what a format holds: a larger file is refused from its size, and a line
// walk stops where its reader stops.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/savefile.h"
#include "platform/textlines.h"

TEST(BoundedReadTest, FileLargerThanItsFormatIsRefusedUnread) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("table.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1000, 'x'));
    f.close();
    struct Case {
        qint64 limit;
        bool read;
    };
    for (const Case c : {Case{1000, true}, Case{999, false}, Case{0, false}}) {
        SCOPED_TRACE(c.limit);
        const auto bytes = Platform::ReadWholeFile(path, c.limit);
        EXPECT_EQ(bytes.has_value(), c.read);
        if (bytes) EXPECT_EQ(bytes->size(), 1000u);
    }
    EXPECT_FALSE(Platform::ReadWholeFile(dir.filePath("absent"), 10));
    EXPECT_FALSE(QFile::exists(dir.filePath("absent")));
}

TEST(BoundedReadTest, LineWalkGivesSplitLinesAndStopsWhenAsked) {
    const QByteArray text = "a\r\nb\nc\rd\n\re";
    QList<QByteArray> seen;
    EXPECT_TRUE(Platform::ForEachLine(text, [&](QByteArrayView l) {
        seen << l.toByteArray();
        return true;
    }));
    EXPECT_EQ(seen, Platform::SplitLines(text));
    seen.clear();
    EXPECT_FALSE(Platform::ForEachLine(text, [&](QByteArrayView l) {
        seen << l.toByteArray();
        return seen.size() < 2;
    }));
    EXPECT_EQ(seen, (QList<QByteArray>{"a", "b"}));
    EXPECT_TRUE(Platform::ForEachLine(QByteArrayView(), [](QByteArrayView) { return false; }));
}
