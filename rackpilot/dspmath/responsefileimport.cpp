/*
 * Turns a measured response exported as text into magnitude and phase on the plot grid, previews
 * it and stores it on a channel. OpenImportFile picks the file, tells the two formats apart by the
 * first line and hands its lines to ReadSmaartLines, whose rows are already a spectrum, or to
 * ReadRitaLines, which computes one from an impulse response. Both yield ImportColumns, which
 * SmoothImport puts on the grid or refuses. ShowSmoothedImport draws that result without touching
 * a channel; AttachImportedIr copies it into the curve store, from which ShowChannelIr draws.
 * Readers and smoothing report failure as an empty optional.
 */
#include "rackpilot/dspmath/responsefileimport.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/dspmath.h"
#include "platform/filedialog.h"
#include "platform/msgbox.h"
#include "platform/savefile.h"
#include "platform/textlines.h"
#include "platform/vbnum.h"
#include "rackpilot/dspmath/dspengine.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/impulsepeak.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/starttables.h"

namespace ResponseFileImport {

const std::array<double, kImportPoints>& GridFrequencies() {
    static const std::array<double, kImportPoints> table = [] {
        std::array<double, kImportPoints> t{};
        for (std::size_t i = 0; i < t.size(); ++i) t[i] = double(i) * PlotCurves::kPointSpacingHz;
        return t;
    }();
    return table;
}

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int kSmaartFields = 4;
constexpr double kMinRitaRate = 1000.0;
constexpr double kMaxRitaRate = 768000.0;

using Platform::SplitLines;

// A number in either decimal notation: both read the same under any locale.
std::optional<double> ReadNumber(QByteArray field) {
    // A decimal comma becomes a point, so "-3,5" and "-3.5" both give -3.5; this is why the
    // readers can ignore decimalComma.
    field.replace(',', '.');
    return Platform::ParseNumber(QString::fromLatin1(field), QLatin1Char('.'));
}

// The language text, or the English one while the table lacks the key: never an empty box.
QString TextOr(const LanguageTable::Table& table, const char* key, const char* english) {
    const QString t = table.Text(key);
    return t.isEmpty() ? QString::fromLatin1(english) : t;
}

void ShowWrongFormat(const LanguageTable::Table& table) {
    Platform::MsgBox(TextOr(table, "StrWrongFileFormat", "Wrong file format"),
                     Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                     TextOr(table, "StrERROR", "ERROR"));
}

// Guards the indexing of the curve store and of ChannelIrRecords; channels 0..3 are inputs and
// 4..7 outputs.
bool ChannelOk(qint16 device, qint16 channel) {
    return device >= 0 && device < DeviceTables::kSlotCount && channel >= 0 && channel < 8;
}

}  // namespace

std::optional<ImportColumns> ReadSmaartText(const QByteArray& text, bool decimalComma) {
    return ReadSmaartLines(Platform::LinesOf(text), decimalComma);
}

std::optional<ImportColumns> ReadSmaartLines(const Platform::LineWalk& lines, bool decimalComma) {
    (void)decimalComma;  // both notations read alike
    std::vector<double> cols[kSmaartFields];
    // The last good value of each column, which fills in for a field that is missing or unreadable
    // in a later row.
    std::array<double, kSmaartFields> previous{};
    qsizetype row = 0;
    // Line by line; a text with more rows than a response holds, or a line longer than an
    // export holds, is refused at that line.
    const bool whole = lines([&](QByteArrayView line) {
        if (line.size() > Platform::kMaxExportLineBytes) return false;
        if (row++ < 2) return true;  // the two header lines
        // Tested before the row is added, so exactly kMaxImportRows rows still pass and the next
        // one refuses the text.
        if (qsizetype(cols[0].size()) >= kMaxImportRows) return false;
        const QList<QByteArray> fields = line.toByteArray().split('\t');
        for (int f = 0; f < kSmaartFields; ++f) {
            const auto v = f < fields.size() ? ReadNumber(fields[f]) : std::nullopt;
            // The counter has already moved on, so it is 3 on the first data row. That row has no
            // earlier values to fall back on and must have all four fields.
            if (!v && row == 3) return false;
            if (v) previous[f] = *v;
            cols[f].push_back(previous[f]);
        }
        return true;
    });
    if (!whole || row < 3) return std::nullopt;
    return ImportColumns{std::move(cols[0]), std::move(cols[1]), std::move(cols[2]),
                         std::move(cols[3])};
}

