#include "platform/savefile.h"

#include <algorithm>

#include <unistd.h>

#include <QFile>
#include <QSaveFile>
#include <cerrno>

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

// At most limit bytes, in pieces of about what the file holds: a read of n bytes may reserve n
// bytes first, whatever the file's size.
QByteArray ReadUpTo(QFile& f, qint64 limit) {
    QByteArray data;
    while (data.size() < limit) {
        const qint64 piece = std::max<qint64>(f.size() - data.size(), 0) + 65536;
        const QByteArray chunk = f.read(std::min<qint64>(piece, limit - data.size()));
        if (chunk.isEmpty()) break;
        data += chunk;
    }
    return data;
}

}  // namespace

std::optional<std::vector<quint8>> ReadWholeFile(const QString& path) {
    QFile f(path);
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    return std::vector<quint8>(data.begin(), data.end());
}

std::optional<std::vector<quint8>> ReadWholeFile(const QString& path, qint64 maxBytes) {
    QFile f(path);
    if (!f.exists() || f.size() > maxBytes || !f.open(QIODevice::ReadOnly)) return std::nullopt;
    // One byte more than allowed tells a file that grew since its size was taken.
    const QByteArray data = ReadUpTo(f, maxBytes + 1);
    if (f.error() != QFileDevice::NoError || data.size() > maxBytes) return std::nullopt;
    return std::vector<quint8>(data.begin(), data.end());
}

std::optional<std::vector<quint8>> ReadFileHead(const QString& path, qint64 maxBytes) {
    QFile f(path);
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = ReadUpTo(f, maxBytes);
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    return std::vector<quint8>(data.begin(), data.end());
}

}  // namespace Platform
