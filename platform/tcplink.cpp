#include "platform/tcplink.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <QMetaObject>
#include <cerrno>
#include <chrono>

#include "platform/linkio.h"

namespace Platform {
namespace {

constexpr int kMaxSlots = 256;
constexpr int kSendTimeoutMs = 3000;
constexpr qsizetype kMaxScanAddresses = 1024;

enum class ConnectStart { Connected, Pending, Failed };

// Opens a non-blocking socket into fd and starts its connection to address:port.
ConnectStart BeginConnect(const QString& address, quint16 port, UniqueFd& fd) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    if (::inet_pton(AF_INET, address.trimmed().toLatin1().constData(), &sa.sin_addr) != 1)
        return ConnectStart::Failed;
    fd = UniqueFd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) return ConnectStart::Failed;
    const int one = 1;
    ::setsockopt(fd.Get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0)
        return ConnectStart::Connected;
    return errno == EINPROGRESS ? ConnectStart::Pending : ConnectStart::Failed;
}

bool ConnectSucceeded(int fd) {
    int err = 0;
    socklen_t len = sizeof err;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
}

// Completes a non-blocking connect within timeoutMs.
bool WaitConnected(int fd, int timeoutMs) {
    pollfd p{fd, POLLOUT, 0};
    int n = 0;
    do {
        n = ::poll(&p, 1, timeoutMs);
    } while (n < 0 && errno == EINTR);
    return n > 0 && ConnectSucceeded(fd);
}

}  // namespace

quint16 DevicePort() {
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("RACKPILOT_DEVICE_PORT", &ok);
    return (ok && port > 0 && port <= 65535) ? quint16(port) : quint16(1001);
}

qint32 TcpLink::Init(int slotCount) {
    if (slotCount < 1 || slotCount > kMaxSlots) return kLinkError;
    m_slots.clear();
    m_slots.resize(std::size_t(slotCount));
    return kLinkOk;
}

QStringList TcpLink::LocalAddresses() {
    QStringList out, loopback;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return {QStringLiteral("127.0.0.1")};
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) {
            const QString t = QString::fromLatin1(text);
            QStringList& into = (a->ifa_flags & IFF_LOOPBACK) ? loopback : out;
            if (!into.contains(t)) into << t;
        }
    }
    ::freeifaddrs(list);
    out += loopback;
    if (out.isEmpty()) out << QStringLiteral("127.0.0.1");
    return out;
}

qint32 TcpLink::Connect(int slot, const QString& address, quint16 port, int timeoutMs) {
    if (!ValidSlot(slot)) return kLinkError;
    Close(slot);
    UniqueFd fd;
    switch (BeginConnect(address, port, fd)) {
    case ConnectStart::Failed: return kLinkError;
    case ConnectStart::Pending:
        if (!WaitConnected(fd.Get(), timeoutMs < 0 ? 0 : timeoutMs)) return kLinkTimeout;
        break;
    case ConnectStart::Connected: break;
    }
    m_slots[std::size_t(slot)] = std::move(fd);
    return kLinkOk;
}

qint32 TcpLink::Send(int slot, std::span<const quint8> bytes) {
    if (!IsConnected(slot)) return kLinkError;
    const int fd = m_slots[std::size_t(slot)].Get();
    DrainInput(fd, true);
    return WriteAll(fd, bytes, true, kSendTimeoutMs);
}

qint32 TcpLink::Receive(int slot, std::span<quint8> out, int timeoutMs) {
    if (!IsConnected(slot)) return kLinkError;
    return ReadExact(m_slots[std::size_t(slot)].Get(), out, true, timeoutMs);
}

bool TcpLink::IsConnected(int slot) const {
    return ValidSlot(slot) && m_slots[std::size_t(slot)].Valid();
}

void TcpLink::Close(int slot) {
    if (ValidSlot(slot)) m_slots[std::size_t(slot)].Reset();
}

QStringList TcpLink::Scan(const QStringList& addresses, quint16 port, int timeoutMs,
                          bool reportNone) {
    using Clock = std::chrono::steady_clock;
    const qsizetype count = std::min(addresses.size(), kMaxScanAddresses);
    std::vector<UniqueFd> fds(static_cast<std::size_t>(count));
    std::vector<bool> answered(std::size_t(count), false);
    std::vector<pollfd> pending;
    std::vector<std::size_t> pendingIndex;
    for (qsizetype i = 0; i < count; ++i) {
        const std::size_t k = std::size_t(i);
        switch (BeginConnect(addresses[i], port, fds[k])) {
        case ConnectStart::Connected: answered[k] = true; break;
        case ConnectStart::Pending:
            pending.push_back({fds[k].Get(), POLLOUT, 0});
            pendingIndex.push_back(k);
            break;
        case ConnectStart::Failed: break;
        }
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    std::size_t open = pending.size();
    while (open > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        const int n = ::poll(pending.data(), nfds_t(pending.size()), int(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (std::size_t j = 0; j < pending.size(); ++j) {
            if (pending[j].fd < 0 || !pending[j].revents) continue;
            answered[pendingIndex[j]] = ConnectSucceeded(pending[j].fd);
            pending[j].fd = -1;  // poll() skips negative descriptors
            --open;
        }
    }
    QStringList found;
    for (qsizetype i = 0; i < count; ++i)
        if (answered[std::size_t(i)]) found << addresses[i];
    if (!found.isEmpty() || reportNone) {
        const QStringList hosts = found.isEmpty() ? QStringList{QString()} : found;
        QMetaObject::invokeMethod(
            this, [this, hosts] { emit ScanResponse(hosts); }, Qt::QueuedConnection);
    }
    return found;
}

}  // namespace Platform
