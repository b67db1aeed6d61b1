// rackpilot starts the real eqwizard for a channel of a connected device: the tool signs in on
// the bridge with its launch token, and when it goes away rackpilot releases the tool's lock.
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/link/modinterproc.h"

namespace {

// The program folder holds the tool in Bin/ and its language table, as the build lays them out.
class AeqLaunchTest : public ProgramTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath("Bin"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(EQWIZARD_EXE), home.filePath("Bin/eqwizard")));
        QFile::setPermissions(home.filePath("Bin/eqwizard"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(QFile::copy(QStringLiteral(EQWIZARD_DATA_DIR "/RackLanguagesAeq.ini"),
                                home.filePath("RackLanguagesAeq.ini")));
        ProgramTest::SetUp();
    }
    void TearDown() override {
        if (const pid_t pid = ToolPid(); pid > 0) kill(pid, SIGKILL);
        ProgramTest::TearDown();
    }

    // The eqwizard process started for this program folder; 0 when none runs.
    pid_t ToolPid() const {
        const QByteArray mark = "RACKPILOT_HOME=" + home.path().toUtf8();
        for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
            bool number = false;
            const pid_t pid = entry.toInt(&number);
            if (!number) continue;
            if (QFileInfo("/proc/" + entry + "/exe").symLinkTarget() != home.filePath("Bin/eqwizard"))
                continue;
            QFile environ("/proc/" + entry + "/environ");
            if (!environ.open(QIODevice::ReadOnly)) continue;
            if (environ.readAll().split('\0').contains(mark)) return pid;
        }
        return 0;
    }
};

TEST_F(AeqLaunchTest, ToolSignsInAndItsEndReleasesTheLock) {
    ListSimulator();
    ConnectThroughToolbar();
    ASSERT_EQ(ModVar::DeviceTable[kSlot].Connected, -1);
    ASSERT_EQ(ModInterproc::ToolExePath, home.filePath("Bin/eqwizard"));

    ASSERT_TRUE(ModInterproc::LaunchTool(kSlot, 4));
    ASSERT_TRUE(QTest::qWaitFor([] { return ModInterproc::ClientFlags[kSlot] == 1; }, 30000));
    EXPECT_EQ(ModDevice::AeqConnected, -1);
    EXPECT_EQ(ModDevice::AeqDevice, kSlot);
    EXPECT_FALSE(QFile::exists(ModInterproc::HandOverPath));  // the tool took it

    const pid_t pid = ToolPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    ASSERT_TRUE(QTest::qWaitFor([] { return ModDevice::AeqConnected == 0; }, 10000));
    EXPECT_EQ(ModInterproc::ClientFlags[kSlot], 0);
}

}  // namespace
