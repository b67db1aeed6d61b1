/*
 * Keeps a text record of the bands last uploaded per amplifier and channel, and judges whether a
 * band is audible. Reading and writing both go through ReadLines, which drops malformed lines.
 * Recording rewrites the whole file: the other channels' lines are copied and the new line is
 * added at the end.
 */
#include "eqwizard/store/uploadedbands.h"

#include <QStringList>
#include <span>

#include "platform/savefile.h"

namespace CorrectionUpload {

namespace {

constexpr qint64 kMaxRecordBytes = 1 << 20;
constexpr int kLastGainType = 6;  // bell and the six shelves: neutral at 0 dB
constexpr quint8 kZeroDbCode = 30;
constexpr int kLowestHz = 20, kHighestHz = 20000;

// An empty folder gives an empty path, which the reader takes as no record and the writer refuses.
QString RecordPath(const QString& folder) {
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/UploadedBands.txt");
}

// One line per channel: unique id, channel, then each band as ten hex digits.
struct Line {
    QString Id;
    qint16 Channel = -1;
    QString Text;
};

std::vector<Line> ReadLines(const QString& path) {
    std::vector<Line> out;
    if (path.isEmpty()) return out;
    const auto bytes = Platform::ReadWholeFile(path, kMaxRecordBytes);
    if (!bytes) return out;
    const QString text =
        QString::fromLatin1(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size()));
    for (const QString& l : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = l.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok = false;
        const int channel = f.size() >= 2 ? f[1].toInt(&ok) : -1;
        // The trimmed line is kept whole, so a rewrite copies other channels' bands without
        // decoding them.
        if (ok && channel >= 0 && channel <= 7) out.push_back({f[0], qint16(channel), l.trimmed()});
    }
    return out;
}

}  // namespace

bool BandActive(const PeqBandBytes& band) {
    if (band[4] & 0x80) return false;
    // A band outside the device's frequencies is none the device plays (an image never filled).
    const int hz = band[1] * 256 + band[2];
    // Bytes 03 E8 give 3 * 256 + 232 = 1000 Hz, which passes; an all-zero band gives 0 Hz and is
    // inactive.
    if (hz < kLowestHz || hz > kHighestHz) return false;
    return !(band[0] <= kLastGainType && band[4] == kZeroDbCode);
}

std::vector<PeqBandBytes> UploadedBands(const QString& aeqFolder, const QString& uniqueId,
                                        qint16 channel) {
    std::vector<PeqBandBytes> out;
    if (uniqueId.isEmpty()) return out;
    for (const Line& l : ReadLines(RecordPath(aeqFolder))) {
        if (l.Id != uniqueId || l.Channel != channel) continue;
        const QStringList f = l.Text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (int i = 2; i < f.size(); ++i) {
            bool ok = false;
            const qulonglong v = f[i].toULongLong(&ok, 16);
            // One bad field discards the whole list, since skipping it would shift later bands to
            // wrong indices.
            if (!ok || f[i].size() != 10) return {};
            PeqBandBytes b;
            // The first two digits are the highest byte: 0003e81418 gives type 0, 03 E8 (1000 Hz),
            // Q code 20, gain code 24.
            for (int k = 0; k < 5; ++k) b[std::size_t(k)] = quint8(v >> (8 * (4 - k)));
            out.push_back(b);
        }
        return out;
    }
    return out;
}

bool RecordUploadedBands(const QString& aeqFolder, const QString& uniqueId, qint16 channel,
                         const std::vector<PeqBandBytes>& bands) {
    const QString path = RecordPath(aeqFolder);
    // A space in the id would split it into two fields when the line is read back.
    if (path.isEmpty() || uniqueId.isEmpty() || uniqueId.contains(QLatin1Char(' '))) return false;
    QString text;
    for (const Line& l : ReadLines(path))
        if (l.Id != uniqueId || l.Channel != channel) text += l.Text + QLatin1Char('\n');
    // With no bands the channel gets no line, which UploadedBands reads back as an empty list.
    if (!bands.empty()) {
        text += uniqueId + QLatin1Char(' ') + QString::number(channel);
        for (const PeqBandBytes& b : bands) {
            text += QLatin1Char(' ');
            // Zero padding to two digits keeps each band at the ten digits the reader demands.
            for (quint8 v : b) text += QStringLiteral("%1").arg(uint(v), 2, 16, QLatin1Char('0'));
        }
        text += QLatin1Char('\n');
    }
    const QByteArray bytes = text.toLatin1();
    return Platform::SaveWholeFile(
        path, std::span(reinterpret_cast<const quint8*>(bytes.constData()), bytes.size()));
}

}  // namespace CorrectionUpload
