// eqwizard/plotengine/plotshared.cpp — module data, trace catalogue and value tables.
#include "eqwizard/plotengine/plotshared.h"

#include <algorithm>
#include <cmath>

#include "common/device/qvalues.h"

namespace PlotShared {

namespace {
// The correction's PEQ Q steps start at the device table's Q 0.4.
constexpr std::size_t kFirstPeqQCode = 5;
}  // namespace

std::array<QString, 6> PlotTypeNames;
qint16 MenuPopUpOwner = 0;
qint16 PlotViewIndex = 0;
std::array<qint16, 2> ShowCorrPoints{};
double IrCutStart = 0, IrCutStop = 0, IrRefTime = 0, IrFirstTime = 0, IrLastTime = 0;
std::array<double, 10> TraceMaxDb{}, TraceMinDb{};
AeqResultCurveSet AeqResultCurves;
namespace {
constexpr RangeRecord kStartTime{-0.1, 0.1, 0, 0, 0, 0, 0};
constexpr RangeRecord kStartMagn{10, 22000, 0, 0, -15, 15, 0};
constexpr RangeRecord kStartDegMs{0, 0, -180, 180, -180, 180, 0};
constexpr std::array<RangeRecord, 3> Three(const RangeRecord& r) { return {r, r, r}; }
}  // namespace
// Until the first results give them their own, the design plots show the start ranges, so an
// empty plot still draws its grid and axes.
std::array<RangeRecord, 3> TimeRanges = Three(kStartTime), MagnRanges = Three(kStartMagn),
                           UnwrapRanges = Three(kStartDegMs), GroupDlyRanges = Three(kStartDegMs);
std::array<RangeRecord, 3> ListenTimeRange = Three(kStartTime), ListenMagnRange = Three(kStartMagn),
                           ListenUnwrapRange = Three(kStartDegMs),
                           ListenGroupDlyRange = Three(kStartDegMs);
std::array<double, 2> ListenTimeOriginal = {-0.1, 0.1};
std::array<RangeRecord, 3> VerifyRangeTime = Three(kStartTime), VerifyRangeMagn = Three(kStartMagn),
                           VerifyRangeUnwrap = Three(kStartDegMs),
                           VerifyRangeGroupDly = Three(kStartDegMs);
OriginalRange VerifyOriginalRanges;
eqwizard::TraceColorSet TraceColors = eqwizard::kDefaultTraceColors;
std::vector<quint32> DesignColorsTime, DesignColorsMagn, DesignColorsPhase;
std::vector<quint32> ListenColorsTime, ListenColorsMagn, ListenColorsPhase;
std::vector<quint32> VerifyColorsTime, VerifyColorsMagn, VerifyColorsPhase;
QString CurrentAeqSession, CurrentAeqFile;

RangeRecord& DesignRange(qint16 plotIdx, qint16 kind) {
    const auto i = std::size_t(plotIdx);
    switch (kind) {
        case PlotCore::kTime:
            return TimeRanges[i];
        case PlotCore::kUnwrap:
            return UnwrapRanges[i];
        case PlotCore::kGroupDly:
            return GroupDlyRanges[i];
        default:
            return MagnRanges[i];
    }
}

namespace {
// Colour-entry assignment of each list (entry of TraceColors per trace).
constexpr std::array kDesignTime = {0, 1, 2, 3, 4};
constexpr std::array kDesignMagn = {0, 1, 6, 7, 8, 3, 4, 9, 10, 5};
constexpr std::array kDesignPhase = {0, 1, 6, 7, 3, 4, 5};
constexpr std::array kListenTime = {1, 3, 4};
constexpr std::array kListenMagn = {1, 7, 8, 3, 4, 9, 10, 5};
constexpr std::array kListenPhase = {1, 7, 3, 4, 5};
constexpr std::array kVerifyTime = {1, 3, 4};
constexpr std::array kVerifyMagn = {1, 3, 7, 8, 4, 5};

template <std::size_t N>
void FillColors(std::vector<quint32>& list, const std::array<int, N>& entries) {
    list.resize(N);
    for (std::size_t i = 0; i < N; ++i) list[i] = TraceColors[entries[i]];
}

void FillAllColors() {
    FillColors(DesignColorsTime, kDesignTime);
    FillColors(DesignColorsMagn, kDesignMagn);
    FillColors(DesignColorsPhase, kDesignPhase);
    FillColors(ListenColorsTime, kListenTime);
    FillColors(ListenColorsMagn, kListenMagn);
    FillColors(ListenColorsPhase, kListenPhase);
    FillColors(VerifyColorsTime, kVerifyTime);
    FillColors(VerifyColorsMagn, kVerifyMagn);
    FillColors(VerifyColorsPhase, kVerifyMagn);
}
}  // namespace

void InitTraceCatalog() { FillAllColors(); }

const QStringList& ChannelLabels() {
    static const QStringList k = {"A", "B", "C", "D", "1", "2", "3",
                                  "4", "5", "6", "7", "8", "R", "G"};
    return k;
}

std::span<const double> PeqQValues() {
    return std::span<const double>(Platform::kDeviceQValues).subspan(kFirstPeqQCode);
}

const std::vector<double>& OctaveBandFreqs() {
    static const std::vector<double> k = {31, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
    return k;
}

const std::array<QStringList, 5>& DesignTraceNames() {
    static const std::array<QStringList, 5> k = [] {
        const QStringList magn = {
            "IR",  "IR-C",           "IR-S",   "IR-CS",           "Target",
            "AEQ", "IR-C Equalized", "PostEQ", "Target + PostEQ", "IR-CS Equalized"};
        const QStringList phase = {"IR",  "IR-C",           "IR-S",           "IR-CS",
                                   "AEQ", "IR-C Equalized", "IR-CS Equalized"};
        return std::array<QStringList, 5>{
            QStringList{"IR", "IR-C", "IR-C Win", "AEQ", "IR-C Equalized"}, magn, phase, phase,
            phase};
    }();
    return k;
}

const std::array<QStringList, 5>& ListenTraceNames() {
    static const std::array<QStringList, 5> k = [] {
        const QStringList phase = {"IR-C", "IR-CS", "AEQ", "IR-C Equalized", "IR-CS Equalized"};
        return std::array<QStringList, 5>{
            QStringList{"IR-C", "AEQ", "IR-C Equalized"},
            QStringList{"IR-C", "IR-CS", "Target", "AEQ", "IR-C Equalized", "PostEQ",
                        "Target + PostEQ", "IR-CS Equalized"},
            phase, phase, phase};
    }();
    return k;
}

const std::array<QStringList, 5>& VerifyTraceNames() {
    static const std::array<QStringList, 5> k = [] {
        const QStringList freq = {"IR-C Before", "IR-C After",     "IR-CS Before",
                                  "IR-CS After", "IR-C Equalized", "IR-CS Equalized"};
        return std::array<QStringList, 5>{
            QStringList{"IR-C Before", "IR-C After", "IR-C Equalized"}, freq, freq, freq, freq};
    }();
    return k;
}

const std::vector<double>& SmoothingFractions() {
    static const std::vector<double> k = {0, 1, 0.5, 0.333, 0.166, 0.0833, 0.0416, 0.0208};
    return k;
}

const QStringList& SmoothingNames() {
    static const QStringList k = {"OFF", "1", "1/2", "1/3", "1/6", "1/12", "1/24", "1/48"};
    return k;
}

const std::vector<double>& CorrBandwidthFractions() {
    static const std::vector<double> k = {1, 0.5, 0.333, 0.166};
    return k;
}

const QStringList& CorrBandwidthNames() {
    static const QStringList k = {"1", "1/2", "1/3", "1/6"};
    return k;
}

void InitReviewRanges() {
    ListenTimeOriginal = {-0.1, 0.1};
    VerifyOriginalRanges = {-0.1, 0.1};
    ListenTimeRange = VerifyRangeTime = Three(kStartTime);
    ListenMagnRange = VerifyRangeMagn = Three(kStartMagn);
    ListenUnwrapRange = ListenGroupDlyRange = VerifyRangeUnwrap = VerifyRangeGroupDly =
        Three(kStartDegMs);
}

void ApplyTraceColors(std::span<TraceColorTarget* const> plots) {
    FillAllColors();
    for (TraceColorTarget* p : plots)
        if (p) p->RefreshColorCurve();
}

AutoRangeResult AutoRangeY() {
    double mx = -20, mn = 20;
    for (int i = 0; i < 10; ++i) {
        if (TraceMaxDb[i] > mx) mx = TraceMaxDb[i];
        if (TraceMinDb[i] < mn) mn = TraceMinDb[i];
    }
    return {mx, mn};
}

namespace {
bool Extremes(std::initializer_list<const std::vector<double>*> arrays, double& lo, double& hi) {
    bool any = false;
    for (const auto* a : arrays)
        for (double v : *a) {
            if (!std::isfinite(v)) continue;
            if (!any) lo = hi = v;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            any = true;
        }
    return any;
}

void WriteRanges(std::array<RangeRecord, 3>& records, qint16 kind, double lo, double hi) {
    for (RangeRecord& r : records) PlotCore::SetRangeY(r, kind, lo, hi);
}

bool RoundedRange(std::initializer_list<const std::vector<double>*> arrays, double step,
                  std::array<RangeRecord, 3>& records, qint16 kind) {
    double lo = 0, hi = 0;
    if (!Extremes(arrays, lo, hi)) return false;
    double a = std::floor(lo / step) * step, b = std::ceil(hi / step) * step;
    if (a >= lo) a -= step;  // below the lowest value
    if (b <= hi) b += step;  // and above the highest
    WriteRanges(records, kind, a, b);
    return true;
}
}  // namespace

bool CheckMinMaxPlotUnWrap() {
    const auto& c = AeqResultCurves;
    return RoundedRange(
        {&c.UnwrapIr, &c.UnwrapIrc, &c.UnwrapIrcs, &c.UnwrapAeq, &c.UnwrapIrcEq, &c.UnwrapIrcsEq},
        180, UnwrapRanges, PlotCore::kUnwrap);
}

bool CheckMinMaxPlotGroupDly() {
    const auto& c = AeqResultCurves;
    return RoundedRange({&c.GroupDlyIr, &c.GroupDlyIrc, &c.GroupDlyIrcs, &c.GroupDlyAeq,
                         &c.GroupDlyIrcEq, &c.GroupDlyIrcsEq},
                        10, GroupDlyRanges, PlotCore::kGroupDly);
}

bool IsCurrentAeqFile(const QString& sessionName, const QString& fileName) {
    return sessionName == CurrentAeqSession && fileName == CurrentAeqFile;
}

void SetCurrentAeqFile(const QString& sessionName, const QString& fileName) {
    CurrentAeqSession = sessionName;
    CurrentAeqFile = fileName;
}

qint16 TargetLevelIndex(double level) {
    int p = 0;
    for (int i = 0; i <= 200; ++i) {
        const double v = i / 2.0 - 50;
        if (v < level) {
            p = i;
            continue;
        }
        if (v == level) return qint16(i);
        const double w = p / 2.0 - 50;
        return qint16(v - level < level - w ? i : p);
    }
    return 200;
}

void ResetModuleData() {
    TimeRanges = Three(kStartTime);
    MagnRanges = Three(kStartMagn);
    UnwrapRanges = GroupDlyRanges = Three(kStartDegMs);
    PlotTypeNames = {};
    MenuPopUpOwner = 0;
    PlotViewIndex = 0;
    ShowCorrPoints = {};
    IrCutStart = IrCutStop = IrRefTime = IrFirstTime = IrLastTime = 0;
    TraceMaxDb = {};
    TraceMinDb = {};
    AeqResultCurves = {};
    InitReviewRanges();
    TraceColors = eqwizard::kDefaultTraceColors;
    CurrentAeqSession.clear();
    CurrentAeqFile.clear();
    InitTraceCatalog();
}

}  // namespace PlotShared
