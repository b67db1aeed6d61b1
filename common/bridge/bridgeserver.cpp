// common/bridge/bridgeserver.cpp
#include "common/bridge/bridgeserver.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <deque>

#include "common/bridge/bridgeframe.h"
#include "common/bridge/bridgesocket.h"

namespace Platform {

namespace {
// Connections that have not presented a token yet are kept apart from the client slots: at most
// kMaxUnsigned at a time (a new one pushes out the oldest), each closed when its hello has not
// come within kHelloTimeoutMs. Any local process can open them; none can keep a tool out.
constexpr int kHelloTimeoutMs = 2000;
constexpr std::size_t kMaxUnsigned = 8;
constexpr int kWriteTimeoutMs = 2000;
// Requests kept while Receive waits; a well-behaved tool has at most one outstanding.
constexpr std::size_t kMaxDeferred = 8;
// Messages handled per wake-up, so that a client that keeps sending cannot starve the GUI.
constexpr int kMaxPerPump = 32;
}  // namespace

struct BridgeServer::Connection {
    quint64 Serial = 0;
    std::unique_ptr<BridgeSocket> Socket;
    QSocketNotifier* Notifier = nullptr;
    qint32 ConnId = -1;  // -1 until the hello was accepted
    quint64 LastRequest = 0;
    std::optional<quint64> PendingRequest;  // counter of the request Reply answers
    quint64 LastCommand = 0;
    std::optional<quint64> AwaitedAnswer;   // counter of the command Receive waits for
    std::optional<std::vector<quint8>> Answer;
    std::deque<BridgeMessage> Deferred;     // requests read while Receive waited
    bool Dispatching = false;
    bool Receiving = false;
};

BridgeServer::BridgeServer(QObject* parent) : QObject(parent) {}

BridgeServer::~BridgeServer() {
    for (const auto& c : m_conns) delete c->Notifier;
    m_conns.clear();
    CloseSocket(m_listenFd);
}

qint32 BridgeServer::Start(qint32 MaxClients) {
    if (m_listenFd >= 0 || MaxClients < 1 || MaxClients > 256) return 0;
    quint16 port = 0;
    m_listenFd = ListenOnLoopback(port);
    if (m_listenFd < 0) return 0;
    m_maxClients = MaxClients;
    m_tokens.assign(std::size_t(MaxClients), std::nullopt);
    m_listenNotifier = new QSocketNotifier(qintptr(m_listenFd), QSocketNotifier::Read, this);
    connect(m_listenNotifier, &QSocketNotifier::activated, this, [this] { AcceptPending(); });
    return port;
}

void BridgeServer::Authorize(qint32 ConnId, const BridgeToken& Token) {
    if (ConnId >= 0 && ConnId < m_maxClients) m_tokens[std::size_t(ConnId)] = Token;
}

BridgeServer::Connection* BridgeServer::Find(quint64 serial) const {
    for (const auto& c : m_conns)
        if (c->Serial == serial) return c.get();
    return nullptr;
}

BridgeServer::Connection* BridgeServer::FindClient(qint32 connId) const {
    if (connId < 0) return nullptr;
    for (const auto& c : m_conns)
        if (c->ConnId == connId) return c.get();
    return nullptr;
}

void BridgeServer::AcceptPending() {
    for (;;) {
        const int fd = AcceptOnLoopback(m_listenFd);
        if (fd < 0) return;
        DropOldestUnsignedBeyond(kMaxUnsigned - 1);
        auto c = std::make_unique<Connection>();
        const quint64 serial = m_nextSerial++;
        c->Serial = serial;
        c->Socket = std::make_unique<BridgeSocket>(fd);
        c->Notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
        connect(c->Notifier, &QSocketNotifier::activated, this, [this, serial] { Pump(serial); });
        m_conns.push_back(std::move(c));
        QTimer::singleShot(kHelloTimeoutMs, this, [this, serial] {
            const Connection* c = Find(serial);
            if (c && c->ConnId < 0 && !c->Dispatching) Drop(serial);
        });
        // A hello that came with the connection signs it in at once, before later arrivals of
        // a burst could push it out.
        Pump(serial);
    }
}

void BridgeServer::DropOldestUnsignedBeyond(std::size_t keep) {
    std::size_t unsignedCount = 0;
    for (const auto& c : m_conns) unsignedCount += c->ConnId < 0 ? 1 : 0;
    while (unsignedCount > keep) {
        const auto it = std::find_if(m_conns.begin(), m_conns.end(), [](const auto& c) {
            return c->ConnId < 0 && !c->Dispatching;
        });
        if (it == m_conns.end()) return;
        Drop((*it)->Serial);
        --unsignedCount;
    }
}

void BridgeServer::Pump(quint64 serial) {
    for (int handled = 0;; ++handled) {
        Connection* c = Find(serial);
        if (!c || c->Dispatching || c->Receiving) return;
        if (handled == kMaxPerPump) return PumpLater(serial);  // let other events run
        BridgeMessage m;
        if (!c->Deferred.empty()) {
            m = std::move(c->Deferred.front());
            c->Deferred.pop_front();
        } else {
            switch (c->Socket->Read(m)) {
            case BridgeSocket::ReadResult::WouldBlock: return;
            case BridgeSocket::ReadResult::Closed: Drop(serial); return;
            case BridgeSocket::ReadResult::Message: break;
            }
        }
        if (c->ConnId < 0)
            HandleHello(serial, m);
        else
            HandleMessage(serial, std::move(m));
    }
}

// Hello: counter 0, 16 token bytes, the claimed client id.
void BridgeServer::HandleHello(quint64 serial, const BridgeMessage& m) {
    Connection* c = Find(serial);
    if (m.Counter != 0 || m.Frame.size() != kBridgeHelloBytes) return Drop(serial);
    const qint32 id = m.Frame[16];
    BridgeToken token{};
    std::copy_n(m.Frame.begin(), token.size(), token.begin());
    if (id >= m_maxClients || !m_tokens[std::size_t(id)] ||
        !SameBridgeToken(*m_tokens[std::size_t(id)], token) || FindClient(id))
        return Drop(serial);
    if (!c->Socket->Write(kBridgeAnswerFlag, {}, kWriteTimeoutMs)) return Drop(serial);
    c->ConnId = id;
    Dispatch(serial, [this, id] { emit ClientConnected(id); });
}

void BridgeServer::HandleMessage(quint64 serial, BridgeMessage m) {
    Connection* c = Find(serial);
    if (m.Counter & kBridgeAnswerFlag) {
        if (c->AwaitedAnswer && m.Counter == (*c->AwaitedAnswer | kBridgeAnswerFlag))
            c->Answer = std::move(m.Frame);
        return;  // an answer nobody waits for is dropped
    }
    const std::optional<BridgeFrame> f = DecodeBridgeFrame(m.Frame);
    if (!f || f->Slot != c->ConnId || m.Counter <= c->LastRequest) return;
    c->LastRequest = m.Counter;
    c->PendingRequest = m.Counter;
    const qint32 id = c->ConnId;
    const QByteArray data = BridgeByteArray(m.Frame);
    Dispatch(serial, [&] { emit ClientCommandReceived(id, m.Counter, data); });
}

// Raises one event with the connection's notifier off, so that a handler that runs an event
// loop (a message box) does not get the next request of the same client in the middle.
template <typename F>
void BridgeServer::Dispatch(quint64 serial, F&& raise) {
    Connection* c = Find(serial);
    c->Dispatching = true;
    c->Notifier->setEnabled(false);
    raise();
    if ((c = Find(serial))) {
        c->Dispatching = false;
        c->Notifier->setEnabled(true);
    }
}

void BridgeServer::Drop(quint64 serial) {
    const auto it = std::find_if(m_conns.begin(), m_conns.end(),
                                 [serial](const auto& c) { return c->Serial == serial; });
    if (it == m_conns.end()) return;
    const std::unique_ptr<Connection> c = std::move(*it);
    m_conns.erase(it);
    c->Notifier->setEnabled(false);
    c->Notifier->deleteLater();  // we may be inside its activation
    if (c->ConnId >= 0) {
        const qint32 id = c->ConnId;
        QMetaObject::invokeMethod(this, [this, id] { emit ClientDisconnected(id); },
                                  Qt::QueuedConnection);
    }
}

void BridgeServer::PumpLater(quint64 serial) {
    QMetaObject::invokeMethod(this, [this, serial] { Pump(serial); }, Qt::QueuedConnection);
}

qint32 BridgeServer::Send(qint32 ConnId, const QByteArray& Data) {
    Connection* c = FindClient(ConnId);
    if (!c) return BridgeStatus::NotConnected;
    if (c->Receiving) return BridgeStatus::Busy;
    if (std::size_t(Data.size()) > kBridgeMaxFrameBytes) return BridgeStatus::TooLong;
    c->AwaitedAnswer = ++c->LastCommand;
    c->Answer.reset();
    if (!c->Socket->Write(c->LastCommand, BridgeBytes(Data), kWriteTimeoutMs)) {
        Drop(c->Serial);
        return BridgeStatus::Closed;
    }
    return BridgeStatus::Ok;
}

qint32 BridgeServer::Receive(qint32 ConnId, QByteArray& Buffer) {
    Connection* c = FindClient(ConnId);
    if (!c) return BridgeStatus::NotConnected;
    if (c->Receiving) return BridgeStatus::Busy;
    if (!c->AwaitedAnswer) return BridgeStatus::NothingPending;
    const quint64 serial = c->Serial;
    const quint64 wanted = *c->AwaitedAnswer | kBridgeAnswerFlag;
    const QDeadlineTimer deadline(m_answerTimeoutMs);
    c->Receiving = true;
    qint32 status = BridgeStatus::TimedOut;
    while (!c->Answer && !deadline.hasExpired()) {
        BridgeMessage m;
        const BridgeSocket::ReadResult r = c->Socket->Read(m);
        if (r == BridgeSocket::ReadResult::Closed) {
            Drop(serial);
            return BridgeStatus::Closed;
        }
        if (r == BridgeSocket::ReadResult::WouldBlock) {
            if (!c->Socket->WaitReadable(deadline)) break;
        } else if (m.Counter == wanted) {
            c->Answer = std::move(m.Frame);
        } else if (!(m.Counter & kBridgeAnswerFlag) && c->Deferred.size() < kMaxDeferred) {
            c->Deferred.push_back(std::move(m));
        }
    }
    if (c->Answer) {
        status = std::size_t(Buffer.size()) == c->Answer->size() ? BridgeStatus::Ok
                                                                 : BridgeStatus::WrongLength;
        if (status == BridgeStatus::Ok) Buffer = BridgeByteArray(*c->Answer);
    }
    c->Receiving = false;
    c->AwaitedAnswer.reset();
    c->Answer.reset();
    if (!c->Deferred.empty()) PumpLater(serial);
    return status;
}

qint32 BridgeServer::Reply(qint32 ConnId, const QByteArray& Data) {
    Connection* c = FindClient(ConnId);
    if (!c) return BridgeStatus::NotConnected;
    if (!c->PendingRequest) return BridgeStatus::NothingPending;
    if (std::size_t(Data.size()) > kBridgeMaxFrameBytes) return BridgeStatus::TooLong;
    const quint64 counter = *c->PendingRequest | kBridgeAnswerFlag;
    c->PendingRequest.reset();
    if (!c->Socket->Write(counter, BridgeBytes(Data), kWriteTimeoutMs)) {
        Drop(c->Serial);
        return BridgeStatus::Closed;
    }
    return BridgeStatus::Ok;
}

}  // namespace Platform
