// Every kind of file the program writes, saved while the disk fills up part-way: the save
// reports failure and the file keeps its old content.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <random>
#include <set>

#include "platform/audio/wavfile.h"
#include "platform/testsupport/filesizelimit.h"
#include "platform/testsupport/testdialogs.h"
#include "rackpilot/link/backupfile.h"
#include "rackpilot/link/handover.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/projectfile.h"
#include "rackpilot/link/sessionfiles.h"
#include "rackpilot/link/tests/linktestutil.h"
#include "rackpilot/link/toolsession.h"

namespace {

// QFileDevice's write buffer; a limit on each side of it catches a writer that only checks the
// buffered write.
constexpr qint64 kBufferSize = 16384;

// Fixture with a temporary program folder and twelve listed devices, giving each kind of save
// enough varied data to run into a limit part-way.
class SaveFailureTest : public SlotTableTest {
protected:
    void SetUp() override {
        SlotTableTest::SetUp();
        ASSERT_TRUE(home.isValid());
        // The project, backup, hand-over and sweep cases write into these folders. They must
        // exist, or those saves would fail even without a limit.
        for (const char* d : {"Project", "Backup", "Bin", "TS"})
            ASSERT_TRUE(QDir(home.path()).mkpath(d));
        // Devices with varied images, so the compressed blocks stay large.
        std::mt19937 rng(7);
        for (qint16 s = 1; s <= 12; ++s) {
            DeviceEntry& e = DeviceTables::DeviceTable[s];
            e.Listed = -1;
            e.Link = 2;
            e.Address = QStringLiteral("192.168.1.%1").arg(s);
            e.TileCell = s;
            DeviceSlots::StoreDeviceName(s, QStringLiteral("AMP %1").arg(s));
            // Each draw is cut to its low 8 bits. The fixed seed gives the same bytes, and so the
            // same file sizes, on each run.
            for (auto& b : DeviceTables::ProgramImages[s]) b = quint8(rng());
            for (auto& b : DeviceTables::DeviceSettings[s]) b = quint8(rng());
            for (int p = 0; p < DeviceSlots::kSessionPrograms; ++p)
                DeviceTables::ProgramLists[s].ProgramNames[p] = QStringLiteral("PROGRAM %1").arg(p);
        }
    }
    void TearDown() override { SlotTableTest::TearDown(); }

    // Builds 51 blocks of values 0 to 63 from a fixed seed, so the backup has the same content on
    // each run.
    std::vector<DeviceSlots::BackupEntry> BackupEntries() const {
        std::mt19937 rng(3);
        std::vector<DeviceSlots::BackupEntry> entries(51);
        for (auto& e : entries) {
            e.Block.resize(DeviceTables::kProgramFileBlockSize);
            for (auto& b : e.Block) b = quint8(rng() % 64);
        }
        return entries;
    }

    // Collects file names from the program folder and its four subfolders, hidden ones included,
    // so a leftover temporary file changes the list wherever it lies. It holds names only; content
    // is compared through ReadAll.
    QStringList Listing() const {
        return QDir(home.path()).entryList(QDir::Files | QDir::Hidden | QDir::System) +
               QDir(home.filePath("Project")).entryList(QDir::Files | QDir::Hidden) +
               QDir(home.filePath("Backup")).entryList(QDir::Files | QDir::Hidden) +
               QDir(home.filePath("Bin")).entryList(QDir::Files | QDir::Hidden) +
               QDir(home.filePath("TS")).entryList(QDir::Files | QDir::Hidden);
    }

