// The tool as main() builds it (EqWizardApp) against rackpilot's own bridge handlers
// (ToolBridge) on the server's thread, where rackpilot's exchanges block. Between the two runs a
// relay that passes every message on and can play rackpilot's last command to the tool again.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QLineEdit>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "common/device/programimage.h"
#include "eqwizard/app/tests/paramdump.h"
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/shell/irchoice.h"
#include "eqwizard/widgets/captionlabel.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/testsupport/testdialogs.h"
#include "rackpilot/dspmath/curvestore.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/handover.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/liveviews.h"
#include "rackpilot/mainwin/toolbridge.h"
#include "systemtests/handoverwriter.h"

namespace {

namespace EW = eqwizard;
using Platform::BridgeMessage;
using Platform::BridgeServer;

using ToolTest::kSlot;
constexpr qint16 kChannel = 5;  // output 2 (o = 1)

// Passes whole messages both ways on a thread of its own; keeps the counters of the tool's
// messages and, on request, sends rackpilot's last command to the tool once more.
class Relay {
public:
    explicit Relay(quint16 serverPort) : m_serverPort(serverPort) {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = Loopback(0);
        socklen_t len = sizeof a;
        if (bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            listen(m_listen, 1) != 0 ||
            getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        Port = ntohs(a.sin_port);
        m_thread = std::thread([this] { Run(); });
    }
    ~Relay() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        for (int fd : {m_listen, m_tool, m_server})
            if (fd >= 0) close(fd);
    }
    void ReplayLastCommand() { ++m_replays; }
    int ReplaysSent() const { return m_replaysSent; }
    // How many messages the tool sent with this counter.
    int ToolMessages(quint64 counter) {
        std::lock_guard lock(m_mutex);
        return int(std::count(m_toolCounters.begin(), m_toolCounters.end(), counter));
    }
    quint64 LastCommandCounter() {
        std::lock_guard lock(m_mutex);
        return m_lastCommand.Counter;
    }

    quint16 Port = 0;

private:
    struct Side {
        int& fd;
        Platform::BridgeMessageReader reader;
    };
    static sockaddr_in Loopback(quint16 port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        return a;
    }
    static bool WriteAll(int fd, const std::vector<quint8>& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) return false;
            done += std::size_t(n);
        }
        return true;
    }
    bool Accept() {
        pollfd p{m_listen, POLLIN, 0};
        while (!m_stop)
            if (poll(&p, 1, 20) == 1) break;
        if (m_stop) return false;
        m_tool = accept(m_listen, nullptr, nullptr);
        m_server = socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in a = Loopback(m_serverPort);
        return m_tool >= 0 &&
               connect(m_server, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    }
    // Reads what fd has and passes each whole message on; false once the side closed.
    bool Pump(Side& from, int to, bool fromTool) {
        quint8 buf[4096];
        const ssize_t n = read(from.fd, buf, sizeof buf);
        if (n <= 0) return false;
        std::span<const quint8> rest(buf, std::size_t(n));
        while (!rest.empty()) {
            const std::size_t take = std::min(rest.size(), from.reader.Wanted());
            const auto r = from.reader.Append(rest.first(take));
            rest = rest.subspan(take);
            if (r == Platform::BridgeMessageReader::Result::TooLong) return false;
            if (r != Platform::BridgeMessageReader::Result::Complete) continue;
            BridgeMessage m = from.reader.Take();
            {
                std::lock_guard lock(m_mutex);
                if (fromTool) m_toolCounters.push_back(m.Counter);
                else if (!(m.Counter & Platform::kBridgeAnswerFlag)) m_lastCommand = m;
            }
            if (!WriteAll(to, Platform::EncodeBridgeMessage(m.Counter, m.Frame))) return false;
        }
        return true;
    }
    void Run() {
        if (!Accept()) return;
        Side tool{m_tool, {}}, server{m_server, {}};
        while (!m_stop) {
            if (m_replaysSent < m_replays) {
                BridgeMessage m;
                {
                    std::lock_guard lock(m_mutex);
                    m = m_lastCommand;
                }
                WriteAll(m_tool, Platform::EncodeBridgeMessage(m.Counter, m.Frame));
                ++m_replaysSent;
            }
            pollfd p[2] = {{m_tool, POLLIN, 0}, {m_server, POLLIN, 0}};
            if (poll(p, 2, 20) <= 0) continue;
            if ((p[0].revents & (POLLIN | POLLHUP)) && !Pump(tool, m_server, true)) break;
            if ((p[1].revents & (POLLIN | POLLHUP)) && !Pump(server, m_tool, false)) break;
        }
        shutdown(m_tool, SHUT_RDWR);
        shutdown(m_server, SHUT_RDWR);
    }

    const quint16 m_serverPort;
    int m_listen = -1, m_tool = -1, m_server = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_replays{0}, m_replaysSent{0};
    std::mutex m_mutex;
    std::vector<quint64> m_toolCounters;
    BridgeMessage m_lastCommand;
    std::thread m_thread;
};