std::optional<ImportColumns> ReadRitaText(const QByteArray& text, bool decimalComma) {
    return ReadRitaLines(Platform::LinesOf(text), decimalComma);
}

// Reads time and sample pairs and transforms them into a spectrum. Blank lines are skipped and the
// first other line is taken as the header; after that a single unreadable pair refuses the whole
// text, since a gap would shift the later samples in time.
std::optional<ImportColumns> ReadRitaLines(const Platform::LineWalk& lines, bool decimalComma) {
    (void)decimalComma;  // fields are split at commas: their decimals are points
    std::vector<double> times, samples;
    bool header = true;
    const bool whole = lines([&](QByteArrayView raw) {
        if (raw.size() > Platform::kMaxExportLineBytes) return false;
        const QByteArrayView line = raw.trimmed();
        if (line.isEmpty()) return true;
        const QList<QByteArray> fields = line.toByteArray().split(',');
        if (fields.size() < 2) return false;
        if (header) {
            header = false;
            return true;
        }
        const auto t = ReadNumber(fields[0]);
        const auto s = ReadNumber(fields[1]);
        if (!t || !s || qsizetype(samples.size()) >= kMaxImportRows) return false;
        times.push_back(*t);
        samples.push_back(*s);
        return true;
    });
    if (!whole || samples.size() < 2) return std::nullopt;
    // Times are in milliseconds and the first two alone set the rate: a step of 0.0208333 ms gives
    // 48000.08, rounded to 48000 Hz. Descending times give a negative rate, which the minimum
    // refuses.
    const double fs = Platform::RoundHalfEven(1000.0 / (times[1] - times[0]));
    if (!std::isfinite(fs) || fs < kMinRitaRate || fs > kMaxRitaRate) return std::nullopt;

    const int peak = ImpulsePeak::FindPeakIndex(samples);
    const int n = int(samples.size());
    // Smallest power of two that holds all samples. Taking n - 1 keeps an exact power from
    // doubling: 1000 and 1024 samples both give 1024, while 1025 gives 2048. At least two samples
    // are needed here, or the logarithm would be of zero.
    const qint32 fftSize = qint32(1) << (int(std::log2(double(n - 1))) + 1);
    Platform::DspEngine engine;
    if (engine.ComputeResponse(samples, fftSize, fs) != 0) return std::nullopt;

    const std::vector<double>& freq = engine.ResponseFrequency();
    const qint32 bins = qint32(freq.size());
    std::vector<double> phase(bins);
    Platform::fdUnwrapPhase(engine.ResponsePhase(), phase, 0, bins);
    // Takes out the delay of the peak, which would otherwise turn the phase steadily with
    // frequency. A peak at sample 48 of a 48000 Hz recording lies at 1 ms, so 250 Hz gets a
    // quarter turn back and 1000 Hz a whole one.
    for (qint32 i = 0; i < bins; ++i) phase[i] += 2.0 * kPi * peak * freq[i] / fs;  // peak to t = 0
    Platform::fdWrapPhase(phase, phase, bins);
    for (double& p : phase) p *= kRadToDeg;
    // Phase leaves in degrees, and the fourth column stays empty because an impulse response has
    // nothing to fill it.
    return ImportColumns{freq, engine.ResponseMagnitude(), std::move(phase), {}};
}

