// common/bridge/bridgesocket.cpp
#include "common/bridge/bridgesocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace Platform {

namespace {

// Opens loopback TCP sockets and moves whole bridge messages over them. Listening, accepting and
// connecting yield non-blocking descriptors, which a BridgeSocket then owns and closes. Read feeds
// received bytes to the message reader, which keeps a partial message between calls, while Write
// sends one encoded message to its end. Where a wait is needed, it goes through PollOne and is
// bounded by the caller's deadline.
sockaddr_in LoopbackAddress(quint16 port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Small messages go out at once instead of waiting for the peer's acknowledgement.
void NoDelay(int fd) {
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Returns poll's revents, 0 on time-out.
short PollOne(int fd, short events, const QDeadlineTimer& deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const qint64 left = deadline.remainingTime();
        // A deadline that never expires reports -1, which poll takes as no limit. Longer waits are
        // cut into slices to fit an int: with 90000 ms left, poll waits 60000, returns 0, and the
        // loop goes on with the remaining 30000. An expired deadline still gets one check without
        // waiting.
        const int ms = left < 0 ? -1 : int(std::min<qint64>(left, 60000));
        const int r = ::poll(&p, 1, ms);
        if (r > 0) return p.revents;
        if (r == 0) {
            if (deadline.hasExpired()) return 0;
            continue;
        }
        if (errno != EINTR) return POLLERR;
    }
}

}  // namespace

BridgeSocket::BridgeSocket(int fd) : m_fd(fd) {}

BridgeSocket::~BridgeSocket() { CloseSocket(m_fd); }

BridgeSocket::ReadResult BridgeSocket::Read(BridgeMessage& out) {
    std::array<quint8, 4096> buf;
    for (;;) {
        // The buffer caps each recv at 4096 bytes, so an 8192-byte frame takes at least two
        // rounds.
        const std::size_t want = std::min(m_reader.Wanted(), buf.size());
        const ssize_t n = ::recv(m_fd, buf.data(), want, 0);
        if (n > 0) {
            switch (m_reader.Append(std::span(buf.data(), std::size_t(n)))) {
            case BridgeMessageReader::Result::TooLong: return ReadResult::Closed;
            case BridgeMessageReader::Result::Complete: out = m_reader.Take(); return ReadResult::Message;
            case BridgeMessageReader::Result::NeedMore: continue;
            }
        }
        // At least one byte was asked for, so 0 can only mean that the peer has ended its stream.
        if (n == 0) return ReadResult::Closed;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return ReadResult::WouldBlock;
        return ReadResult::Closed;
    }
}

bool BridgeSocket::Write(quint64 counter, std::span<const quint8> frame, int timeoutMs) {
    const std::vector<quint8> bytes = EncodeBridgeMessage(counter, frame);
    const QDeadlineTimer deadline(timeoutMs);
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE,
        // which ends the process by default. The send may take only part of the bytes, so the next
        // round starts at sent.
        const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const short ev = PollOne(m_fd, POLLOUT, deadline);
            if (ev == 0 || (ev & (POLLERR | POLLHUP | POLLNVAL))) return false;
            continue;
        }
        return false;
    }
    return true;
}

bool BridgeSocket::WaitReadable(const QDeadlineTimer& deadline) const {
    // Error and hang-up events count as readable too, so that the caller's next Read finds out
    // what happened.
    return PollOne(m_fd, POLLIN, deadline) != 0;
}

int ListenOnLoopback(quint16& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in a = LoopbackAddress(0);
    socklen_t len = sizeof a;
    // Binding to port 0 lets the system choose; getsockname then overwrites the address with the
    // port actually taken.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(a.sin_port);
    return fd;
}

int AcceptOnLoopback(int listenFd) {
    for (;;) {
        // On Linux an accepted socket does not inherit the listener's non-blocking mode, so the
        // flags are given again.
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            NoDelay(fd);
            return fd;
        }
        if (errno != EINTR) return -1;
    }
}

int ConnectToLoopback(quint16 port, const QDeadlineTimer& deadline, bool& timedOut) {
    timedOut = false;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const sockaddr_in a = LoopbackAddress(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        if (errno != EINPROGRESS) {
            ::close(fd);
            return -1;
        }
        // The socket becomes writable when the attempt ends, whether it succeeded or failed;
        // SO_ERROR tells which.
        const short ev = PollOne(fd, POLLOUT, deadline);
        int err = 0;
        socklen_t len = sizeof err;
        if (ev == 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
            // A refused connection also wakes poll, so only an event mask of 0 means that the time
            // ran out.
            timedOut = (ev == 0);
            ::close(fd);
            return -1;
        }
    }
    NoDelay(fd);
    return fd;
}

void CloseSocket(int fd) {
    if (fd >= 0) ::close(fd);
}

}  // namespace Platform
