// The edit window's AEQ button starts the real eqwizard for the channel shown: the tool signs in
// on the bridge with its launch token, and when it goes away rackpilot releases the tool's lock.
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/device/programimage.h"
#include "common/widgets/flatpushbutton.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/link/handover.h"
#include "rackpilot/mainwin/devicetilewidget.h"

namespace {

namespace PF = DeviceTables::ProgramField;

// Passes everything to the bridge server rackpilot installed and keeps each message sent to a
// tool with the tool's answer; installed for its lifetime.
class ToolServerTap : public Handover::ToolServer {
public:
    struct Exchange {
        QByteArray Sent;
        QByteArray Reply;
    };
    explicit ToolServerTap(ToolSession& session) : m_session(session), m_server(*session.Server) {
        m_session.Server = this;
    }
    ~ToolServerTap() override { m_session.Server = &m_server; }
    qint32 Port() const override { return m_server.Port(); }
    qint16 ClientFlag(qint16 slot) const override { return m_server.ClientFlag(slot); }
    void AuthorizeTool(qint16 slot, const Platform::BridgeToken& token) override {
        m_server.AuthorizeTool(slot, token);
    }
    QByteArray WriteDataToClient(qint32 slot, const QByteArray& bytes, qint16 length,
                                 qint16 replyLength, qint32& result) override {
        QByteArray reply = m_server.WriteDataToClient(slot, bytes, length, replyLength, result);
        Exchanges.push_back({bytes, reply});
        return reply;
    }
    void WatchLaunch(qint16 slot, qint64 pid) override { m_server.WatchLaunch(slot, pid); }
    bool LaunchUnderWay() const override { return m_server.LaunchUnderWay(); }

    std::vector<Exchange> Exchanges;

private:
    ToolSession& m_session;
    Handover::ToolServer& m_server;
};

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
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    ASSERT_EQ(Folders().ToolExePath, home.filePath("Bin/eqwizard"));
    OpenEditWindow();
    DeviceEditWindow& w = app->EditWindow().Window();
    ASSERT_TRUE(UserDriver::Click(w.BlockOut[1]->LabelBlockTitle(0)));  // output 2
    ASSERT_EQ(Main().Slots().SelChannel[kSlot], 5);

    ASSERT_TRUE(UserDriver::Click(w.ButtonAEQ));
    // Another output chosen while the tool starts: the tool still works on output 2, the
    // channel of its hand-over file.
    ShowEditPage(6);
    ASSERT_EQ(Main().Slots().SelChannel[kSlot], 6);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Main().Tool.ClientFlags[kSlot] == 1; }, 30000));
    EXPECT_EQ(Main().Tool.AeqConnected, -1);
    ASSERT_TRUE(QTest::qWaitFor([&w] { return !w.isEnabled(); }, 5000));  // windows locked
    // The greyed tile takes no click: the amplifier the tool works on cannot be disconnected.
    DeviceTileWidget* tile = Main().Tile(kSlot);
    ASSERT_NE(tile, nullptr);
    ASSERT_FALSE(tile->isEnabled());
    for (QLabel* label : {tile->LabelConnect, tile->ImgWinBtn, tile->ImageEditDev})
        EXPECT_TRUE(UserDriver::Click(label)) << label->objectName().toStdString();
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    EXPECT_EQ(Main().Tool.AeqDevice, kSlot);
    EXPECT_EQ(Main().Tool.AeqChannel, 5);
    EXPECT_EQ(w.ButtonAEQ->Status(), 1);
    EXPECT_FALSE(QFile::exists(Folders().HandOverPath));  // the tool took it

    const pid_t pid = ToolPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Main().Tool.AeqConnected == 0; }, 10000));
    EXPECT_EQ(Main().Tool.ClientFlags[kSlot], 0);
    EXPECT_EQ(w.ButtonAEQ->Status(), 0);

    // The launch ended when the tool signed in, however soon the tool went: no failed start is
    // reported, the meter poll gives the windows back and the button starts the tool again.
    EXPECT_FALSE(Handover::LaunchUnderWay(Main().Tool));
    ASSERT_TRUE(QTest::qWaitFor([&w] { return w.isEnabled(); }, 5000));
    ASSERT_TRUE(UserDriver::Click(w.ButtonAEQ));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Main().Tool.ClientFlags[kSlot] == 1; }, 30000));
    EXPECT_EQ(Main().Tool.AeqConnected, -1);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
}