// ToolFolderTest's program folder and server, with rackpilot's handlers answering in place of
// the echo, reached through the relay.
class BridgeProgramTest : public ToolTest::ToolFolderTest {
protected:
    // The main window's curve store, as the program hands it to the code under test.
    PlotCurves::CurveStore curves;
    // rackpilot's language table, in English: the texts its bridge tells the user.
    const LanguageTable::Table texts = InstalledLanguageTable();
    void SetUp() override {
        ToolFolderTest::SetUp();
        ASSERT_TRUE(QDir(home.path()).mkpath("AEQ/Tmp"));  // empty: no saved state
        relay = std::make_unique<Relay>(server->Port);
        ASSERT_GT(relay->Port, 0);
        RackpilotHandOver::Device d;
        d.Slot = kSlot;
        d.Channel = kChannel;
        d.Port = relay->Port;
        ASSERT_TRUE(RackpilotHandOver::Write(HandOver(), d));
        server->Run([this](BridgeServer& s) {
            server->OnRequest = nullptr;
            DeviceEntry& e = DeviceTables::DeviceTable[kSlot];
            e.Listed = -1;
            e.Connected = -1;
            e.Link = 2;
            e.Address = QStringLiteral("10.0.0.7");
            e.Name = QStringLiteral("Amp1");
            slotState.SelChannel[kSlot] = kChannel;
            folders.HandOverPath = HandOver();
            bridge =
                new ToolBridge(s, session, folders, curves, slotState, blockServices, views, texts);
            bridge->AuthorizeTool(kSlot, token);
        });
        TestSupport::MessageBoxes().Clear();
        tool = std::make_unique<EW::EqWizardApp>([](int) {});
        ASSERT_TRUE(tool->Start({"eqwizard", QString::number(kSlot), QString::number(relay->Port)},
                                home.filePath("Bin")));
        ASSERT_TRUE(QTest::qWaitFor([this] { return server->Connected == 1; }, 5000));
        // The ticks are driven here.
        tool->Wizard()->TimerMouseDisplay.stop();
    }
    void TearDown() override {
        tool.reset();
        server->Run([this](BridgeServer&) {
            delete bridge;
            DeviceTables::ResetState();
        });
        relay.reset();
        TestSupport::MessageBoxes().Clear();
        ToolFolderTest::TearDown();
    }

    // rackpilot's side of a device change: output 2's EQ mode (15 bands when set) goes into the
    // hand-over file (unless writeFile is false), then notice 35 goes to the tool. True once the
    // tool's echo equals the notice; the tool's event loop runs meanwhile.
    bool DeviceChange(bool fifteenBands, quint8 flags, bool writeFile = true) {
        std::atomic<int> result{-1};
        server->Post([&, fifteenBands, flags, writeFile](BridgeServer&) {
            quint8& mode =
                DeviceTables::ProgramImages[kSlot][DeviceTables::ProgramField::kOutputEqMode];
            mode = fifteenBands ? quint8(mode | 0x02) : quint8(mode & ~0x02);
            const char notice[6] = {char(kSlot), 0x46, 35, 0, 0, char(flags)};
            if (writeFile &&
                !Handover::WriteBinIni(session, folders.HandOverPath, kSlot, kChannel, 0)) {
                result = 0;
                return;
            }
            const Handover::NoticeAnswer answer = Handover::NotifyTool(session, kSlot, flags);
            result = answer.Accepted && answer.Reply == QByteArray(notice, 6);
        });
        return QTest::qWaitFor([&] { return result != -1; }, 5000) && result == 1;
    }

