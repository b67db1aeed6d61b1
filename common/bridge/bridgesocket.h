// common/bridge/bridgesocket.h — loopback TCP sockets carrying bridge messages, shared by
// the server and the client. Sockets are non-blocking; waits use poll() and never run an
// event loop.
#pragma once
#include <QByteArray>
#include <QDeadlineTimer>
#include <QtGlobal>
#include <span>

#include "common/bridge/bridgemessage.h"

namespace Platform {

class BridgeSocket {
public:
    explicit BridgeSocket(int fd);  // takes ownership of a connected non-blocking socket
    ~BridgeSocket();
    BridgeSocket(const BridgeSocket&) = delete;
    BridgeSocket& operator=(const BridgeSocket&) = delete;

    int Fd() const { return m_fd; }

    enum class ReadResult { Message, WouldBlock, Closed };
    // Reads without waiting, at most up to the end of the current message. Closed: end of
    // stream, a socket error or a length field above the limit; the caller drops the socket.
    ReadResult Read(BridgeMessage& out);

    // Writes the whole message, waiting up to timeoutMs for room. False: the connection is
    // unusable (part of a message may have gone out) and must be dropped.
    bool Write(quint64 counter, std::span<const quint8> frame, int timeoutMs);

    // Waits until bytes (or the end of stream) can be read; false when the deadline passed.
    bool WaitReadable(const QDeadlineTimer& deadline) const;

private:
    int m_fd;
    BridgeMessageReader m_reader;
};

// Listening socket on 127.0.0.1, port chosen by the system; -1 on failure.
int ListenOnLoopback(quint16& port);

// One pending connection of a listening socket as a non-blocking socket; -1 when none.
int AcceptOnLoopback(int listenFd);

// Non-blocking socket connected to 127.0.0.1:port; -1 when refused or not done by the
// deadline (timedOut tells which).
int ConnectToLoopback(quint16 port, const QDeadlineTimer& deadline, bool& timedOut);

void CloseSocket(int fd);

inline std::span<const quint8> BridgeBytes(const QByteArray& a) {
    return {reinterpret_cast<const quint8*>(a.constData()), std::size_t(a.size())};
}
inline QByteArray BridgeByteArray(std::span<const quint8> v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

}  // namespace Platform