    QTemporaryDir home;
    Grouping::GroupState groups;  // the main window holds it in the program
    const DeviceSlots::CurveStoreHooks curves;  // no curve store: single zero points are saved
};

// Returns empty bytes when the file cannot be opened. The old content is never empty, so a
// vanished file fails the comparison as well.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteOld(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

TEST_F(SaveFailureTest, EveryKindOfFileKeepsItsOldContentWhenTheDiskFillsUp) {
    struct Case {
        const char* kind;
        QString file;                // relative to the program folder
        std::function<bool()> save;  // true when the program reports the save as done
    };
    const QString project = home.filePath("Project/show.prj");
    // SaveSession returns the names of the files it could not write. A case looks for its own name
    // only, because under one limit a small session file may still succeed while a larger one
    // fails. The inner lambda copies the name pointer, as the parameter is gone by the time it
    // runs.
    const auto session = [this](const char* name) {
        return [this, name] {
            return !DeviceSlots::SaveSession(home.path(), groups, curves, home.path() + "/Preset/",
                                             0)
                        .contains(QString::fromLatin1(name));
        };
    };
    const auto backup = BackupEntries();
    std::vector<double> sweep(24000);
    for (std::size_t i = 0; i < sweep.size(); ++i)
        sweep[i] = 0.5 * std::sin(0.01 * double(i * i % 9973));
    // Each save runs once without a limit and then once per limit, so it must be repeatable. That
    // is why the project case queues its dialog answer inside the lambda.
    const Case kCases[] = {
        {"project", "Project/show.prj",
         [&] {
             TestSupport::FileDialogs().QueueAnswer(project);
             return DeviceSlots::SaveProject(home.path(), groups, curves, language.Table());
         }},
        {"backup", "Backup/rack.bck",
         [&] { return DeviceSlots::WriteBackupFile(home.filePath("Backup/rack.bck"), 0, backup); }},
        {"hand-over", "Bin/bin.ini",
         [&] {
             return Handover::WriteBinIni(ToolSession{}, home.filePath("Bin/bin.ini"), 3, 5, 0);
         }},
        {"sweep", "TS/SW.wav",
         [&] {
             QString error;
             return Platform::WriteWav48k(home.filePath("TS/SW.wav"), sweep, error);
         }},
        {"session devices", "tmpPrj.prj", session("tmpPrj.prj")},
        {"session names", "tmpNP.npr", session("tmpNP.npr")},
        {"session groups", "tmpPrj.grp", session("tmpPrj.grp")},
        {"session language", "tmpLangPrj.tmp", session("tmpLangPrj.tmp")},
        {"session view", "View.tmp", session("View.tmp")},
        {"session last path", "LastPath.tmp", session("LastPath.tmp")},
    };
    bool sawLargeFile = false;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.kind);
        const QString path = home.filePath(c.file);
        // A save without a limit: every file exists afterwards, and the size tells the limits.
        ASSERT_TRUE(c.save());
        const qint64 size = QFileInfo(path).size();
        // An empty file would make size - 1 negative, which turns into a huge limit when cast to
        // size_t.
        ASSERT_GT(size, 0);
        sawLargeFile |= size > kBufferSize + 1000;
        // Fail at the first byte, at the last byte, and at 1000 and 17384 where the file is longer
        // than that. A file of 20000 bytes gets 0, 1000, 17384 and 19999; the two-byte language
        // file gets 0 and 1. The set drops duplicates.
        std::set<qint64> limits{0, size - 1};
        for (qint64 l : {qint64(1000), kBufferSize + 1000})
            if (l < size) limits.insert(l);
        for (qint64 limit : limits) {
            SCOPED_TRACE(testing::Message() << "limit " << limit << " of " << size);
            // The old content names its kind and is written before the limit applies, so whatever
            // the failing save changes can be seen.
            const QByteArray old = QByteArray("old ") + c.kind + " content";
            ASSERT_TRUE(WriteOld(path, old));
            const QStringList before = Listing();
            EXPECT_EQ(TestSupport::RunWithFileSizeLimit(std::size_t(limit), c.save), false);
            EXPECT_EQ(ReadAll(path), old);
            EXPECT_EQ(Listing(), before);  // no temporary file left behind
        }
    }
    // Without a file above 17384 bytes, the limit beyond the write buffer would never be tried and
    // the test would pass without covering it.
    EXPECT_TRUE(sawLargeFile);
}

}  // namespace
