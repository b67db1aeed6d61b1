// eqwizard/plotengine/reviewplot.cpp — the review plot: its configuration of the shared plot
// control, trace tables, family colours, curves and automatic ranges.
#include "eqwizard/plotengine/reviewplot.h"

#include <cmath>
#include <limits>

#include "eqwizard/plotengine/plotlanguage.h"
#include "platform/vbnum.h"

using namespace PlotCore;
using Platform::RoundHalfEven;

namespace {
// Adapts the shared plot control to one family by answering its requests for ranges, arrays and
// colours from the ReviewFamily it is given. InitCurve sizes the trace tables and has the derived
// class fill them; AddCurveOf then marks traces as delivered and redraws the kind on show. Ranges,
// names and colours are reached by pointer, not copied, so the family's targets must outlive the
// control.
PlotControlConfig ReviewConfig(const ReviewFamily& f) {
    PlotControlConfig c;
    c.LabelXWidth = 68;
    c.PlotTypeTip = QStringLiteral("Select Plot type");
    c.PopupTicksKind = f.PopupTicksKind;
    c.Legend = f.Legend;
    c.ShowsLegend = f.ShowsLegend;
    c.ReviewGrid = true;
    c.Tools.LanguageWrongValue = f.MeasureEntry;
    c.Tools.EnterClearsKey = false;
    c.Tools.Echo = f.MeasureEntry ? PlotToolOptions::EntryEcho::BothAfterRedraw
                                  : PlotToolOptions::EntryEcho::None;
    c.Tools.TimeEntryHundredths = f.TimeEntryHundredths;
    c.Tools.MaxTimeSpan =
        std::numeric_limits<double>::infinity();  // no upper limit on the time span
    c.Tools.BandOffsetInPixels = false;
    c.ReleaseEndsAtPointer = true;
    c.ReadoutFitsText = true;
    return c;
}
}  // namespace

// A trace the source lacks is skipped, so a position in the result is not a trace index. The spans
// are views and hold only while the source's arrays stay in place.
std::vector<std::span<const double>> SourceArrays(const ReviewTraceSource& source, qint16 k,
                                                  qint16 lastTrace) {
    std::vector<std::span<const double>> out;
    for (qint16 t = 0; t <= lastTrace; ++t) {
        std::span<const double> x, y;
        if (source(k, t, 0, x, y)) out.push_back(y);
    }
    return out;
}

// The base is built first, so ReviewConfig reads family before it is moved into m_family.
// FinishConstruction waits for the body, where m_family is set and virtual calls reach this
// class's overrides, though not yet a derived class's.
ReviewPlot::ReviewPlot(ReviewFamily family, const PlotLanguage& lang, TracePointMapper& mapper,
                       PlotViewState& views, QWidget* parent)
    : PlotControl(ReviewConfig(family), lang, mapper, views, parent), m_family(std::move(family)) {
    Q_ASSERT(m_family.Names && m_family.TraceSource && m_family.AdaptArrays);
    FinishConstruction();
}

ReviewPlot::~ReviewPlot() = default;

void ReviewPlot::FlagPlotCurve(qint16 enable) {
    if (m_plotIdx == 0) m_curveFlag = enable;
}

// ---- trace tables ----------------------------------------------------------------------

void ReviewPlot::InitCurve(qint16 NCurveTime, qint16 NCurveMod, qint16 NCurvePhase,
                           qint16 NCurvePhaseUnWr, qint16 NCurveGroupDly) {
    const TraceCounts counts = {NCurveTime, NCurveMod, NCurvePhase, NCurvePhaseUnWr,
                                NCurveGroupDly};
    // The counts are highest indexes, so 3 needs four names and four colours. All five are checked
    // before Resize, so a bad one leaves the earlier tables untouched.
    for (std::size_t k = 0; k < 5; ++k) {
        const qsizetype names = (*m_family.Names)[k].size();
        const std::size_t colours = ColorList(qint16(k)).size();
        // the legend holds twelve rows; every trace needs a name and a colour
        if (counts[k] < 0 || counts[k] > 11 || counts[k] >= names ||
            std::size_t(counts[k]) >= colours)
            return;
    }
    m_traces.Resize(counts);
    BuildTraceTables();
    m_t.SetXRange(10, 22000);
}

