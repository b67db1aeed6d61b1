/*
 * Turns a "COMn" name into a device path and keeps that device open as a raw byte link. Open
 * parses the number, looks up its path, sets up the terminal and only then hands the descriptor to
 * m_fd. Write and Read work on that descriptor and refuse with kLinkError while it is not valid.
 */
#include "platform/seriallink.h"

#include <fcntl.h>
#include <termios.h>

#include <QDir>
#include <QFile>
#include <algorithm>

#include "platform/linkio.h"

namespace Platform {
namespace {

constexpr int kWriteTimeoutMs = 3000;

// "COM7" -> 7; 0 for anything else.
int ComNumber(const QString& portName) {
    const QString name = portName.trimmed();
    if (!name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) return 0;
    const QString digits = name.mid(3);
    // "COM12" gives 12, while "COM", "COM07" and "COM1234" give 0, which ComPortPath turns into an
    // empty path.
    if (digits.isEmpty() || digits.size() > 3 || digits.startsWith(QLatin1Char('0'))) return 0;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
    return digits.toInt();
}

speed_t BaudConstant(qint32 baud) {
    switch (baud) {
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        case 230400:
            return B230400;
        // B0 marks a rate outside the table; Open refuses it before it touches a device.
        default:
            return B0;
    }
}

QString PathFromSetting(const QString& setting, int n) {
    for (const QString& item : setting.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        bool ok = false;
        // Both sides are trimmed, so "1=/dev/ttyUSB0, 2=/dev/ttyACM0" with n = 2 gives
        // "/dev/ttyACM0". The first entry for a number wins, and ok keeps text that is no number
        // from matching.
        if (item.left(eq).trimmed().toInt(&ok) == n && ok) return item.mid(eq + 1).trimmed();
    }
    return {};
}

// ttyACM0 < ttyACM2 < ttyACM10 < ttyUSB0: by prefix, then by number.
QString DefaultPath(int n) {
    // QDir::System is needed: device nodes are not regular files and would otherwise be left out
    // of the list.
    const QStringList names = QDir(QStringLiteral("/dev"))
                                  .entryList({QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")},
                                             QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    struct Named {
        QString prefix;
        int number;
        QString name;
    };
    std::vector<Named> ports;
    for (const QString& name : names) {
        // Both name patterns have a prefix of six characters: "ttyUSB10" splits into "ttyUSB" and
        // 10. Comparing whole names would put it before "ttyUSB2".
        const QString prefix = name.left(6);
        ports.push_back({prefix, name.mid(6).toInt(), name});
    }
    std::sort(ports.begin(), ports.end(), [](const Named& a, const Named& b) {
        return a.prefix != b.prefix ? a.prefix < b.prefix : a.number < b.number;
    });
    // n counts from 1: with ttyACM0 and ttyUSB0 present, 2 gives /dev/ttyUSB0 and 3 gives an empty
    // path.
    if (n < 1 || std::size_t(n) > ports.size()) return {};
    return QStringLiteral("/dev/") + ports[std::size_t(n - 1)].name;
}

}  // namespace

QString ComPortPath(int n) {
    if (n < 1) return {};
    if (!qEnvironmentVariableIsEmpty("RACKPILOT_COM_PORTS"))
        return PathFromSetting(qEnvironmentVariable("RACKPILOT_COM_PORTS"), n);
    return DefaultPath(n);
}

qint32 SerialLink::Open(const QString& portName, qint32 baud) {
    Close();
    const speed_t speed = BaudConstant(baud);
    const QString path = ComPortPath(ComNumber(portName));
    if (speed == B0 || path.isEmpty()) return kLinkError;
    // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY keeps the port
    // from becoming the process's controlling terminal.
    UniqueFd fd(
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) return kLinkError;
    termios tio{};
    if (::tcgetattr(fd.Get(), &tio) != 0) return kLinkError;
    ::cfmakeraw(&tio);
    // CSIZE is a field of several bits, so it is cleared before CS8 is set.
    tio.c_cflag &= ~tcflag_t(CSTOPB | PARENB | CSIZE | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    // With both at 0 a read returns at once with whatever has arrived; the waiting is left to the
    // caller's time-out.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0) return kLinkError;
    if (::tcsetattr(fd.Get(), TCSANOW, &tio) != 0) return kLinkError;
    ::tcflush(fd.Get(), TCIOFLUSH);
    // Reached only after the whole setup worked, so a failure above leaves the link closed.
    m_fd = std::move(fd);
    return kLinkOk;
}

qint32 SerialLink::Write(std::span<const quint8> bytes) {
    if (!IsOpen()) return kLinkError;
    // Leftover bytes of an earlier exchange would otherwise be read as the start of the next
    // answer.
    DrainInput(m_fd.Get(), false);
    return WriteAll(m_fd.Get(), bytes, false, kWriteTimeoutMs);
}

qint32 SerialLink::Read(std::span<quint8> out, int timeoutMs) {
    if (!IsOpen()) return kLinkError;
    return ReadExact(m_fd.Get(), out, false, timeoutMs);
}

}  // namespace Platform