TEST_F(AeqLaunchTest, ToolEchoesTheChangeNoticeAndSavesItsStateWhenRackpilotEnds) {
    ListSimulator();
    ConnectThroughToolbar();
    OpenEditWindow();
    DeviceEditWindow& w = app->EditWindow().Window();
    ASSERT_TRUE(UserDriver::Click(w.BlockOut[1]->LabelBlockTitle(0)));
    ASSERT_TRUE(UserDriver::Click(w.ButtonAEQ));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Main().Tool.ClientFlags[kSlot] == 1; }, 30000));
    const pid_t pid = ToolPid();
    ASSERT_GT(pid, 0);

    // A device change: a new hand-over file, then notice 35 with flags 1. The tool reads the
    // file before it answers, and answers with the notice's own bytes.
    ASSERT_TRUE(Handover::WriteBinIni(Main().Tool, Folders().HandOverPath, kSlot, 5,
                                      Main().Language.Table().Language));
    ASSERT_TRUE(QFile::exists(Folders().HandOverPath));
    const Handover::NoticeAnswer answer = Handover::NotifyTool(Main().Tool, kSlot, 1);
    ASSERT_TRUE(answer.Accepted);
    const char notice[6] = {char(kSlot), 0x46, 35, 0, 0, 1};
    EXPECT_EQ(answer.Reply, QByteArray(notice, 6));
    EXPECT_FALSE(QFile::exists(Folders().HandOverPath));

    // rackpilot ends: its bridge server closes, the tool writes its state files and ends.
    const QString tmp = home.filePath("AEQ/Tmp");
    app.reset();
    ASSERT_TRUE(QTest::qWaitFor([this] { return ToolPid() == 0; }, 20000));
    for (const char* file : {"Asio.tmp", "extra.tmp", "Device.tmp", "Param.tmp", "IrCutParam.tmp"})
        EXPECT_TRUE(QFile::exists(tmp + "/" + file)) << file;
}

// Changes made on the amplifier itself while the tool works on output 2: the meter poll reads
// them back, and a bypass or mode change of output 2 rewrites the hand-over file and sends the
// notice, which the tool answers after taking the file; a change of another channel's bypass, or
// of a level, sends nothing.
TEST_F(AeqLaunchTest, DeviceSideChangesOfTheToolsChannelReachTheTool) {
    ListSimulator();
    ConnectThroughToolbar();
    OpenEditWindow();
    DeviceEditWindow& w = app->EditWindow().Window();
    ASSERT_TRUE(UserDriver::Click(w.BlockOut[1]->LabelBlockTitle(0)));  // output 2
    ASSERT_TRUE(UserDriver::Click(w.ButtonAEQ));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Main().Tool.ClientFlags[kSlot] == 1; }, 30000));

    struct Case {
        const char* what;
        int offset;
        quint8 mask;   // bits flipped on the amplifier
        int notice;    // the notice's flags; 0: no notice
    };
    const Case kCases[] = {
        {"FIR bypass of output 2", PF::kFirBypass, 0x02, 1},
        {"PEQ bypass of output 2", PF::kOutputPeqBypass, 0x02, 1},
        {"EQ mode of output 2", PF::kOutputEqMode, 0x02, 2},
        {"crossover mode of output 2", PF::kXoverMode + 1, 0x01, 2},
        {"PEQ bypass of output 1", PF::kOutputPeqBypass, 0x01, 0},
        {"gain of input C", PF::kInputGainLow + 2, 0x04, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ToolServerTap tap(Main().Tool);
        DeviceTables::ProgramImage program = DeviceTables::ProgramImages[kSlot];
        ASSERT_LT(program[PF::kXoverMode + 1], 2);  // flipping bit 0 keeps a valid mode
        const quint8 changed = quint8(program[c.offset] ^ c.mask);
        program[c.offset] = changed;
        StoreInSimulator(DeviceTables::DeviceSettings[kSlot], program);
        std::vector<quint8> status(50, 0);
        status[48] = 0x06;  // settings and program changed
        sim.SetMeterStatus(status);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return DeviceTables::ProgramImages[kSlot][c.offset] == changed; }, 5000));
        status[48] = 0;
        sim.SetMeterStatus(status);
        if (c.notice != 0) {
            const char notice[6] = {char(kSlot), 0x46, 35, 0, 0, char(c.notice)};
            ASSERT_EQ(tap.Exchanges.size(), 1u);
            EXPECT_EQ(tap.Exchanges[0].Sent, QByteArray(notice, 6));
            EXPECT_EQ(tap.Exchanges[0].Reply, QByteArray(notice, 6));  // the notice's answer
        } else {
            EXPECT_TRUE(tap.Exchanges.empty());
        }
        EXPECT_FALSE(QFile::exists(Folders().HandOverPath));
        EXPECT_EQ(Main().Tool.ClientFlags[kSlot], 1);
    }
}

// A double click on the AEQ button starts the tool once: the second click finds the launch
// under way and leaves it alone, so the tool signs in and no failure is reported.
TEST_F(AeqLaunchTest, DoubleClickStartsOneToolForTheChannelShownAtTheClick) {
    ListSimulator();
    ConnectThroughToolbar();
    OpenEditWindow();
    DeviceEditWindow& w = app->EditWindow().Window();
    ASSERT_TRUE(UserDriver::Click(w.BlockOut[1]->LabelBlockTitle(0)));
    TestSupport::MessageBoxes().Clear();
    ASSERT_TRUE(UserDriver::DoubleClick(w.ButtonAEQ));
    // Another output chosen while the tool starts: the tool still works on output 2, which its
    // hand-over file names.
    ShowEditPage(4);
    ASSERT_EQ(Main().Slots().SelChannel[kSlot], 4);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Main().Tool.ClientFlags[kSlot] == 1; }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Handover::LaunchUnderWay(Main().Tool); }, 5000));
    EXPECT_EQ(Main().Tool.ClientFlags[kSlot], 1);
    EXPECT_EQ(Main().Tool.AeqChannel, 5);
    EXPECT_EQ(w.ButtonAEQ->Status(), 1);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
}

}  // namespace