    std::unique_ptr<Relay> relay;
    ToolSession session;            // the main window's; used on the server's thread
    DeviceSlots::SlotState slotState;  // the main window's
    BlockCommands::ServiceHooks blockServices;  // the program's; none filled: no plot editor
    AutoUpdates::LiveViews views;               // no windows
    ToolBridge* bridge = nullptr;   // lives on the server's thread
    InstallPaths::Folders folders;  // rackpilot's, read on the server's thread
    std::unique_ptr<EW::EqWizardApp> tool;
};

TEST_F(BridgeProgramTest, EngineGetsTheDefaultParameterSetOnceAtStart) {
    const Platform::AeqEngine* engine = tool->Engine();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->ParamSetCount(), 1u);
    EXPECT_EQ(ParamDump::Dump(engine->Inputs()), ParamDump::DefaultEngineDump());
}

// A notice changing output 2 between 22 and 15 bands: on the design and listen pages the limits
// follow once, at the next tick, and not before; on the measure page nothing is refreshed.
TEST_F(BridgeProgramTest, LimitsAreRefreshedOnceAtTheTickAfterANoticeOnPagesTwoAndThree) {
    EW::WizardWindow& w = *tool->Wizard();
    ASSERT_TRUE(ToolTest::Exposed(&w));
    EW::DesignPage& design = *w.PageDesign;
    const Platform::AeqEngine& engine = *tool->Engine();
    QSignalSpy changes(&w, &EW::WizardWindow::DeviceChanged);
    ASSERT_EQ(design.Iir.IirFilterLimit, 0);
    ASSERT_TRUE(ToolTest::OpenPanel(&w, 2, 4));
    ASSERT_EQ(design.Iir.IirFilterLimit, 22);
    // The filter count is typed while the IIR frame shows.
    ASSERT_TRUE(UserDriver::Click(design.CorrType.LabelSelCorr[2]));
    ASSERT_TRUE(UserDriver::Type(design.Iir.TextnFilterIIR, QStringLiteral("20")));
    ASSERT_EQ(engine.Inputs().iir.FilterCount, 20);

    struct Case {
        int page;
        bool fifteenBands;
        qint32 limitAfterTick;
    };
    const Case kCases[] = {{2, true, 15}, {3, false, 22}, {1, true, 22}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.page);
        ASSERT_TRUE(ToolTest::ShowPage(&w, c.page));
        const qint32 limitBefore = design.Iir.IirFilterLimit;
        const int signalsBefore = int(changes.count());
        ASSERT_TRUE(DeviceChange(c.fifteenBands, 0x01));
        EXPECT_FALSE(QFile::exists(HandOver()));  // re-read at once
        EXPECT_EQ(design.Iir.IirFilterLimit, limitBefore);
        EXPECT_EQ(changes.count(), signalsBefore);

        w.TimerMouseDisplay_Timer();
        EXPECT_EQ(changes.count(), signalsBefore + 1);
        EXPECT_EQ(design.Iir.IirFilterLimit, c.limitAfterTick);
        EXPECT_EQ(w.Controls.ComboLabelIIRMax->MyCaption,
                  QStringLiteral("Max %1 PEQ").arg(c.fifteenBands ? 15 : 22));
        const quint64 generation = engine.Generation();
        w.TimerMouseDisplay_Timer();
        EXPECT_EQ(changes.count(), signalsBefore + 1);
        EXPECT_EQ(engine.Generation(), generation);
    }
    EXPECT_EQ(engine.Inputs().iir.FilterCount, 15);  // cut to the 15 bands on page 2
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());  // bypass-only notices
    w.close();
}

