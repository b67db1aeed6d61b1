// The bridge client against the server running on a thread of its own, and against a bare
// server that sends exactly the bytes under test.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <poll.h>
#include <thread>

#include "common/bridge/bridgeclient.h"
#include "common/bridge/tests/rawpeer.h"

using namespace Platform;
using BridgeTest::Bytes;
using BridgeTest::Hex;
using BridgeTest::RawPeer;
using BridgeTest::ServerThread;

namespace {

// Drives one BridgeClient over loopback through sign-in, requests, server commands, time-outs and
// disconnects, and checks the status codes, signals and counters that result. The fixture puts its
// token in the environment and authorizes it for slot 3 on a ServerThread, whose handler answers a
// request with its first five bytes and a 1. Tests that need exact bytes on the wire, or a peer
// that closes at a given moment, use RawServer with a script instead. A test connects first and
// then follows each accepted Send with a Receive, while signals outside an exchange need the event
// loop to run.
const QByteArray kReadyQuery = Bytes({0x03, 0x46, 0x20, 0x00, 0x00, 0x00});
const QByteArray kNotice = Bytes({0x03, 0x46, 0x23, 0x00, 0x00, 0x01});

// Accepts one connection on its own thread, acknowledges any hello, then runs a script.
class RawServer {
public:
    // ListenOnLoopback fills in Port, so a test can read it before Serve has started the thread.
    RawServer() { m_fd = ListenOnLoopback(Port); }
    ~RawServer() {
        // The thread uses m_fd for poll and accept, so it has to end before the socket is closed.
        if (m_thread.joinable()) m_thread.join();
        CloseSocket(m_fd);
    }
    void Serve(std::function<void(RawPeer&)> script) {
        // The script is copied into the thread, but what it captures by reference must live until
        // the thread is joined.
        m_thread = std::thread([this, script] {
            pollfd p{m_fd, POLLIN, 0};
            // Gives up after five seconds without a connection, so that joining the thread cannot
            // hang when a test fails before it connects.
            if (::poll(&p, 1, 5000) <= 0) return;
            RawPeer peer(AcceptOnLoopback(m_fd));
            // Takes the hello off the stream unchecked, which leaves the client's next message as
            // the first one the script reads.
            if (!peer.NextBlocking()) return;
            // The bare answer flag with an empty frame acknowledges the hello, whose counter is 0.
            // The connection ends when the script returns and peer goes out of scope.
            peer.Write(kBridgeAnswerFlag, {});
            script(peer);
        });
    }
    // After this, what the script wrote can be read without a lock, and the destructor finds
    // nothing left to join.
    void Join() { m_thread.join(); }
    quint16 Port = 0;

private:
    int m_fd = -1;
    std::thread m_thread;
};

class BridgeClientTest : public testing::Test {
protected:
    void SetUp() override {
        // Connect takes the token from this variable, so it must be set before a test connects.
        qputenv(kBridgeTokenEnv, BridgeTokenToHex(token));
        server.Run([this](BridgeServer& s) {
            s.Authorize(3, token);
            server.OnRequest = [](BridgeServer& s, qint32 id, quint64, const QByteArray& data) {
                // Turns 03 46 20 00 00 00 into 03 46 20 00 00 01.
                s.Reply(id, data.left(5) + char(1));
            };
        });
    }
    // The variable belongs to the whole process and would otherwise carry over into the next test.
    void TearDown() override { qunsetenv(kBridgeTokenEnv); }

    void ConnectAsSlot3() {
        ASSERT_EQ(client.Connect(server.Port, 3, 2000), BridgeStatus::Ok);
        // Connect returns once the acknowledgement is in, but the server side counts the client on
        // its own thread, possibly a moment later.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.Connected == 1; }, 5000));
    }

    // Echoes every server command, as the tool does with the change notice.
    void EchoCommands() {
        QObject::connect(&client, &BridgeClient::ServerCommandReceived,
                         [this](quint64, const QByteArray& data) {
                             ++commands;
                             // Tries to open an exchange from inside the handler. The result tells
                             // the tests where the signal was raised: Ok from the event loop, Busy
                             // from within Receive.
                             nestedSend = client.Send(kReadyQuery);
                             client.Reply(data);
                         });
    }

    // Declared ahead of server, whose callbacks read it, so it is destroyed after the server. The
    // client, declared last of the three, goes first.
    const BridgeToken token = NewBridgeToken();
    ServerThread server;
    BridgeClient client;
    int commands = 0;
    qint32 nestedSend = -1;
};

}  // namespace