const std::vector<quint32>& ReviewPlot::ColorList(qint16 kind) const {
    const std::size_t list = kind <= 0 ? 0 : (kind == 1 ? 1 : 2);
    return *m_family.Colors[list];
}

void ReviewPlot::SetTraceEntry(qint16 kind, qint16 index, qint16 shown, const QString& name,
                               quint32 colour) {
    if (kind < 0 || kind > 4) return;
    KindTraces& k = m_traces.Kind(kind);
    if (index < 0 || index > k.TraceCount) return;
    TraceRecord& r = k.Table[std::size_t(index)];
    r.Index = index;
    r.Shown = shown ? -1 : 0;
    r.Name = name;
    r.ColorText = QString::number(colour);
}

void ReviewPlot::AddCurveOf(qint16 ix, qint16 nTypePlot) {
    if (nTypePlot < 0 || nTypePlot > 4) return;
    KindTraces& k = m_traces.Kind(nTypePlot);
    const std::vector<quint32>& colours = ColorList(nTypePlot);
    if (ix < 0 || ix > k.TraceCount || std::size_t(ix) >= colours.size()) return;
    k.Colors[std::size_t(ix)] = {colours[std::size_t(ix)], -1};
    if (nTypePlot == m_plotType) DrawTraces();
}

void ReviewPlot::RefreshColorCurve() {
    for (qint16 kind = 0; kind < 5; ++kind) {
        KindTraces& k = m_traces.Kind(kind);
        const std::vector<quint32>& colours = ColorList(kind);
        // Only colours change; the delivered mark and shown flag stay. A family may hold more
        // colours than sized traces, hence the double bound.
        for (std::size_t i = 0; i < colours.size() && i < k.Colors.size(); ++i) {
            k.Colors[i].Color = colours[i];
            k.Table[i].ColorText = QString::number(colours[i]);
        }
    }
    ApplyPlotType();
    DrawTraces();
}

// ---- ranges and curves -----------------------------------------------------------------

RangeRecord& ReviewPlot::Rec(qint16 kind) const {
    // Phase has no record of its own and uses the magnitude one. Writes through the returned
    // reference land in the family's own array.
    const qint16 k = kind == kTime || kind == kUnwrap || kind == kGroupDly ? kind : qint16(kMagn);
    return (*m_family.Ranges[std::size_t(k)])[std::size_t(m_plotIdx)];
}

bool ReviewPlot::TraceArrays(qint16 k, qint16 t, std::span<const double>& x,
                             std::span<const double>& y) const {
    return m_family.TraceSource(k, t, m_linLog[std::size_t(k)], x, y);
}

bool ReviewPlot::AdaptKindRange(qint16 k) {
    if (k == kTime) {
        const auto o = m_family.TimeOriginal();
        SetRangeX(Rec(kTime), kTime, o[0], o[1]);
        return true;
    }
    // Extremes of every point of every trace of the kind, shown or not, from the start values;
    // limits computed in doubles, so no trace length or extreme overflows a counter.
    const bool gd = k == kGroupDly;
    // Magnitude and unwrapped phase start at 0, so their range takes in 0 whatever the data. Group
    // delay starts inverted, so data between -30 and 30 sets both ends. A NaN fails both
    // comparisons and is skipped.
    double hi = gd ? -30 : 0, lo = gd ? 30 : 0;
    for (std::span<const double> a : m_family.AdaptArrays(k))
        for (double v : a) {
            if (hi < v) hi = v;
            if (lo > v) lo = v;
        }
    double yMin = 0, yMax = 0;
    if (k == kMagn) {
        // One dB of margin, then whole dB: -12.3 and 5.2 give -13 and 6.
        yMin = RoundHalfEven(lo - 1, 0);
        yMax = RoundHalfEven(hi + 1, 0);
    } else {
        const double step = k == kUnwrap ? 180 : 10;
        // The limit lies strictly beyond the extreme: an unwrapped maximum of 200 gives 360, and
        // so does exactly 180, which keeps the curve off the edge.
        yMax = (std::floor(hi / step) + 1) * step;
        // A minimum at or above 0 takes one step below it, so the range is never empty.
        yMin = lo < 0 ? -(std::floor(-lo / step) + 1) * step : (std::floor(lo / step) - 1) * step;
    }
    SetRangeY(Rec(k), k, yMin, yMax);
    return true;
}
