/*
 * Runs the external drc program as a child process and hands its two filters back as vectors of
 * doubles. Samples and filters pass through raw 32-bit float files in a job folder, and drc gets
 * relative file names because that folder is its working directory. A text key in the same folder
 * identifies the job, so a matching earlier result is loaded before anything is started. The key
 * is written last, after both filters have been read successfully.
 */
#include "drcrun.h"

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace AeqQuality {
namespace {
const QString kConfig = QStringLiteral("/usr/share/drc/config/48.0 kHz/normal-48.0.drc");

// CPU time of the finished child processes so far.
double ChildrenCpuSeconds() {
    // RUSAGE_CHILDREN counts only children that have ended and been waited for, so a run's cost is
    // the difference between a reading before the start and one after waitForFinished.
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

bool WriteFloats(const QString& path, const std::vector<double>& x) {
    QByteArray bytes(qsizetype(x.size() * 4), Qt::Uninitialized);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const float f = float(x[i]);
        std::memcpy(bytes.data() + i * 4, &f, 4);  // the host is little-endian, as drc reads
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

std::vector<double> ReadFloats(const QString& path) {
    // A file that can't be opened gives an empty vector, which RunDrc treats as a missing filter.
    // Leftover bytes are dropped: 10 bytes give 2 values.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    std::vector<double> x(std::size_t(bytes.size() / 4));
    for (std::size_t i = 0; i < x.size(); ++i) {
        float f;
        std::memcpy(&f, bytes.constData() + i * 4, 4);
        x[i] = f;
    }
    return x;
}
}  // namespace

bool DrcAvailable() {
    return !QStandardPaths::findExecutable(QStringLiteral("drc")).isEmpty() &&
           QFileInfo::exists(kConfig);
}

std::optional<DrcFilters> RunDrc(const std::vector<double>& samples, int taps, double maxBoostDb,
                                 const QString& workDir, QString& error) {
    QDir dir(workDir);
    // A finished run of the same job in workDir is read back instead of run again.
    double sum = 0;
    // The position weight makes the sum depend on the order of the samples: {1, 2} gives 1 + 4 =
    // 5, {2, 1} gives 2 + 2 = 4.
    for (std::size_t i = 0; i < samples.size(); ++i) sum += samples[i] * double(i % 977 + 1);
    // The key holds the inputs but not the options passed to drc, so a change to those options
    // needs a new prefix to stop older results from matching.
    const QString key = QStringLiteral("v2 %1 %2 %3 %4")
                            .arg(taps)
                            .arg(maxBoostDb)
                            .arg(samples.size())
                            .arg(sum, 0, 'g', 17);
    QFile keyFile(dir.filePath(QStringLiteral("job.txt")));
    if (keyFile.open(QIODevice::ReadOnly)) {
        const QStringList saved = QString::fromUtf8(keyFile.readAll()).split(QLatin1Char('\n'));
        // Closed here because the same object is opened again for writing at the end.
        keyFile.close();
        if (saved.size() >= 2 && saved[0] == key) {
            DrcFilters out;
            out.seconds = saved[1].toDouble();
            out.minimumPhase = ReadFloats(dir.filePath(QStringLiteral("ms.pcm")));
            out.mixedPhase = ReadFloats(dir.filePath(QStringLiteral("ps.pcm")));
            if (!out.minimumPhase.empty() && !out.mixedPhase.empty()) return out;
        }
    }
    if (!dir.mkpath(QStringLiteral(".")) ||
        !WriteFloats(dir.filePath(QStringLiteral("ir.pcm")), samples)) {
        error = QStringLiteral("cannot write to %1").arg(workDir);
        return std::nullopt;
    }
    QFile target(dir.filePath(QStringLiteral("flat.txt")));
    if (!target.open(QIODevice::WriteOnly) || target.write("0 0\n24000 0\n") < 0) {
        error = QStringLiteral("cannot write the target");
        return std::nullopt;
    }
    // Closing flushes the text to disk before drc reads it.
    target.close();
    // Old outputs go first, so the check for empty filters after the run can't accept files of an
    // earlier one.
    QFile::remove(dir.filePath(QStringLiteral("ms.pcm")));
    QFile::remove(dir.filePath(QStringLiteral("ps.pcm")));
    const QString n = QString::number(taps);
    // The boost limit goes from dB to a linear factor: 6 dB becomes 1.995262.
    QStringList args{
        QStringLiteral("--BCInFile=ir.pcm"),
        QStringLiteral("--MCFilterType=N"),
        QStringLiteral("--PSPointsFile=flat.txt"),
        QStringLiteral("--PSOutFile=ps.pcm"),
        QStringLiteral("--PSOutWindow=") + n,
        QStringLiteral("--MSOutFile=ms.pcm"),
        QStringLiteral("--MSOutWindow=") + n,
        QStringLiteral("--MSFilterDelay=0"),
        QStringLiteral("--PLMaxGain=") + QString::number(std::pow(10.0, maxBoostDb / 20), 'f', 6),
        QStringLiteral("--TCOutFile=tc.pcm")};
    if (taps < kExcessPhaseWindow + 4) {
        // drc's normal windows (excess phase 2044, inversion pre-echo 1022 and 766 taps) scaled
        // to the length; it makes no mixed-phase filter shorter than those windows.
        const double scale = double(taps) / (kExcessPhaseWindow + 4);
        // Halving, truncating and doubling keeps each window even, with 16 as the smallest. For
        // 1024 taps the scale is 0.5, so 2044 becomes 1022, 1022 becomes 510 and 766 becomes 382.
        const auto even = [&](int w) {
            return QString::number(2 * std::max(8, int(w * scale / 2)));
        };
        args << QStringLiteral("--EPLowerWindow=") + even(kExcessPhaseWindow)
             << QStringLiteral("--EPPFFinalWindow=") + even(kExcessPhaseWindow)
             << QStringLiteral("--ISPELowerWindow=") + even(1022)
             << QStringLiteral("--ISPEUpperWindow=") + even(766);
    }
    args << kConfig;
    QProcess drc;
    drc.setWorkingDirectory(workDir);
    drc.setProcessChannelMode(QProcess::MergedChannels);
    const double before = ChildrenCpuSeconds();
    drc.start(QStringLiteral("drc"), args);
    // Waits up to ten minutes. A program that fails to start also ends up here, since
    // waitForFinished then returns false.
    if (!drc.waitForFinished(600000) || drc.exitStatus() != QProcess::NormalExit ||
        drc.exitCode() != 0) {
        error =
            QStringLiteral("drc failed: %1").arg(QString::fromLocal8Bit(drc.readAll().right(400)));
        return std::nullopt;
    }
    DrcFilters out;
    out.seconds = ChildrenCpuSeconds() - before;
    out.minimumPhase = ReadFloats(dir.filePath(QStringLiteral("ms.pcm")));
    out.mixedPhase = ReadFloats(dir.filePath(QStringLiteral("ps.pcm")));
    if (out.minimumPhase.empty() || out.mixedPhase.empty()) {
        error = QStringLiteral("drc left no filters");
        return std::nullopt;
    }
    // The CPU time is stored with the key, so a result read back reports the cost of the real run.
    if (keyFile.open(QIODevice::WriteOnly))
        keyFile.write((key + QLatin1Char('\n') + QString::number(out.seconds)).toUtf8());
    return out;
}

}  // namespace AeqQuality
