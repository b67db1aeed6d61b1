#include "platform/linkio.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace Platform {
namespace {

using Clock = std::chrono::steady_clock;

// Rounded up, so a wait never ends before its deadline.
int MsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Waits for the event on fd; false on time-out, hang-up or error.
bool WaitFor(int fd, short event, Clock::time_point deadline, qint32& failure) {
    for (;;) {
        pollfd p{fd, event, 0};
        const int n = ::poll(&p, 1, MsLeft(deadline));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failure = kLinkError;
            return false;
        }
        if (n == 0) {
            failure = kLinkTimeout;
            return false;
        }
        if (p.revents & event) return true;
        failure = (p.revents & POLLHUP) ? kLinkClosed : kLinkError;
        return false;
    }
}

}  // namespace

qint32 WriteAll(int fd, std::span<const quint8> bytes, bool socket, int timeoutMs) {
    if (fd < 0) return kLinkError;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = socket
                              ? ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL)
                              : ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            qint32 failure = kLinkOk;
            if (!WaitFor(fd, POLLOUT, deadline, failure)) return failure;
            continue;
        }
        return kLinkError;
    }
    return kLinkOk;
}

qint32 ReadExact(int fd, std::span<quint8> out, bool socket, int timeoutMs) {
    if (fd < 0) return kLinkError;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    std::size_t done = 0;
    bool polledReadable = false;
    while (done < out.size()) {
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n > 0) {
            done += std::size_t(n);
            polledReadable = false;
            continue;
        }
        // A tty that polls readable yet reads nothing is hung up (a USB adapter unplugged, a
        // pseudo-terminal's master closed): it stays "readable" for ever, so waiting on would
        // spin past any deadline.
        if (n == 0 && (socket || polledReadable)) return kLinkClosed;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return socket ? kLinkError : kLinkClosed;
        // No data yet (a non-blocking tty may also report 0 bytes).
        qint32 failure = kLinkOk;
        if (!WaitFor(fd, POLLIN, deadline, failure)) return failure;
        polledReadable = true;
    }
    return kLinkOk;
}

void DrainInput(int fd, bool socket) {
    if (fd < 0) return;
    quint8 scratch[512];
    // Bounded, so a device that never stops sending cannot hold the caller here.
    for (int i = 0; i < 128; ++i) {
        const ssize_t n = socket ? ::recv(fd, scratch, sizeof scratch, MSG_DONTWAIT)
                                 : ::read(fd, scratch, sizeof scratch);
        if (n > 0) continue;
        if (n < 0 && errno == EINTR) continue;
        return;
    }
}

}  // namespace Platform