TEST_F(BridgeClientTest, RequestAndReplyRoundTrip) {
    ConnectAsSlot3();
    ASSERT_EQ(client.Send(kReadyQuery), BridgeStatus::Ok);
    // The size of the buffer is the reply length that Receive insists on.
    QByteArray reply(6, 0);
    ASSERT_EQ(client.Receive(reply), BridgeStatus::Ok);
    EXPECT_EQ(Hex(reply), "03 46 20 00 00 01");

    // The reply must have the length the caller expects.
    ASSERT_EQ(client.Send(kReadyQuery), BridgeStatus::Ok);
    QByteArray longer(7, 0);
    // The six-byte reply does not fit the seven expected, and the buffer keeps its zeros.
    EXPECT_EQ(client.Receive(longer), BridgeStatus::WrongLength);
    EXPECT_EQ(Hex(longer), "00 00 00 00 00 00 00");
    // The reply of the wrong length was used up with its request, so a second try with the right
    // size finds nothing.
    EXPECT_EQ(client.Receive(reply), BridgeStatus::NothingPending);
}

// Any local process may hold connections open without a token; the tool still gets in.
TEST_F(BridgeClientTest, SignsInPastFortyIdleConnections) {
    // Keeps the forty peers alive, and with them their sockets, until the test ends.
    std::vector<std::unique_ptr<RawPeer>> idle;
    for (int i = 0; i < 40; ++i) {
        idle.push_back(RawPeer::ConnectTo(server.Port));
        ASSERT_TRUE(idle.back());
    }
    ConnectAsSlot3();
    ASSERT_EQ(client.Send(kReadyQuery), BridgeStatus::Ok);
    QByteArray reply(6, 0);
    ASSERT_EQ(client.Receive(reply), BridgeStatus::Ok);
    EXPECT_EQ(Hex(reply), "03 46 20 00 00 01");
}

// A frame of the largest accepted size crosses in several reads and arrives whole; one byte
// more is refused before anything is sent.
TEST_F(BridgeClientTest, LargestFrameArrivesWhole) {
    ConnectAsSlot3();
    QByteArray received;
    server.Run([&](BridgeServer&) {
        server.OnRequest = [&](BridgeServer& s, qint32 id, quint64, const QByteArray& data) {
            // Stored before the reply goes out, so the copy is complete once the client's Receive
            // returns.
            received = data;
            s.Reply(id, data.left(5) + char(1));
        };
    });
    QByteArray upload = Bytes({0x03, 0x46, 0x22, 0x1F, 0xFA, 0x00});
    // Fills up to exactly the limit, header included. The values step by 7 modulo 256 (0, 7, 14,
    // and 3 at i = 37), so bytes lost or shifted between two reads show in the comparison.
    for (int i = 0; upload.size() < int(kBridgeMaxFrameBytes); ++i) upload.append(char(i * 7));
    // The refusal must leave the client usable, as the next Send has to succeed.
    EXPECT_EQ(client.Send(upload + char(0)), BridgeStatus::TooLong);
    ASSERT_EQ(client.Send(upload), BridgeStatus::Ok);
    QByteArray reply(6, 0);
    ASSERT_EQ(client.Receive(reply), BridgeStatus::Ok);
    EXPECT_EQ(Hex(reply), "03 46 22 1F FA 01");
    EXPECT_EQ(received, upload);
}

TEST_F(BridgeClientTest, ConnectIsRefusedWithoutTheRightTokenOrSlot) {
    struct Case {
        const char* name;
        QByteArray env;  // empty: variable unset
        qint32 clientId;
        qint32 port;
    };
    // The fourth case has a valid token, but it is bound to slot 3, so the claim to slot 4 must
    // fail.
    const Case kCases[] = {
        {"wrong token", BridgeTokenToHex(NewBridgeToken()), 3, server.Port},
        {"no token", QByteArray(), 3, server.Port},
        {"malformed token", "not-a-token", 3, server.Port},
        {"slot 3's token claiming slot 4", BridgeTokenToHex(token), 4, server.Port},
        {"port 0", BridgeTokenToHex(token), 3, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.env.isEmpty())
            qunsetenv(kBridgeTokenEnv);
        else
            qputenv(kBridgeTokenEnv, c.env);
        // The same client object goes through all the cases; besides the status, each refusal must
        // leave it unconnected.
        EXPECT_EQ(client.Connect(c.port, c.clientId, 2000), BridgeStatus::Refused);
        EXPECT_EQ(client.Send(kReadyQuery), BridgeStatus::NotConnected);
    }
    EXPECT_EQ(server.Connected, 0);
}