std::optional<ImportColumns> ReadRitaFile(const QString& path, bool decimalComma) {
    if (QFileInfo(path).size() > kMaxImportTextBytes) return std::nullopt;
    return ReadRitaLines(Platform::LinesOfFile(path, Platform::kMaxExportLineBytes), decimalComma);
}

// Cancelling, an empty file or an unreadable one returns nothing silently; a wrong extension, an
// oversized file or unusable contents also show the wrong format box. On entry filterIndex decides
// which format the dialog lists first.
std::optional<ImportedFile> OpenImportFile(const QString& userFolder, double width,
                                           qint16& filterIndex, bool decimalComma,
                                           const LanguageTable::Table& table) {
    const QString smaart = QStringLiteral("SMAART IR(*.Txt) (*.txt)");
    const QString rita = QStringLiteral("RiTA IR(*.Txt) (*.txt)");
    const QString filter = filterIndex == 2 ? rita + ";;" + smaart : smaart + ";;" + rita;
    const QString path =
        Platform::GetOpenFileName(QString(), userFolder + QStringLiteral("/IR"), filter);
    if (path.isEmpty()) return std::nullopt;
    const QFileInfo info(path);
    if (!info.isFile() || info.size() == 0) return std::nullopt;
    if (path.right(3).toUpper() != QLatin1String("TXT")) {
        ShowWrongFormat(table);
        return std::nullopt;
    }
    // Refused from its size before anything is read; then read as it is walked, a line at a
    // time, so a line longer than an export holds ends the read.
    if (info.size() > kMaxImportTextBytes) {
        ShowWrongFormat(table);
        return std::nullopt;
    }
    const auto head = Platform::ReadFileHead(path, 4096);
    if (!head) return std::nullopt;
    const QList<QByteArray> first = SplitLines(
        QByteArray(reinterpret_cast<const char*>(head->data()), qsizetype(head->size())));
    // The contents decide the format, whichever filter was picked, and filterIndex is set to match
    // even if the read then fails.
    const bool isRita = !first.isEmpty() && first[0].toUpper().contains("FREQUENCY,VALUES");
    filterIndex = isRita ? 2 : 1;
    const Platform::LineWalk lines = Platform::LinesOfFile(path, Platform::kMaxExportLineBytes);
    std::optional<ImportColumns> columns;
    if (info.size() >= 2)
        columns =
            isRita ? ReadRitaLines(lines, decimalComma) : ReadSmaartLines(lines, decimalComma);
    // A text that reads but cannot be put on the grid is refused as well.
    std::optional<SmoothedImport> smoothed;
    if (columns) smoothed = SmoothImport(*columns, width);
    if (!smoothed) {
        ShowWrongFormat(table);
        return std::nullopt;
    }
    // A smoothed result exists only when the columns do, so both can be moved out here.
    return ImportedFile{std::move(*columns), std::move(*smoothed), QFileInfo(path).fileName()};
}

// Interpolates the columns to even spacing in a and b, then smooths them into c and e. From these
// come d, the magnitude in dB, and g, the phase wrapped in degrees for the preview; e stays in
// radians for the channel. A failed interpolation skips the smoothing.
std::optional<SmoothedImport> SmoothImport(const ImportColumns& columns, double width) {
    std::vector<double> a(kImportPoints), b(kImportPoints), c(kImportPoints), e(kImportPoints),
        d(kImportPoints), g(kImportPoints);
    if (Platform::fdInterpolateMeasure(columns.Frequency, columns.Magnitude, columns.Phase,
                                       qint32(columns.Frequency.size()), a, b, 16385, 48000) != 0 ||
        Platform::fdSmoothing(a, b, c, e, width, -1, 20.0, 20000.0, 48000, 16385) != 0)
        return std::nullopt;
    Platform::fdMagnToMagndB(c, d, kImportPoints);
    Platform::fdWrapPhase(e, g, kImportPoints);
    for (double& v : g) v *= kRadToDeg;
    // Values beyond what a curve can hold (the channel keeps it in single precision) would
    // draw nothing and carry infinities into the channel's response: the text is refused.
    const auto fits = [](double v) { return std::isfinite(float(v)); };
    // Checks just the points that are copied out below. A value such as 1e39 is finite as a double
    // but infinite as a float.
    for (int i = 0; i < kGridPoints; ++i)
        if (!fits(d[i]) || !fits(e[i]) || !fits(g[i])) return std::nullopt;
    SmoothedImport s;
    std::copy_n(d.begin(), kGridPoints, s.MagnitudeDb.begin());
    std::copy_n(g.begin(), kGridPoints, s.PhaseDeg.begin());
    std::copy_n(e.begin(), kGridPoints, s.Phase.begin());
    return s;
}

