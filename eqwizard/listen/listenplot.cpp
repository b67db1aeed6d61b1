// eqwizard/listen/listenplot.cpp — the listen plot: its family, trace tables and files.
#include "eqwizard/listen/listenplot.h"

#include <QDir>
#include <QFileInfo>

#include "eqwizard/listen/listencurves.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "platform/savefile.h"

namespace M = PlotShared;
using namespace PlotCore;

namespace {
using Span = std::span<const double>;

// Turns a kind and a trace number into an axis view and a level view of the same trace. Nothing is
// copied, so the spans follow the lifetime of c. Callers may use x and y only after true, since an
// unknown kind is turned down after both were set.
bool ListenSource(const ListenResultArrays& c, qint16 k, qint16 t, qint16 linLog, Span& x,
                  Span& y) {
    const bool lin = linLog == 1;
    if (k == kTime)
        return ListenCurves::ReviewTimeTrace(c, t, lin, {c.AeqTimeAxis, c.AeqTimeLin, c.AeqTimeLog},
                                             x, y);
    // Two frequency axes exist per scale: traces 0 and 1 (IrcMagn and IrcsMagn on the magnitude
    // kind) run on FreqAxis, the later ones on EqFreqAxis. Pairing a trace with the other axis
    // would plot its levels at the wrong frequencies.
    const std::vector<double>& ir = lin ? c.FreqAxisLin : c.FreqAxisLog;
    const std::vector<double>& eq = lin ? c.EqFreqAxisLin : c.EqFreqAxisLog;
    if (k == kMagn) {
        // The order here is the trace numbering shared with the names, colours, default positions
        // and shown flags, so an entry can move only if those tables move with it. IrcsEqMagn is
        // number 7, which kPosMagn puts at position 0.
        const std::vector<double>* magn[8] = {&c.IrcMagn,          &c.IrcsMagn,  &c.TargetMagn,
                                              &c.AeqMagn,          &c.IrcEqMagn, &c.PostEqMagn,
                                              &c.TargetPostEqMagn, &c.IrcsEqMagn};
        if (t < 0 || t > 7) return false;
        x = t <= 1 ? ir : eq;
        y = *magn[t];
        return true;
    }
    // One check serves all three five-entry tables below.
    if (t < 0 || t > 4) return false;
    using V = const std::vector<double>*;
    const V phase[5] = {&c.IrcPhase, &c.IrcsPhase, &c.AeqPhase, &c.IrcEqPhase, &c.IrcsEqPhase};
    const V unwrap[5] = {&c.IrcPhaseUnWr, &c.IrcsPhaseUnWr, &c.AeqPhaseUnWr, &c.IrcEqPhaseUnWr,
                         &c.IrcsEqPhaseUnWr};
    const V gd[5] = {&c.IrcGroupDly, &c.IrcsGroupDly, &c.AeqGroupDly, &c.IrcEqGroupDly,
                     &c.IrcsEqGroupDly};
    x = t <= 1 ? ir : eq;
    // Group delay is what remains when the kind is neither phase nor unwrapped phase; the return
    // value then rejects a kind that is not group delay either.
    y = k == kPhase ? *phase[t] : (k == kUnwrap ? *unwrap[t] : *gd[t]);
    return k == kPhase || k == kUnwrap || k == kGroupDly;
}
}  // namespace

// The family keeps pointers into views and references to views and curves, so both must outlive it
// and each plot built from it.
ReviewFamily ListenFamily(PlotViewState& views, const ListenResultArrays& curves) {
    ReviewFamily f;
    // One entry per kind in the order 0..4. The phase kind has nullptr, as it has no stored range.
    f.Ranges = {&views.ListenTimeRange, &views.ListenMagnRange, nullptr, &views.ListenUnwrapRange,
                &views.ListenGroupDlyRange};
    // Reads the start range at the moment of the call, so a value put into views after
    // construction is still honoured.
    f.TimeOriginal = [&views] { return views.ListenTimeOriginal; };
    f.Legend = {&TraceSelector::TraceLongName, false};
    f.Names = &M::ListenTraceNames();
    f.Colors = {&views.ListenColorsTime, &views.ListenColorsMagn, &views.ListenColorsPhase};
    f.TraceSource = [&curves](qint16 k, qint16 t, qint16 linLog, Span& x, Span& y) {
        return ListenSource(curves, k, t, linLog, x, y);
    };
    // Captures a copy of the source function, because f is a local that is gone once the family is
    // returned. The number passed is the highest trace index; on the time kind ListenSource
    // answers false for 3 and 4.
    f.AdaptArrays = [source = f.TraceSource](qint16 k) {
        return SourceArrays(source, k, k == kMagn ? 7 : 4);
    };
    return f;
}

namespace {
// Default legend positions (0 = top row, drawn last) and shown flags per kind.
const std::vector<qint16> kPosTime = {1, 2, 0}, kPosMagn = {3, 1, 5, 4, 2, 6, 7, 0},
                          kPosPhase = {3, 1, 4, 2, 0};
// -1 is shown, 0 hidden: the magnitude kind starts with traces 1 and 7 only.
const std::vector<qint16> kShownTime = {-1, -1, -1}, kShownMagn = {0, -1, 0, 0, 0, 0, 0, -1},
                          kShownPhase = {0, -1, 0, 0, -1};
}  // namespace

