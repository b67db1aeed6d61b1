// eqwizard/verify/verifyplot.cpp — the verify plot: its family and trace tables.
#include "eqwizard/verify/verifyplot.h"

#include "eqwizard/listen/listencurves.h"

namespace M = PlotShared;
using namespace PlotCore;

namespace {
using Span = std::span<const double>;

// Points x and y at the arrays of trace t for kind k without copying, so both spans end with the
// vectors they view and go stale when those are refilled. Returns false, with x and y untouched,
// for a kind or trace outside the table. A linLog of 1 means linear; any other value means
// logarithmic.
bool VerifySource(const ListenResultArrays& b, const VerifyResultArrays& a, qint16 k, qint16 t,
                  qint16 linLog, Span& x, Span& y) {
    const bool lin = linLog == 1;
    // Time is handled before the bounds check because its traces have their own numbering and pair
    // a linear or logarithmic amplitude with one shared axis.
    if (k == kTime)
        return ListenCurves::ReviewTimeTrace(
            b, t, lin, {a.IrcAfterTimeAxis, a.IrcAfterTimeLin, a.IrcAfterTimeLog}, x, y);
    if (k < kMagn || k > kGroupDly || t < 0 || t > 5) return false;
    using V = const std::vector<double>*;
    // rows: traces 0..5; columns: magnitude, phase, unwrapped phase, group delay
    const V ys[6][4] = {
        {&b.IrcMagn, &b.IrcPhase, &b.IrcPhaseUnWr, &b.IrcGroupDly},
        {&a.IrcAfterMagn, &a.IrcAfterPhase, &a.IrcAfterPhaseUnWr, &a.IrcAfterGroupDly},
        {&b.IrcsMagn, &b.IrcsPhase, &b.IrcsPhaseUnWr, &b.IrcsGroupDly},
        {&a.IrcsAfterMagn, &a.IrcsAfterPhase, &a.IrcsAfterPhaseUnWr, &a.IrcsAfterGroupDly},
        {&b.IrcEqMagn, &b.IrcEqPhase, &b.IrcEqPhaseUnWr, &b.IrcEqGroupDly},
        {&b.IrcsEqMagn, &b.IrcsEqPhase, &b.IrcsEqPhaseUnWr, &b.IrcsEqGroupDly}};
    const V xs[3] = {lin ? &b.FreqAxisLin : &b.FreqAxisLog,
                     lin ? &a.VerFreqAxisLin : &a.VerFreqAxisLog,
                     lin ? &b.EqFreqAxisLin : &b.EqFreqAxisLog};
    // Traces 4 and 5 use the equalized axis. Among 0 to 3 the even ones are Before and the odd
    // ones After, so t = 3 gives 3 % 2 = 1, the verification's axis. Each curve must go with its
    // own axis, as the measurements may differ in length.
    x = *xs[t >= 4 ? 2 : t % 2];
    // Time has no column, so the columns start at kind 1: group delay, kind 4, is column 3.
    y = *ys[t][k - 1];
    return true;
}
}  // namespace

// The returned family holds pointers and references to views, before and after, and copies none of
// their data; all three must outlive it.
ReviewFamily VerifyFamily(PlotViewState& views, const ListenResultArrays& before,
                          const VerifyResultArrays& after) {
    ReviewFamily f;
    f.PopupTicksKind = true;
    // Indexed by kind. The null entry is kind 2, the wrapped phase, which has no stored range.
    f.Ranges = {&views.VerifyRangeTime, &views.VerifyRangeMagn, nullptr, &views.VerifyRangeUnwrap,
                &views.VerifyRangeGroupDly};
    // Read at each call, so a range that ComputeVerify stores later is picked up without
    // rebuilding the family.
    f.TimeOriginal = [&views] {
        return std::array<double, 2>{views.VerifyOriginalRanges.XMin,
                                     views.VerifyOriginalRanges.XMax};
    };
    f.Legend = {&VerifyPlot::TraceLongName, false};
    f.Names = &M::VerifyTraceNames();
    f.Colors = {&views.VerifyColorsTime, &views.VerifyColorsMagn, &views.VerifyColorsPhase};
    f.TimeEntryHundredths = true;
    f.TraceSource = [&before, &after](qint16 k, qint16 t, qint16 linLog, Span& x, Span& y) {
        return VerifySource(before, after, k, t, linLog, x, y);
    };
    // Captures a copy of the source function rather than f, which is a local and may be gone when
    // this runs. 5 is the highest trace index that VerifySource accepts.
    f.AdaptArrays = [source = f.TraceSource](qint16 k) { return SourceArrays(source, k, 5); };
    return f;
}

// Matches the whole name exactly, case included. The language is ignored, so the long names are
// English throughout.
QString VerifyPlot::TraceLongName(const QString& name, const PlotLanguage*) {
    if (name == "IR-C Before") return "IR Cut Before";
    if (name == "IR-C After") return "IR Cut After";
    if (name == "IR-C Equalized") return "IR Cut Equalized";
    if (name == "IR-CS Equalized") return "IR Cut Smooth Equalized";
    if (name == "IR-CS Before") return "IR Cut Smooth Before";
    if (name == "IR-CS After") return "IR Cut Smooth After";
    return QString();
}

VerifyPlot::VerifyPlot(const PlotLanguage& lang, TracePointMapper& mapper, PlotViewState& views,
                       const ListenResultArrays& before, const VerifyResultArrays& after,
                       QWidget* parent)
    : ReviewPlot(VerifyFamily(views, before, after), lang, mapper, views, parent) {}

void VerifyPlot::AddCurve_Verify(qint16 ix, qint16 nTypePlot) { AddCurveOf(ix, nTypePlot); }

// TraceCount works as the last index, not as a count: six traces mean 5. Positions and the colour
// list therefore need TraceCount + 1 entries; a missing name merely gives an empty string, but a
// missing colour would be read out of bounds.
void VerifyPlot::BuildTraceTables() {
    for (qint16 k = 0; k < 5; ++k) {
        KindTraces& kt = TraceTablesMut().Kind(k);
        const QStringList& names = (*Family().Names)[std::size_t(k)];
        const std::vector<quint32>& colours = ColorList(k);
        for (qint16 i = 0; i <= kt.TraceCount; ++i) {
            // -1 is the shown flag; a click on the legend's tick turns it to 0.
            SetTraceEntry(k, i, -1, names.value(i), colours[std::size_t(i)]);
            // Trace i starts at position i, which puts trace 0 in front.
            kt.Positions[std::size_t(i)] = i;
        }
    }
}
