/*
 * Reads and writes 48000 Hz WAV files through libsndfile. Reading opens the file once, looks for a
 * data chunk that was cut short, then hands the same descriptor to libsndfile and keeps the first
 * channel. Writing builds the whole file in memory through the Vio callbacks and saves it only
 * when complete. WriteSweepFiles computes the sweep and its inverse and stores both with
 * WriteWav48k.
 */
#include "platform/audio/wavfile.h"

#include <sndfile.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "platform/audio/sweepmath.h"
#include "platform/bytes.h"
#include "platform/savefile.h"

namespace Platform {
namespace {

// Together with maxFrames this bounds the buffer in ReadWav48k: at most 64 doubles for each
// allowed frame.
constexpr int kMaxChannels = 64;

// libsndfile writes into memory; the whole file then goes to disk through the one writer, so a
// failed write never replaces the file.
sf_count_t VioLength(void* user) { return static_cast<QBuffer*>(user)->size(); }
sf_count_t VioSeek(sf_count_t offset, int whence, void* user) {
    // SEEK_SET keeps base at 0. The new position is returned, or -1 when the buffer cannot go
    // there.
    auto* f = static_cast<QBuffer*>(user);
    qint64 base = 0;
    if (whence == SEEK_CUR) base = f->pos();
    if (whence == SEEK_END) base = f->size();
    return f->seek(base + offset) ? f->pos() : -1;
}
sf_count_t VioRead(void* ptr, sf_count_t count, void* user) {
    return static_cast<QBuffer*>(user)->read(static_cast<char*>(ptr), count);
}
sf_count_t VioWrite(const void* ptr, sf_count_t count, void* user) {
    return static_cast<QBuffer*>(user)->write(static_cast<const char*>(ptr), count);
}
sf_count_t VioTell(void* user) { return static_cast<QBuffer*>(user)->pos(); }

// A RIFF WAVE file whose data chunk gives more bytes than the file holds was cut short:
// libsndfile hands over the part that is there as if it were the whole sound. A length of
// 0xFFFFFFFF is a writer's "unknown" and is left to libsndfile.
bool WaveDataCutShort(int fd) {
    QFile f;
    // The descriptor stays open for the caller, but its read position moves, so ReadWav48k seeks
    // back to 0 before libsndfile starts.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return false;
    const qint64 size = f.size();
    const QByteArray head = f.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") return false;
    qint64 pos = 12;
    while (pos + 8 <= size) {
        if (!f.seek(pos)) return false;
        const QByteArray chunk = f.read(8);
        ByteReader r(std::span(reinterpret_cast<const quint8*>(chunk.constData()),
                               std::size_t(chunk.size())));
        quint32 length = 0;
        if (!r.Skip(4) || !r.U32LE(length)) return false;
        // With 50 float samples the length is 200; if the last 8 bytes are gone, only 192 follow
        // the chunk header and the file counts as cut short.
        if (chunk.startsWith("data"))
            return length != 0xFFFFFFFFu && qint64(length) > size - pos - 8;
        // A chunk of 5 bytes takes 14 in all: 8 of header, 5 of data and 1 of padding.
        pos += 8 + qint64(length) + qint64(length & 1);  // chunks are padded to even sizes
    }
    return false;
}

}  // namespace

bool ReadWav48k(const QString& path, std::size_t maxFrames, std::vector<double>& samples,
                QString& error) {
    const UniqueFd fd = OpenRegularFile(path);
    const bool cutShort = fd.Valid() && WaveDataCutShort(fd.Get());
    SF_INFO info{};
    // SF_FALSE tells libsndfile not to close the descriptor, which stays owned by fd; otherwise it
    // would be closed twice.
    SNDFILE* f = fd.Valid() && ::lseek(fd.Get(), 0, SEEK_SET) == 0
                     ? sf_open_fd(fd.Get(), SFM_READ, &info, SF_FALSE)
                     : nullptr;
    if (!f) {
        error = QStringLiteral("Cannot read the file %1: %2")
                    .arg(path, fd.Valid() ? sf_strerror(nullptr) : "not a readable file");
        return false;
    }
    // Closes f, so it serves only until the sf_close below; the check for invalid samples after
    // that sets its error directly.
    auto fail = [&](const QString& why) {
        sf_close(f);
        error = QStringLiteral("The file %1 %2").arg(path, why);
        return false;
    };
    if (cutShort)
        return fail(QStringLiteral("is cut short: it ends before the samples its header gives."));
    if (info.samplerate != kAudioSampleRate) return fail(QStringLiteral("is not at 48000 Hz."));
    // Checked before the casts to std::size_t, where a negative count would turn into a huge one.
    if (info.frames <= 0 || info.channels <= 0) return fail(QStringLiteral("holds no samples."));
    if (info.channels > kMaxChannels) return fail(QStringLiteral("has too many channels."));
    if (std::size_t(info.frames) > maxFrames)
        return fail(QStringLiteral("is longer than %1 samples.").arg(maxFrames));
    std::vector<double> all(std::size_t(info.frames) * std::size_t(info.channels));
    if (sf_readf_double(f, all.data(), info.frames) != info.frames)
        return fail(QStringLiteral("is truncated."));
    sf_close(f);
    std::vector<double> first(std::size_t(info.frames));
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Samples are interleaved, so in a stereo file frame 3 starts at all[6].
        first[i] = all[i * std::size_t(info.channels)];
        if (!std::isfinite(first[i])) {
            error = QStringLiteral("The file %1 holds invalid samples.").arg(path);
            return false;
        }
    }
    // Only now is the caller's vector replaced, which keeps it unchanged on each failure above.
    samples = std::move(first);
    return true;
}

