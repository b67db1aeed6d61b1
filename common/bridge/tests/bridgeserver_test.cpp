// The bridge server against bare loopback peers that send exactly the bytes under test.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "common/bridge/bridgeframe.h"
#include "common/bridge/bridgeserver.h"
#include "common/bridge/tests/rawpeer.h"

using namespace Platform;
using BridgeTest::Bytes;
using BridgeTest::Hex;
using BridgeTest::RawPeer;

namespace {

// Tests a BridgeServer that lives in the test's own thread against RawPeer sockets, covering
// admission, counters, broken or cut-off messages, the server's own commands, and idle or closing
// connections. The fixture starts the server, authorizes its token for slot 3 and connects a
// handler that records each request here before answering it. Signals arrive while a wait such as
// Next or qWaitFor lets the event loop run, and two spies count clients coming and going. Most
// tests begin with Admitted, which signs a peer in and consumes the acknowledgement, so the
// following Next returns the first real message.
struct Request {
    qint32 connId;
    quint64 counter;
    QByteArray data;
};

class BridgeServerTest : public testing::Test {
protected:
    void SetUp() override {
        port = quint16(server.Start(33));
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs without
        // a port.
        ASSERT_GT(port, 0);
        server.Authorize(3, token);
        // Answers like a device-ready query: bytes 0..4 of the request, then 1.
        QObject::connect(&server, &BridgeServer::ClientCommandReceived,
                         [this](qint32 id, quint64 counter, const QByteArray& data) {
                             // Recorded before the reply is sent, so a peer that has its reply can
                             // count on finding the request here.
                             requests.push_back({id, counter, data});
                             if (autoReply) server.Reply(id, data.left(5) + char(1));
                         });
    }

    // A peer that presented the right token for `id` and saw the server's acknowledgement.
    std::unique_ptr<RawPeer> Admitted(quint8 id = 3) {
        // Compares with the count so far, so the helper also works when other clients are or were
        // connected.
        const int before = connected.count();
        auto p = RawPeer::ConnectTo(port);
        if (!p) return nullptr;
        // Any id but 3 signs in with otherToken, so the test must have authorized that slot with
        // it beforehand.
        p->Hello(id == 3 ? token : otherToken, id);
        const auto ack = p->Next();
        EXPECT_TRUE(ack && ack->Counter == kBridgeAnswerFlag && ack->Frame.empty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return connected.count() == before + 1; }, 5000));
        return p;
    }

    void CloseAndWaitForDisconnect(std::unique_ptr<RawPeer>& p) {
        // Waiting for the server to notice the close matters because a slot still in use turns
        // away the next client.
        const int before = disconnected.count();
        p.reset();
        EXPECT_TRUE(QTest::qWaitFor([&] { return disconnected.count() == before + 1; }, 5000));
    }

    BridgeServer server;
    quint16 port = 0;
    const BridgeToken token = NewBridgeToken();
    const BridgeToken otherToken = NewBridgeToken();
    std::vector<Request> requests;
    bool autoReply = true;
    // The spies are declared after server, so they attach to a finished object and are destroyed
    // before it.
    QSignalSpy connected{&server, &BridgeServer::ClientConnected};
    QSignalSpy disconnected{&server, &BridgeServer::ClientDisconnected};
};

const QByteArray kReadyQuery = Bytes({0x03, 0x46, 0x20, 0x00, 0x00, 0x00});

}  // namespace

