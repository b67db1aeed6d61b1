/*
 * Keeps a table of TCP connections, one descriptor per slot, and moves bytes over them with
 * time-outs. Init sizes the table and has to come first, since without it no slot number is valid.
 * Connect fills a slot only once the connection stands; Send and Receive check the slot and pass
 * its descriptor to the shared link helpers.
 */
#include "platform/tcplink.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "platform/linkio.h"

namespace Platform {
namespace {

constexpr int kMaxSlots = 256;
constexpr int kSendTimeoutMs = 3000;

// Completes a non-blocking connect within timeoutMs.
bool WaitConnected(int fd, int timeoutMs) {
    pollfd p{fd, POLLOUT, 0};
    int n = 0;
    do {
        n = ::poll(&p, 1, timeoutMs);
    } while (n < 0 && errno == EINTR);
    // 0 means the time ran out, a negative value that poll itself failed.
    if (n <= 0) return false;
    // A failed connect also makes the socket writable, so only SO_ERROR tells whether the
    // connection stands.
    int err = 0;
    socklen_t len = sizeof err;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
}

}  // namespace

quint16 DevicePort() {
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("RACKPILOT_DEVICE_PORT", &ok);
    // Unset, non-numeric, 0 and 65536 all fall back to 1001.
    return (ok && port > 0 && port <= 65535) ? quint16(port) : quint16(1001);
}

qint32 TcpLink::Init(int slotCount) {
    // A refused count leaves the present slots and their connections as they are.
    if (slotCount < 1 || slotCount > kMaxSlots) return kLinkError;
    // Clearing first drops the open connections; resize alone would keep those in the slots that
    // remain.
    m_slots.clear();
    m_slots.resize(std::size_t(slotCount));
    return kLinkOk;
}

QStringList TcpLink::LocalAddresses() {
    QStringList out, loopback;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return {QStringLiteral("127.0.0.1")};
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface without an address has a null ifa_addr, so that test comes before the
        // family is read.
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
    // Loopback addresses are gathered apart and appended last, so a network address comes first
    // when there is one.
    out += loopback;
    if (out.isEmpty()) out << QStringLiteral("127.0.0.1");
    return out;
}

qint32 TcpLink::Connect(int slot, const QString& address, quint16 port, int timeoutMs) {
    if (!ValidSlot(slot)) return kLinkError;
    Close(slot);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    // Takes dotted IPv4 text only; a host name is refused, not looked up.
    if (::inet_pton(AF_INET, address.trimmed().toLatin1().constData(), &sa.sin_addr) != 1)
        return kLinkError;
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) return kLinkError;
    // TCP_NODELAY sends small writes at once instead of holding them back to be merged.
    const int one = 1;
    ::setsockopt(fd.Get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
        if (errno != EINPROGRESS) return kLinkError;
        // poll takes a negative time-out as waiting without end, so it becomes 0 here.
        if (!WaitConnected(fd.Get(), timeoutMs < 0 ? 0 : timeoutMs)) return kLinkTimeout;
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
    // The range test has to come first, as it guards the index into m_slots.
    return ValidSlot(slot) && m_slots[std::size_t(slot)].Valid();
}

void TcpLink::Close(int slot) {
    if (ValidSlot(slot)) m_slots[std::size_t(slot)].Reset();
}

}  // namespace Platform
