// common/bridge/bridgeserver.h — the bridge server of rackpilot.
#pragma once
#include <QByteArray>
#include <QObject>
#include <memory>
#include <optional>
#include <vector>

#include "common/bridge/bridgemessage.h"
#include "common/bridge/bridgetoken.h"

class QSocketNotifier;

namespace Platform {

// Listens on 127.0.0.1 for the tools rackpilot launched. A client is admitted only when its
// first message is the token that Authorize bound to the client id it claims, and only one
// client per id at a time; anything else closes the connection. Connections that have not
// presented their token have a small limit of their own and 2 s to do so, so they never take
// a client's place. Requests reach the owner as
// ClientCommandReceived only when they are a BridgeFrame (6 bytes or more, byte 1 = 0x46)
// whose byte 0 is the client's own id and whose counter is above the last accepted one.
//
// Everything runs on the thread that owns the object (rackpilot's GUI thread). Reading
// requests never blocks: partial messages wait in the connection until the rest arrives.
// Send, Receive and Reply never run an event loop and never raise an event; only Receive
// waits, at most SetAnswerTimeout milliseconds. A request that arrives while Receive waits is
// raised after Receive has returned, from the event loop; while a handler of one client's
// event runs, that client raises no further event.
class BridgeServer : public QObject {
    Q_OBJECT
public:
    explicit BridgeServer(QObject* parent = nullptr);
    ~BridgeServer() override;  // closes every connection without raising events

    // Starts listening for up to MaxClients (1..256) clients, client ids 0..MaxClients-1.
    // Returns the TCP port, or 0 when the server did not start (or had already started).
    qint32 Start(qint32 MaxClients);

    // Binds the token a client must present to connect as ConnId; replaces an earlier token
    // for that id. A client already connected stays connected.
    void Authorize(qint32 ConnId, const BridgeToken& Token);

    // Sends Data to client ConnId as a server command. 0 = sent; NotConnected, TooLong, Busy
    // (inside Receive), Closed (the connection broke and was dropped).
    qint32 Send(qint32 ConnId, const QByteArray& Data);

    // Waits for the client's answer to the last Send. Buffer's size is the expected length;
    // on 0 it holds the answer. NotConnected, NothingPending, TimedOut, WrongLength (the
    // answer had another length; Buffer unchanged), Closed.
    qint32 Receive(qint32 ConnId, QByteArray& Buffer);

    // Answers the client's latest accepted request (empty Data is a valid answer). 0 = sent;
    // NotConnected, NothingPending (no request waits, e.g. already answered), TooLong, Closed.
    qint32 Reply(qint32 ConnId, const QByteArray& Data);

    void SetAnswerTimeout(int ms) { m_answerTimeoutMs = ms; }

signals:
    void ClientConnected(qint32 ConnId);
    void ClientDisconnected(qint32 ConnId);
    // CmdCounter grows with every request the client sends; Data is the whole BridgeFrame.
    void ClientCommandReceived(qint32 ConnId, quint64 CmdCounter, const QByteArray& Data);

private:
    struct Connection;
    Connection* Find(quint64 serial) const;
    Connection* FindClient(qint32 connId) const;
    void AcceptPending();
    void DropOldestUnsignedBeyond(std::size_t keep);
    void Pump(quint64 serial);
    void HandleHello(quint64 serial, const BridgeMessage& m);
    void HandleMessage(quint64 serial, BridgeMessage m);
    template <typename F>
    void Dispatch(quint64 serial, F&& raise);
    void Drop(quint64 serial);
    void PumpLater(quint64 serial);

    int m_listenFd = -1;
    QSocketNotifier* m_listenNotifier = nullptr;
    qint32 m_maxClients = 0;
    std::vector<std::optional<BridgeToken>> m_tokens;
    std::vector<std::unique_ptr<Connection>> m_conns;
    quint64 m_nextSerial = 1;
    int m_answerTimeoutMs = 2000;
};

}  // namespace Platform
