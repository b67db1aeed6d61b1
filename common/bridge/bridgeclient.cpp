// common/bridge/bridgeclient.cpp
#include "common/bridge/bridgeclient.h"

#include <QSocketNotifier>
#include <algorithm>

#include "common/bridge/bridgeframe.h"
#include "common/bridge/bridgesocket.h"
#include "common/bridge/bridgetoken.h"

namespace Platform {

namespace {
// Limit for the writes of Send and Reply; the hello in Connect gets what is left of the caller's
// own time-out instead.
constexpr int kWriteTimeoutMs = 2000;
// Most commands that Receive sets aside while a handler runs; further ones are dropped.
constexpr std::size_t kMaxDeferred = 8;
}  // namespace

BridgeClient::BridgeClient(QObject* parent) : QObject(parent) {}

BridgeClient::~BridgeClient() {
    // Deleted at once, before the members go, so the notifier is gone by the time m_socket
    // releases the descriptor it watches.
    delete m_notifier;
}

// One deadline covers the TCP connection, the hello and the wait for admission. The socket stays
// in a local variable until the server has answered, so a failed attempt leaves the client closed
// and not half connected.
qint32 BridgeClient::Connect(qint32 TcpPort, qint32 ClientId, qint32 Timeout) {
    // Tested before Close, so a call turned away as Busy leaves the current connection as it is; a
    // bad argument or token below has already closed it.
    if (m_dispatching || m_receiving) return BridgeStatus::Busy;
    Close();
    const std::optional<BridgeToken> token = BridgeTokenFromHex(qgetenv(kBridgeTokenEnv));
    if (!token || TcpPort < 1 || TcpPort > 65535 || ClientId < 0 || ClientId > 255 || Timeout < 0)
        return BridgeStatus::Refused;
    const QDeadlineTimer deadline(Timeout);
    bool timedOut = false;
    const int fd = ConnectToLoopback(quint16(TcpPort), deadline, timedOut);
    if (fd < 0) return timedOut ? BridgeStatus::TimedOut : BridgeStatus::Refused;
    auto socket = std::make_unique<BridgeSocket>(fd);

    // The hello is the token followed by the client id in a single byte, hence the limit of 255.
    // It goes out with counter 0, which no request uses because Send counts from 1.
    std::vector<quint8> hello(token->begin(), token->end());
    hello.push_back(quint8(ClientId));
    if (!socket->Write(0, hello, int(std::max<qint64>(deadline.remainingTime(), 0))))
        return BridgeStatus::Refused;
    // WouldBlock waits for more and reads again; the break in the Message case leaves only the
    // switch, so the check below it runs.
    for (;;) {
        BridgeMessage m;
        switch (socket->Read(m)) {
        case BridgeSocket::ReadResult::Closed: return BridgeStatus::Refused;
        case BridgeSocket::ReadResult::WouldBlock:
            if (!socket->WaitReadable(deadline)) return BridgeStatus::TimedOut;
            continue;
        case BridgeSocket::ReadResult::Message: break;
        }
        // Admission is the answer to counter 0: the flag alone, with an empty frame.
        if (m.Counter != kBridgeAnswerFlag || !m.Frame.empty()) return BridgeStatus::Refused;
        break;
    }

    m_socket = std::move(socket);
    m_clientId = ClientId;
    m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { Pump(); });
    return BridgeStatus::Ok;
}

void BridgeClient::Disconnect() { Close(); }

// Raising m_generation tells code further up the stack, which saved the older value, that its
// connection is gone. The counters return to 0, so the next connection numbers its requests from 1
// again.
void BridgeClient::Close() {
    ++m_generation;
    if (m_notifier) {
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();  // we may be inside its activation
        m_notifier = nullptr;
    }
    m_socket.reset();
    m_clientId = -1;
    m_lastRequest = m_lastCommand = 0;
    m_awaitedReply.reset();
    m_reply.reset();
    m_pendingCommand.reset();
    m_deferred.clear();
    // HandleMessage and Receive return early once the connection is closed under them, so the
    // flags they set are cleared here.
    m_dispatching = m_receiving = false;
}

// For failures inside Send and Receive: the event comes from the event loop, not from the
// middle of the caller's exchange, and not at all once a new connection was made.
void BridgeClient::AnnounceClosed() {
    Close();
    // Taken after Close, so it stays current until the next Close; a Connect or Disconnect before
    // the event loop runs changes it and the event is dropped.
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (m_generation == generation) emit ServerDisconnected();
        },
        Qt::QueuedConnection);
}

// Handles deferred commands before reading the socket, because they arrived earlier. The
// conditions are tested again each round, since a handler may have closed the connection.
void BridgeClient::Pump() {
    while (m_socket && !m_dispatching && !m_receiving) {
        BridgeMessage m;
        if (!m_deferred.empty()) {
            m = std::move(m_deferred.front());
            m_deferred.pop_front();
        } else {
            switch (m_socket->Read(m)) {
            case BridgeSocket::ReadResult::WouldBlock: return;
            case BridgeSocket::ReadResult::Closed:
                // Closed before the event is raised, so a handler can call Connect at once;
                // nothing of the old connection is touched afterwards.
                Close();
                emit ServerDisconnected();
                return;
            case BridgeSocket::ReadResult::Message: break;
            }
        }
        HandleMessage(std::move(m));
    }
}