void ShowSmoothedImport(PreviewView& view, const SmoothedImport& smoothed) {
    ClearPreviewPlot(view, 0);
    DrawImportCurve(view, 0, GridFrequencies(), smoothed.MagnitudeDb);
    ClearPreviewPlot(view, 1);
    DrawImportCurve(view, 1, GridFrequencies(), smoothed.PhaseDeg);
}

// Draws the channel's stored response, magnitude in plot 0 and phase in plot 1, and returns its
// title, or an empty string for arguments out of range.
QString ShowChannelIr(const PlotCurves::CurveStore& curves, PreviewView& view, qint16 device,
                      qint16 channel) {
    if (!ChannelOk(device, channel)) return {};
    const PlotCurves::CurvePair& ir = curves.Ir(device, channel);
    // A slot without sized curves previews flat.
    std::vector<float> magnitude(kGridPoints, 0.0f), phaseDeg(kGridPoints, 0.0f);
    if (int(ir.Magnitude.size()) >= kGridPoints && int(ir.Phase.size()) >= kGridPoints) {
        // Wrapping works on a copy, so the radians in the store stay as they were attached.
        std::vector<double> phase(ir.Phase.begin(), ir.Phase.begin() + kGridPoints);
        Platform::fdWrapPhase(phase, phase, kGridPoints);
        for (int i = 0; i < kGridPoints; ++i) {
            magnitude[i] = ir.Magnitude[i];
            phaseDeg[i] = float(phase[i] * kRadToDeg);
        }
    }
    ClearPreviewPlot(view, 0);
    DrawChannelIrCurve(view, 2, PlotCurves::FreqAxis(), magnitude);
    ClearPreviewPlot(view, 1);
    DrawChannelIrCurve(view, 3, PlotCurves::FreqAxis(), phaseDeg);
    return DeviceTables::ChannelIrRecords[device].Names[channel];
}

void AttachImportedIr(PlotCurves::CurveStore& curves, qint16 device, qint16 channel,
                      const SmoothedImport& smoothed, const QString& title) {
    if (!ChannelOk(device, channel)) return;
    PlotCurves::CurvePair& ir = curves.Ir(device, channel);
    // Curves of a slot that is not listed are shorter than the grid; then neither the curves nor
    // the record change.
    if (int(ir.Magnitude.size()) < kGridPoints || int(ir.Phase.size()) < kGridPoints) return;
    for (int i = 0; i < kGridPoints; ++i) {
        ir.Magnitude[i] = float(smoothed.MagnitudeDb[i]);
        // Stored in radians, because CalcChannelCurve adds component phases in radians and folds
        // only the total into degrees.
        ir.Phase[i] = float(smoothed.Phase[i]);
    }
    ChannelIrRecord& record = DeviceTables::ChannelIrRecords[device];
    record.Loaded[channel] = 1;
    record.Names[channel] = title;
    // Comes last, so the total and the plot editor work from the new curve and title. Whether the
    // response counts in the total is still up to Services.IrShownFlag.
    PlotCurves::RefreshChannelPlot(curves, device, channel);
}

}  // namespace ResponseFileImport
