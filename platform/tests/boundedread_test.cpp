// Reads bounded by what a format holds: a larger file is refused from its size, a file of
// another format from its head, and a line walk stops where its reader stops or at a line
// longer than the format holds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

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
        if (bytes) {
            EXPECT_EQ(bytes->size(), 1000u);
        }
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

namespace {

QString WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_EQ(f.write(bytes), bytes.size());
    return f.fileName();
}

QList<QByteArray> FileLines(const QString& path, qsizetype limit, bool& whole) {
    QList<QByteArray> lines;
    whole = Platform::LinesOfFile(path, limit)([&](QByteArrayView l) {
        lines << l.toByteArray();
        return true;
    });
    return lines;
}

}  // namespace

// Read in pieces, a file gives the lines of its whole text, also where a CR LF, a line end or a
// line falls across pieces (64 KiB each).
TEST(BoundedReadTest, FileLinesReadInPiecesAreTheLinesOfTheWholeText) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr qsizetype kPiece = 65536;
    struct Case {
        const char* what;
        QByteArray text;
    };
    const Case kCases[] = {
        {"CR LF across two pieces", QByteArray(kPiece - 1, 'a') + "\r\nb\r\nc"},
        {"CR, then CR in the next piece", QByteArray(kPiece - 1, 'a') + "\r\rd\n"},
        {"LF first in a piece", QByteArray(kPiece, 'a') + "\ne"},
        {"a line over three pieces", "x\n" + QByteArray(2 * kPiece + 10, 'y') + "\nz\n"},
        {"mixed ends", "a\r\nb\nc\rd\n\re"},
        {"empty", ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        bool whole = false;
        EXPECT_EQ(FileLines(WriteFile(dir, "t.txt", c.text), 1 << 20, whole),
                  Platform::SplitLines(c.text));
        EXPECT_TRUE(whole);
    }
}

// A line longer than the limit ends the walk before the rest of it is read; one of the limit's
// length is read; a missing file is no walk.
TEST(BoundedReadTest, FileLineLongerThanTheLimitEndsTheWalk) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        qsizetype length;
        bool whole;
        qsizetype lines;
    };
    for (const Case c : {Case{1000, true, 3}, Case{1001, false, 1}, Case{300000, false, 1}}) {
        SCOPED_TRACE(c.length);
        bool whole = !c.whole;
        const auto lines = FileLines(
            WriteFile(dir, "t.txt", "ok\r\n" + QByteArray(c.length, '0') + "\r\nafter\r\n"), 1000,
            whole);
        EXPECT_EQ(whole, c.whole);
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines[0], "ok");
    }
    bool whole = true;
    EXPECT_TRUE(FileLines(dir.filePath("absent.txt"), 1000, whole).isEmpty());
    EXPECT_FALSE(whole);
}

// The head decides whether the rest is read at all: a file of another format is refused after
// its head alone. A pipe whose writer stays open shows it: reading past the head would wait.
TEST(BoundedReadTest, HeadIsCheckedBeforeTheRestIsRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto versionIs = [](char v, QByteArray& seen) {
        return [v, &seen](std::span<const quint8> head) {
            seen = QByteArray(reinterpret_cast<const char*>(head.data()), qsizetype(head.size()));
            return head.size() == 2 && head[0] == quint8(v);
        };
    };
    const QString file = WriteFile(dir, "f.bin", QByteArray("\x14\x00", 2) + QByteArray(998, 'x'));
    QByteArray seen;
    const auto whole = Platform::ReadWholeFile(file, 1000, 2, versionIs(20, seen));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->size(), 1000u);
    EXPECT_EQ(seen, QByteArray("\x14\x00", 2));
    EXPECT_FALSE(Platform::ReadWholeFile(file, 1000, 2, versionIs(21, seen)));
    seen = "unread";
    EXPECT_FALSE(Platform::ReadWholeFile(file, 999, 2, versionIs(20, seen)));  // size first
    EXPECT_EQ(seen, "unread");
    EXPECT_FALSE(
        Platform::ReadWholeFile(WriteFile(dir, "one.bin", "\x14"), 1000, 2, versionIs(20, seen)));
    EXPECT_EQ(seen, "\x14");
    // A format that ignores what follows it: its head decides, and no more than the most is read.
    const auto first = Platform::ReadFileHead(file, 500, 2, versionIs(20, seen));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 500u);
    EXPECT_FALSE(Platform::ReadFileHead(file, 500, 2, versionIs(21, seen)));

    const QString pipe = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    std::promise<void> release;
    std::atomic<bool> closed{false};
    std::thread writer([&, released = release.get_future()] {
        QFile w(pipe);
        if (w.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            w.write(QByteArray("\x15\x00rest that is never read", 25));
            released.wait_for(std::chrono::seconds(10));
        }
        closed = true;
    });
    EXPECT_FALSE(Platform::ReadWholeFile(pipe, 1000, 2, versionIs(20, seen)));
    EXPECT_FALSE(closed);  // refused while the writer still held the rest back
    EXPECT_EQ(seen, QByteArray("\x15\x00", 2));
    release.set_value();
    writer.join();
}
