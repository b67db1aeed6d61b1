// The announcement receiver and the address scan, on loopback only.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include "platform/tcplink.h"
#include "platform/udpdiscovery.h"
#include "platform/uniquefd.h"

namespace {

using Platform::UniqueFd;

// The port comes in host order and is stored in network order, as the socket calls need it.
sockaddr_in Loopback(const char* host, quint16 port) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    ::inet_pton(AF_INET, host, &sa.sin_addr);
    return sa;
}

// Sends bytes from host (any port) to 127.0.0.1:port.
bool SendFrom(const char* host, quint16 port, const QByteArray& bytes) {
    UniqueFd fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    // Port 0 lets the kernel pick the source port. Binding to host is what makes the receiver see
    // that address as the sender.
    const sockaddr_in from = Loopback(host, 0);
    const sockaddr_in to = Loopback("127.0.0.1", port);
    // The && chain stops at the first failure, so nothing is sent from an unbound socket. The
    // datagram counts as sent when sendto reports its full length.
    return fd.Valid() && ::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&from), sizeof from) == 0 &&
           ::sendto(fd.Get(), bytes.constData(), std::size_t(bytes.size()), 0,
                    reinterpret_cast<const sockaddr*>(&to), sizeof to) == bytes.size();
}

// port is both input and output: 0 asks the kernel for a free port, and the number really bound is
// written back. On failure the result is an empty UniqueFd and port keeps its value.
UniqueFd ListenOn(const char* host, quint16& port) {
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in sa = Loopback(host, port);
    if (!fd.Valid() || ::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0 ||
        ::listen(fd.Get(), 4) != 0)
        return {};
    // getsockname reads the room available from len, so it must hold the size of sa before the
    // call.
    socklen_t len = sizeof sa;
    ::getsockname(fd.Get(), reinterpret_cast<sockaddr*>(&sa), &len);
    port = ntohs(sa.sin_port);
    return fd;
}

class UdpPortSetting : public testing::Test {
protected:
    // The environment belongs to the whole process, so a value left here would change the port
    // seen by later tests.
    void TearDown() override { qunsetenv("RACKPILOT_UDP_PORT"); }
};

TEST_F(UdpPortSetting, DefaultUnlessAPortNumberIsSet) {
    struct Case {
        const char* value;
        quint16 port;
    };
    // Zero, 65536 (one above the largest 16-bit port), text and a negative number each fall back
    // to 11001, the same as an unset variable.
    const Case kCases[] = {{nullptr, 11001}, {"4000", 4000}, {"0", 11001},
                           {"65536", 11001}, {"abc", 11001}, {"-5", 11001}};
    for (const Case& c : kCases) {
        // The unset case has a null value, which must not reach the trace as a string.
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value)
            qputenv("RACKPILOT_UDP_PORT", c.value);
        else
            qunsetenv("RACKPILOT_UDP_PORT");
        EXPECT_EQ(Platform::UdpPort(), c.port);
    }
}

TEST(UdpDiscoveryTest, RaisesEachDatagramWithItsSenderAndExactBytes) {
    Platform::UdpDiscovery udp;
    // Port 0 takes a free port, so the test cannot clash with a program already using the default
    // one; Port() then tells the senders where to aim.
    ASSERT_EQ(udp.Start("127.0.0.1", 0), 0);
    ASSERT_NE(udp.Port(), 0);
    QSignalSpy spy(&udp, &Platform::UdpDiscovery::DeviceAnnounce);
    // The explicit length makes this three bytes: the letter F, 1 and 2.
    const QByteArray small("F\x01\x02", 3);
    const QByteArray large(1500, '\xAB');  // longer than any announcement: delivered whole
    ASSERT_TRUE(SendFrom("127.0.0.3", udp.Port(), small));
    ASSERT_TRUE(SendFrom("127.0.0.7", udp.Port(), large));
    // qWaitFor runs the event loop while it waits, which lets the socket's events arrive. It
    // returns as soon as both are in, or fails after 5 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() >= 2; }, 5000));
    EXPECT_EQ(spy[0][0].toString(), "127.0.0.3");
    EXPECT_EQ(spy[0][1].toByteArray(), small);
    EXPECT_TRUE(spy[0][2].toBool());
    EXPECT_EQ(spy[1][0].toString(), "127.0.0.7");
    EXPECT_EQ(spy[1][1].toByteArray(), large);
}

