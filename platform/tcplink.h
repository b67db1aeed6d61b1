// platform/tcplink.h — TCP link object: one connection per slot to an amplifier.
// All calls block the calling thread (poll() with the given time-out) and never run an
// event loop. Results: 0 = done, any other value = failure (codes in platform/linkio.h).
#pragma once
#include <QStringList>
#include <QtGlobal>
#include <span>
#include <vector>

#include "platform/uniquefd.h"

namespace Platform {

// TCP port of the amplifiers: RACKPILOT_DEVICE_PORT when it holds a port number, else 1001.
quint16 DevicePort();

class TcpLink {
public:
    // Prepares slotCount connection slots (1..256); closes any open ones. 0 = ready.
    qint32 Init(int slotCount);
    // The PC's IPv4 addresses as dotted texts, loopback addresses last; a loopback address first
    // means the PC has no network.
    static QStringList LocalAddresses();
    // Connects the slot to address:port (dotted IPv4 text) within timeoutMs; an open
    // connection of the slot is closed first. 0 = connected.
    qint32 Connect(int slot, const QString& address, quint16 port, int timeoutMs);
    // Writes all bytes; input already waiting on the slot is dropped first.
    qint32 Send(int slot, std::span<const quint8> bytes);
    // 0 when out.size() bytes arrived within timeoutMs, out holding them.
    qint32 Receive(int slot, std::span<quint8> out, int timeoutMs);
    bool IsConnected(int slot) const;
    void Close(int slot);

private:
    bool ValidSlot(int slot) const { return slot >= 0 && std::size_t(slot) < m_slots.size(); }
    std::vector<UniqueFd> m_slots;
};

}  // namespace Platform