void BridgeClient::HandleMessage(BridgeMessage m) {
    if (m.Counter & kBridgeAnswerFlag) {
        // With request 5 awaited, only counter 5 with the flag set matches; an answer to request 4
        // falls through.
        if (m_awaitedReply && m.Counter == (*m_awaitedReply | kBridgeAnswerFlag))
            m_reply = std::move(m.Frame);
        return;  // a late reply to an abandoned request is dropped
    }
    const std::optional<BridgeFrame> f = DecodeBridgeFrame(m.Frame);
    // A dropped command gets no answer and leaves m_lastCommand alone. After command 7, another 7
    // or a 6 is dropped here.
    if (!f || f->Slot != m_clientId || m.Counter <= m_lastCommand) return;
    m_lastCommand = m.Counter;
    m_pendingCommand = m.Counter;
    const quint64 generation = m_generation;
    m_dispatching = true;
    // Keeps unread data from activating the notifier again if the handler runs an event loop of
    // its own.
    m_notifier->setEnabled(false);
    emit ServerCommandReceived(m.Counter, BridgeByteArray(m.Frame));
    // After a Disconnect in the handler, m_notifier is null, or belongs to a new connection if the
    // handler also reconnected, so neither it nor the flag may be touched.
    if (m_generation != generation) return;
    m_dispatching = false;
    m_notifier->setEnabled(true);
}

qint32 BridgeClient::Send(const QByteArray& Data) {
    if (!m_socket) return BridgeStatus::NotConnected;
    if (m_receiving) return BridgeStatus::Busy;
    if (std::size_t(Data.size()) > kBridgeMaxFrameBytes) return BridgeStatus::TooLong;
    // A second Send without a Receive gives up the first reply, whose counter no longer matches.
    m_awaitedReply = ++m_lastRequest;
    m_reply.reset();
    if (!m_socket->Write(m_lastRequest, BridgeBytes(Data), kWriteTimeoutMs)) {
        AnnounceClosed();
        return BridgeStatus::Closed;
    }
    return BridgeStatus::Ok;
}

// Reads the socket itself until HandleMessage has stored the awaited reply or the time is up. If
// Pump already took the reply in after Send, the loop does not run at all.
qint32 BridgeClient::Receive(QByteArray& Buffer) {
    if (!m_socket) return BridgeStatus::NotConnected;
    if (m_receiving) return BridgeStatus::Busy;
    if (!m_awaitedReply) return BridgeStatus::NothingPending;
    const quint64 generation = m_generation;
    const QDeadlineTimer deadline(m_replyTimeoutMs);
    m_receiving = true;
    while (!m_reply && !deadline.hasExpired()) {
        BridgeMessage m;
        const BridgeSocket::ReadResult r = m_socket->Read(m);
        if (r == BridgeSocket::ReadResult::Closed) {
            AnnounceClosed();
            return BridgeStatus::Closed;
        }
        if (r == BridgeSocket::ReadResult::WouldBlock) {
            if (!m_socket->WaitReadable(deadline)) break;
        } else if (m_dispatching && !(m.Counter & kBridgeAnswerFlag)) {
            // Here Receive was called by a handler that Pump started. Raising another command
            // would nest handlers and replace the pending counter, so it waits in the queue;
            // answers still go to HandleMessage.
            if (m_deferred.size() < kMaxDeferred) m_deferred.push_back(std::move(m));
        } else {
            HandleMessage(std::move(m));
            if (m_generation != generation) return BridgeStatus::Closed;  // handler disconnected
        }
    }
    qint32 status = BridgeStatus::TimedOut;
    if (m_reply) {
        status = std::size_t(Buffer.size()) == m_reply->size() ? BridgeStatus::Ok
                                                               : BridgeStatus::WrongLength;
        if (status == BridgeStatus::Ok) Buffer = BridgeByteArray(*m_reply);
    }
    m_receiving = false;
    // Cleared after a time-out or a wrong length too, so a late answer matches nothing and another
    // Receive returns NothingPending.
    m_awaitedReply.reset();
    m_reply.reset();
    // These commands have already left the socket, so the notifier may not fire for them. The call
    // is queued because Pump does nothing while the calling handler is still running.
    if (!m_deferred.empty())
        QMetaObject::invokeMethod(this, [this] { Pump(); }, Qt::QueuedConnection);
    return status;
}

// Has no Busy check, because a handler raised from inside Receive must be able to answer.
qint32 BridgeClient::Reply(const QByteArray& Data) {
    if (!m_socket) return BridgeStatus::NotConnected;
    if (!m_pendingCommand) return BridgeStatus::NothingPending;
    if (std::size_t(Data.size()) > kBridgeMaxFrameBytes) return BridgeStatus::TooLong;
    const quint64 counter = *m_pendingCommand | kBridgeAnswerFlag;
    // Forgotten before the write, so a command is answered at most once. The length test comes
    // earlier, so after TooLong a shorter answer can still be sent.
    m_pendingCommand.reset();
    if (!m_socket->Write(counter, BridgeBytes(Data), kWriteTimeoutMs)) {
        AnnounceClosed();
        return BridgeStatus::Closed;
    }
    return BridgeStatus::Ok;
}

}  // namespace Platform