TEST_F(BridgeServerTest, AdmitsOnlyTheTokenBoundToTheClaimedSlot) {
    // Gives slot 4 a token of its own, so the claim to it fails because of the token and not
    // because the slot is unknown.
    server.Authorize(4, otherToken);
    struct Case {
        const char* name;
        bool rightToken;
        quint8 claimedId;
        quint64 counter;
        bool admitted;
    };
    const Case kCases[] = {
        {"right token, own slot", true, 3, 0, true},
        {"wrong token", false, 3, 0, false},
        {"slot 3's token claiming slot 4", true, 4, 0, false},
        {"slot beyond the table", true, 40, 0, false},
        {"hello with a request counter", true, 3, 1, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const int before = connected.count();
        auto p = RawPeer::ConnectTo(port);
        ASSERT_TRUE(p);
        // The hello frame is the 16 token bytes followed by one byte for the slot claimed, 17 in
        // all.
        QByteArray hello = BridgeByteArray(c.rightToken ? token : NewBridgeToken());
        hello.append(char(c.claimedId));
        // Written by hand instead of through Hello, as one case needs a counter other than 0.
        p->Write(c.counter, hello);
        if (c.admitted) {
            const auto ack = p->Next();
            ASSERT_TRUE(ack);
            EXPECT_EQ(ack->Counter, kBridgeAnswerFlag);
            ASSERT_TRUE(QTest::qWaitFor([&] { return connected.count() == before + 1; }, 5000));
            EXPECT_EQ(connected.last().at(0).toInt(), 3);
            // Frees slot 3 again. The cases after it claim the same slot and could otherwise be
            // refused merely because it is taken.
            CloseAndWaitForDisconnect(p);
        } else {
            EXPECT_TRUE(p->WaitClosed());
            EXPECT_EQ(connected.count(), before);
        }
    }
    EXPECT_TRUE(requests.empty());
}

TEST_F(BridgeServerTest, RequestBeforeTheTokenClosesTheConnection) {
    auto p = RawPeer::ConnectTo(port);
    // The frame is well formed and names an authorized slot; it is refused because the first
    // message has to be the hello.
    p->Write(1, kReadyQuery);
    EXPECT_TRUE(p->WaitClosed());
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(connected.count(), 0);
}

TEST_F(BridgeServerTest, SecondClientForAConnectedSlotIsDropped) {
    auto first = Admitted();
    auto second = RawPeer::ConnectTo(port);
    second->Hello(token, 3);
    // The token is right, but the slot is taken: the newcomer goes and does not replace the first
    // client.
    EXPECT_TRUE(second->WaitClosed());
    EXPECT_EQ(connected.count(), 1);
    first->Write(1, kReadyQuery);  // the first one is still served
    const auto reply = first->Next();
    ASSERT_TRUE(reply);
    EXPECT_EQ(Hex(reply->Frame), "03 46 20 00 00 01");
}

TEST_F(BridgeServerTest, RequestIsRaisedAndTheReplyCarriesItsCounter) {
    auto p = Admitted();
    p->Write(1, kReadyQuery);
    const auto reply = p->Next();
    ASSERT_TRUE(reply);
    // An answer is the request's counter with the flag added, which lets the peer match it and
    // tell it from a command.
    EXPECT_EQ(reply->Counter, 1 | kBridgeAnswerFlag);
    EXPECT_EQ(Hex(reply->Frame), "03 46 20 00 00 01");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].connId, 3);
    EXPECT_EQ(requests[0].counter, 1u);
    EXPECT_EQ(Hex(requests[0].data), "03 46 20 00 00 00");
    EXPECT_EQ(server.Reply(3, kReadyQuery), BridgeStatus::NothingPending);  // answered once
}

// Byte 5 of each request names its counter, so the replies show which ones were executed.
TEST_F(BridgeServerTest, OnlyNewerCountersAreExecutedAndAnswered) {
    auto p = Admitted();
    // A counter must be higher than the last one accepted, and gaps are fine: 1 runs, 1 and 0 are
    // old, 5 runs, 3 and 5 are old, 6 runs.
    for (quint64 counter : {1, 1, 0, 5, 3, 5, 6})
        p->Write(counter, Bytes({0x03, 0x46, 0x20, 0x00, 0x00, int(counter)}));
    std::vector<quint64> answered;
    while (answered.size() < 3) {
        const auto reply = p->Next();
        ASSERT_TRUE(reply);
        // Removes the flag to get back the counter of the request.
        answered.push_back(reply->Counter & ~kBridgeAnswerFlag);
    }
    EXPECT_EQ(answered, (std::vector<quint64>{1, 5, 6}));
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(Hex(requests[1].data), "03 46 20 00 00 05");
}

