/*
 * Lets a test drive the bridge protocol from either end. RawPeer holds a loopback socket and sends
 * framed messages or raw bytes, while its reads return one whole message at a time and remember in
 * m_closed that the connection ended. ServerThread is the opposite end: its server is created,
 * used and deleted on the worker thread, and calls reach it as queued invocations on m_context.
 * Run, Close and the destructor block until the worker has finished, so none of them may be called
 * from the worker thread itself, OnRequest included.
 */
#include "common/bridge/tests/rawpeer.h"

#include <QTest>
#include <cstdio>
#include <sys/socket.h>

namespace BridgeTest {

using namespace Platform;

std::string Hex(std::span<const quint8> bytes) {
    std::string s;
    char b[4];
    for (quint8 v : bytes) {
        // Two digits and the terminating zero need three of the four bytes; 0x0F, 0xA0 becomes "0F
        // A0".
        std::snprintf(b, sizeof b, "%02X", v);
        if (!s.empty()) s += ' ';
        s += b;
    }
    return s;
}

std::string Hex(const QByteArray& bytes) { return Hex(Platform::BridgeBytes(bytes)); }

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray a;
    // Going through quint8 keeps the low eight bits, so 0xF0 can be written as a plain int
    // although char may be signed.
    for (int v : values) a.append(char(quint8(v)));
    return a;
}

std::unique_ptr<RawPeer> RawPeer::ConnectTo(quint16 port) {
    bool timedOut = false;
    const int fd = ConnectToLoopback(port, QDeadlineTimer(5000), timedOut);
    return fd < 0 ? nullptr : std::make_unique<RawPeer>(fd);
}

void RawPeer::WriteRaw(std::span<const quint8> bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may accept only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error return; otherwise SIGPIPE would end the test process.
        const ssize_t n = ::send(m_socket->Fd(), bytes.data() + sent, bytes.size() - sent,
                                 MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += std::size_t(n);
    }
}

// Only the sending half is shut, so replies can still be read afterwards.
void RawPeer::FinishWriting() { ::shutdown(m_socket->Fd(), SHUT_WR); }

void RawPeer::Write(quint64 counter, const QByteArray& frame) {
    WriteRaw(EncodeBridgeMessage(counter, Platform::BridgeBytes(frame)));
}

void RawPeer::Hello(const BridgeToken& token, quint8 clientId) {
    // The greeting is the token's bytes followed by one client id byte, sent as a message with
    // counter 0.
    QByteArray hello = BridgeByteArray(token);
    hello.append(char(clientId));
    Write(0, hello);
}

std::optional<BridgeMessage> RawPeer::Next(int timeoutMs) {
    std::optional<BridgeMessage> got;
    const bool done = QTest::qWaitFor(
        [&] {
            BridgeMessage m;
            switch (m_socket->Read(m)) {
            case BridgeSocket::ReadResult::Message: got = std::move(m); return true;
            case BridgeSocket::ReadResult::Closed: m_closed = true; return true;
            case BridgeSocket::ReadResult::WouldBlock: return false;
            }
            return false;
        },
        timeoutMs);
    // The outcome is already in got and m_closed; a time-out leaves both as they were.
    Q_UNUSED(done);
    return got;
}

std::optional<BridgeMessage> RawPeer::NextBlocking(int timeoutMs) {
    // Set once, outside the loop, so that data arriving in pieces does not extend the total wait.
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        BridgeMessage m;
        switch (m_socket->Read(m)) {
        case BridgeSocket::ReadResult::Message: return m;
        case BridgeSocket::ReadResult::Closed: m_closed = true; return std::nullopt;
        case BridgeSocket::ReadResult::WouldBlock:
            if (!m_socket->WaitReadable(deadline)) return std::nullopt;
        }
    }
}

bool RawPeer::WaitClosed(int timeoutMs) {
    // Messages still arriving are read and dropped. Each one restarts timeoutMs, so the whole wait
    // can last longer than that.
    while (!m_closed && Next(timeoutMs)) {
    }
    return m_closed;
}

ServerThread::ServerThread() {
    m_thread.start();
    // Created here and then moved, because an object can only be pushed to another thread from the
    // one it lives on.
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    Run([](BridgeServer&) {});  // m_server is created by the first Run
}

ServerThread::~ServerThread() {
    // QObjects must be deleted on their own thread while its event loop still runs, so this comes
    // before quit; wait then ensures the QThread is not destroyed while running.
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            delete m_server;
            delete m_context;
        },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void ServerThread::Run(const std::function<void(BridgeServer&)>& f) {
    QMetaObject::invokeMethod(
        m_context,
        [this, f] {
            // Creating the server inside the invocation makes it belong to the worker thread.
            // After Close this happens again: Port is set anew, while the counters go on from
            // their old values.
            if (!m_server) {
                m_server = new BridgeServer;
                Port = quint16(m_server->Start(33));
                // With m_server as context the handlers run on the worker thread and the
                // connections go away with the server.
                QObject::connect(m_server, &BridgeServer::ClientConnected, m_server,
                                 [this](qint32) { ++Connected; });
                QObject::connect(m_server, &BridgeServer::ClientDisconnected, m_server,
                                 [this](qint32) { ++Disconnected; });
                QObject::connect(m_server, &BridgeServer::ClientCommandReceived, m_server,
                                 [this](qint32 id, quint64 counter, const QByteArray& data) {
                                     ++Requests;
                                     if (OnRequest) OnRequest(*m_server, id, counter, data);
                                 });
            }
            f(*m_server);
        },
        Qt::BlockingQueuedConnection);
}

void ServerThread::Close() {
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            delete m_server;
            // Null makes the next Run build a new server and turns the destructor's delete into a
            // no-op.
            m_server = nullptr;
        },
        Qt::BlockingQueuedConnection);
}

void ServerThread::Post(const std::function<void(BridgeServer&)>& f) {
    // f is copied, but whatever it refers to must live until the worker gets to it. Unlike Run
    // this creates no server, so after Close a Run has to come first.
    QMetaObject::invokeMethod(m_context, [this, f] { f(*m_server); }, Qt::QueuedConnection);
}

}  // namespace BridgeTest