TEST(UdpDiscoveryTest, StopInsideTheHandlerEndsTheEvents) {
    Platform::UdpDiscovery udp;
    ASSERT_EQ(udp.Start("127.0.0.1", 0), 0);
    const quint16 port = udp.Port();
    int events = 0;
    QObject::connect(&udp, &Platform::UdpDiscovery::DeviceAnnounce, [&] {
        ++events;
        udp.Stop();
    });
    // Both datagrams are sent before the event loop runs again, so the second can already be
    // waiting when the handler for the first calls Stop.
    ASSERT_TRUE(SendFrom("127.0.0.2", port, "one"));
    ASSERT_TRUE(SendFrom("127.0.0.2", port, "two"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events >= 1; }, 5000));
    // One more pass of the event loop gives a late second event its chance to show up before the
    // count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(udp.IsListening());
    EXPECT_EQ(udp.Port(), 0);
}

TEST(UdpDiscoveryTest, ReachabilityFollowsTheLocalSubnets) {
    EXPECT_TRUE(Platform::IsReachable("127.0.0.1"));
    EXPECT_TRUE(Platform::IsReachable("127.0.0.200"));
    EXPECT_FALSE(Platform::IsReachable("not an address"));
    EXPECT_FALSE(Platform::IsReachable(""));
}

class ScanTest : public testing::Test {
protected:
    // Listeners on 127.0.0.2 and 127.0.0.4 at one common port.
    void SetUp() override {
        for (int attempt = 0; attempt < 20 && !b.Valid(); ++attempt) {
            port = 0;
            a = ListenOn("127.0.0.2", port);
            if (a.Valid()) b = ListenOn("127.0.0.4", port);
        }
        ASSERT_TRUE(b.Valid());
    }
    static QStringList Range() {
        return {"127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"};
    }
    UniqueFd a, b;
    quint16 port = 0;
    Platform::TcpLink link;
};

TEST_F(ScanTest, ListsTheAnsweringAddressesInOrderAndRaisesThemLater) {
    QSignalSpy spy(&link, &Platform::TcpLink::ScanResponse);
    QStringList order = Range();
    std::reverse(order.begin(), order.end());
    // The scanned list is now .5, .4, the bad name, .3, .2, .1. The result .4, .2 shows that
    // answers follow the order given, not the numeric order, and that an unusable entry does not
    // end the scan.
    order.insert(2, "no.such.address");
    const QStringList found = link.Scan(order, port, 2000, false);
    EXPECT_EQ(found, QStringList({"127.0.0.4", "127.0.0.2"}));
    EXPECT_EQ(spy.count(), 0);  // the event comes through the event loop, never inside Scan
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() == 1; }, 5000));
    EXPECT_EQ(spy[0][0].toStringList(), found);
}

TEST_F(ScanTest, NothingAnsweringRaisesAnEmptyFirstElementOnlyWhenAsked) {
    // Dropping both listeners leaves the port number set but nobody behind it, so the range has no
    // answering address.
    a.Reset();
    b.Reset();
    QSignalSpy spy(&link, &Platform::TcpLink::ScanResponse);
    EXPECT_TRUE(link.Scan(Range(), port, 2000, false).isEmpty());
    // Runs the events already queued, so a wrongly raised signal would be counted below.
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(link.Scan(Range(), port, 2000, true).isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() == 1; }, 5000));
    // The event carries a list with one empty string, while Scan itself returned an empty list; a
    // handler that reads the first element finds one.
    EXPECT_EQ(spy[0][0].toStringList(), QStringList{QString()});
}

}  // namespace
