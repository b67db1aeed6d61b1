/*
 * Reads a system data file into memory, checks its header and every table's bounds, and replaces
 * the engine's tables only once the whole file has parsed.
 */
#include "platform/dspengine.h"

#include <QFile>
#include <cstring>

#include "platform/bytes.h"

namespace Platform {

namespace {
constexpr char kMagic[8] = {'R', 'P', 'S', 'Y', 'S', 'D', 'A', 'T'};
constexpr qint64 kMaxFileSize = 64 << 20;
}  // namespace

qint32 DspEngine::LoadSysData(const QString& path) {
    QFile f(path);
    // A file above 64 MiB is refused here, before it is read, with the same code as one that
    // cannot be opened.
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxFileSize) return 1;
    const QByteArray data = f.readAll();
    ByteReader r(std::span(reinterpret_cast<const quint8*>(data.constData()), std::size_t(data.size())));
    std::vector<quint8> magic;
    quint16 version = 0, count = 0;
    if (!r.Take(sizeof kMagic, magic) || std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0 ||
        !r.U16LE(version) || version != kSysDataVersion || !r.U16LE(count))
        return 2;
    std::map<quint16, std::vector<quint8>> tables;
    for (quint16 i = 0; i < count; ++i) {
        quint16 id = 0;
        quint32 length = 0;
        std::vector<quint8> bytes;
        // Take compares length with the bytes left before it allocates, so a huge stated length
        // fails cheaply.
        if (!r.U16LE(id) || !r.U32LE(length) || !r.Take(length, bytes)) return 2;
        // A repeated table id replaces the earlier table.
        tables[id] = std::move(bytes);
    }
    if (r.Remaining() != 0) return 2;
    m_tables = std::move(tables);
    return 0;
}

}  // namespace Platform
