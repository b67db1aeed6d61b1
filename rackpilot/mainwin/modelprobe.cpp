/*
 * Sends one request over TCP from a worker thread and delivers the 13-byte reply, or a failure
 * status, to the owner's thread as a queued call. Start launches the thread, Exchange runs
 * connect, send and receive on a non-blocking socket, and WaitFor does the waiting in between.
 * Stop wakes these waits through an eventfd and joins the thread. A probe number ties a queued
 * result to its Start, so a stale one is dropped.
 */
#include "rackpilot/mainwin/modelprobe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QMetaObject>
#include <cerrno>
#include <chrono>
#include <optional>
#include <span>

#include "platform/linkio.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSendTimeoutMs = 3000;

enum class Wait { Ready, TimedOut, Stopped, Failed };

// Waits for event on fd until deadline, or until stopFd becomes readable.
Wait WaitFor(int fd, short event, int stopFd, Clock::time_point deadline) {
    // The time left is computed anew on each pass, so a signal does not extend the deadline.
    // Rounding up turns 0.4 ms into 1 ms instead of a zero wait; a deadline already past still
    // polls once.
    for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p[2] = {{fd, event, 0}, {stopFd, POLLIN, 0}};
        const int n = ::poll(p, 2, left > 0 ? int(left) : 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Wait::Failed;
        // Tested before the socket, so a stop wins when both are ready.
        if (p[1].revents) return Wait::Stopped;
        if (n == 0) return Wait::TimedOut;
        return (p[0].revents & event) ? Wait::Ready : Wait::Failed;
    }
}

// Callers have already dealt with Ready and Stopped, so what is not a time-out here is a failure.
qint32 Code(Wait w) { return w == Wait::TimedOut ? Platform::kLinkTimeout : Platform::kLinkError; }

// The probe's exchange; nullopt when stopped.
std::optional<ModelProbe::Result> Exchange(const QString& host, quint16 port, int connectMs,
                                           int replyMs, std::span<const quint8> request,
                                           int stopFd) {
    ModelProbe::Result r;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    // inet_pton takes a numeric IPv4 address only, so no name lookup can block the thread beyond
    // the reach of stopFd.
    if (::inet_pton(AF_INET, host.trimmed().toLatin1().constData(), &sa.sin_addr) != 1) {
        r.Status = Platform::kLinkError;
        return r;
    }
    Platform::UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) {
        r.Status = Platform::kLinkError;
        return r;
    }
    const int one = 1;
    ::setsockopt(fd.Get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

    // Connect.
    if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
        if (errno != EINPROGRESS) {
            r.Status = Platform::kLinkError;
            return r;
        }
        const Wait w = WaitFor(fd.Get(), POLLOUT, stopFd,
                               Clock::now() + std::chrono::milliseconds(std::max(connectMs, 0)));
        if (w == Wait::Stopped) return std::nullopt;
        // Writable means only that the connect attempt has ended; SO_ERROR tells whether it
        // succeeded.
        int err = 0;
        socklen_t len = sizeof err;
        if (w != Wait::Ready || ::getsockopt(fd.Get(), SOL_SOCKET, SO_ERROR, &err, &len) != 0 ||
            err != 0) {
            // A refused or unreachable sender counts as a time-out, as the blocking link's does.
            r.Status = Platform::kLinkTimeout;
            r.ConnectTimedOut = true;
            return r;
        }
    }

    // Send.
    const auto sendDeadline = Clock::now() + std::chrono::milliseconds(kSendTimeoutMs);
    for (std::size_t done = 0; done < request.size();) {
        // MSG_NOSIGNAL makes a closed connection an error return here instead of a SIGPIPE that
        // could end the process.
        const ssize_t n =
            ::send(fd.Get(), request.data() + done, request.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const Wait w = WaitFor(fd.Get(), POLLOUT, stopFd, sendDeadline);
            if (w == Wait::Stopped) return std::nullopt;
            if (w != Wait::Ready) {
                r.Status = Code(w);
                return r;
            }
            continue;
        }
        r.Status = Platform::kLinkError;
        return r;
    }

    // Receive the 13-byte reply.
    const auto replyDeadline = Clock::now() + std::chrono::milliseconds(std::max(replyMs, 0));
    for (std::size_t done = 0; done < r.Reply.size();) {
        const ssize_t n = ::recv(fd.Get(), r.Reply.data() + done, r.Reply.size() - done, 0);
        if (n > 0) {
            done += std::size_t(n);
            continue;
        }
        if (n == 0) {
            // The peer closed before the reply was complete; Reply may hold its first bytes, so
            // Status has to be checked first.
            r.Status = Platform::kLinkClosed;
            return r;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            r.Status = Platform::kLinkError;
            return r;
        }
        const Wait w = WaitFor(fd.Get(), POLLIN, stopFd, replyDeadline);
        if (w == Wait::Stopped) return std::nullopt;
        if (w != Wait::Ready) {
            r.Status = Code(w);
            return r;
        }
    }
    r.Status = Platform::kLinkOk;
    return r;
}

}  // namespace

ModelProbe::ModelProbe() : m_receiver(std::make_unique<QObject>()) {}

// The thread captures this, so it must have ended before the members go.
ModelProbe::~ModelProbe() { Stop(); }

bool ModelProbe::Start(const QString& host, quint16 port, int connectMs, int replyMs,
                       std::vector<quint8> request, Done done) {
    // m_running stays set until the queued result is handled, not just until the thread ends, so a
    // Start in between is refused.
    if (m_running) return false;
    Join();  // the thread of the last probe, which has posted its result already
    Platform::UniqueFd stop(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!stop.Valid()) return false;
    m_stop = std::move(stop);
    m_running = true;
    m_ended = false;
    const quint64 probe = ++m_probe;
    QObject* receiver = m_receiver.get();
    // The thread gets the bare descriptor number, so m_stop must stay open until the join.
    m_thread = std::thread([this, receiver, probe, stopFd = m_stop.Get(), host, port, connectMs,
                            replyMs, request = std::move(request), done = std::move(done)] {
        const auto r = Exchange(host, port, connectMs, replyMs, request, stopFd);
        // A stopped probe posts nothing, so done is not called for it.
        if (!r) return;
        m_ended = true;
        // The receiver outlives this thread (Stop joins it first); the call runs on the owner's
        // thread, and only while the receiver exists.
        QMetaObject::invokeMethod(
            receiver,
            [this, probe, r = *r, done] {
                // If this was probe 5 and Stop has raised m_probe to 6, the numbers differ and the
                // result is dropped.
                if (probe != m_probe) return;
                // Cleared before done runs, so done may itself start the next probe.
                m_running = false;
                if (done) done(r);
            },
            Qt::QueuedConnection);
    });
    return true;
}

// Blocks until the thread has ended. Nothing reads the eventfd, so it stays readable and later
// waits of the same probe stop as well.
void ModelProbe::Stop() {
    if (m_thread.joinable()) {
        const quint64 one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_stop.Get(), &one, sizeof one);
    }
    Join();
    ++m_probe;  // a result posted before the stop is dropped
    m_running = false;
}

void ModelProbe::Join() {
    // The join comes first: closing the eventfd earlier would take it from a thread still polling
    // it.
    if (m_thread.joinable()) m_thread.join();
    m_stop.Reset();
}
