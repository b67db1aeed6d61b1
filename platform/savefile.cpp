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

// Appends what the file holds after its position to out, until out holds limit bytes. The
// buffer is sized once from the file's size (never from the limit) and filled in place, so a
// read costs what the file holds and no copy of it. f is unbuffered: a read asks for no more
// than it needs.
bool ReadInto(QFile& f, qint64 limit, std::vector<quint8>& out) {
    constexpr qint64 kPiece = qint64(1) << 20;
    out.reserve(std::size_t(std::clamp<qint64>(f.size(), 0, limit)));
    while (qint64(out.size()) < limit) {
        const std::size_t at = out.size();
        const qint64 want = std::min(kPiece, limit - qint64(at));
        out.resize(at + std::size_t(want));
        const qint64 n = f.read(reinterpret_cast<char*>(out.data() + at), want);
        out.resize(at + std::size_t(std::max<qint64>(n, 0)));
        if (n < 0 || f.error() != QFileDevice::NoError) return false;
        if (n == 0) break;
    }
    return true;
}

// The file's bytes read through its head: at most maxBytes, the first headBytes of them handed to
// headOk before the rest is read. whole: a file larger than maxBytes is refused, from its size
// and again should it grow while it is read; else what lies past maxBytes is left unread.
std::optional<std::vector<quint8>> ReadThroughHead(
    const QString& path, qint64 maxBytes, qint64 headBytes,
    const std::function<bool(std::span<const quint8>)>& headOk, bool whole) {
    QFile f(path);
    if (!f.exists() || (whole && f.size() > maxBytes) ||
        !f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    std::vector<quint8> data;
    if (headBytes > 0) {
        if (!ReadInto(f, std::min(headBytes, maxBytes), data) || (headOk && !headOk(data)))
            return std::nullopt;
    }
    // One byte more than allowed tells a file that grew since its size was taken.
    const qint64 limit = whole ? maxBytes + 1 : maxBytes;
    if (!ReadInto(f, limit, data) || qint64(data.size()) > maxBytes) return std::nullopt;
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
    return ReadThroughHead(path, maxBytes, 0, {}, true);
}

std::optional<std::vector<quint8>> ReadWholeFile(
    const QString& path, qint64 maxBytes, qint64 headBytes,
    const std::function<bool(std::span<const quint8>)>& headOk) {
    return ReadThroughHead(path, maxBytes, headBytes, headOk, true);
}

std::optional<std::vector<quint8>> ReadFileHead(const QString& path, qint64 maxBytes) {
    return ReadThroughHead(path, maxBytes, 0, {}, false);
}

std::optional<std::vector<quint8>> ReadFileHead(
    const QString& path, qint64 maxBytes, qint64 headBytes,
    const std::function<bool(std::span<const quint8>)>& headOk) {
    return ReadThroughHead(path, maxBytes, headBytes, headOk, false);
}

}  // namespace Platform
