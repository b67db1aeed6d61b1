// Finding amplifiers as a user does, and the program's end while a model probe still waits.
#include <QElapsedTimer>
#include <QWindow>

#include "platform/udpdiscovery.h"
#include "rackpilot/app/tests/programfixture.h"

namespace {

using Platform::MsgResult;
using TestSupport::MessageBoxes;

class FindingTest : public ProgramTest {
protected:
    // The program listens for announcements once its discovery timer has fired.
    Platform::UdpDiscovery* Listening() {
        Platform::UdpDiscovery* udp = nullptr;
        const bool ok = QTest::qWaitFor(
            [&] {
                udp = Main().findChild<Platform::UdpDiscovery*>(QStringLiteral("UDP"));
                return udp && udp->IsListening();
            },
            5000);
        return ok ? udp : nullptr;
    }
    // The close button of the window's frame: the window system asks the window to close.
    static void CloseFromItsFrame(QWidget* w) {
        ASSERT_NE(w->windowHandle(), nullptr);
        w->windowHandle()->close();
    }
};

TEST_F(FindingTest, ClosingWhileAModelProbeWaitsEndsTheProbeAtOnce) {
    Platform::UdpDiscovery* udp = Listening();
    ASSERT_NE(udp, nullptr);
    sim.SetFault(AmpSim::Fault::Silent);  // accepts the probe's connection, never answers
    ASSERT_TRUE(sim.SendAnnouncement("127.0.0.1", udp->Port()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !sim.Frames().empty(); }, 5000));
    EXPECT_EQ(ProgramTesting::Hex(sim.Frames()[0]), "F0 46 00 EF 00 00 00 00 00 00 00 00 F7");
    ASSERT_EQ(sim.ConnectionCount(), 1);  // the probe waits for its reply (4 s)

    MessageBoxes().QueueAnswer(MsgResult::Yes);  // "are you sure"
    CloseFromItsFrame(&Main());
    EXPECT_EQ(ended, std::vector<int>{0});
    // Discovery stopped on the way out: the probe is gone before the program itself.
    EXPECT_TRUE(sim.WaitForConnectionCount(0, 1000));

    // main() returns: the program goes while nothing of the probe is left to outlive it.
    QElapsedTimer clock;
    clock.start();
    app.reset();
    splash.reset();
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(sim.ConnectionCount(), 0);
    EXPECT_EQ(sim.Frames().size(), 1u);
}

TEST_F(FindingTest, AProbeStillWaitingWhenTheProgramGoesIsJoinedNotLeftRunning) {
    // The program torn down without the close question (a session ended from outside).
    Platform::UdpDiscovery* udp = Listening();
    ASSERT_NE(udp, nullptr);
    sim.SetFault(AmpSim::Fault::Silent);
    ASSERT_TRUE(sim.SendAnnouncement("127.0.0.1", udp->Port()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !sim.Frames().empty(); }, 5000));
    ASSERT_EQ(sim.ConnectionCount(), 1);
    QElapsedTimer clock;
    clock.start();
    app.reset();
    splash.reset();
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(sim.WaitForConnectionCount(0, 200));
}

}  // namespace