// More requests than one wake-up handles: none is lost and the order holds.
TEST_F(BridgeServerTest, BurstOfRequestsIsAnsweredInOrder) {
    auto p = Admitted();
    std::vector<quint8> burst;
    for (quint64 counter = 1; counter <= 100; ++counter) {
        // All hundred messages go into one buffer of 100 × 18 = 1800 bytes, so many can be waiting
        // when the server first reads.
        const std::vector<quint8> m = EncodeBridgeMessage(
            counter, Platform::BridgeBytes(Bytes({0x03, 0x46, 0x20, 0, 0, int(counter)})));
        burst.insert(burst.end(), m.begin(), m.end());
    }
    p->WriteRaw(burst);
    for (quint64 counter = 1; counter <= 100; ++counter) {
        const auto reply = p->Next();
        ASSERT_TRUE(reply);
        // Replies must come in the order of the requests, so the n-th one carries counter n.
        ASSERT_EQ(reply->Counter, counter | kBridgeAnswerFlag);
    }
    EXPECT_EQ(requests.size(), 100u);
}

TEST_F(BridgeServerTest, FramesForAnotherSlotOrIdByteOrTooShortAreNotRaised) {
    auto p = Admitted();
    // The counters rise throughout, so the first four messages can be dropped only because of
    // their frames. The connection must survive them for the fifth to be answered.
    p->Write(1, Bytes({0x03, 0x45, 0x20, 0x00, 0x00, 0x00}));  // id byte 0x45
    p->Write(2, Bytes({0x04, 0x46, 0x20, 0x00, 0x00, 0x00}));  // another slot
    p->Write(3, Bytes({0x03, 0x46, 0x20, 0x00, 0x00}));        // no parameter byte
    p->Write(4, Bytes({}));
    p->Write(5, kReadyQuery);
    const auto reply = p->Next();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Counter, 5 | kBridgeAnswerFlag);  // the first answer is the good one's
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].counter, 5u);
}

