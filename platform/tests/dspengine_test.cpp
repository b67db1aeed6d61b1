/*
 * Writes small system data files to a temporary folder and loads each through DspEngine, checking
 * the result code and the stored tables. Code 0 means loaded, 1 a missing file and 2 content that
 * does not fit the format.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/dspengine.h"

namespace {

TEST(DspEngineTest, LoadsOnlyOurSystemDataFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("sysdata.bin");
    // The QFile closes when the lambda returns, so the bytes are on disk before LoadSysData opens
    // the path. WriteOnly also truncates, so no bytes of a longer earlier case remain.
    auto write = [&](const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const QByteArray header = QByteArray("RPSYSDAT") + QByteArray::fromHex("0100");
    struct Case {
        const char* name;
        QByteArray bytes;
        qint32 result;
    };
    // Numbers are little-endian and fromHex skips the spaces. In "one table", 0100 is a count of
    // 1, 0700 is id 7, 03000000 is a length of 3, and AABBCC is the data. A length of 4 with the
    // same three bytes runs past the end and gives 2.
    const Case kCases[] = {
        {"no tables", header + QByteArray::fromHex("0000"), 0},
        {"one table", header + QByteArray::fromHex("0100 0700 03000000 AABBCC"), 0},
        {"foreign magic", QByteArray("XXSYSDAT") + QByteArray::fromHex("0100 0000"), 2},
        {"other version", QByteArray("RPSYSDAT") + QByteArray::fromHex("0200 0000"), 2},
        {"table beyond the end", header + QByteArray::fromHex("0100 0700 04000000 AABBCC"), 2},
        {"trailing bytes", header + QByteArray::fromHex("0000 00"), 2},
        {"empty", QByteArray(), 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        write(c.bytes);
        Platform::DspEngine e;
        EXPECT_EQ(e.LoadSysData(path), c.result);
    }
    Platform::DspEngine e;
    write(header + QByteArray::fromHex("0100 0700 03000000 AABBCC"));
    ASSERT_EQ(e.LoadSysData(path), 0);
    EXPECT_EQ(e.SysTables().at(7), (std::vector<quint8>{0xAA, 0xBB, 0xCC}));
    EXPECT_EQ(e.LoadSysData(dir.filePath("missing.bin")), 1);
    EXPECT_EQ(e.SysTables().size(), 1u);  // a failed load keeps what was loaded
}

}  // namespace
