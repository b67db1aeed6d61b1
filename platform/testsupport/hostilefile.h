// platform/testsupport/hostilefile.h — hostile files for the readers' tests: a head followed by a
// hole up to any size (a sparse 1 GB file costs no disk), and how many bytes the process has read,
// which tells a file refused from its head from one that was read.
#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <thread>

namespace TestSupport {

// Writes head at the start of path (replacing the file), then extends it to size bytes with a
// hole that reads as zeros, or cuts it to size when the head is longer. False when it fails.
bool WriteSparseFile(const QString& path, const QByteArray& head, qint64 size);

// Bytes this process has taken in through read calls so far (files and sockets, every thread),
// from /proc/self/io; -1 when it cannot be told.
qint64 BytesReadSoFar();

// A named pipe at path that nobody writes: a reader that opens it as a file waits for a writer
// for ever. While it lives, a watchdog looks every second for a reader holding it; it releases
// one (it opens the pipe for writing and closes it, so the reader sees an empty file) and counts
// it, so a loader that would hang fails its test instead. A reader that only looks at the pipe
// and lets it go is almost never seen.
class NamedPipe {
public:
    explicit NamedPipe(const QString& path);
    ~NamedPipe();
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;
    bool Valid() const { return m_valid; }
    // Readers the watchdog found holding the pipe and released.
    int ReadersReleased() const { return m_released.load(); }

private:
    QByteArray m_path;
    bool m_valid = false;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_released{0};
    std::thread m_watchdog;
};

}  // namespace TestSupport
