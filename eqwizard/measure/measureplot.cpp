/*
 * Supplies the shared review plot with the measurement's data: five kinds with one trace each,
 * read from the window's current result curves. MeasureFamily bundles ranges, colours and data
 * callbacks for the base class, and AddCurve marks a trace as filled and redraws if its kind is
 * showing.
 */
#include "eqwizard/measure/measureplot.h"

#include "eqwizard/plotengine/plotshared.h"

namespace {

namespace M = PlotShared;
using Span = std::span<const double>;

// Points x and y at the curves of kind k without copying; false means no such curve, and x and y
// stay untouched. Only trace 0 exists.
bool MeasureSource(const AeqResultCurveSet& c, qint16 k, qint16 t, qint16 linLog, Span& x,
                   Span& y) {
    const bool lin = linLog == 1;
    if (t != 0) return false;
    if (k == 0) {
        x = c.IrTime;
        y = lin ? c.IrLin : c.IrDb;
        return true;
    }
    // The frequency kinds: magnitude, phase, unwrapped phase, group delay.
    const std::vector<double>* freq[] = {&c.MagnIr, &c.PhaseIr, &c.UnwrapIr, &c.GroupDlyIr};
    if (k < 1 || k > 4) return false;
    x = lin ? c.FreqIrLin : c.FreqIrLog;
    // Kind 0 was handled above, so the table starts at kind 1: k = 4 reads entry 3, the group
    // delay.
    y = *freq[k - 1];
    return true;
}

}  // namespace

ReviewFamily MeasureFamily(PlotViewState& views) {
    ReviewFamily f;
    // Indexed by kind; the null entry is kind 2, the phase, which has no range here.
    f.Ranges = {&views.MeasTimeRange, &views.MeasMagnRange, nullptr, &views.MeasUnwrapRange,
                &views.MeasGroupDlyRange};
    f.TimeOriginal = [&views] { return views.MeasTimeOriginal; };
    f.Legend = {&TraceSelector::TraceLongName, false};
    f.Names = &M::DesignTraceNames();
    f.Colors = {&views.DesignColorsTime, &views.DesignColorsMagn, &views.DesignColorsPhase};
    f.TimeEntryHundredths = true;
    f.ShowsLegend = false;
    f.MeasureEntry = true;
    // The callbacks keep references into views, so views must outlive the plot.
    const AeqResultCurveSet& c = views.AeqResultCurves;
    f.TraceSource = [&c](qint16 k, qint16 t, qint16 linLog, Span& x, Span& y) {
        return MeasureSource(c, k, t, linLog, x, y);
    };
    f.AdaptArrays = [&c](qint16 k) -> std::vector<Span> {
        Span x, y;
        if (MeasureSource(c, k, 0, 0, x, y)) return {y};
        return {};
    };
    return f;
}

MeasurePlot::MeasurePlot(const PlotLanguage& lang, TracePointMapper& mapper, PlotViewState& views,
                         QWidget* parent)
    : ReviewPlot(MeasureFamily(views), lang, mapper, views, parent) {}

void MeasurePlot::BuildTraceTables() {
    for (qint16 k = 0; k < 5; ++k) {
        KindTraces& kt = TraceTablesMut().Kind(k);
        const QStringList& names = (*Family().Names)[std::size_t(k)];
        const std::vector<quint32>& colours = ColorList(k);
        // TraceCount is the highest index, not a count, hence the <=.
        for (qint16 i = 0; i <= kt.TraceCount; ++i) {
            SetTraceEntry(k, i, -1, names.value(i),
                          std::size_t(i) < colours.size() ? colours[std::size_t(i)] : 0);
            kt.Positions[std::size_t(i)] = i;
        }
    }
}

void MeasurePlot::AddCurve(qint16 Index, qint16 nTypePlot, qint32 CurveColor) {
    if (nTypePlot < 0 || nTypePlot > 4) return;
    KindTraces& k = TraceTablesMut().Kind(nTypePlot);
    if (Index < 0 || Index > k.TraceCount || std::size_t(Index) >= k.Colors.size()) return;
    // The colour is stored even when another kind is showing, ready for when this one is drawn.
    k.Colors[std::size_t(Index)] = {quint32(CurveColor), -1};
    k.Table[std::size_t(Index)].ColorText = QString::number(quint32(CurveColor));
    if (nTypePlot == PlotTypeIndex()) DrawTraces();
}
