// platform/seriallink.h — serial link object: one port at a time, 8N1, raw, no flow control.
// All calls block the calling thread (poll() with the given time-out). Results: 0 = done,
// any other value = failure (codes in platform/linkio.h).
#pragma once
#include <QString>
#include <QtGlobal>
#include <span>

#include "platform/uniquefd.h"

namespace Platform {

// Device path of COM port n (1..): from RACKPILOT_COM_PORTS ("1=/dev/ttyUSB0,2=/dev/ttyACM0")
// when it is not empty (then unlisted numbers have no path), else the n-th of /dev/ttyACM* and
// /dev/ttyUSB* sorted by name, then number.
// Empty when the port has no path.
QString ComPortPath(int n);

class SerialLink {
public:
    // Opens "COMn" at baud (57600 or 115200, or another standard rate); an open port is closed
    // first. 0 = opened.
    qint32 Open(const QString& portName, qint32 baud);
    bool IsOpen() const { return m_fd.Valid(); }
    // Writes all bytes; input already waiting is dropped first.
    qint32 Write(std::span<const quint8> bytes);
    // 0 when out.size() bytes arrived within timeoutMs, out holding them.
    qint32 Read(std::span<quint8> out, int timeoutMs);
    void Close() { m_fd.Reset(); }

private:
    UniqueFd m_fd;
};

}  // namespace Platform
