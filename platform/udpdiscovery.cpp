/*
 * Listens for IPv4 datagrams on a non-blocking socket and raises a signal for each one read. Start
 * binds the socket and attaches a notifier, whose activations run ReadOne in the event loop; Stop
 * undoes both. A valid m_fd is what marks the object as listening, so it is set only once the
 * socket is bound. IsReachable compares the sender with the machine's own subnets before each
 * signal.
 */
#include "platform/udpdiscovery.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QSocketNotifier>
#include <cerrno>

#include "platform/linkio.h"

namespace Platform {
namespace {

constexpr quint16 kDefaultUdpPort = 11001;
// UDP's length field has 16 bits, so no datagram is cut off by a buffer of this size.
constexpr std::size_t kMaxDatagram = 65536;

bool ParseIpv4(const QString& text, in_addr& out) {
    return ::inet_pton(AF_INET, text.trimmed().toLatin1().constData(), &out) == 1;
}

}  // namespace

quint16 UdpPort() {
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("RACKPILOT_UDP_PORT", &ok);
    return (ok && port > 0 && port <= 65535) ? quint16(port) : kDefaultUdpPort;
}

bool IsReachable(const QString& address) {
    in_addr target{};
    if (!ParseIpv4(address, target)) return false;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool reachable = false;
    for (ifaddrs* a = list; a && !reachable; a = a->ifa_next) {
        // getifaddrs also lists entries without an address or of other families, which cannot be
        // read as sockaddr_in.
        if (!a->ifa_addr || !a->ifa_netmask || a->ifa_addr->sa_family != AF_INET) continue;
        const auto* own = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        const auto* mask = reinterpret_cast<const sockaddr_in*>(a->ifa_netmask);
        const in_addr_t m = mask->sin_addr.s_addr;
        // Both sides are in network byte order, so they can be masked and compared without
        // conversion. With a 24-bit mask the first three bytes must agree.
        reachable = (own->sin_addr.s_addr & m) == (target.s_addr & m);
    }
    ::freeifaddrs(list);
    return reachable;
}

UdpDiscovery::UdpDiscovery(QObject* parent) : QObject(parent) {}

UdpDiscovery::~UdpDiscovery() { Stop(); }

qint32 UdpDiscovery::Start() { return Start(QStringLiteral("0.0.0.0"), UdpPort()); }

qint32 UdpDiscovery::Start(const QString& address, quint16 port) {
    // A second Start leaves the current socket as it is and ignores the new address and port; call
    // Stop first to change them.
    if (IsListening()) return kLinkOk;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    if (!ParseIpv4(address, sa.sin_addr)) return kLinkError;
    // Held locally until every step has succeeded, so an early return closes the socket and leaves
    // the object not listening.
    UniqueFd fd(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.Valid() || ::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0)
        return kLinkError;
    sockaddr_in bound{};
    socklen_t len = sizeof bound;
    // Asks for the port actually bound, since port 0 lets the system choose one.
    if (::getsockname(fd.Get(), reinterpret_cast<sockaddr*>(&bound), &len) != 0) return kLinkError;
    m_port = ntohs(bound.sin_port);
    m_buffer.resize(kMaxDatagram);
    m_fd = std::move(fd);
    m_notifier = new QSocketNotifier(qintptr(m_fd.Get()), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UdpDiscovery::ReadOne);
    return kLinkOk;
}

void UdpDiscovery::Stop() {
    if (m_notifier) {
        // A handler may stop discovery from inside the notifier's own signal.
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    // Closed only after the notifier is disabled, so that it never watches a closed or reused
    // descriptor number.
    m_fd.Reset();
    m_port = 0;
}

// One datagram per activation: the notifier is level-triggered and fires again while more
// wait, and nothing here touches the socket after the event, which may have stopped it.
void UdpDiscovery::ReadOne() {
    if (!IsListening()) return;
    sockaddr_in from{};
    socklen_t len = sizeof from;
    ssize_t n = 0;
    do {
        n = ::recvfrom(m_fd.Get(), m_buffer.data(), m_buffer.size(), MSG_DONTWAIT,
                       reinterpret_cast<sockaddr*>(&from), &len);
    } while (n < 0 && errno == EINTR);
    // A failed read, such as when no datagram is waiting, is dropped without a signal; the
    // notifier stays active for the next one.
    if (n < 0 || len < sizeof from || from.sin_family != AF_INET) return;
    char text[INET_ADDRSTRLEN] = {};
    if (!::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text)) return;
    const QString host = QString::fromLatin1(text);
    // The bytes are copied out of m_buffer, so a nested event loop in a handler can read the next
    // datagram without changing this message.
    emit DeviceAnnounce(host, QByteArray(m_buffer.data(), qsizetype(n)), IsReachable(host));
}

}  // namespace Platform
