// eqwizard/plotengine/plotshared.cpp — the shared plot state's start values, range fits and
// colour lists, and the fixed trace names and value tables.
#include "eqwizard/plotengine/plotshared.h"

#include <algorithm>
#include <cmath>

#include "common/device/qvalues.h"

namespace PlotShared {

namespace {
// The correction's PEQ Q steps start at the device table's Q 0.4.
constexpr std::size_t kFirstPeqQCode = 5;
constexpr RangeRecord kStartTime{-0.1, 0.1, 0, 0, 0, 0, 0};
constexpr RangeRecord kStartMagn{10, 22000, 0, 0, -15, 15, 0};
constexpr RangeRecord kStartDegMs{0, 0, -180, 180, -180, 180, 0};
// Three independent copies, so a later change to one plot's record leaves the other two alone.
constexpr std::array<RangeRecord, 3> Three(const RangeRecord& r) { return {r, r, r}; }
}  // namespace

// Returns a reference into s, so writing through it changes the shared state. plotIdx is not
// checked and must be 0..2; a kind without a case of its own gets the magnitude record.
RangeRecord& DesignRange(PlotViewState& s, qint16 plotIdx, qint16 kind) {
    const auto i = std::size_t(plotIdx);
    switch (kind) {
        case PlotCore::kTime:
            return s.TimeRanges[i];
        case PlotCore::kUnwrap:
            return s.UnwrapRanges[i];
        case PlotCore::kGroupDly:
            return s.GroupDlyRanges[i];
        default:
            return s.MagnRanges[i];
    }
}

namespace {
// Colour-entry assignment of each list (entry of TraceColors per trace).
constexpr std::array kDesignTime = {0, 1, 2, 3, 4};
// The position in a list is the trace number, so the order must match the trace names of the same
// plot and kind: position 2 is "IR-S" and takes entry 6. A trace keeps its entry across kinds, as
// "AEQ" takes entry 3 in all design and listen lists.
constexpr std::array kDesignMagn = {0, 1, 6, 7, 8, 3, 4, 9, 10, 5};
constexpr std::array kDesignPhase = {0, 1, 6, 7, 3, 4, 5};
constexpr std::array kListenTime = {1, 3, 4};
constexpr std::array kListenMagn = {1, 7, 8, 3, 4, 9, 10, 5};
constexpr std::array kListenPhase = {1, 7, 3, 4, 5};
constexpr std::array kVerifyTime = {1, 3, 4};
// The before and after traces need colours of their own, so "IR-C After" takes entry 3 and "IR-CS
// After" entry 8.
constexpr std::array kVerifyMagn = {1, 3, 7, 8, 4, 5};

// N comes from the entry table, so a list always has as many colours as its table has entries. The
// old contents are overwritten, which lets the catalogue be rebuilt at any time.
template <std::size_t N>
void FillColors(const PlotViewState& s, std::vector<quint32>& list,
                const std::array<int, N>& entries) {
    list.resize(N);
    for (std::size_t i = 0; i < N; ++i) list[i] = s.TraceColors[entries[i]];
}
}  // namespace

void InitTraceCatalog(PlotViewState& s) {
    FillColors(s, s.DesignColorsTime, kDesignTime);
    FillColors(s, s.DesignColorsMagn, kDesignMagn);
    FillColors(s, s.DesignColorsPhase, kDesignPhase);
    FillColors(s, s.ListenColorsTime, kListenTime);
    FillColors(s, s.ListenColorsMagn, kListenMagn);
    FillColors(s, s.ListenColorsPhase, kListenPhase);
    FillColors(s, s.VerifyColorsTime, kVerifyTime);
    FillColors(s, s.VerifyColorsMagn, kVerifyMagn);
    // The verify phase traces have the same names in the same order as the magnitude ones, so both
    // use one table.
    FillColors(s, s.VerifyColorsPhase, kVerifyMagn);
}

const QStringList& ChannelLabels() {
    static const QStringList k = {"A", "B", "C", "D", "1", "2", "3",
                                  "4", "5", "6", "7", "8", "R", "G"};
    return k;
}

// A view into the device table, not a copy: index 0 here is entry kFirstPeqQCode there, so add
// that constant to get back to a device table index.
std::span<const double> PeqQValues() {
    return std::span<const double>(Platform::kDeviceQValues).subspan(kFirstPeqQCode);
}

const std::vector<double>& OctaveBandFreqs() {
    static const std::vector<double> k = {31, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
    return k;
}

// Indexed by kind, with the last three kinds sharing one list. A name added or moved here needs
// the same change in the matching colour entry table, or the traces after it take the wrong
// colours.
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

// The time kind has no smoothed "IR-CS" traces, so "IR-C Equalized" is trace 2 there but trace 4
// on the other kinds.
const std::array<QStringList, 5>& VerifyTraceNames() {
    static const std::array<QStringList, 5> k = [] {
        const QStringList freq = {"IR-C Before", "IR-C After",     "IR-CS Before",
                                  "IR-CS After", "IR-C Equalized", "IR-CS Equalized"};
        return std::array<QStringList, 5>{
            QStringList{"IR-C Before", "IR-C After", "IR-C Equalized"}, freq, freq, freq, freq};
    }();
    return k;
}

// Runs parallel to SmoothingNames: index 5 is 0.0833 and "1/12", and 0 stands for "OFF". Change
// both lists together.
const std::vector<double>& SmoothingFractions() {
    static const std::vector<double> k = {0, 1, 0.5, 0.333, 0.166, 0.0833, 0.0416, 0.0208};
    return k;
}

const QStringList& SmoothingNames() {
    static const QStringList k = {"OFF", "1", "1/2", "1/3", "1/6", "1/12", "1/24", "1/48"};
    return k;
}

// Parallel to CorrBandwidthNames. There is no "OFF" entry, so an index here is one lower than that
// of the same width in SmoothingFractions.
const std::vector<double>& CorrBandwidthFractions() {
    static const std::vector<double> k = {1, 0.5, 0.333, 0.166};
    return k;
}

const QStringList& CorrBandwidthNames() {
    static const QStringList k = {"1", "1/2", "1/3", "1/6"};
    return k;
}

// Overwrites whatever ranges the listen and verify plots have, and leaves the design and measure
// records alone.
void InitReviewRanges(PlotViewState& s) {
    s.ListenTimeOriginal = {-0.1, 0.1};
    s.VerifyOriginalRanges = {-0.1, 0.1};
    s.ListenTimeRange = s.VerifyRangeTime = Three(kStartTime);
    s.ListenMagnRange = s.VerifyRangeMagn = Three(kStartMagn);
    s.ListenUnwrapRange = s.ListenGroupDlyRange = s.VerifyRangeUnwrap = s.VerifyRangeGroupDly =
        Three(kStartDegMs);
}

// The lists are rebuilt before the first target is told, so a target that reads them while
// refreshing sees the new colours. Null entries are skipped.
void ApplyTraceColors(PlotViewState& s, std::span<TraceColorTarget* const> plots) {
    InitTraceCatalog(s);
    for (TraceColorTarget* p : plots)
        if (p) p->RefreshColorCurve();
}

AutoRangeResult AutoRangeY(const PlotViewState& s) {
    // The seeds also limit the result: the maximum never comes out below -20, nor the minimum
    // above 20, however the traces lie.
    double mx = -20, mn = 20;
    for (int i = 0; i < 10; ++i) {
        if (s.TraceMaxDb[i] > mx) mx = s.TraceMaxDb[i];
        if (s.TraceMinDb[i] < mn) mn = s.TraceMinDb[i];
    }
    return {mx, mn};
}

namespace {
bool Extremes(std::initializer_list<const std::vector<double>*> arrays, double& lo, double& hi) {
    bool any = false;
    for (const auto* a : arrays)
        for (double v : *a) {
            // NaN and infinite samples are left out, as one of them would spoil the range for the
            // whole plot.
            if (!std::isfinite(v)) continue;
            // The first finite value seeds both limits, so data from 50 to 80 gives 50..80 and not
            // 0..80. Without a finite value lo and hi stay as they were.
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

// Rounds outward to multiples of step, then writes the same limits to all three records. With step
// 180, values from -200 to 170 give -360..180.
bool RoundedRange(std::initializer_list<const std::vector<double>*> arrays, double step,
                  std::array<RangeRecord, 3>& records, qint16 kind) {
    double lo = 0, hi = 0;
    if (!Extremes(arrays, lo, hi)) return false;
    double a = std::floor(lo / step) * step, b = std::ceil(hi / step) * step;
    // A value exactly on a multiple would sit on the border, so that side moves one step further:
    // -180..180 becomes -360..360. Constant data at 0 gives -180..180, so the span is never zero.
    if (a >= lo) a -= step;  // below the lowest value
    if (b <= hi) b += step;  // and above the highest
    WriteRanges(records, kind, a, b);
    return true;
}
}  // namespace

// One range has to hold all six curves. Empty curves add nothing, so a partly filled result set
// still gets a range.
bool CheckMinMaxPlotUnWrap(PlotViewState& s) {
    const auto& c = s.AeqResultCurves;
    return RoundedRange(
        {&c.UnwrapIr, &c.UnwrapIrc, &c.UnwrapIrcs, &c.UnwrapAeq, &c.UnwrapIrcEq, &c.UnwrapIrcsEq},
        180, s.UnwrapRanges, PlotCore::kUnwrap);
}

bool CheckMinMaxPlotGroupDly(PlotViewState& s) {
    const auto& c = s.AeqResultCurves;
    return RoundedRange({&c.GroupDlyIr, &c.GroupDlyIrc, &c.GroupDlyIrcs, &c.GroupDlyAeq,
                         &c.GroupDlyIrcEq, &c.GroupDlyIrcsEq},
                        10, s.GroupDlyRanges, PlotCore::kGroupDly);
}

// Both names must match exactly, including upper and lower case.
bool IsCurrentAeqFile(const PlotViewState& s, const QString& sessionName, const QString& fileName) {
    return sessionName == s.CurrentAeqSession && fileName == s.CurrentAeqFile;
}

void SetCurrentAeqFile(PlotViewState& s, const QString& sessionName, const QString& fileName) {
    s.CurrentAeqSession = sessionName;
    s.CurrentAeqFile = fileName;
}

// Walks the grid upward in half-dB steps, with p as the last index below level. Halves are exact
// in binary, so the test for equality is reliable.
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
        // Picks the nearer neighbour: -49.7 lies 0.2 from -49.5 and 0.3 from -50, giving index 1.
        // At -49.75 both distances are 0.25 and the strict comparison keeps the lower index 0. A
        // level under -50 stops at i = 0 with p still 0, so it gives 0 either way.
        return qint16(v - level < level - w ? i : p);
    }
    // Reached only when level is above 50, the top of the grid.
    return 200;
}

}  // namespace PlotShared

// Until the first results give them their own, the design plots show the start ranges, so an
// empty plot still draws its grid and axes.
PlotViewState::PlotViewState()
    : TimeRanges(PlotShared::Three(PlotShared::kStartTime)),
      MagnRanges(PlotShared::Three(PlotShared::kStartMagn)),
      UnwrapRanges(PlotShared::Three(PlotShared::kStartDegMs)),
      GroupDlyRanges(PlotShared::Three(PlotShared::kStartDegMs)),
      ListenTimeRange(PlotShared::Three(PlotShared::kStartTime)),
      ListenMagnRange(PlotShared::Three(PlotShared::kStartMagn)),
      ListenUnwrapRange(PlotShared::Three(PlotShared::kStartDegMs)),
      ListenGroupDlyRange(PlotShared::Three(PlotShared::kStartDegMs)),
      VerifyRangeTime(PlotShared::Three(PlotShared::kStartTime)),
      VerifyRangeMagn(PlotShared::Three(PlotShared::kStartMagn)),
      VerifyRangeUnwrap(PlotShared::Three(PlotShared::kStartDegMs)),
      VerifyRangeGroupDly(PlotShared::Three(PlotShared::kStartDegMs)),
      TraceColors(eqwizard::kDefaultTraceColors) {
    // Has to run in the body, after the initialisers, because it fills the colour lists from
    // TraceColors.
    PlotShared::InitTraceCatalog(*this);
}