// rackpilot's last notice played again, with the counter the tool already took: no answer, and
// the hand-over file written since is left for the next real notice.
TEST_F(BridgeProgramTest, ACommandWithTheLastCounterIsDropped) {
    QSignalSpy changes(tool->Wizard(), &EW::WizardWindow::DeviceChanged);
    ASSERT_TRUE(DeviceChange(false, 0x01));
    tool->Wizard()->TimerMouseDisplay_Timer();
    ASSERT_EQ(changes.count(), 1);
    const quint64 counter = relay->LastCommandCounter();
    ASSERT_GT(counter, 0u);
    const quint64 answer = counter | Platform::kBridgeAnswerFlag;
    ASSERT_EQ(relay->ToolMessages(answer), 1);

    server->Run([this](BridgeServer&) {
        ASSERT_TRUE(Handover::WriteBinIni(session, folders.HandOverPath, kSlot, kChannel, 0));
    });
    relay->ReplayLastCommand();
    ASSERT_TRUE(QTest::qWaitFor([this] { return relay->ReplaysSent() == 1; }, 5000));
    // A real notice with other flags behind it, the file left as it is: had the copy been
    // taken, it would have read the file first and this one would find none, keeping the
    // copy's flags.
    EXPECT_TRUE(QFile::exists(HandOver()));
    ASSERT_TRUE(DeviceChange(false, 0x02, false));
    EXPECT_EQ(relay->LastCommandCounter(), counter + 1);
    EXPECT_FALSE(QFile::exists(HandOver()));
    tool->Wizard()->TimerMouseDisplay_Timer();
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes[1][0].toBool(), false);
    EXPECT_EQ(changes[1][1].toBool(), true);
    EXPECT_EQ(relay->ToolMessages(answer), 1);
}

// On the listen page, changes rackpilot reports for output 2 reach the title and the bypass
// buttons at the next tick: a FIR bypass turned on dims the FIR button, a crossover that no
// longer runs the FIR hides it and asks the user to check the design, once.
TEST_F(BridgeProgramTest, ListenPageFollowsTheChannelAtTheTickAfterANotice) {
    EW::WizardWindow& w = *tool->Wizard();
    ASSERT_TRUE(ToolTest::Exposed(&w));
    ASSERT_TRUE(ToolTest::ShowPage(&w, 3));
    ASSERT_TRUE(w.Controls.BtnByp[1]->isVisible());
    ASSERT_EQ(w.Controls.BtnByp[1]->Status(), 1);

    struct Case {
        const char* what;
        int offset;
        quint8 value;
        quint8 flags;
        QString name;
        bool firShown;
        qint16 firStatus;
        std::size_t boxes;
    };
    namespace PF = DeviceTables::ProgramField;
    const Case kCases[] = {
        {"FIR bypass on, device renamed", PF::kFirBypass, 0x02, 1, "Stage left", true, 0, 0},
        {"crossover mode 1", PF::kXoverMode + 1, 1, 2, "Stage left", false, 0, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        TestSupport::MessageBoxes().Clear();
        const QString titleBefore = w.windowTitle();
        std::atomic<int> result{-1};
        server->Post([&](BridgeServer&) {
            DeviceTables::ProgramImages[kSlot][c.offset] = c.value;
            DeviceTables::DeviceTable[kSlot].Name = c.name;
            result = Handover::WriteBinIni(session, folders.HandOverPath, kSlot, kChannel, 0) &&
                     Handover::NotifyTool(session, kSlot, c.flags).Accepted;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return result != -1; }, 5000));
        ASSERT_EQ(result, 1);
        EXPECT_EQ(w.windowTitle(), titleBefore);  // not before the tick

        w.TimerMouseDisplay_Timer();
        EXPECT_EQ(w.windowTitle(), "AEQ: " + c.name + " - IP:10.0.0.7 - CH-2");
        EXPECT_EQ(w.Controls.BtnByp[1]->isVisible(), c.firShown);
        EXPECT_EQ(w.Controls.BtnByp[1]->Status(), c.firStatus);
        EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), c.boxes);
    }
    w.close();
}

}  // namespace
