/*
 * Makes sparse files and unattended pipes for reader tests, and reads the process's own count of
 * bytes read.
 */
#include "platform/testsupport/hostilefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <chrono>

namespace TestSupport {

bool WriteSparseFile(const QString& path, const QByteArray& head, qint64 size) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(head) == head.size() &&
           f.resize(size);
}

qint64 BytesReadSoFar() {
    QFile f(QStringLiteral("/proc/self/io"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    // The label is six characters long, so mid(6) leaves the number.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
    return -1;
}

NamedPipe::NamedPipe(const QString& path) : m_path(QFile::encodeName(path)) {
    // mkfifo fails if the path already exists; the destructor then leaves that file alone.
    m_valid = ::mkfifo(m_path.constData(), 0600) == 0;
    if (!m_valid) return;
    m_watchdog = std::thread([this] {
        using namespace std::chrono_literals;
        auto next = std::chrono::steady_clock::now() + 1s;
        while (!m_stop) {
            // Short naps let the destructor's join return quickly instead of after a full second.
            std::this_thread::sleep_for(20ms);
            if (std::chrono::steady_clock::now() < next) continue;
            next += 1s;
            // Opening for writing without waiting succeeds only while a reader holds the pipe.
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) continue;
            ::close(fd);
            ++m_released;
        }
    });
}

NamedPipe::~NamedPipe() {
    m_stop = true;
    // The thread uses m_path, so it must end before the members go. Without a pipe no thread was
    // started.
    if (m_watchdog.joinable()) m_watchdog.join();
    if (m_valid) ::unlink(m_path.constData());
}

}  // namespace TestSupport
