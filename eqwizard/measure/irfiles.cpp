#include "eqwizard/measure/irfiles.h"

#include <QFileInfo>
#include <QList>
#include <algorithm>
#include <cmath>
#include <utility>

#include "eqwizard/measure/ffthelper.h"
#include "eqwizard/engine/aeqresponse.h"
#include "platform/bytes.h"
#include "platform/dspmath.h"
#include "platform/savefile.h"
#include "platform/textlines.h"
#include "platform/vbnum.h"

namespace eqwizard {

namespace {

using Platform::ByteReader;
using Platform::ByteWriter;

constexpr double kPi = 3.14159265358979;
constexpr double kRadToDeg = 57.2957795130823;

bool ReadDoubles(ByteReader& r, std::size_t n, std::vector<double>& out) {
    out.resize(n);
    for (double& v : out)
        if (!r.F64LE(v)) return false;
    return true;
}

// A number with "." or "," as its decimal separator.
std::optional<double> Number(QByteArray cell) {
    cell.replace(',', '.');
    return Platform::ParseNumber(QString::fromLatin1(cell), QLatin1Char('.'));
}

// A cell that was meant as a number but holds none: a digit, or a spelling of an invalid
// number (nan, inf, 1.#IND), in a cell that does not read. A cell of dashes or blanks is a gap.
bool BrokenNumber(const QByteArray& cell) {
    const QByteArray c = cell.trimmed().toLower();
    if (Number(c)) return false;
    if (c.contains("nan") || c.contains("inf") || c.contains("#ind")) return true;
    return std::any_of(c.begin(), c.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// Lowest and highest sample rate of a text export: a time step that gives another rate was
// not written in milliseconds.
constexpr double kMinTextRate = 8000, kMaxTextRate = 384000;
// How far one time step of a RiTA file may stray from the mean step, and the first step's
// rate from the mean rate: the samples are equally spaced, and the rate is read off the first
// step.
constexpr double kStepTolerance = 0.5, kRateTolerance = 0.01;

}  // namespace

QString CheckEngineLength(const IrResponse& r) {
    if (r.Freq.size() < 2 || r.Magn.size() != r.Freq.size() || r.Phase.size() != r.Freq.size())
        return QStringLiteral("The response holds no values.");
    const Platform::Aeq::ImpulseResponse ir = Platform::Aeq::ResponseToIr(r.Freq, r.Magn, r.Phase);
    if (ir.samples.size() >= ir.reference + kMinIrSamplesAfterPeak) return {};
    return QStringLiteral("The impulse response is too short: it must hold at least %1 ms after "
                          "its peak.")
        .arg(double(kMinIrSamplesAfterPeak) * 1000 / 48000);
}

std::vector<quint8> EncodeIrFile(const IrResponse& r, std::size_t minPoints) {
    const std::size_t n = r.Freq.size();
    if (n == 0 || n < minPoints || n > std::size_t(kMaxIrUpper) + 1 || r.Magn.size() != n ||
        r.Phase.size() != n)
        return {};
    ByteWriter w;
    w.I16LE(qint16(kIrFileVersion));
    w.I32LE(qint32(n - 1));
    for (const auto* a : {&r.Freq, &r.Magn, &r.Phase})
        for (double v : *a) w.F64LE(v);
    const qsizetype l = std::min<qsizetype>(r.Name.size(), 32767);
    w.I16LE(qint16(l));
    for (qsizetype i = 0; i < l; ++i) w.U16LE(r.Name[i].unicode());
    return w.Take();
}

std::optional<IrResponse> DecodeIrFile(std::span<const quint8> bytes, std::size_t minPoints) {
    ByteReader r(bytes);
    quint16 version = 0;
    qint32 upper = 0;
    if (!r.U16LE(version) || version != kIrFileVersion || !r.I32LE(upper) || upper < 0 ||
        upper > kMaxIrUpper || std::size_t(upper) + 1 < minPoints)
        return std::nullopt;
    const std::size_t n = std::size_t(upper) + 1;
    if (r.Remaining() < 24 * n + 2) return std::nullopt;
    IrResponse out;
    if (!ReadDoubles(r, n, out.Freq) || !ReadDoubles(r, n, out.Magn) ||
        !ReadDoubles(r, n, out.Phase))
        return std::nullopt;
    qint16 l = 0;
    if (!r.I16LE(l) || l < 0 || r.Remaining() != std::size_t(l) * 2) return std::nullopt;
    for (int i = 0; i < l; ++i) {
        quint16 c = 0;
        r.U16LE(c);
        out.Name.append(QChar(c));
    }
    return out;
}

std::optional<IrResponse> ReadIrFile(const QString& path) {
    const auto bytes = Platform::ReadWholeFile(path, kMaxIrFileBytes, 2, [](auto head) {
        return head.size() == 2 && (head[0] | head[1] << 8) == kIrFileVersion;
    });
    return bytes ? DecodeIrFile(*bytes) : std::nullopt;
}

bool CheckIrwHead(std::span<const quint8> head, qint64 fileSize) {
    ByteReader r(head);
    qint32 upper = 0;
    return r.I32LE(upper) && upper >= 1 && upper <= kMaxIrwUpper &&
           fileSize == 4 + 8 * (qint64(upper) + 1);
}

std::optional<std::vector<double>> DecodeIrw(std::span<const quint8> bytes) {
    ByteReader r(bytes);
    qint32 upper = 0;
    if (!CheckIrwHead(bytes, qint64(bytes.size())) || !r.I32LE(upper)) return std::nullopt;
    std::vector<double> samples;
    if (!ReadDoubles(r, std::size_t(upper) + 1, samples) ||
        !Platform::Aeq::CheckSamples(samples).isEmpty())
        return std::nullopt;
    return samples;
}

std::optional<std::vector<double>> ReadIrwFile(const QString& path) {
    const qint64 size = QFileInfo(path).size();
    const auto bytes = Platform::ReadWholeFile(
        path, kMaxIrwFileBytes, 4,
        [size](std::span<const quint8> head) { return CheckIrwHead(head, size); });
    return bytes ? DecodeIrw(*bytes) : std::nullopt;
}

bool IsRitaText(const QByteArray& text) {
    const QList<QByteArray> lines = Platform::SplitLines(text.left(4096));
    return !lines.isEmpty() && lines[0].toUpper().contains("FREQUENCY,VALUES");
}

std::optional<IrResponse> ReadSmaartIr(const Platform::LineWalk& lines) {
    constexpr double kFirstRow[4] = {0.1, 0, 0, 1};
    std::array<std::vector<double>, 4> cols;
    int headers = 0;
    bool anyNumbers = false;
    // Read line by line; a file with more rows than a response holds is refused at that row,
    // as is a line longer than an export holds, a row cut short (fewer than three fields) or a
    // cell holding a broken number.
    const bool whole = lines([&](QByteArrayView line) {
        if (line.size() > Platform::kMaxExportLineBytes) return false;
        // A blank line is neither a header nor a row: files saved with CR CR LF ends have one
        // after every line, others one before the headers or at the end.
        const QByteArray row = line.toByteArray();
        if (row.trimmed().isEmpty()) return true;
        if (headers < 2) {
            ++headers;
            return true;
        }
        if (cols[0].size() > std::size_t(kMaxIrUpper)) return false;
        const QList<QByteArray> cells = row.split('\t');
        if (cells.size() < 3) return false;
        bool numbers = true;
        for (int c = 0; c < 4; ++c) {
            const QByteArray cell = c < cells.size() ? cells[c].trimmed() : QByteArray();
            const auto v = Number(cell);
            if (!v && BrokenNumber(cell)) return false;
            numbers = numbers && (c == 3 || v);
            auto& col = cols[std::size_t(c)];
            col.push_back(v ? *v : (col.empty() ? kFirstRow[c] : col.back()));
        }
        anyNumbers = anyNumbers || numbers;
        return true;
    });
    // A file without one row of numbers holds no measurement, only the filled-in defaults.
    if (!whole || !anyNumbers) return std::nullopt;
    IrResponse out;
    out.Freq = std::move(cols[0]);
    out.Magn = std::move(cols[1]);
    out.Phase = std::move(cols[2]);
    return out;
}

std::optional<IrResponse> ReadSmaartIr(const QByteArray& text) {
    return ReadSmaartIr(Platform::LinesOf(text));
}

std::optional<IrResponse> ReadRitaIr(const QByteArray& text, FftHelper& fft, qint32& sampleRate) {
    return ReadRitaIr(Platform::LinesOf(text), fft, sampleRate);
}

std::optional<IrResponse> ReadRitaIr(const Platform::LineWalk& lines, FftHelper& fft,
                                     qint32& sampleRate) {
    struct RateBack {
        FftHelper& f;
        ~RateBack() { f.SampleRate = FftHelper::kDefaultRate; }
    } rateBack{fft};

    std::vector<double> times, values;
    bool header = true;
    // Read line by line; the first line that cannot be taken ends the read and refuses the file.
    const bool whole = lines([&](QByteArrayView view) {
        if (view.size() > Platform::kMaxExportLineBytes) return false;
        if (std::exchange(header, false)) return true;
        const QByteArray line = view.toByteArray().trimmed();
        if (line.isEmpty()) return true;
        const qsizetype comma = line.indexOf(',');
        if (comma < 0 || times.size() >= std::size_t(kMaxRitaSamples)) return false;
        const auto t = Platform::ParseNumber(QString::fromLatin1(line.left(comma)).trimmed(),
                                             QLatin1Char('.'));
        const qsizetype end = line.indexOf(',', comma + 1);
        const auto v = Platform::ParseNumber(
            QString::fromLatin1(line.mid(comma + 1, end < 0 ? -1 : end - comma - 1)).trimmed(),
            QLatin1Char('.'));
        if (!t || !v || (!times.empty() && !(*t > times.back()))) return false;
        times.push_back(*t);
        values.push_back(*v);
        return true;
    });
    if (!whole || values.size() < 2 || !Platform::Aeq::CheckSamples(values).isEmpty())
        return std::nullopt;
    const double fs = Platform::RoundHalfEven(1000.0 / (times[1] - times[0]));
    if (!(fs >= kMinTextRate) || fs > kMaxTextRate) return std::nullopt;
    const double meanStep = (times.back() - times.front()) / double(times.size() - 1);
    if (std::abs(1000.0 / meanStep - fs) > kRateTolerance * fs) return std::nullopt;
    for (std::size_t i = 1; i < times.size(); ++i)
        if (std::abs(times[i] - times[i - 1] - meanStep) > kStepTolerance * meanStep)
            return std::nullopt;

    const std::size_t peak = Platform::Aeq::FindIrPeakIndex(values);
    const std::size_t n = Platform::Aeq::NextPowerOfTwo(values.size());
    if (qint32(fs) != FftHelper::kDefaultRate) fft.SampleRate = qint32(fs);
    if (!fft.Spectrum(values, n, fs)) return std::nullopt;

    const std::size_t m = fft.Frequency.size();
    std::vector<double> unwrapped(m), wrapped(m);
    Platform::fdUnwrapPhase(fft.Phase, unwrapped, 0, qint32(m));
    for (std::size_t i = 0; i < m; ++i)
        unwrapped[i] += fft.Frequency[i] * kPi * double(peak) / (fs / 2);
    Platform::fdWrapPhase(unwrapped, wrapped, qint32(m));
    for (double& p : wrapped) p *= kRadToDeg;

    IrResponse out;
    out.Freq = fft.Frequency;
    out.Magn = fft.Magnitude;
    out.Phase = std::move(wrapped);
    sampleRate = qint32(fs);
    return out;
}

}  // namespace eqwizard
