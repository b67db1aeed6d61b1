// Peak memory and time of refusing hostile files, each case in a child process of its own so
// that its peak resident size is its own (wait4). Exits 1 when a case is not refused or peaks
// at kGoalMb or more.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <functional>

#include "eqwizard/measure/ffthelper.h"
#include "eqwizard/measure/irfiles.h"
#include "eqwizard/store/aeqloader.h"
#include "eqwizard/store/aeqprojectfile.h"
#include "rackpilot/dspmath/dspengine.h"
#include "platform/textlines.h"
#include "rackpilot/dspmath/responsefileimport.h"
#include "rackpilot/link/backupfile.h"

namespace {

constexpr long kGoalMb = 64;
constexpr qint64 kGiB = qint64(1) << 30;
constexpr qint64 kCell = 100 * (qint64(1) << 20);

// head, then size - head.size() bytes of fill (a sparse hole when fill is 0), then tail.
bool Write(const QString& path, const QByteArray& head, qint64 size, char fill,
           const QByteArray& tail = {}) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(head) != head.size()) return false;
    if (fill == 0) return f.resize(size);
    const QByteArray piece(1 << 20, fill);
    for (qint64 left = size - head.size(); left > 0; left -= piece.size())
        if (f.write(piece.constData(), std::min<qint64>(left, piece.size())) < 0) return false;
    return f.write(tail) == tail.size();
}

struct Case {
    const char* what;
    std::function<bool()> refused;  // runs in the child
};

// Runs c in a child; prints and returns whether it was refused under the goal.
bool Probe(const Case& c) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(c.refused() ? 0 : 2);
    int status = 0;
    rusage use{};
    if (pid < 0 || ::wait4(pid, &status, 0, &use) != pid) {
        std::printf("%-46s could not run\n", c.what);
        return false;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const long mb = use.ru_maxrss / 1024;  // kB on Linux
    const bool refused = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::printf("%-46s %6ld MB peak %9.1f ms  %s\n", c.what, mb, ms,
                refused ? (mb < kGoalMb ? "refused" : "refused, over the goal") : "NOT REFUSED");
    return refused && mb < kGoalMb;
}

}  // namespace

int main() {
    QTemporaryDir dir;
    // Another version at the largest size a stored correction may have (its head refuses it),
    // and its own version at 1 GB (its size refuses it).
    // Its own version at the largest size, zeros after the version: its head refuses it.
    const QString aeq21 = dir.filePath("v21.aeq"), aeq20 = dir.filePath("v20.aeq"),
                  aeqZeros = dir.filePath("zeros.aeq"),
                  smaart = dir.filePath("smaart.txt"), rita = dir.filePath("rita.txt");
    // Binary files whose head refuses them, each at the largest size of its kind: a backup of
    // another model, a system data file of another version, a Wiz file whose count fixes
    // another size.
    const QString bck = dir.filePath("model3.bck"), sys = dir.filePath("sysdata.bin"),
                  irw = dir.filePath("two.irw");
    const QByteArray cellTail = "\t0\t1\n1000\t0\t0\t1\n";
    if (!dir.isValid() ||
        !Write(bck, QByteArray("\x87\x00", 2), DeviceSlots::kMaxBackupFileBytes, 0) ||
        !Write(sys, QByteArray("RPSYSDAT\x02\x00", 10), 64 << 20, 0) ||
        !Write(irw, QByteArray("\x01\x00\x00\x00", 4), eqwizard::kMaxIrwFileBytes, 0) ||
        !Write(aeq21, QByteArray("\x15\x00", 2), AeqProjectFile::kMaxFileBytes, 0) ||
        !Write(aeq20, QByteArray("\x14\x00", 2), kGiB, 0) ||
        !Write(aeqZeros, QByteArray("\x14\x00", 2), AeqProjectFile::kMaxFileBytes, 0) ||
        !Write(smaart, "SMAART\nFreq\tMag\tPhase\n20\t-3\t0\t1\n40\t", kCell, '0', cellTail) ||
        !Write(rita, "FREQUENCY,VALUES\r\n0,0\r\n0.0208333,1\r\n0.0416667,", kCell, '0', "\r\n")) {
        std::fprintf(stderr, "cannot write the files into %s\n", qPrintable(dir.path()));
        return 2;
    }
    const auto lines = [](const QString& path) {
        return Platform::LinesOfFile(path, Platform::kMaxExportLineBytes);
    };
    const Case kCases[] = {
        {"nothing (the process itself)", [] { return true; }},
        {".aeq of version 21, largest size",
         [&] {
             StoredAeq out;
             return AeqLoader::ReadStoredAeq(aeq21, out) == AeqLoader::Result::WrongFormat;
         }},
        {".aeq of version 20, 1 GB",
         [&] {
             StoredAeq out;
             return AeqLoader::ReadStoredAeq(aeq20, out) == AeqLoader::Result::Damaged;
         }},
        {".aeq of version 20, zeros, largest size",
         [&] {
             StoredAeq out;
             return AeqLoader::ReadStoredAeq(aeqZeros, out) == AeqLoader::Result::Damaged;
         }},
        {"eqwizard SMAART, 100 MB cell", [&] { return !eqwizard::ReadSmaartIr(lines(smaart)); }},
        {"eqwizard RiTA, 100 MB sample",
         [&] {
             eqwizard::FftHelper fft;
             qint32 rate = 0;
             return !eqwizard::ReadRitaIr(lines(rita), fft, rate);
         }},
        {"rackpilot SMAART, 100 MB cell",
         [&] { return !ResponseFileImport::ReadSmaartLines(lines(smaart), false); }},
        {"rackpilot RiTA, 100 MB sample",
         [&] { return !ResponseFileImport::ReadRitaFile(rita, false); }},
        {".bck of another model, largest size",
         [&] { return !DeviceSlots::ReadBackupFile(bck, 2); }},
        {"sysdata.bin of another version, 64 MB",
         [&] { return Platform::DspEngine().LoadSysData(sys) == 2; }},
        {".irw whose count fixes 20 bytes, largest size",
         [&] { return !eqwizard::ReadIrwFile(irw); }},
    };
    bool all = true;
    for (const Case& c : kCases) all = Probe(c) && all;
    return all ? 0 : 1;
}
