// The edit window's AEQ button starts the real eqwizard for the channel shown: the tool signs in
// on the bridge with its launch token, and when it goes away rackpilot releases the tool's lock.
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/editwin/frmeditdevice.h"
#include "rackpilot/editwin/ucblockoutput.h"
#include "rackpilot/link/modinterproc.h"
#include "rackpilot/widgets/ucbutton.h"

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

TEST_F(AeqLaunchTest, AeqButtonStartsTheToolWhichSignsInAndItsEndReleasesTheLock) {
    ListSimulator();
    ConnectThroughToolbar();
    ASSERT_EQ(ModVar::DeviceTable[kSlot].Connected, -1);
    ASSERT_EQ(ModInterproc::ToolExePath, home.filePath("Bin/eqwizard"));
    OpenEditWindow();
    FrmEditDevice& w = app->EditWindow().Window();
    ASSERT_TRUE(UserDriver::Click(w.UCBlockOut[1]->LabelBlockTitle(0)));  // output 2
    ASSERT_EQ(ModDevice::SelChannel[kSlot], 5);

    ASSERT_TRUE(UserDriver::Click(w.UCButtonAEQ));
    // Another output chosen while the tool starts: the tool still works on output 2, the
    // channel of its hand-over file.
    ShowEditPage(6);
    ASSERT_EQ(ModDevice::SelChannel[kSlot], 6);
    ASSERT_TRUE(QTest::qWaitFor([] { return ModInterproc::ClientFlags[kSlot] == 1; }, 30000));
    EXPECT_EQ(ModDevice::AeqConnected, -1);
    EXPECT_EQ(ModDevice::AeqDevice, kSlot);
    EXPECT_EQ(ModDevice::AeqChannel, 5);
    EXPECT_EQ(w.UCButtonAEQ->Status(), 1);
    EXPECT_FALSE(QFile::exists(ModInterproc::HandOverPath));  // the tool took it

    const pid_t pid = ToolPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    ASSERT_TRUE(QTest::qWaitFor([] { return ModDevice::AeqConnected == 0; }, 10000));
    EXPECT_EQ(ModInterproc::ClientFlags[kSlot], 0);
    EXPECT_EQ(w.UCButtonAEQ->Status(), 0);
}

TEST_F(AeqLaunchTest, ToolEchoesTheChangeNoticeAndSavesItsStateWhenRackpilotEnds) {
    ListSimulator();
    ConnectThroughToolbar();
    OpenEditWindow();
    FrmEditDevice& w = app->EditWindow().Window();
    ASSERT_TRUE(UserDriver::Click(w.UCBlockOut[1]->LabelBlockTitle(0)));
    ASSERT_TRUE(UserDriver::Click(w.UCButtonAEQ));
    ASSERT_TRUE(QTest::qWaitFor([] { return ModInterproc::ClientFlags[kSlot] == 1; }, 30000));
    const pid_t pid = ToolPid();
    ASSERT_GT(pid, 0);

    // A device change: a new hand-over file, then notice 35 with flags 1. The tool reads the
    // file before it answers, and answers with the notice's own bytes.
    ASSERT_TRUE(ModInterproc::WriteBinIni(kSlot, 5));
    ASSERT_TRUE(QFile::exists(ModInterproc::HandOverPath));
    ASSERT_TRUE(ModInterproc::NotifyTool(kSlot, 0x46, 35, 1));
    const char notice[6] = {char(kSlot), 0x46, 35, 0, 0, 1};
    EXPECT_EQ(ModInterproc::ReplyBuffer, QByteArray(notice, 6));
    EXPECT_FALSE(QFile::exists(ModInterproc::HandOverPath));

    // rackpilot ends: its bridge server closes, the tool writes its state files and ends.
    const QString tmp = home.filePath("AEQ/Tmp");
    app.reset();
    ASSERT_TRUE(QTest::qWaitFor([this] { return ToolPid() == 0; }, 20000));
    for (const char* file : {"Asio.tmp", "extra.tmp", "Device.tmp", "Param.tmp", "IrCutParam.tmp"})
        EXPECT_TRUE(QFile::exists(tmp + "/" + file)) << file;
}

}  // namespace
