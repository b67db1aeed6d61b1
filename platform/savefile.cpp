#include "platform/savefile.h"

#include <QFile>
#include <QSaveFile>

namespace Platform {

bool SaveWholeFile(const QString& path, std::span<const quint8> bytes, FileMode mode) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // Set on the temporary file, so the renamed file never exists with wider permissions.
    if (mode == FileMode::OwnerOnly &&
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        f.cancelWriting();
        return false;
    }
    const auto size = qint64(bytes.size());
    if (f.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

std::optional<std::vector<quint8>> ReadWholeFile(const QString& path) {
    QFile f(path);
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    return std::vector<quint8>(data.begin(), data.end());
}

}  // namespace Platform
