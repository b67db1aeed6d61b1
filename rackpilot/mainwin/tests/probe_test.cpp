// The model probe of announcing senders runs beside the window: a sender that accepts the
// connection and never answers costs the event loop nothing, and senders announcing from many
// addresses keep no more probes waiting than the cap, nor a device from its probe. A failed probe
// is tried again at the sender's next announcement; a sender that keeps failing waits longer and
// longer.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "rackpilot/mainwin/tests/announcefixture.h"
#include "rackpilot/mainwin/tests/probetestutil.h"
#include "rackpilot/mainwin/udpannounce.h"

namespace {

QByteArray Bytes(const std::vector<quint8>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

constexpr qint64 kHeldMs = LoopWatch::kHeldMs;

class ProbeTest : public DiscoveryTest {
protected:
    void SetUp() override {
        DiscoveryTest::SetUp();
        handler =
            std::make_unique<UdpAnnounce>(lists, curves, language.Table(), AnnounceServices{});
        handler->SetClock([this] { return nowMs; });
    }
    void Announce(const QString& host) { AnnounceAs(host, sim.GetIdentity()); }
    void AnnounceAs(const QString& host, const AmpSim::Identity& id) {
        handler->UDP_DeviceAnnounce(host, Bytes(AmpSim::AnnouncePacket(id)), true);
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

    // Its next announcement tries again; after a second failure in a row it is held a while.
    nowMs += 1000;
    Announce("127.0.0.1");
    EXPECT_TRUE(handler->ProbeRunning());
    ASSERT_TRUE(ProbeEnds());
    EXPECT_EQ(sim.Frames().size(), 2u);
    nowMs += ProbeAdmission::kFirstHoldMs - 1;
    Announce("127.0.0.1");
    EXPECT_FALSE(handler->ProbeRunning());
    EXPECT_LT(watch.LongestMs(), kHeldMs);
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
    EXPECT_LE(most, UdpAnnounce::kMaxProbes);
    EXPECT_GE(most, hanging.size());  // the silent ones do wait

    Boxes().QueueAnswer(Platform::MsgResult::No);
    Announce("127.0.0.1");
    ASSERT_TRUE(QTest::qWaitFor([] { return !Boxes().Shown().empty(); }, 3000));
    EXPECT_TRUE(Boxes().Shown()[0].Text.contains("SIM AMPLIFIER@127.0.0.1"));
    EXPECT_EQ(DeviceTables::DeviceTable[1].Address, "127.0.0.1");
    EXPECT_LT(watch.LongestMs(), kHeldMs);
    handler->StopProbes();
}

// Whatever made a sender's first probe fail, its next announcement is probed again, and a device
// that answers then is offered at once.
TEST_F(ProbeTest, AFailedFirstProbeIsTriedAgainAtTheNextAnnouncement) {
    handler->SetProbeTimeouts(300, 300);
    enum class Outcome { Refused, NoConnection, NoReply, ShortReply };
    const std::pair<const char*, Outcome> kCases[] = {{"refused", Outcome::Refused},
                                                      {"no connection", Outcome::NoConnection},
                                                      {"no reply", Outcome::NoReply},
                                                      {"short reply", Outcome::ShortReply}};
    std::size_t offered = 0;
    for (const auto& [what, outcome] : kCases) {
        SCOPED_TRACE(what);
        const std::string host = "127.0.0." + std::to_string(21 + offered);
        AmpSim::Identity id;
        id.uniqueId[5] = quint8(offered);
        id.modelByte = 0x21;
        id.name = "AMP " + std::to_string(offered);
        AmpSim::Simulator device(id);
        SilentListener blocker;
        if (outcome == Outcome::NoConnection) {
            ASSERT_TRUE(blocker.Block(host, sim.Port()));
        }
        if (outcome == Outcome::NoReply || outcome == Outcome::ShortReply) {
            ASSERT_TRUE(device.Start(sim.Port(), host));
            device.SetFault(outcome == Outcome::NoReply ? AmpSim::Fault::Silent
                                                        : AmpSim::Fault::Short);
        }
        AnnounceAs(QString::fromStdString(host), id);
        ASSERT_TRUE(ProbeEnds());
        EXPECT_EQ(Boxes().Shown().size(), offered);

        // The device answers now; its next announcement, at once, is probed and offered.
        blocker.Close();
        if (device.Host().empty()) {
            ASSERT_TRUE(device.Start(sim.Port(), host));
        }
        device.SetFault(AmpSim::Fault::None);
        device.ClearLog();
        Boxes().QueueAnswer(Platform::MsgResult::No);
        AnnounceAs(QString::fromStdString(host), id);
        ASSERT_TRUE(ProbeEnds());
        EXPECT_EQ(device.FrameLog(),
                  std::vector<std::string>{"F0 46 00 EF 00 00 00 00 00 00 00 00 F7"});
        ASSERT_EQ(Boxes().Shown().size(), ++offered);
        EXPECT_TRUE(Boxes().Shown().back().Text.contains(
            QStringLiteral("AMP %1@%2").arg(offered - 1).arg(QString::fromStdString(host))));
        EXPECT_EQ(DeviceTables::DeviceTable[offered].Address, QString::fromStdString(host));
    }
}

// A sender that keeps failing is probed at its first two announcements, then after holds that
// double from a second up to a minute: a few connections in its first minute, one a minute
// after, and a device there that answers at last is still found.
TEST_F(ProbeTest, ASenderThatKeepsFailingCostsAFewConnectionsAMinute) {
    sim.SetFault(AmpSim::Fault::DropConnection);
    constexpr int kAnnounceMs = 250;
    std::vector<int> perMinute;
    for (int minute = 0, before = 0; minute < 3; ++minute) {
        for (int i = 0; i < 60000 / kAnnounceMs; ++i, nowMs += kAnnounceMs) {
            Announce("127.0.0.1");
            ASSERT_TRUE(ProbeEnds());
        }
        const int probes = int(sim.Frames().size());  // one frame a connection
        perMinute.push_back(probes - before);
        before = probes;
    }
    EXPECT_GE(perMinute[0], 2);
    EXPECT_LE(perMinute[0], 8);
    for (int later : {perMinute[1], perMinute[2]}) {
        EXPECT_GE(later, 1);
        EXPECT_LE(later, 2);
    }

    sim.SetFault(AmpSim::Fault::None);
    Boxes().QueueAnswer(Platform::MsgResult::No);
    for (int i = 0; i < 60000 / kAnnounceMs && Boxes().Shown().empty(); ++i, nowMs += kAnnounceMs) {
        Announce("127.0.0.1");
        ASSERT_TRUE(ProbeEnds());
    }
    EXPECT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(DeviceTables::DeviceTable[1].Address, "127.0.0.1");
}

// Every probe waits for a silent sender when a device announces itself: the oldest silent one,
// waiting a second, gives way, and the device's probe, which takes 300 ms, is given up for none
// of the new silent senders announcing meanwhile.
TEST_F(ProbeTest, ADeviceProbeGivesWayToNoSilentSenderWhileItWaitsForTheAnswer) {
    std::vector<std::unique_ptr<SilentListener>> silent;
    const auto announceSilent = [&] {
        const std::string host = "127.0.0." + std::to_string(40 + silent.size());
        silent.push_back(std::make_unique<SilentListener>());
        ASSERT_TRUE(silent.back()->Listen(host, sim.Port()));
        AmpSim::Identity id;
        id.uniqueId[5] = quint8(silent.size());
        AnnounceAs(QString::fromStdString(host), id);
    };
    for (std::size_t i = 0; i < UdpAnnounce::kMaxProbes; ++i) announceSilent();
    ASSERT_EQ(handler->WaitingProbes(), UdpAnnounce::kMaxProbes);

    sim.SetLateDelayMs(300);
    sim.SetFault(AmpSim::Fault::Late);
    Boxes().QueueAnswer(Platform::MsgResult::No);
    nowMs += UdpAnnounce::kGiveUpMs;
    Announce("127.0.0.1");
    EXPECT_EQ(handler->WaitingProbes(), UdpAnnounce::kMaxProbes);
    for (int i = 0; i < 30; ++i) {
        nowMs += 10;
        announceSilent();
        QTest::qWait(10);
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return !Boxes().Shown().empty(); }, 3000));
    EXPECT_TRUE(Boxes().Shown()[0].Text.contains("SIM AMPLIFIER@127.0.0.1"));
    EXPECT_LE(handler->WaitingProbes(), UdpAnnounce::kMaxProbes);
    handler->StopProbes();
}

// New senders announcing all at once get no more probe starts than the budget's part for them;
// a sender that answered before is still probed after them.
TEST_F(ProbeTest, NewSendersAllAtOnceUseOnlyTheirPartOfTheProbeStarts) {
    Boxes().QueueAnswer(Platform::MsgResult::No);
    Announce("127.0.0.1");
    ASSERT_TRUE(ProbeEnds());
    ASSERT_EQ(Boxes().Shown().size(), 1u);

    std::vector<std::unique_ptr<SilentListener>> senders;
    int probed = 0;
    for (int i = 0; i < 2 * ProbeAdmission::kBurst; ++i) {
        const std::string host = "127.0.0." + std::to_string(100 + i);
        senders.push_back(std::make_unique<SilentListener>());
        ASSERT_TRUE(senders.back()->Listen(host, sim.Port()));
        AmpSim::Identity id;
        id.uniqueId[5] = quint8(i);
        AnnounceAs(QString::fromStdString(host), id);
        if (handler->ProbeRunning()) {
            ++probed;
            // The sender drops the connection it took: the probe fails and leaves its place.
            ASSERT_TRUE(QTest::qWaitFor([&] { return senders.back()->Connections() == 1; }, 3000));
            ASSERT_TRUE(ProbeEnds());
        }
    }
    EXPECT_GE(probed, ProbeAdmission::kBurst / 2);
    EXPECT_LT(probed, ProbeAdmission::kBurst);

    Announce("127.0.0.1");  // at the same moment
    ASSERT_TRUE(ProbeEnds());
    EXPECT_EQ(sim.Frames().size(), 2u);
}

}  // namespace