// Every proper prefix of a hello and of a request, then the peer goes away: nothing is raised
// but the disconnect of an admitted client, and the server keeps serving.
TEST_F(BridgeServerTest, TruncatedMessagesRaiseNothing) {
    QByteArray helloFrame = BridgeByteArray(token);
    helloFrame.append(char(3));
    const std::vector<quint8> hello = EncodeBridgeMessage(0, Platform::BridgeBytes(helloFrame));
    const std::vector<quint8> request = EncodeBridgeMessage(1, Platform::BridgeBytes(kReadyQuery));
    // The hello message is 12 + 17 = 29 bytes long, so this cuts it after each of 1 to 28 bytes,
    // in the header, the token and before the slot.
    for (std::size_t n = 1; n < hello.size(); ++n) {
        SCOPED_TRACE(n);
        auto p = RawPeer::ConnectTo(port);
        p->WriteRaw(std::span(hello).first(n));
        // Ends only the sending side, so the peer can still watch the server close the connection
        // in response to the cut.
        p->FinishWriting();
        EXPECT_TRUE(p->WaitClosed());
    }
    for (std::size_t n = 1; n < request.size(); ++n) {
        SCOPED_TRACE(n);
        auto p = Admitted();
        p->WriteRaw(std::span(request).first(n));
        // Each round signs in to slot 3 anew, so the server must have let go of the previous
        // client.
        CloseAndWaitForDisconnect(p);
    }
    EXPECT_TRUE(requests.empty());
    auto p = Admitted();
    p->WriteRaw(request);
    ASSERT_TRUE(p->Next());
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(BridgeServerTest, LengthAboveTheLimitDropsOnlyThatClient) {
    server.Authorize(5, otherToken);
    auto other = Admitted(5);
    auto p = Admitted();
    const quint32 n = quint32(kBridgeMaxFrameBytes + 1);
    // A length one above the limit, counter 1 and just two bytes of frame. The rest never comes,
    // so the server must act on the length alone.
    p->WriteRaw(std::vector<quint8>{quint8(n >> 24), quint8(n >> 16), quint8(n >> 8), quint8(n),
                                    0, 0, 0, 0, 0, 0, 0, 1, 0x03, 0x46});
    EXPECT_TRUE(p->WaitClosed());
    ASSERT_TRUE(QTest::qWaitFor([&] { return disconnected.count() == 1; }, 5000));
    // The disconnect names slot 3; the client in slot 5 has to stay connected and get its answer.
    EXPECT_EQ(disconnected.first().at(0).toInt(), 3);
    other->Write(1, Bytes({0x05, 0x46, 0x20, 0x00, 0x00, 0x00}));
    const auto reply = other->Next();
    ASSERT_TRUE(reply);
    EXPECT_EQ(Hex(reply->Frame), "05 46 20 00 00 01");
    EXPECT_EQ(requests.size(), 1u);
}

// Half a request leaves the server free; the rest completes it.
TEST_F(BridgeServerTest, PartialRequestDoesNotHoldUpOtherClients) {
    server.Authorize(5, otherToken);
    auto slow = Admitted();
    auto other = Admitted(5);
    const std::vector<quint8> request = EncodeBridgeMessage(1, Platform::BridgeBytes(kReadyQuery));
    // Seven bytes are the length and three of the eight counter bytes, so the cut falls inside the
    // header.
    slow->WriteRaw(std::span(request).first(7));
    other->Write(1, Bytes({0x05, 0x46, 0x20, 0x00, 0x00, 0x00}));
    // The answer for slot 5 has to come while slot 3 is still waiting for the rest of its message.
    ASSERT_TRUE(other->Next());
    slow->WriteRaw(std::span(request).subspan(7));
    const auto reply = slow->Next();
    ASSERT_TRUE(reply);
    EXPECT_EQ(Hex(reply->Frame), "03 46 20 00 00 01");
}

// The change notice: Send, then Receive waits for the echo without raising the request that
// the client sent meanwhile; that one is raised afterwards from the event loop.
TEST_F(BridgeServerTest, SendAndReceiveTheEchoWithoutRaisingEventsInBetween) {
    auto p = Admitted();
    const QByteArray notice = Bytes({0x03, 0x46, 0x23, 0x00, 0x00, 0x01});
    ASSERT_EQ(server.Send(3, notice), BridgeStatus::Ok);
    const auto command = p->Next();
    ASSERT_TRUE(command);
    // The server counts its commands separately from the client's requests; both sides use counter
    // 1 here without a clash.
    EXPECT_EQ(command->Counter, 1u);
    EXPECT_EQ(Hex(command->Frame), "03 46 23 00 00 01");

    // Three messages are waiting before Receive starts. It has to set the request aside, ignore
    // the answer with counter 9, for which there is no command, and return the third.
    p->Write(1, kReadyQuery);                                   // a request crossing the notice
    p->Write(9 | kBridgeAnswerFlag, Bytes({1, 2, 3, 4, 5, 6}));  // an answer to nothing we sent
    p->Write(command->Counter | kBridgeAnswerFlag, notice);      // the echo
    QByteArray echo(6, 0);
    ASSERT_EQ(server.Receive(3, echo), BridgeStatus::Ok);
    EXPECT_EQ(Hex(echo), "03 46 23 00 00 01");
    // Receive has already read past the request, which must be kept but not raised yet.
    EXPECT_TRUE(requests.empty());

    // Waiting for the reply runs the event loop, which now raises the request that was set aside.
    const auto reply = p->Next();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Counter, 1 | kBridgeAnswerFlag);
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(BridgeServerTest, ReceiveFailures) {
    auto p = Admitted();
    server.SetAnswerTimeout(100);
    QByteArray buf(6, 0);
    // Nothing has been sent yet, so there is no answer to wait for.
    EXPECT_EQ(server.Receive(3, buf), BridgeStatus::NothingPending);
    EXPECT_EQ(server.Receive(7, buf), BridgeStatus::NotConnected);
    EXPECT_EQ(server.Send(7, kReadyQuery), BridgeStatus::NotConnected);
    // Refused without using up a counter: the two commands sent below carry 1 and 2.
    EXPECT_EQ(server.Send(3, QByteArray(int(kBridgeMaxFrameBytes) + 1, 0)), BridgeStatus::TooLong);

    ASSERT_EQ(server.Send(3, kReadyQuery), BridgeStatus::Ok);  // never answered
    EXPECT_EQ(server.Receive(3, buf), BridgeStatus::TimedOut);

    ASSERT_EQ(server.Send(3, kReadyQuery), BridgeStatus::Ok);
    // The first Next takes the command that timed out off the stream, the second takes the one to
    // be answered.
    ASSERT_TRUE(p->Next());
    ASSERT_TRUE(p->Next());
    // The counter matches the open command, so the length alone makes Receive refuse it.
    p->Write(2 | kBridgeAnswerFlag, Bytes({3, 0x46, 0x20}));   // short answer
    EXPECT_EQ(server.Receive(3, buf), BridgeStatus::WrongLength);
    EXPECT_EQ(Hex(buf), "00 00 00 00 00 00");

    ASSERT_EQ(server.Send(3, kReadyQuery), BridgeStatus::Ok);
    p.reset();
    // Receive finds the closed connection by itself; the disconnect signal is awaited only
    // afterwards.
    EXPECT_EQ(server.Receive(3, buf), BridgeStatus::Closed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return disconnected.count() == 1; }, 5000));
    EXPECT_EQ(server.Send(3, kReadyQuery), BridgeStatus::NotConnected);
}

