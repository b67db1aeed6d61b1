#include "eqwizard/measure/measureplot.h"

#include "eqwizard/results/aeqresults.h"

namespace {

namespace M = PlotShared;
namespace R = eqwizard::AeqResults;
using Span = std::span<const double>;

bool MeasureSource(qint16 k, qint16 t, qint16 linLog, Span& x, Span& y) {
    const AeqResultCurveSet& c = M::AeqResultCurves;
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
    y = *freq[k - 1];
    return true;
}

std::vector<Span> MeasureAdaptArrays(qint16 k) {
    Span x, y;
    if (MeasureSource(k, 0, 0, x, y)) return {y};
    return {};
}

}  // namespace

ReviewFamily MeasureFamily() {
    ReviewFamily f;
    f.PopupOwner = 1;
    f.Ranges = {&R::MeasTimeRange, &R::MeasMagnRange, nullptr, &R::MeasUnwrapRange,
                &R::MeasGroupDlyRange};
    f.TimeOriginal = [] { return R::MeasTimeOriginal; };
    f.Legend = {&TraceSelector::TraceLongName, false};
    f.Names = &M::DesignTraceNames();
    f.Colors = {&M::DesignColorsTime, &M::DesignColorsMagn, &M::DesignColorsPhase};
    f.TimeEntryHundredths = true;
    f.ShowsLegend = false;
    f.MeasureEntry = true;
    f.TraceSource = MeasureSource;
    f.AdaptArrays = MeasureAdaptArrays;
    return f;
}

MeasurePlot::MeasurePlot(const PlotLanguage& lang, TracePointMapper& mapper, QWidget* parent)
    : ReviewPlot(MeasureFamily(), lang, mapper, parent) {}

void MeasurePlot::BuildTraceTables() {
    for (qint16 k = 0; k < 5; ++k) {
        KindTraces& kt = TraceTablesMut().Kind(k);
        const QStringList& names = (*Family().Names)[std::size_t(k)];
        const std::vector<quint32>& colours = ColorList(k);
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
    k.Colors[std::size_t(Index)] = {quint32(CurveColor), -1};
    k.Table[std::size_t(Index)].ColorText = QString::number(quint32(CurveColor));
    if (nTypePlot == PlotTypeIndex()) DrawTraces();
}
