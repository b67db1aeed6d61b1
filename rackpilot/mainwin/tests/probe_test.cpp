// The model probe of announcing senders runs beside the window: a sender that accepts the
// connection and never answers costs the event loop nothing, and senders announcing from many
// addresses keep no more probes waiting than the cap, nor a device from its probe.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <array>
#include <string>

#include "rackpilot/mainwin/tests/announcefixture.h"
#include "rackpilot/mainwin/udpannounce.h"

namespace {

QByteArray Bytes(const std::vector<quint8>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

// Longest gap between two ticks of a 5 ms timer while it runs: how long the event loop was held.
// A probe waited for in the loop holds it for at least its reply time-out (300 ms or more here);
// kHeldMs lies below that and well above what a loaded machine costs between two ticks.
constexpr qint64 kHeldMs = 250;
class LoopWatch {
public:
    LoopWatch() {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_clock.restart());
        });
        m_timer.start(5);
    }
    qint64 LongestMs() const { return std::max(m_longest, m_clock.elapsed()); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

class ProbeTest : public DiscoveryTest {
protected:
    void SetUp() override {
        DiscoveryTest::SetUp();
        handler = std::make_unique<UdpAnnounce>(AnnounceServices{});
        handler->SetClock([this] { return nowMs; });
    }
    void Announce(const QString& host) {
        handler->UDP_DeviceAnnounce(host, Bytes(AmpSim::AnnouncePacket(sim.GetIdentity())), true);
    }
    bool ProbeEnds() {
        return QTest::qWaitFor([this] { return !handler->ProbeRunning(); }, 10000);
    }
    qint64 nowMs = 0;
    std::unique_ptr<UdpAnnounce> handler;
};

TEST_F(ProbeTest, SilentSenderNeverHoldsTheEventLoop) {
    handler->SetProbeTimeouts(1000, 800);
    sim.SetFault(AmpSim::Fault::Silent);
    LoopWatch watch;
    QElapsedTimer call;
    call.start();
    Announce("127.0.0.1");
    EXPECT_LT(call.elapsed(), kHeldMs);
    EXPECT_TRUE(handler->ProbeRunning());
    ASSERT_TRUE(ProbeEnds());
    EXPECT_LT(watch.LongestMs(), kHeldMs);
    EXPECT_EQ(sim.Frames().size(), 1u);  // probed once, and the reply waited for in full
    EXPECT_EQ(DeviceTables::DeviceTable[1].Listed, 0);

    // The sender is on hold: its next announcement starts nothing.
    nowMs += 1000;
    Announce("127.0.0.1");
    EXPECT_FALSE(handler->ProbeRunning());
}

// Senders that never answer the probe, a new one every 50 ms (the first ones accept the
// connection and stay silent, the rest refuse it), never keep a device announcing itself among
// them from its probe: no budget of theirs runs out for it. No more probes than the cap wait side
// by side, and the window waits for none.
TEST_F(ProbeTest, SilentSendersNeverKeepAnAnnouncingDeviceFromItsProbe) {
    std::array<AmpSim::Simulator, 12> hanging;
    for (std::size_t i = 0; i < hanging.size(); ++i) {
        ASSERT_TRUE(hanging[i].Start(sim.Port(), "127.0.0." + std::to_string(10 + i)));
        hanging[i].SetFault(AmpSim::Fault::Silent);
    }
    LoopWatch watch;
    std::size_t most = 0;
    for (int i = 0; i < 40; ++i) {
        nowMs += 50;
        Announce(QStringLiteral("127.0.0.%1").arg(10 + i));
        most = std::max(most, handler->WaitingProbes());
        QTest::qWait(5);
    }
    EXPECT_LE(most, UdpAnnounce::kMaxWaitingProbes);
    EXPECT_GE(most, UdpAnnounce::kMaxWaitingProbes / 2);  // the silent ones do wait

    Boxes().QueueAnswer(Platform::MsgResult::No);
    Announce("127.0.0.1");
    ASSERT_TRUE(QTest::qWaitFor([] { return !Boxes().Shown().empty(); }, 3000));
    EXPECT_TRUE(Boxes().Shown()[0].Text.contains("SIM AMPLIFIER@127.0.0.1"));
    EXPECT_EQ(DeviceTables::DeviceTable[1].Address, "127.0.0.1");
    EXPECT_LT(watch.LongestMs(), kHeldMs);
    handler->StopProbes();
}

}  // namespace
