// common/bridge/bridgeclient.h — the bridge client of eqwizard.
#pragma once
#include <QByteArray>
#include <QObject>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "common/bridge/bridgemessage.h"

class QSocketNotifier;

namespace Platform {

class BridgeSocket;

// One connection to rackpilot's BridgeServer on 127.0.0.1. Connect presents the token found
// in the environment variable kBridgeTokenEnv. Server commands are raised as
// ServerCommandReceived only when they are a BridgeFrame whose byte 0 is this client's id and
// whose counter is above the last accepted one; the handler answers with Reply.
//
// Everything runs on the thread that owns the object. Send and Receive never run an event
// loop. While Receive waits, a server command is raised from inside Receive, so that the
// server's wait for its echo and ours for the reply cannot block each other; within that
// handler Send and Receive return Busy, so no second exchange starts in the middle.
class BridgeClient : public QObject {
    Q_OBJECT
public:
    explicit BridgeClient(QObject* parent = nullptr);
    ~BridgeClient() override;

    // Connects to 127.0.0.1:TcpPort as client ClientId (0..255) and waits, Timeout ms in all,
    // until the server has admitted the token. 0 = connected; Refused (bad argument, no or
    // malformed token, connection refused or dropped by the server), TimedOut, Busy (called
    // from a handler). An existing connection is closed first.
    qint32 Connect(qint32 TcpPort, qint32 ClientId, qint32 Timeout);

    // Closes the connection; raises no event.
    void Disconnect();

    // Sends one request. 0 = sent; NotConnected, TooLong, Busy, Closed.
    qint32 Send(const QByteArray& Data);

    // Waits for the reply to the last Send. Buffer's size is the expected length; on 0 it
    // holds the reply. NotConnected, NothingPending, TimedOut, WrongLength (the reply had
    // another length; Buffer unchanged), Busy, Closed. A reply that comes after its time-out
    // is discarded, never taken for the reply of a later request.
    qint32 Receive(QByteArray& Buffer);

    // Answers the latest accepted server command. 0 = sent; NotConnected, NothingPending,
    // TooLong, Closed.
    qint32 Reply(const QByteArray& Data);

    void SetReplyTimeout(int ms) { m_replyTimeoutMs = ms; }

signals:
    void ServerCommandReceived(quint64 CmdCounter, const QByteArray& Data);
    // The server closed the connection (not raised by Disconnect).
    void ServerDisconnected();

private:
    void Pump();
    void HandleMessage(BridgeMessage m);
    void Close();
    void AnnounceClosed();

    std::unique_ptr<BridgeSocket> m_socket;
    QSocketNotifier* m_notifier = nullptr;
    quint64 m_generation = 0;  // grows with every Close, so a handler's Disconnect is noticed
    qint32 m_clientId = -1;
    quint64 m_lastRequest = 0;
    std::optional<quint64> m_awaitedReply;
    std::optional<std::vector<quint8>> m_reply;
    quint64 m_lastCommand = 0;
    std::optional<quint64> m_pendingCommand;
    std::deque<BridgeMessage> m_deferred;  // server commands read while a handler ran
    bool m_dispatching = false;
    bool m_receiving = false;
    int m_replyTimeoutMs = 30000;
};

}  // namespace Platform
