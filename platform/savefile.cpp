#include "platform/savefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSaveFile>
#include <QThread>
#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <memory>

namespace Platform {

namespace {

// Forces the temporary file's data to the disk; delayed allocation can report a full disk only
// here. File systems that cannot sync (EINVAL) have nothing left to report.
bool SyncToDisk(QSaveFile& f) {
    const int fd = f.handle();
    if (fd < 0) return false;
    while (::fsync(fd) != 0) {
        if (errno == EINVAL) return true;
        if (errno != EINTR) return false;
    }
    return true;
}

}  // namespace

bool SaveWholeFile(const QString& path, std::span<const quint8> bytes, FileMode mode) {
    QSaveFile f(path);
    // Unbuffered, so every write reaches the file system at once and reports its own error (a
    // full disk, a size limit); buffered data would only fail inside commit(), too late.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    // Set on the temporary file, so the renamed file never exists with wider permissions.
    if (mode == FileMode::OwnerOnly &&
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        f.cancelWriting();
        return false;
    }
    const char* data = reinterpret_cast<const char*>(bytes.data());
    const auto size = qint64(bytes.size());
    qint64 done = 0;
    while (done < size) {
        const qint64 n = f.write(data + done, size - done);
        if (n <= 0) break;
        done += n;
    }
    if (done != size || !f.flush() || f.error() != QFileDevice::NoError || !SyncToDisk(f)) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

namespace {

// Files this large show their progress while they are read.
constexpr qint64 kProgressBytes = qint64(64) << 20;

// A bar over the application's windows while a large file is read on the GUI thread; it runs
// the event loop between pieces, so the windows keep drawing. It has no text (the file's name
// is its title) and no cancel button: a read either ends or fails.
class ReadProgress {
public:
    ReadProgress(const QString& path, qint64 total) : m_total(total) {
        if (total < kProgressBytes || !qobject_cast<QApplication*>(QCoreApplication::instance()) ||
            QThread::currentThread() != QCoreApplication::instance()->thread())
            return;
        m_bar = std::make_unique<QProgressDialog>();
        m_bar->setWindowTitle(QFileInfo(path).fileName());
        m_bar->setCancelButton(nullptr);
        m_bar->setWindowModality(Qt::ApplicationModal);
        m_bar->setRange(0, 1000);
        m_bar->setMinimumDuration(0);
        m_bar->setValue(0);
    }
    void Done(qint64 bytes) {
        if (!m_bar) return;
        m_bar->setValue(int(std::min<qint64>(bytes, m_total) * 1000 / m_total));
        QCoreApplication::processEvents();
    }

private:
    qint64 m_total;
    std::unique_ptr<QProgressDialog> m_bar;
};

// Appends what fd holds after its position to out, until out holds limit bytes. The buffer is
// sized once (expected: the file's size) and filled in place; what lies past expected, in a file
// that grew, is looked for in a small piece of its own, so a read costs the file once and no
// copy of it.
bool ReadInto(int fd, qint64 limit, qint64 expected, std::vector<quint8>& out,
              ReadProgress* progress) {
    constexpr qint64 kPiece = qint64(1) << 20;
    out.reserve(std::size_t(std::clamp<qint64>(expected, qint64(out.size()), limit)));
    std::array<quint8, 4096> beyond;
    while (qint64(out.size()) < limit) {
        const std::size_t at = out.size();
        const qint64 room = qint64(out.capacity() - at);
        ssize_t n = 0;
        if (room > 0) {
            const qint64 want = std::min({kPiece, room, limit - qint64(at)});
            out.resize(at + std::size_t(want));
            n = ::read(fd, out.data() + at, std::size_t(want));
            out.resize(at + std::size_t(std::max<ssize_t>(n, 0)));
        } else {
            n = ::read(fd, beyond.data(),
                       std::size_t(std::min<qint64>(qint64(beyond.size()), limit - qint64(at))));
            if (n > 0) out.insert(out.end(), beyond.begin(), beyond.begin() + n);
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        if (progress) progress->Done(qint64(out.size()));
    }
    return true;
}

// The file's size, from the open descriptor.
qint64 SizeOf(int fd) {
    struct stat st{};
    return ::fstat(fd, &st) == 0 ? qint64(st.st_size) : -1;
}

// The file's bytes read through its head: at most maxBytes, the first headBytes of them handed to
// headOk with the file's size before the rest is read. whole: a file larger than maxBytes is
// refused, from its size and again should it grow while it is read; else what lies past maxBytes
// is left unread.
std::optional<std::vector<quint8>> ReadThroughHead(const QString& path, qint64 maxBytes,
                                                   qint64 headBytes, const HeadCheck& headOk,
                                                   bool whole) {
    const UniqueFd fd = OpenRegularFile(path);
    const qint64 size = fd.Valid() ? SizeOf(fd.Get()) : -1;
    if (size < 0 || (whole && size > maxBytes)) return std::nullopt;
    std::vector<quint8> data;
    if (headBytes > 0) {
        if (!ReadInto(fd.Get(), std::min(headBytes, maxBytes), size, data, nullptr) ||
            (headOk && !headOk(data, size)))
            return std::nullopt;
    }
    // One byte more than allowed tells a file that grew since its size was taken.
    const qint64 limit = whole ? maxBytes + 1 : maxBytes;
    ReadProgress progress(path, std::min(size, maxBytes));
    if (!ReadInto(fd.Get(), limit, std::min(size, maxBytes), data, &progress) ||
        qint64(data.size()) > maxBytes)
        return std::nullopt;
    return data;
}

HeadCheck OnHeadAlone(const std::function<bool(std::span<const quint8>)>& headOk) {
    if (!headOk) return {};
    return [headOk](std::span<const quint8> head, qint64) { return headOk(head); };
}

}  // namespace

UniqueFd OpenRegularFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st{};
    // Checked before the open, so a device is never opened, and again on what was opened, so a
    // path swapped in between is still refused. O_NONBLOCK: opening a pipe never waits.
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    UniqueFd fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return {};
    return fd;
}

std::optional<std::vector<quint8>> ReadWholeFile(const QString& path) {
    return ReadThroughHead(path, std::numeric_limits<qint64>::max() - 1, 0, {}, true);
}

std::optional<std::vector<quint8>> ReadWholeFile(const QString& path, qint64 maxBytes) {
    return ReadThroughHead(path, maxBytes, 0, {}, true);
}

std::optional<std::vector<quint8>> ReadWholeFile(
    const QString& path, qint64 maxBytes, qint64 headBytes,
    const std::function<bool(std::span<const quint8>)>& headOk) {
    return ReadThroughHead(path, maxBytes, headBytes, OnHeadAlone(headOk), true);
}

std::optional<std::vector<quint8>> ReadWholeFile(const QString& path, qint64 maxBytes,
                                                 qint64 headBytes, const HeadCheck& headOk) {
    return ReadThroughHead(path, maxBytes, headBytes, headOk, true);
}

std::optional<std::vector<quint8>> ReadFileHead(const QString& path, qint64 maxBytes) {
    return ReadThroughHead(path, maxBytes, 0, {}, false);
}

std::optional<std::vector<quint8>> ReadFileHead(
    const QString& path, qint64 maxBytes, qint64 headBytes,
    const std::function<bool(std::span<const quint8>)>& headOk) {
    return ReadThroughHead(path, maxBytes, headBytes, OnHeadAlone(headOk), false);
}

}  // namespace Platform
