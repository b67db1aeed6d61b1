// Device and AEQ commands of the tool against rackpilot's bridge server on its own thread: the
// frames on the wire, the reply checks and what the replies update.
#include "eqwizard/bridge/wizarddevicelink.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <mutex>
#include <optional>

#include "common/bridge/tests/rawpeer.h"
#include "eqwizard/bridge/toollink.h"

namespace {

using namespace eqwizard;
using BridgeTest::Hex;
using Platform::BridgeServer;

constexpr qint16 kSlot = 5;

class ToolCommandTest : public testing::Test {
protected:
    void SetUp() override {
        qputenv(Platform::kBridgeTokenEnv, Platform::BridgeTokenToHex(token));
        server.Run([this](BridgeServer& s) {
            s.Authorize(kSlot, token);
            server.OnRequest = [this](BridgeServer& s, qint32 id, quint64, const QByteArray& data) {
                QByteArray reply;
                {
                    std::lock_guard lock(m_mutex);
                    m_requests.push_back(data);
                    reply = answer ? answer(data) : data.left(5) + char(1);
                }
                s.Reply(id, reply);
            };
        });
        Link(server.Port);
    }
    void TearDown() override {
        link->Disconnect();
        qunsetenv(Platform::kBridgeTokenEnv);
    }
    // The tool's link as slot kSlot to port.
    void Link(qint32 port) {
        link.emplace(BridgeAddress{kSlot, port});
        link->SetReplyTimeout(2000);
    }
    std::vector<QByteArray> Requests() {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    void SetAnswer(std::function<QByteArray(const QByteArray&)> f) {
        std::lock_guard lock(m_mutex);
        answer = std::move(f);
    }

    const Platform::BridgeToken token = Platform::NewBridgeToken();
    BridgeTest::ServerThread server;
    std::optional<ToolLink> link;
    std::function<QByteArray(const QByteArray&)> answer;

private:
    std::mutex m_mutex;
    std::vector<QByteArray> m_requests;
};

// rackpilot's answer to a forwarded frame: the head echoed, byte 5 the device state, then the
// device's reply (here its bytes count up from 0xA0).
QByteArray ForwardAnswer(const QByteArray& request, quint8 state) {
    const int r = quint8(request[6]) * 256 + quint8(request[7]);
    QByteArray reply = request.left(5) + char(state) + request.mid(6, 2);
    for (int i = 8; i < r; ++i) reply.append(char(0xA0 + (i - 8) % 32));
    return reply;
}

TEST_F(ToolCommandTest, DeviceCommandFramesAndReplies) {
    ASSERT_TRUE(link->ConnectToServer());
    SetAnswer([](const QByteArray& q) { return ForwardAnswer(q, 1); });

    // The gate command of channel 2: a 13-byte device frame expecting 5 reply bytes.
    const auto gate =
        eqwizard::DeviceLink::SendDeviceCommandViaBridge(*link, 13, 2, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(gate);
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Hex(Requests()[0]), "05 46 0D 00 0D 00 00 0D F0 46 00 0D 02 00 00 00 00 00 00 00 F7");
    EXPECT_TRUE(gate->Connected);
    EXPECT_EQ(Hex(QByteArray(reinterpret_cast<const char*>(gate->Bytes.data()),
                             qsizetype(gate->Bytes.size()))),
              "A0 A1 A2 A3 A4");

    // A block read of 256 bytes expects 256 + 5 + 8 reply bytes and stores 261.
    const auto block =
        eqwizard::DeviceLink::SendDeviceCommandViaBridge(*link, 20, 0, 0x08, 0, 1, 0, 0, 0, 0);
    ASSERT_TRUE(block);
    EXPECT_EQ(Hex(Requests()[1].mid(6, 2)), "01 0D");
    ASSERT_EQ(block->Bytes.size(), 261u);
    EXPECT_EQ(block->Bytes[260], quint8(0xA0 + 260 % 32));

    // Byte 5 other than 1 says the device is not connected.
    SetAnswer([](const QByteArray& q) { return ForwardAnswer(q, 2); });
    const auto lost =
        eqwizard::DeviceLink::SendDeviceCommandViaBridge(*link, 13, 2, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(lost);
    EXPECT_FALSE(lost->Connected);
}

TEST_F(ToolCommandTest, BlockWriteCarriesItsPayloadUpToWhatTheServerTakes) {
    ASSERT_TRUE(link->ConnectToServer());
    SetAnswer([](const QByteArray& q) { return ForwardAnswer(q, 1); });
    std::vector<quint8> payload(801);
    for (int i = 0; i < 401; ++i) payload[std::size_t(i)] = quint8(i);
    ASSERT_TRUE(eqwizard::DeviceLink::SendDeviceCommandViaBridge(*link, 21, 0, 0x08, 0, 0x01, 0x91,
                                                                 0, 0, 0, payload));
    const QByteArray sent = Requests().back();
    ASSERT_EQ(sent.size(), 8 + 401 + 10);
    EXPECT_EQ(Hex(sent.left(17)), "05 46 0D 01 9B 00 00 0D F0 46 00 15 00 08 00 01 91");
    EXPECT_EQ(quint8(sent[17 + 400]), 400 % 256);
    EXPECT_EQ(quint8(sent.back()), 0xF7);

    // A payload the server would refuse is refused before sending.
    const auto before = Requests().size();
    EXPECT_FALSE(eqwizard::DeviceLink::SendDeviceCommandViaBridge(*link, 21, 0, 0x08, 0, 0x01, 0x92,
                                                                  0, 0, 0, payload));
    EXPECT_FALSE(eqwizard::DeviceLink::SendDeviceCommandViaBridge(*link, 21, 0, 0x08, 0, 0x03, 0x21,
                                                                  0, 0, 0, payload));
    // A block longer than the payload given is refused too.
    EXPECT_FALSE(eqwizard::DeviceLink::SendDeviceCommandViaBridge(
        *link, 21, 0, 0x08, 0, 0x01, 0x91, 0, 0, 0, std::span(payload).first(400)));
    EXPECT_EQ(Requests().size(), before);
}

TEST_F(ToolCommandTest, RepliesThatDoNotEchoTheRequestFail) {
    ASSERT_TRUE(link->ConnectToServer());
    SetAnswer([](const QByteArray& q) {
        QByteArray r = ForwardAnswer(q, 0);
        r[2] = char(14);
        return r;
    });
    EXPECT_FALSE(
        eqwizard::DeviceLink::SendDeviceCommandViaBridge(*link, 13, 2, 0, 0, 0, 0, 0, 0, 0));

    // rackpilot's refusal is the empty answer.
    SetAnswer([](const QByteArray&) { return QByteArray(); });
    EXPECT_FALSE(
        eqwizard::DeviceLink::SendDeviceCommandViaBridge(*link, 13, 2, 0, 0, 0, 0, 0, 0, 0));
    for (qint16 cmd : {30, 31, 33, 34})
        EXPECT_FALSE(eqwizard::DeviceLink::SendBridgeCommand(*link, cmd, 0, 1)) << cmd;
}

TEST_F(ToolCommandTest, AeqCommandsAndTheirAnswers) {
    SetAnswer([](const QByteArray& q) { return q.left(5) + char(q[2] == 36 ? 0x03 : 1); });
    // Not yet connected: the command connects first.
    EXPECT_EQ(eqwizard::DeviceLink::SendBridgeCommand(*link, 32, 0, 0), std::optional<quint8>(1));
    EXPECT_TRUE(link->Connected());
    EXPECT_EQ(eqwizard::DeviceLink::SendBridgeCommand(*link, 36, 0, 4), std::optional<quint8>(3));
    ASSERT_TRUE(eqwizard::DeviceLink::SendBridgeCommand(*link, 31, 0, 1));
    EXPECT_EQ(Hex(Requests()[2]), "05 46 1F 00 00 01");

    // FIR upload: 512 taps of 3 bytes.
    for (int i = 0; i < 1536; ++i) link->SendBuffer[std::size_t(i)] = quint8(i * 7);
    ASSERT_TRUE(eqwizard::DeviceLink::SendBridgeCommand(*link, 34, 1536, 0));
    const QByteArray fir = Requests().back();
    ASSERT_EQ(fir.size(), 1542);
    EXPECT_EQ(Hex(fir.left(6)), "05 46 22 06 00 00");
    EXPECT_EQ(quint8(fir[6 + 1535]), quint8(1535 * 7));
    EXPECT_FALSE(eqwizard::DeviceLink::SendBridgeCommand(*link, 34, 4098, 0));

    SetAnswer([](const QByteArray& q) { return q.left(5) + char(0); });
    EXPECT_EQ(eqwizard::DeviceLink::SendBridgeCommand(*link, 32, 0, 0), std::optional<quint8>(0));
}

TEST_F(ToolCommandTest, BridgeDownSendsNothingAndAnswersNoLockState) {
    Link(1);  // nobody listens there
    EXPECT_EQ(eqwizard::DeviceLink::SendBridgeCommand(*link, 36, 0, 4), std::nullopt);
    EXPECT_FALSE(
        eqwizard::DeviceLink::SendDeviceCommandViaBridge(*link, 13, 2, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(Requests().empty());
}

TEST_F(ToolCommandTest, ChangeNoticeIsEchoedAndSetsThePendingChangeOnlyAfterAGoodRead) {
    ASSERT_TRUE(link->ConnectToServer());
    std::atomic<qint32> status{-1};
    QByteArray echo;
    server.Post([&](BridgeServer& s) {
        QByteArray buf(6, 0);
        const char notice[6] = {kSlot, 0x46, 35, 0, 0, 3};
        qint32 r = s.Send(kSlot, QByteArray(notice, 6));
        if (r == 0) r = s.Receive(kSlot, buf);
        echo = buf;
        status = r;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return status != -1; }, 5000));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Hex(echo), "05 46 23 00 00 03");
    // No hand-over file to read: no refresh is scheduled.
    EXPECT_FALSE(link->TakeDeviceChange());
}

// Only the device-changed notice to this tool is echoed; any other server frame gets the empty
// answer, which the server reads as a refusal (another length than the echo).
TEST_F(ToolCommandTest, OtherServerFramesAreRefusedNotEchoed) {
    ASSERT_TRUE(link->ConnectToServer());
    struct Case {
        const char* name;
        QByteArray frame;
    };
    const Case kCases[] = {
        {"another command", QByteArray("\x05\x46\x21\x00\x00\x03", 6)},
        {"another slot", QByteArray("\x05\x46\x23\x00\x00\x03", 6).replace(0, 1, "\x06")},
        {"a notice with a payload", QByteArray("\x05\x46\x23\x00\x01\x03\x00", 7)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::atomic<qint32> status{-1};
        server.Post([&](BridgeServer& s) {
            QByteArray buf(c.frame.size(), 0);
            qint32 r = s.Send(kSlot, c.frame);
            if (r == 0) r = s.Receive(kSlot, buf);
            status = r;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return status != -1; }, 5000));
        EXPECT_NE(status, 0);
    }
}

}  // namespace
