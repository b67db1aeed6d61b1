/*
 * Tests the serial and TCP links without hardware: pseudo-terminals play the serial devices, and a
 * loopback port with no listener plays a dead host. The serial tests name their devices through an
 * environment variable that maps COM numbers to paths, set before a port is opened and cleared by
 * the fixture afterwards. Results are compared with 0 for success or with separate codes for
 * error, time-out and a closed far end.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>

#include "platform/linkio.h"
#include "platform/seriallink.h"
#include "platform/tcplink.h"
#include "platform/uniquefd.h"

namespace {

class ComPortsSetting : public testing::Test {
protected:
    // The variable belongs to the whole process, so a map left set would reach the tests that run
    // later.
    void TearDown() override { qunsetenv("RACKPILOT_COM_PORTS"); }
};

TEST_F(ComPortsSetting, MapsListedNumbersOnly) {
    // Spaces around numbers and paths are dropped. The last two entries have no usable number, so
    // they must be skipped without spoiling the two before them.
    qputenv("RACKPILOT_COM_PORTS", " 1=/dev/ttyUSB0, 12 = /dev/ttyACM3,x=/dev/null,=/dev/zero");
    struct Case {
        int n;
        const char* path;
    };
    // An empty path means that the number is not mapped; 0 and negative numbers give the same
    // answer as an unlisted 2.
    const Case kCases[] = {{1, "/dev/ttyUSB0"}, {12, "/dev/ttyACM3"}, {2, ""}, {0, ""}, {-1, ""}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(Platform::ComPortPath(c.n), QString::fromLatin1(c.path));
    }
}

TEST_F(ComPortsSetting, OpenRefusesBadNamesAndNonTerminals) {
    QTemporaryDir dir;
    const QString notATerminal = dir.filePath("plain");
    {
        QFile f(notATerminal);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    qputenv("RACKPILOT_COM_PORTS", ("1=" + notATerminal + ",2=/dev/null").toLocal8Bit());
    Platform::SerialLink link;
    // COM3 is well formed but not listed. COM01 is refused although 1 is listed, so a leading zero
    // does not count as another spelling of COM1.
    for (const char* name : {"COM3", "COM0", "COM01", "COMX", "LPT1", ""}) {
        SCOPED_TRACE(name);
        EXPECT_NE(link.Open(name, 57600), 0);
    }
    EXPECT_NE(link.Open("COM1", 57600), 0);  // a plain file is no terminal
    EXPECT_NE(link.Open("COM2", 57600), 0);  // neither is /dev/null
    EXPECT_FALSE(link.IsOpen());
    std::array<quint8, 1> b{};
    EXPECT_EQ(link.Write(b), Platform::kLinkError);
    EXPECT_EQ(link.Read(b, 10), Platform::kLinkError);
}

TEST_F(ComPortsSetting, PseudoTerminalOpensRawAndReadsExactCounts) {
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
    Platform::UniqueFd master(::posix_openpt(O_RDWR | O_NOCTTY));
    ASSERT_TRUE(master.Valid());
    // The device side can be opened only after grantpt and unlockpt, so both come before its name
    // goes into the map.
    ASSERT_EQ(::grantpt(master.Get()), 0);
    ASSERT_EQ(::unlockpt(master.Get()), 0);
    qputenv("RACKPILOT_COM_PORTS", QByteArray("4=") + ::ptsname(master.Get()));
    Platform::SerialLink link;
    EXPECT_NE(link.Open("COM4", 12345), 0);  // no such rate
    // The same link opens after the refused rate, so a failed Open leaves it usable. The
    // lower-case name shows that case does not matter.
    ASSERT_EQ(link.Open("com4", 57600), 0);
    ASSERT_TRUE(link.IsOpen());

    // Bytes that would be special in cooked mode (CR, ^C, ^S) pass unchanged both ways.
    const std::array<quint8, 5> sent{0x0D, 0x03, 0x13, 0xF0, 0xF7};
    ASSERT_EQ(link.Write(sent), 0);
    std::array<quint8, 5> atDevice{};
    ASSERT_EQ(Platform::ReadExact(master.Get(), atDevice, false, 2000), 0);
    EXPECT_EQ(atDevice, sent);

    // Three bytes arrive for a five-byte buffer: a partial read has to end as a time-out, not as a
    // success with a short count.
    ASSERT_EQ(::write(master.Get(), sent.data(), 3), 3);
    std::array<quint8, 5> reply{};
    EXPECT_EQ(link.Read(reply, 50), Platform::kLinkTimeout);  // 3 of 5 bytes only
    ASSERT_EQ(::write(master.Get(), sent.data(), 5), 5);
    ASSERT_EQ(link.Write(sent), 0);  // drops the 5 bytes still waiting
    ASSERT_EQ(::write(master.Get(), sent.data(), 5), 5);
    EXPECT_EQ(link.Read(reply, 2000), 0);
    EXPECT_EQ(reply, sent);
    link.Close();
    EXPECT_FALSE(link.IsOpen());
}

// The far end gone (a USB adapter unplugged hangs its tty up the same way): reads fail at once
// instead of waiting out, or spinning past, their time-out; waiting data is still delivered.
TEST_F(ComPortsSetting, AHungUpTerminalFailsReadsAtOnce) {
    Platform::UniqueFd master(::posix_openpt(O_RDWR | O_NOCTTY));
    ASSERT_TRUE(master.Valid());
    ASSERT_EQ(::grantpt(master.Get()), 0);
    ASSERT_EQ(::unlockpt(master.Get()), 0);
    qputenv("RACKPILOT_COM_PORTS", QByteArray("4=") + ::ptsname(master.Get()));
    Platform::SerialLink link;
    ASSERT_EQ(link.Open("COM4", 57600), 0);
    const std::array<quint8, 3> sent{0xF0, 0x46, 0xF7};
    ASSERT_EQ(::write(master.Get(), sent.data(), sent.size()), 3);
    std::array<quint8, 3> reply{};
    ASSERT_EQ(link.Read(reply, 2000), 0);
    EXPECT_EQ(reply, sent);

    // Closing the master side hangs up the device side. The reply was read beforehand, so no data
    // is waiting and the read has only the hang-up to report.
    master.Reset();
    std::array<quint8, 5> more{};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link.Read(more, 3000), Platform::kLinkClosed);
    // The limit is far below the 3000 ms time-out, so it holds only if Read returns early.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_NE(link.Write(sent), Platform::kLinkOk);
}

// A loopback address first would tell the tiles that the PC has no network.
TEST(TcpLinkTest, LocalAddressesListLoopbackLast) {
    const QStringList all = Platform::TcpLink::LocalAddresses();
    ASSERT_FALSE(all.isEmpty());
    // Becomes true at the first loopback entry and stays so: a network address followed by
    // loopback passes, the reverse order fails.
    bool loopbackSeen = false;
    for (const QString& a : all) {
        const bool loopback = a.startsWith(QStringLiteral("127."));
        EXPECT_FALSE(loopbackSeen && !loopback) << a.toStdString();
        loopbackSeen = loopbackSeen || loopback;
    }
}

TEST(TcpLinkTest, FailuresLeaveTheSlotClosed) {
    // A port that was just free: nothing listens there.
    Platform::UniqueFd probe(::socket(AF_INET, SOCK_STREAM, 0));
    // The port stays 0, so the system picks a free one at bind, and getsockname reads back which
    // it was.
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(probe.Get(), reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    socklen_t len = sizeof sa;
    ASSERT_EQ(::getsockname(probe.Get(), reinterpret_cast<sockaddr*>(&sa), &len), 0);
    const quint16 port = ntohs(sa.sin_port);
    probe.Reset();

    Platform::TcpLink link;
    std::array<quint8, 4> b{};
    EXPECT_NE(link.Connect(0, "127.0.0.1", port, 1000), 0);  // before Init
    ASSERT_EQ(link.Init(33), 0);
    // A count of 0 is refused, and the next line shows that Init can be called again afterwards.
    EXPECT_NE(link.Init(0), 0);
    ASSERT_EQ(link.Init(33), 0);
    EXPECT_NE(link.Connect(1, "127.0.0.1", port, 1000), 0);
    // 256 does not fit in an octet, so this is no valid IPv4 address.
    EXPECT_NE(link.Connect(1, "127.0.0.256", port, 1000), 0);
    // Init(33) gives slots 0 to 32, so 33 is the first one out of range.
    EXPECT_NE(link.Connect(33, "127.0.0.1", port, 1000), 0);
    EXPECT_FALSE(link.IsConnected(1));
    EXPECT_EQ(link.Send(1, b), Platform::kLinkError);
    EXPECT_EQ(link.Receive(1, b, 10), Platform::kLinkError);
    EXPECT_TRUE(link.LocalAddresses().contains("127.0.0.1"));
}

}  // namespace