TEST_F(BridgeClientTest, ConnectFailsWhenNobodyListensOrAnswers) {
    quint16 closedPort = 0;
    // Opening and closing a listener yields a port number on which nobody listens any more.
    CloseSocket(ListenOnLoopback(closedPort));
    EXPECT_EQ(client.Connect(closedPort, 3, 2000), BridgeStatus::Refused);

    quint16 silentPort = 0;  // listens, never accepts nor acknowledges
    const int silent = ListenOnLoopback(silentPort);
    // The system completes the TCP connection from the listen backlog without an accept, so what
    // runs out after 200 ms is the wait for the acknowledgement.
    EXPECT_EQ(client.Connect(silentPort, 3, 200), BridgeStatus::TimedOut);
    CloseSocket(silent);
}

TEST_F(BridgeClientTest, ServerCommandIsEchoed) {
    ConnectAsSlot3();
    EchoCommands();
    std::atomic<qint32> status{-1};
    QByteArray echo(6, 0);
    // The posted code blocks in Receive until the echo comes, and the client echoes only while
    // this thread runs its event loop, so the test has to go on to qWaitFor meanwhile.
    server.Post([&](BridgeServer& s) {
        QByteArray buf(6, 0);
        qint32 r = s.Send(3, kNotice);
        if (r == BridgeStatus::Ok) r = s.Receive(3, buf);
        echo = buf;
        // Written last: the test reads echo only after it has seen status change, so the atomic
        // also covers the plain byte array.
        status = r;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return status != -1; }, 5000));
    EXPECT_EQ(status, BridgeStatus::Ok);
    EXPECT_EQ(Hex(echo), "03 46 23 00 00 01");
    EXPECT_EQ(commands, 1);
    EXPECT_EQ(nestedSend, BridgeStatus::Ok);  // outside an exchange the handler may send
}

// The server sends its notice while the client waits for a reply: the client answers the
// notice from inside Receive, so neither side waits for the other until a time-out.
TEST_F(BridgeClientTest, NoticeCrossingARequestIsAnsweredInsideTheExchange) {
    ConnectAsSlot3();
    EchoCommands();
    std::atomic<qint32> echoStatus{-1};
    server.Run([&](BridgeServer&) {
        // The handler holds back its reply until the notice has been echoed. The client is by then
        // inside Receive, or about to enter it, and has to answer from there.
        server.OnRequest = [&](BridgeServer& s, qint32 id, quint64, const QByteArray& data) {
            QByteArray buf(6, 0);
            qint32 r = s.Send(id, kNotice);
            if (r == BridgeStatus::Ok) r = s.Receive(id, buf);
            // Stored before the reply is sent, so the value is final when the client's Receive
            // returns.
            echoStatus = r;
            s.Reply(id, data.left(5) + char(1));
        };
    });
    client.SetReplyTimeout(5000);
    ASSERT_EQ(client.Send(kReadyQuery), BridgeStatus::Ok);
    QByteArray reply(6, 0);
    ASSERT_EQ(client.Receive(reply), BridgeStatus::Ok);
    EXPECT_EQ(Hex(reply), "03 46 20 00 00 01");
    EXPECT_EQ(commands, 1);
    EXPECT_EQ(nestedSend, BridgeStatus::Busy);  // no second exchange inside the first
    EXPECT_EQ(echoStatus, BridgeStatus::Ok);
}

TEST_F(BridgeClientTest, LateReplyIsNeverTakenForTheNextRequest) {
    ConnectAsSlot3();
    server.Run([&](BridgeServer&) {
        // Takes the request without answering, which leaves it open on the server for the late
        // reply below.
        server.OnRequest = [](BridgeServer&, qint32, quint64, const QByteArray&) {};
    });
    client.SetReplyTimeout(100);
    ASSERT_EQ(client.Send(kReadyQuery), BridgeStatus::Ok);
    // The request must have reached the server before the client gives up, or the late Reply would
    // have nothing to answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Requests == 1; }, 5000));
    QByteArray reply(6, 0);
    EXPECT_EQ(client.Receive(reply), BridgeStatus::TimedOut);

    server.Run([&](BridgeServer& s) {
        // Carries the counter of the first request. Were it taken for the second, the final check
        // would read 03 46 20 EE EE EE.
        s.Reply(3, Bytes({0x03, 0x46, 0x20, 0xEE, 0xEE, 0xEE}));  // the late one
        server.OnRequest = [](BridgeServer& s, qint32 id, quint64, const QByteArray& data) {
            s.Reply(id, data.left(5) + char(1));
        };
    });
    client.SetReplyTimeout(5000);
    ASSERT_EQ(client.Send(kReadyQuery), BridgeStatus::Ok);
    ASSERT_EQ(client.Receive(reply), BridgeStatus::Ok);
    EXPECT_EQ(Hex(reply), "03 46 20 00 00 01");
}