bool WriteWav48k(const QString& path, std::span<const double> samples, QString& error) {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::ReadWrite);
    SF_VIRTUAL_IO io{VioLength, VioSeek, VioRead, VioWrite, VioTell};
    SF_INFO info{};
    info.samplerate = kAudioSampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* f = sf_open_virtual(&io, SFM_WRITE, &info, &out);
    bool ok = f != nullptr;
    if (ok) {
        ok = sf_writef_double(f, samples.data(), sf_count_t(samples.size())) ==
             sf_count_t(samples.size());
        // Closing completes the WAV header, so bytes is ready only after it. sf_close stands first
        // in the expression so that it runs even when the write fell short.
        ok = sf_close(f) == 0 && ok;
    }
    if (!ok || !SaveWholeFile(path, std::span(reinterpret_cast<const quint8*>(bytes.constData()),
                                              std::size_t(bytes.size())))) {
        error = QStringLiteral("Cannot write the file %1.").arg(path);
        return false;
    }
    return true;
}

QString SweepFilePath(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("TS/SW.wav"));
}

QString InverseSweepFilePath(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("TS/ISW.wav"));
}

bool WriteSweepFiles(const QString& programFolder, double sweepSeconds, QString& error) {
    // Put as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(sweepSeconds >= 0.1 && sweepSeconds <= 20.0)) {
        error = QStringLiteral("The sweep length must be 0.1 to 20 seconds.");
        return false;
    }
    if (!QDir(programFolder).mkpath(QStringLiteral("TS"))) {
        error = QStringLiteral("Cannot create the folder %1.")
                    .arg(QDir(programFolder).filePath(QStringLiteral("TS")));
        return false;
    }
    SweepParams p;
    p.Seconds = sweepSeconds;
    const std::vector<double> sweep = ExpSweep(p);
    const std::vector<double> inverse = InverseSweep(sweep, p);
    // The inverse is written only once the sweep has been saved, so error speaks of the first file
    // that failed.
    return WriteWav48k(SweepFilePath(programFolder), sweep, error) &&
           WriteWav48k(InverseSweepFilePath(programFolder), inverse, error);
}

}  // namespace Platform
