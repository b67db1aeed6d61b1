// Backups, projects and the session's project file as a hostile hand would leave them: each is
// judged from its size and its head before the rest is read, refused with its load's message,
// and nothing changes.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "platform/testsupport/hostilefile.h"
#include "platform/testsupport/testdialogs.h"
#include "rackpilot/link/backupfile.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/projectfile.h"
#include "rackpilot/link/sessionfiles.h"
#include "rackpilot/link/tests/simdevicefixture.h"

namespace {

constexpr qint16 kSlot = 2;
constexpr qint64 kGiB = qint64(1) << 30;

QByteArray Le16(qint16 v) { return QByteArray{char(v & 0xFF), char((v >> 8) & 0xFF)}; }

class HostileLinkFilesTest : public SimDeviceTest {};

// A head of another model or version at the largest size its format allows (a reader that read
// on would read it all), a good head beyond the largest file, and good heads on sparse 1 GB
// files. A project ignores bytes after its groups, so of a 1 GB project with a good head no more
// than the largest project is read.
TEST_F(HostileLinkFilesTest, FilesAreJudgedFromTheirHeadBeforeTheRestIsRead) {
    enum Load { Restore, Project, Session };
    struct Case {
        const char* what;
        Load load;
        QByteArray head;
        qint64 size;
        qint64 mostRead;
    };
    constexpr qint64 kHead = 4096;  // the head and what the process reads besides it
    const qint64 maxBackup = DeviceSlots::kMaxBackupFileBytes;
    const qint64 maxSession = DeviceSlots::kMaxSessionProjectBytes;
    const Case kCases[] = {
        {"backup of another model", Restore, Le16(132 + 1), maxBackup, kHead},
        {"backup beyond the largest", Restore, Le16(132 + 2), maxBackup + 1, kHead},
        {"backup of 1 GB", Restore, Le16(132 + 2), kGiB, kHead},
        {"project of another version, 1 GB", Project, Le16(131), kGiB, kHead},
        {"project of 1 GB", Project, Le16(130), kGiB, DeviceSlots::kMaxProjectFileBytes + kHead},
        {"session of another version", Session, Le16(131), maxSession, kHead},
        {"session of 1 GB", Session, Le16(130), kGiB, kHead},
    };
    ListLan(kSlot, 2);
    const auto table = DeviceTables::DeviceTable;
    const auto images = DeviceTables::ProgramImages;
    QString lastPath;  // what the session load restores; unused here
    const DeviceSlots::CurveStoreHooks curves;  // no curve store: a refused file reaches none
    DeviceSlots::BackupChoice choice;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const QString path = c.load == Restore   ? home.filePath("Backup/hostile.bck")
                             : c.load == Project ? home.filePath("Project/hostile.prj")
                                                 : folders.AppPath + "/tmpPrj.prj";
        ASSERT_TRUE(TestSupport::WriteSparseFile(path, c.head, c.size));
        TestSupport::MessageBoxes().Clear();
        choice.File = "earlier.bck";
        TestSupport::FileDialogs().QueueAnswer(path);
        const qint64 readBefore = TestSupport::BytesReadSoFar();
        QString expected = "StrWrongFileFormat";
        switch (c.load) {
            case Restore:
                EXPECT_EQ(
                    DeviceSlots::RestoreBackup(choice, folders.AppPath, kSlot, language.Table()),
                    "");
                break;
            case Project:
                EXPECT_EQ(DeviceSlots::LoadProject(folders.AppPath, groups, groupServices, curves,
                                                   language.Table()),
                          0);
                break;
            case Session:
                TestSupport::FileDialogs().Clear();
                EXPECT_EQ(DeviceSlots::LoadSession(folders.AppPath, groups, curves, lastPath,
                                                   language.Table()),
                          0);
                expected = "\r\n" + path;  // the text (its key unknown here), then the file
                break;
        }
        EXPECT_LT(TestSupport::BytesReadSoFar() - readBefore, c.mostRead);
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, expected);
        EXPECT_EQ(DeviceTables::DeviceTable, table);
        EXPECT_EQ(DeviceTables::ProgramImages, images);
        EXPECT_EQ(choice.File, "earlier.bck");
        EXPECT_EQ(QFileInfo(path).size(), c.size);
        QFile::remove(path);
    }
}

}  // namespace