TEST_F(BridgeClientTest, DisconnectIsSeenOnBothSides) {
    QSignalSpy serverGone(&client, &BridgeClient::ServerDisconnected);
    ConnectAsSlot3();
    client.Disconnect();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Disconnected == 1; }, 5000));
    // A disconnect the client asked for itself does not raise the signal, even though the event
    // loop has run during the wait above.
    EXPECT_EQ(serverGone.count(), 0);
    EXPECT_EQ(client.Send(kReadyQuery), BridgeStatus::NotConnected);

    // The same client signs in to a second server, so an earlier Disconnect must not prevent a new
    // Connect.
    auto other = std::make_unique<ServerThread>();
    other->Run([this](BridgeServer& s) { s.Authorize(3, token); });
    ASSERT_EQ(client.Connect(other->Port, 3, 2000), BridgeStatus::Ok);
    // Destroying the server closes its connections, which this time the client has to report.
    other.reset();
    EXPECT_TRUE(serverGone.wait(5000));
    EXPECT_EQ(client.Send(kReadyQuery), BridgeStatus::NotConnected);
}

TEST_F(BridgeClientTest, OnlyNewerCommandsForThisClientAreRaised) {
    RawServer raw;
    std::vector<quint64> answers;
    // Counters 2 and 3 are newer than 1, so those two messages can be dropped only because of
    // their frames.
    raw.Serve([&](RawPeer& p) {
        p.Write(1, kNotice);
        p.Write(1, kNotice);                                            // same counter
        p.Write(2, Bytes({0x04, 0x46, 0x23, 0x00, 0x00, 0x01}));        // another client
        p.Write(3, Bytes({0x03, 0x45, 0x23, 0x00, 0x00, 0x01}));        // id byte 0x45
        p.Write(4, Bytes({0x03, 0x46, 0x23, 0x00, 0x00, 0x01, 0x00}));  // 7 bytes: raised
        while (answers.size() < 2) {
            const auto a = p.NextBlocking();
            if (!a) return;
            answers.push_back(a->Counter);
        }
    });
    std::vector<quint64> raised;
    qint32 secondReply = -1;
    QObject::connect(&client, &BridgeClient::ServerCommandReceived,
                     [&](quint64 counter, const QByteArray&) {
                         raised.push_back(counter);
                         // An empty answer is allowed. The script ends only after it has read two
                         // answers, one for each command raised.
                         client.Reply({});
                         secondReply = client.Reply({});
                     });
    ASSERT_EQ(client.Connect(raw.Port, 3, 2000), BridgeStatus::Ok);
    ASSERT_TRUE(QTest::qWaitFor([&] { return raised.size() == 2; }, 5000));
    // The script fills answers on its own thread, so the vector may be read only after the join.
    raw.Join();
    EXPECT_EQ(raised, (std::vector<quint64>{1, 4}));
    EXPECT_EQ(answers, (std::vector<quint64>{1 | kBridgeAnswerFlag, 4 | kBridgeAnswerFlag}));
    EXPECT_EQ(secondReply, BridgeStatus::NothingPending);  // one answer per command
}

// The server goes away while the client waits: Receive fails at once and the event follows
// from the event loop, not from inside the exchange.
TEST_F(BridgeClientTest, ServerClosingDuringAnExchange) {
    RawServer raw;
    raw.Serve([](RawPeer& p) { p.NextBlocking(); });  // reads the request, then closes
    QSignalSpy serverGone(&client, &BridgeClient::ServerDisconnected);
    ASSERT_EQ(client.Connect(raw.Port, 3, 2000), BridgeStatus::Ok);
    ASSERT_EQ(client.Send(kReadyQuery), BridgeStatus::Ok);
    QByteArray reply(6, 0);
    EXPECT_EQ(client.Receive(reply), BridgeStatus::Closed);
    // Receive has already reported Closed, yet the signal must wait until the event loop runs in
    // the next line.
    EXPECT_EQ(serverGone.count(), 0);
    EXPECT_TRUE(serverGone.wait(5000));
    EXPECT_EQ(serverGone.count(), 1);
}
