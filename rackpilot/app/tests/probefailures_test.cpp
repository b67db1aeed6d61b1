// An announcing amplifier is offered for connection, in the program's own message box, whatever
// earlier probes gave: its own failed first probe, or a stream of new senders that never answer.
#include <QElapsedTimer>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "platform/udpdiscovery.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/mainwin/tests/probetestutil.h"

namespace {

const char* const kProbeFrame = "F0 46 00 EF 00 00 00 00 00 00 00 00 F7";

class ProbeFailureTest : public ProgramTest {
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
    // The next question opens in Qt's real message box: its text and when it opened (on clock)
    // are kept, and it is answered No as a user does.
    void AnswerNextOfferNo() {
        UserDriver::WhenModal([this](QWidget* dialog) {
            offeredAfterMs = clock.elapsed();
            auto* box = qobject_cast<QMessageBox*>(dialog);
            offer = box ? box->text() : QStringLiteral("(not a message box)");
            EXPECT_TRUE(UserDriver::AnswerDialog(dialog, QStringLiteral("No")));
        });
    }
    void ExpectListed() {
        const DeviceEntry& e = DeviceTables::DeviceTable[kSlot];
        EXPECT_EQ(e.Listed, -1);
        EXPECT_EQ(e.Connected, 0);
        EXPECT_EQ(e.Address, "127.0.0.1");
        ASSERT_NE(Tile(kSlot), nullptr);
        EXPECT_TRUE(UserDriver::Reachable(Tile(kSlot)->ImageEditDev));
        for (qint16 d = kSlot + 1; d < DeviceTables::kSlotCount; ++d)
            EXPECT_EQ(DeviceTables::DeviceTable[d].Listed, 0);
    }

    TestSupport::RealDialogs realDialogs;
    QElapsedTimer clock;
    QString offer;
    qint64 offeredAfterMs = -1;
};

TEST_F(ProbeFailureTest,
       AnAmplifierWhosePortListensOnlyAfterItsFirstAnnouncementIsOfferedAtItsNext) {
    Platform::UdpDiscovery* udp = Listening();
    ASSERT_NE(udp, nullptr);
    QSignalSpy handled(udp, &Platform::UdpDiscovery::DeviceAnnounce);  // after the handler
    const quint16 port = sim.Port();
    sim.Stop();  // the amplifier announces before its device port listens: the probe is refused
    const auto packet = AmpSim::AnnouncePacket(sim.GetIdentity());
    ASSERT_TRUE(AmpSim::SendDatagramFrom("127.0.0.1", packet, "127.0.0.1", udp->Port()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled.count() == 1; }, 5000));
    QTest::qWait(300);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    ASSERT_TRUE(sim.Start(port, "127.0.0.1"));
    AnswerNextOfferNo();
    clock.start();
    ASSERT_TRUE(sim.SendAnnouncement("127.0.0.1", udp->Port()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return offeredAfterMs >= 0; }, 5000))
        << "not offered at the announcement after the port listens";
    EXPECT_TRUE(offer.contains("SIM AMPLIFIER@127.0.0.1")) << offer.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000));
    EXPECT_EQ(sim.FrameLog(), std::vector<std::string>{kProbeFrame});
    ExpectListed();
}

// New senders that never answer the probe, 300 a minute (every other one accepts the connection
// and stays silent, the others refuse it), each announcing four times a second from its first
// announcement on. An amplifier that answers its probe in 300 ms starts announcing, once a second,
// 6 s into the stream and is offered within 5 s of its first announcement; no silent sender
// costs more than a few connections, and the window never stalls.
TEST_F(ProbeFailureTest, AnAmplifierAnsweringIn300MsIsOfferedAmong300NewSilentSendersAMinute) {
    Platform::UdpDiscovery* udp = Listening();
    ASSERT_NE(udp, nullptr);
    struct Sender {
        std::string host;
        std::vector<quint8> packet;
        std::unique_ptr<SilentListener> listener;  // the accepting kind; none: refusing
        qint64 nextMs = 0;
    };
    std::vector<Sender> senders;
    QElapsedTimer flood;
    flood.start();
    qint64 nextNewMs = 0;
    bool sendFailed = false;
    LoopWatch watch;
    qint64 longestGapMs = -1;  // up to the offer (opening the box itself is not the probes')
    const auto tick = [&] {
        if (offeredAfterMs < 0 && !QApplication::activeModalWidget())
            longestGapMs = watch.LongestMs();
        const qint64 now = flood.elapsed();
        for (; nextNewMs <= now; nextNewMs += 200) {  // 300 new senders a minute
            const int n = int(senders.size());
            Sender s;
            s.host = "127.0.1." + std::to_string(1 + n);
            s.packet = AmpSim::AnnouncePacket(
                {1, {0x51, 0x52, 0x53, 0x54, quint8(n >> 8), quint8(n)}, 0x20, "SILENT"});
            if (n % 2 == 0) {
                s.listener = std::make_unique<SilentListener>();
                if (!s.listener->Listen(s.host, sim.Port())) sendFailed = true;
            }
            s.nextMs = nextNewMs;
            senders.push_back(std::move(s));
        }
        for (Sender& s : senders) {
            if (s.nextMs > now) continue;
            sendFailed |= !AmpSim::SendDatagramFrom(s.host, s.packet, "127.0.0.1", udp->Port());
            s.nextMs += 250;
        }
    };
    QTimer stream;
    QObject::connect(&stream, &QTimer::timeout, tick);
    stream.start(20);
    QTest::qWait(6000);  // 30 senders so far
    ASSERT_FALSE(sendFailed);

    sim.SetLateDelayMs(300);
    sim.SetFault(AmpSim::Fault::Late);
    QTimer amplifier;
    QObject::connect(&amplifier, &QTimer::timeout,
                     [&] { sim.SendAnnouncement("127.0.0.1", udp->Port()); });
    AnswerNextOfferNo();
    clock.start();
    ASSERT_TRUE(sim.SendAnnouncement("127.0.0.1", udp->Port()));
    amplifier.start(1000);
    const bool offered = QTest::qWaitFor([this] { return offeredAfterMs >= 0; }, 10000);
    stream.stop();
    amplifier.stop();
    EXPECT_TRUE(offered);
    EXPECT_LT(offeredAfterMs, 5000) << "among " << senders.size() << " silent senders";
    EXPECT_TRUE(offer.contains("SIM AMPLIFIER@127.0.0.1")) << offer.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000));
    EXPECT_FALSE(sendFailed);
    EXPECT_LT(longestGapMs, LoopWatch::kHeldMs);
    ExpectListed();
    for (Sender& s : senders) {
        if (s.listener) {
            EXPECT_LE(s.listener->Connections(), 8) << s.host;
        }
    }
}

}  // namespace
