// Test helpers: a bare loopback peer that writes exactly the bytes a test gives it, a bridge
// server on its own thread for client tests, and hex formatting.
#pragma once
#include <QByteArray>
#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/bridge/bridgemessage.h"
#include "common/bridge/bridgeserver.h"
#include "common/bridge/bridgesocket.h"
#include "common/bridge/bridgetoken.h"

namespace BridgeTest {

std::string Hex(std::span<const quint8> bytes);
std::string Hex(const QByteArray& bytes);
QByteArray Bytes(std::initializer_list<int> values);

class RawPeer {
public:
    explicit RawPeer(int fd) : m_socket(std::make_unique<Platform::BridgeSocket>(fd)) {}
    static std::unique_ptr<RawPeer> ConnectTo(quint16 port);  // nullptr when refused

    void WriteRaw(std::span<const quint8> bytes);
    void Write(quint64 counter, const QByteArray& frame);
    void Hello(const Platform::BridgeToken& token, quint8 clientId);
    // Ends this side's writing; the other side sees the end of stream.
    void FinishWriting();

    // Next whole message; the event loop of this thread runs while waiting. nullopt on
    // time-out or when the connection closed (Closed() tells).
    std::optional<Platform::BridgeMessage> Next(int timeoutMs = 5000);
    // Same without an event loop, for peers on a thread of their own.
    std::optional<Platform::BridgeMessage> NextBlocking(int timeoutMs = 5000);
    // Waits (event loop running) until the other side closed the connection.
    bool WaitClosed(int timeoutMs = 5000);
    bool Closed() const { return m_closed; }

private:
    std::unique_ptr<Platform::BridgeSocket> m_socket;
    bool m_closed = false;
};

// A BridgeServer living on a worker thread, so that a client on the test thread can block in
// Connect, Send and Receive. Events are recorded; requests go to OnRequest, which runs on the
// worker thread.
class ServerThread {
public:
    ServerThread();
    ~ServerThread();
    // Runs f on the worker thread and waits for it.
    void Run(const std::function<void(Platform::BridgeServer&)>& f);
    // Runs f on the worker thread without waiting.
    void Post(const std::function<void(Platform::BridgeServer&)>& f);
    // Ends the server with its connections, as rackpilot's end does; the next Run starts a
    // new one.
    void Close();

    quint16 Port = 0;
    std::function<void(Platform::BridgeServer&, qint32, quint64, const QByteArray&)> OnRequest;
    std::atomic<int> Connected{0};
    std::atomic<int> Disconnected{0};
    std::atomic<int> Requests{0};

private:
    QThread m_thread;
    QObject* m_context = nullptr;  // lives on m_thread
    Platform::BridgeServer* m_server = nullptr;
};

}  // namespace BridgeTest
