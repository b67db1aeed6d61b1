// platform/udpdiscovery.h — UDP discovery object: receives the amplifiers' announcement
// datagrams and raises DeviceAnnounce for each one on the thread that owns the object (the
// GUI thread), through the Qt event loop.
#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

#include "platform/uniquefd.h"

class QSocketNotifier;

namespace Platform {

// UDP port of the announcements: RACKPILOT_UDP_PORT when it holds a port number, else 11001.
quint16 UdpPort();

// True when the IPv4 address (dotted text) lies in the subnet of one of the PC's IPv4
// interfaces, loopback included, so a TCP connection to it needs no router.
bool IsReachable(const QString& address);

class UdpDiscovery : public QObject {
    Q_OBJECT
public:
    explicit UdpDiscovery(QObject* parent = nullptr);
    ~UdpDiscovery() override;

    // Listens on every interface at UdpPort(). 0 = listening (also when it already was).
    qint32 Start();
    // Listens on address:port; port 0 takes an ephemeral port (see Port()).
    qint32 Start(const QString& address, quint16 port);
    // Stops listening; safe inside a DeviceAnnounce handler. Nothing is raised afterwards.
    void Stop();
    bool IsListening() const { return m_fd.Valid(); }
    quint16 Port() const { return m_port; }

signals:
    // HostAddress: the sender's dotted IPv4 address; msg: the whole datagram; IsReachable: as
    // the free function above. One datagram per event; a handler may run a modal loop, in
    // which further events can arrive.
    void DeviceAnnounce(const QString& HostAddress, const QByteArray& msg, bool IsReachable);

private:
    void ReadOne();

    UniqueFd m_fd;
    QSocketNotifier* m_notifier = nullptr;  // child; deleted later when stopped
    quint16 m_port = 0;
    std::vector<char> m_buffer;  // one datagram of the largest possible size
};

}  // namespace Platform