// Accepts out-of-range kinds: a negative one gets the time list, one above 1 the phase list.
const std::vector<qint16>& ListenDefaultPositions(qint16 kind) {
    return kind <= 0 ? kPosTime : (kind == 1 ? kPosMagn : kPosPhase);
}

const std::vector<qint16>& ListenDefaultShown(qint16 kind) {
    return kind <= 0 ? kShownTime : (kind == 1 ? kShownMagn : kShownPhase);
}

ListenPlot::ListenPlot(const PlotLanguage& lang, TracePointMapper& mapper, PlotViewState& views,
                       const ListenResultArrays& curves, QWidget* parent)
    : ReviewPlot(ListenFamily(views, curves), lang, mapper, views, parent) {}

void ListenPlot::AddCurve_Listen(qint16 Index, qint16 nTypePlot) { AddCurveOf(Index, nTypePlot); }

// m_savedOrder counts only when the load returns true; otherwise the optional stays empty and the
// defaults apply to all five kinds.
void ListenPlot::BuildTraceTables() {
    std::optional<KindValues> saved;
    if (LoaPlotPosTracesListen(PlotIndex())) saved = m_savedOrder;
    InitTraceOrder(saved);
}

// Rewrites each entry of the tables at their present size, so any resize has to come first.
// Without positions the defaults are used.
void ListenPlot::InitTraceOrder(const std::optional<KindValues>& positions) {
    TraceTables& tables = TraceTablesMut();
    for (qint16 k = 0; k < 5; ++k) {
        KindTraces& kt = tables.Kind(k);
        const std::vector<qint16>& defaults = ListenDefaultPositions(k);
        const QStringList& names = (*Family().Names)[std::size_t(k)];
        const std::vector<quint32>& colours = ColorList(k);
        // TraceCount is the highest index, not a number of traces, hence the <=.
        for (qint16 i = 0; i <= kt.TraceCount; ++i) {
            const auto at = std::size_t(i);
            // A trace beyond the name or colour list gets an empty name or colour 0 instead of an
            // invalid read.
            SetTraceEntry(k, i, -1, names.value(i), at < colours.size() ? colours[at] : 0);
            const std::vector<qint16>& from = positions ? (*positions)[std::size_t(k)] : defaults;
            // A trace beyond the position list takes its own index as position.
            kt.Positions[at] = at < from.size() ? from[at] : i;
        }
    }
}

void ListenPlot::ApplyDefaultShown() {
    KindValues shown;
    for (qint16 k = 0; k < 5; ++k) shown[std::size_t(k)] = ListenDefaultShown(k);
    TraceTablesMut().SetShownValues(shown);
}

void ListenPlot::InitTraceVisibility() {
    ApplyDefaultShown();
    ShowLegendTicks();
}

// The arguments are highest trace indices: 2, 7, 4, 4, 4 stand for 3, 8, 5, 5 and 5 traces.
void ListenPlot::ReInitPosTrace(qint16 NCurveTime, qint16 NCurveMod, qint16 NCurvePhase,
                                qint16 NCurvePhaseUnWr, qint16 NCurveGroupDly) {
    const TraceCounts counts = {NCurveTime, NCurveMod, NCurvePhase, NCurvePhaseUnWr,
                                NCurveGroupDly};
    // All five counts are checked before anything changes, so a bad one leaves the plot as it was.
    // A magnitude count of 8 is refused, because the default list ends at index 7.
    for (std::size_t k = 0; k < 5; ++k)
        if (counts[k] < 0 || std::size_t(counts[k]) >= ListenDefaultPositions(qint16(k)).size())
            return;
    // Must precede InitTraceOrder, which fills entries up to the new counts.
    if (counts != Traces().Counts()) TraceTablesMut().Resize(counts);
    // An empty optional bypasses the saved order, which stays in its file.
    InitTraceOrder(std::nullopt);
    InitTraceVisibility();
    ApplyPlotType();
}

// ---- trace state files -------------------------------------------------------------------

bool ListenPlot::SaveValues(const QString& path, const KindValues& values) {
    // Without a folder nothing is written and no warning is logged.
    if (m_tmpFolder.isEmpty()) return false;
    // The folder is created first; if that fails, the write is not attempted and both failures
    // share one warning.
    if (!QDir().mkpath(m_tmpFolder) || !Platform::SaveWholeFile(path, EncodeTraceValues(values))) {
        qWarning("listen plot %d: trace state not saved to %s", int(PlotIndex()), qPrintable(path));
        return false;
    }
    return true;
}

bool ListenPlot::SavePlotTraces(qint16 idx) {
    return SaveValues(StateFile("PlotTracesListen", idx), Traces().ShownValues());
}

bool ListenPlot::SavePlotPosTraces(qint16 idx) {
    return SaveValues(StateFile("PlotPosTracesListen", idx), Traces().PositionValues());
}

bool ListenPlot::LoaPlotPosTracesListen(qint16 idx) {
    return ReadTracePositions("PlotPosTracesListen", idx, false, m_savedOrder);
}

bool ListenPlot::LoaPlotTraces(qint16 idx) { return LoadTraceShown("PlotTracesListen", idx); }

void ListenPlot::TraceOrderChanged() {
    // The order is applied whether or not the files could be written.
    SavePlotTraces(PlotIndex());
    SavePlotPosTraces(PlotIndex());
}
