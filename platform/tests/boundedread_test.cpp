// Reads bounded by what a format holds: a larger file is refused from its size, a file of
// another format from its head, and a line walk stops where its reader stops or at a line
// longer than the format holds; only regular files are read, each held once, a large one with
// its progress shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/savefile.h"
#include "platform/testsupport/hostilefile.h"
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
// its head alone.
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

    // The rest of a file refused from its head stays unread, however large it is.
    const QString large = dir.filePath("large.bin");
    ASSERT_TRUE(TestSupport::WriteSparseFile(large, QByteArray("\x15\x00", 2), qint64(1) << 30));
    const qint64 readBefore = TestSupport::BytesReadSoFar();
    EXPECT_FALSE(Platform::ReadWholeFile(large, qint64(1) << 30, 2, versionIs(20, seen)));
    EXPECT_LT(TestSupport::BytesReadSoFar() - readBefore, 4096);
    EXPECT_EQ(seen, QByteArray("\x15\x00", 2));
    // A head that gives lengths is judged against the file's size.
    qint64 sizeSeen = -1;
    EXPECT_FALSE(Platform::ReadWholeFile(large, qint64(1) << 30, 2,
                                         [&](std::span<const quint8>, qint64 size) {
                                             sizeSeen = size;
                                             return false;
                                         }));
    EXPECT_EQ(sizeSeen, qint64(1) << 30);
}

// Only regular files are read: a named pipe (whose open would wait for a writer for ever), a
// folder or a device is refused at once by every reader; a link to a file is followed.
TEST(BoundedReadTest, ReadersTakeRegularFilesOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TestSupport::NamedPipe pipe(dir.filePath("pipe.txt"));
    ASSERT_TRUE(pipe.Valid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_TRUE(QFile::link(dir.filePath("pipe.txt"), dir.filePath("pipelink.txt")));
    const QString file = WriteFile(dir, "file.txt", "a\nb\n");
    ASSERT_TRUE(QFile::link(file, dir.filePath("filelink.txt")));
    const auto lines = [](const QString& path) {
        return Platform::LinesOfFile(path, 100)([](QByteArrayView) { return true; });
    };
    const auto any = [](std::span<const quint8>) { return true; };
    struct Case {
        QString path;
        bool regular;
    };
    const Case kCases[] = {
        {dir.filePath("pipe.txt"), false},   {dir.filePath("pipelink.txt"), false},
        {dir.filePath("folder"), false},     {QStringLiteral("/dev/zero"), false},
        {dir.filePath("absent.txt"), false}, {file, true},
        {dir.filePath("filelink.txt"), true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(Platform::OpenRegularFile(c.path).Valid(), c.regular);
        EXPECT_EQ(Platform::ReadWholeFile(c.path).has_value(), c.regular);
        EXPECT_EQ(Platform::ReadWholeFile(c.path, 100).has_value(), c.regular);
        EXPECT_EQ(Platform::ReadWholeFile(c.path, 100, 1, any).has_value(), c.regular);
        EXPECT_EQ(Platform::ReadFileHead(c.path, 100).has_value(), c.regular);
        EXPECT_EQ(lines(c.path), c.regular);
    }
    EXPECT_EQ(pipe.ReadersReleased(), 0);
}

// A whole read holds the file once: the buffer is sized from the file and never grown past it.
TEST(BoundedReadTest, AWholeReadHoldsTheFileOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const qint64 size = (qint64(3) << 20) + 7;  // pieces of 1 MiB and a part
    const QString path = dir.filePath("f.bin");
    ASSERT_TRUE(TestSupport::WriteSparseFile(path, QByteArray("\x14\x00", 2), size));
    const auto headOk = [](std::span<const quint8> head) { return head[0] == 0x14; };
    for (const auto& bytes : {Platform::ReadWholeFile(path), Platform::ReadWholeFile(path, size),
                              Platform::ReadWholeFile(path, size, 2, headOk)}) {
        ASSERT_TRUE(bytes);
        EXPECT_EQ(qint64(bytes->size()), size);
        EXPECT_EQ(bytes->capacity(), bytes->size());
    }
    const auto head = Platform::ReadFileHead(path, 1 << 20);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->size(), std::size_t(1) << 20);
    EXPECT_EQ(head->capacity(), head->size());
}

// A large read on the GUI thread shows a progress bar over the windows and lets the event loop
// run, so the windows keep drawing; the bar is gone when the read ends.
TEST(BoundedReadTest, ALargeReadShowsItsProgressAndKeepsTheWindowsDrawing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const qint64 size = qint64(96) << 20;
    const QString path = dir.filePath("large.aeq");
    ASSERT_TRUE(TestSupport::WriteSparseFile(path, QByteArray("\x14\x00", 2), size));
    int ticks = 0;
    bool barShown = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* bar = qobject_cast<QProgressDialog*>(w);
            if (bar && bar->isVisible() && bar->windowTitle() == "large.aeq") barShown = true;
        }
    });
    tick.start(0);
    const auto bytes = Platform::ReadWholeFile(path, size);
    tick.stop();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(qint64(bytes->size()), size);
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(barShown);
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QProgressDialog*>(w) && w->isVisible());
}