TEST_F(BridgeServerTest, ClosingTheServerClosesItsClients) {
    auto p = Admitted();
    {
        BridgeServer other;
        const quint16 otherPort = quint16(other.Start(33));
        ASSERT_GT(otherPort, 0);
        other.Authorize(3, token);
        auto q = RawPeer::ConnectTo(otherPort);
        q->Hello(token, 3);
        // Takes the acknowledgement, which shows the peer was signed in before its server goes
        // away.
        ASSERT_TRUE(q->Next());
        // Carries the inner server's client out of the block. At the closing brace q, now the
        // fixture's client, is destroyed first and then the inner server.
        p.swap(q);
    }
    EXPECT_TRUE(p->WaitClosed());
}

TEST_F(BridgeServerTest, IdleConnectionsNeverKeepATokenClientOut) {
    // Holds the sockets open from the peers' side, so a close seen later comes from the server.
    std::vector<std::unique_ptr<RawPeer>> idle;
    for (int i = 0; i < 40; ++i) {
        idle.push_back(RawPeer::ConnectTo(port));
        ASSERT_TRUE(idle.back());
    }
    auto client = Admitted(3);
    ASSERT_TRUE(client);
    // Every idle connection goes: the oldest at once, the last few after the hello time-out.
    for (auto& p : idle) EXPECT_TRUE(p->WaitClosed(10000));
    EXPECT_EQ(connected.count(), 1);
    // Asked after all the idle connections are gone, to show that clearing them left the admitted
    // client alone.
    client->Write(1, kReadyQuery);
    const auto answer = client->Next();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Counter, 1 | kBridgeAnswerFlag);
    // The idle peers never signed in, so their closing must not be reported as clients leaving.
    EXPECT_EQ(disconnected.count(), 0);
}

TEST_F(BridgeServerTest, SilentConnectionIsClosed) {
    auto p = RawPeer::ConnectTo(port);
    // The peer sends nothing at all, so the server has to end the connection on its own hello
    // time-out, well within the ten seconds allowed.
    EXPECT_TRUE(p->WaitClosed(10000));
    EXPECT_EQ(connected.count(), 0);
}
