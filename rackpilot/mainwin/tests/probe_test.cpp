// The model probe of announcing senders runs beside the window: a sender that accepts the
// connection and never answers costs the event loop nothing, and a host announcing from many
// addresses starts no more probes than the minute's cap.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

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
    EXPECT_EQ(ModVar::DeviceTable[1].Listed, 0);

    // The sender is on hold: its next announcement starts nothing.
    nowMs += 1000;
    Announce("127.0.0.1");
    EXPECT_FALSE(handler->ProbeRunning());
}

TEST_F(ProbeTest, ManyAddressesStartNoMoreProbesThanTheCap) {
    // One silent host that answers on every loopback address.
    AmpSim::Simulator any;
    ASSERT_TRUE(any.Start(0, "0.0.0.0"));
    any.SetFault(AmpSim::Fault::Silent);
    qputenv("RACKPILOT_DEVICE_PORT", QByteArray::number(any.Port()));
    handler->SetProbeTimeouts(500, 300);

    const auto seen = [&](std::size_t n) {
        return QTest::qWaitFor([&] { return any.Frames().size() >= n; }, 2000) && any.Frames().size() == n;
    };
    // 20 addresses within one second: the window never waits, and the probes running side by
    // side stop at the cap.
    {
        LoopWatch watch;
        for (int i = 1; i <= 20; ++i) {
            nowMs += 50;
            Announce(QStringLiteral("127.0.0.%1").arg(i));
            QTest::qWait(5);
        }
        ASSERT_TRUE(ProbeEnds());
        EXPECT_LT(watch.LongestMs(), kHeldMs);
        EXPECT_TRUE(seen(UdpAnnounce::kMaxProbesPerMinute)) << any.Frames().size();
    }

    // New addresses later in the minute are not probed either.
    for (int i = 21; i <= 30; ++i) {
        nowMs += 10;
        Announce(QStringLiteral("127.0.0.%1").arg(i));
        EXPECT_FALSE(handler->ProbeRunning());
    }
    EXPECT_TRUE(seen(UdpAnnounce::kMaxProbesPerMinute)) << any.Frames().size();

    // A minute later probes start again.
    nowMs += UdpAnnounce::kProbeRetryMs;
    Announce("127.0.0.99");
    ASSERT_TRUE(ProbeEnds());
    EXPECT_TRUE(seen(UdpAnnounce::kMaxProbesPerMinute + 1)) << any.Frames().size();
    any.Stop();
}

}  // namespace
