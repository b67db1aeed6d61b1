// eqwizard/plotengine/designplot.cpp — the design plot's drawing parts: scale colours, its
// ranges and curves, traces and the kind's scales, the segment line; what its handles read from
// it, the design page's handle calls passed to each family, its automatic ranges.
#include "eqwizard/plotengine/designplot.h"

#include <QPainter>
#include <cmath>

#include "eqwizard/cursors/correctionpoint.h"
#include "eqwizard/cursors/markerhandle.h"
#include "eqwizard/cursors/verticaldragline.h"
#include "eqwizard/plotengine/plotgridview.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "eqwizard/plotengine/plotpicture.h"
#include "eqwizard/plotengine/plotraster.h"
#include "eqwizard/plotengine/plottoolbar.h"
#include "eqwizard/plotengine/plotwidgets.h"
#include "eqwizard/plotengine/traceselector.h"
#include "platform/color.h"
#include "platform/twips.h"
#include "platform/vbnum.h"

namespace M = PlotShared;
using namespace PlotCore;
using Platform::RoundHalfEven;

// ---- layout ----------------------------------------------------------------------------

void DesignPlot::ApplyScaleColors(qint16 kind) {
    // Kind 0 takes colour slot 8 and the target markers; any other kind takes slot 9 and the post
    // markers. The colour the scale already shows tells whether there is work to do, so a repeated
    // call with an unchanged slot leaves the markers as they are.
    const quint32 c = m_views.TraceColors[kind == 0 ? 8 : 9];
    if (m_scaleEq->Colour() == c) return;
    m_scaleEq->SetColour(c);
    for (int i = 0; i < 10; ++i) {
        // Ten markers are recoloured in either family, though the target family has 31 handles;
        // these are the ten that ConnectCursors wires for dragging.
        MarkerHandle* m = kind == 0 ? m_markers->Target(i) : m_markers->Post(i);
        m->SetFillColor(0);
        m->SetBorderColor(c);
    }
}

// ---- redraw ----------------------------------------------------------------------------

PlotCore::RangeRecord& DesignPlot::Rec(qint16 kind) const {
    // The method is const but hands out a writable record that lives in the shared view state, so
    // a caller such as AdaptKindRange can pass it straight on to be changed.
    return M::DesignRange(m_views, m_plotIdx, kind);
}

// Gives views into the engine's result vectors, not copies, so they hold only until those vectors
// are next resized or refilled. Use x and y only after a true return: for the frequency kinds x
// may already be set when a trace without values makes the method return false.
bool DesignPlot::TraceArrays(qint16 kind, qint16 trace, std::span<const double>& x,
                             std::span<const double>& y) const {
    const AeqResultCurveSet& c = m_views.AeqResultCurves;
    const bool lin = m_linLog[std::size_t(kind)] == 1;
    if (kind == kTime) {
        struct T {
            const std::vector<double>*t, *l, *d;
        };
        // Rows follow the trace number, columns are time, linear values and dB values. The window
        // row names WinShape twice because it has no dB array of its own; DrawTrace converts it
        // when the scale is dB.
        const T tab[5] = {{&c.IrTime, &c.IrLin, &c.IrDb},
                          {&c.IrcTime, &c.IrcLin, &c.IrcDb},
                          {&c.WinTime, &c.WinShape, &c.WinShape},
                          {&c.AeqTime, &c.AeqLin, &c.AeqDb},
                          {&c.IrcEqTime, &c.IrcEqLin, &c.IrcEqDb}};
        if (trace < 0 || trace > 4) return false;
        x = *tab[trace].t;
        y = lin ? *tab[trace].l : *tab[trace].d;
        return true;
    }
    if (trace == 2) return false;  // "IR-S" has no arrays
    const std::vector<double>& fIr = lin ? c.FreqIrLin : c.FreqIrLog;
    const std::vector<double>& fIrc = lin ? c.FreqIrcLin : c.FreqIrcLog;
    const std::vector<double>& fEq = lin ? c.FreqEqLin : c.FreqEqLog;
    // Each value array must be paired with the frequencies of the same length family: trace 0 has
    // its own, 1 and 3 share a set, and the later ones use the EQ set.
    x = trace == 0 ? fIr : (trace == 1 || trace == 3 ? fIrc : fEq);
    using V = const std::vector<double>*;
    // Magnitude has three more traces than the other kinds, so equal numbers do not mean equal
    // curves: trace 4 is MagnTarget here but PhaseAeq in the phase table, while MagnAeq is trace
    // 5.
    const V magn[10] = {&c.MagnIr,           &c.MagnIrc,   nullptr,      &c.MagnIrcs,
                        &c.MagnTarget,       &c.MagnAeq,   &c.MagnIrcEq, &c.MagnPostEq,
                        &c.MagnTargetPostEq, &c.MagnIrcsEq};
    const V phase[7] = {&c.PhaseIr,  &c.PhaseIrc,   nullptr,       &c.PhaseIrcs,
                        &c.PhaseAeq, &c.PhaseIrcEq, &c.PhaseIrcsEq};
    const V unwrap[7] = {&c.UnwrapIr,  &c.UnwrapIrc,   nullptr,        &c.UnwrapIrcs,
                         &c.UnwrapAeq, &c.UnwrapIrcEq, &c.UnwrapIrcsEq};
    const V gd[7] = {&c.GroupDlyIr,  &c.GroupDlyIrc,   nullptr,          &c.GroupDlyIrcs,
                     &c.GroupDlyAeq, &c.GroupDlyIrcEq, &c.GroupDlyIrcsEq};
    V v = nullptr;
    // A number outside the table of its kind leaves v null and ends in false. Trace 8, for
    // instance, is valid for magnitude but not for phase, whose table ends at 6.
    if (kind == kMagn && trace >= 0 && trace <= 9)
        v = magn[trace];
    else if (trace >= 0 && trace <= 6)
        v = kind == kPhase ? phase[trace] : (kind == kUnwrap ? unwrap[trace] : gd[trace]);
    if (!v) return false;
    y = *v;
    return true;
}

void DesignPlot::DrawTrace(qint16 trace, std::span<const double> y, std::span<const double> x,
                           quint32 colour) {
    // The correction curve (trace 255) and the front trace get a pen of 2 in their full colour;
    // the others get a pen of 1 in a darkened one.
    const bool wide = trace == 255 || m_frontTraceFlag;
    const QRgb pen = Platform::ColorFromVb(wide ? colour : DarkenColor(colour)).rgb();
    const int penWidth = wide ? 2 : 1;
    const qint16 k = m_plotType;
    const float h = m_t.PicHeight;
    MapPointsArgs a;
    a.Width = int(std::lround(m_t.PicWidth));
    a.ScaleFlag = m_linLog[std::size_t(k)];
    a.X = x;
    // Declared at this level because y may be pointed at it below, and the values must still exist
    // when MapPoints reads them.
    std::vector<double> converted;
    if (trace == 255) {
        a.Mode = k == kMagn ? 1 : 3;
        a.XScale = float(m_t.PxPerUnitX);
        a.XLow = a.ScaleFlag == 1 ? m_t.XLinMin : m_t.XLogMin;
        a.Y = y;
        // The correction curve ignores the plot's own Y range. One unit is half the picture height
        // and zero sits three quarters of the way along it: with a height of 400 the scale is 200
        // and the origin 300.
        a.YScale = float(h / 2);
        a.YOrigin = float(h * 9 / 12);
        RasterPolyline(m_image, m_mapper.MapPoints(a), pen, penWidth);
        return;
    }
    // The shape is stored as linear values, so a value of 0.1 becomes -20 dB and 1 becomes 0 dB.
    // The sign is dropped before the logarithm.
    if (k == kTime && trace == 2 && m_linLog[kTime] == 0) {  // the window shape, in dB
        converted.resize(y.size());
        for (std::size_t i = 0; i < y.size(); ++i) converted[i] = 20 * SafeLog10(std::abs(y[i]));
        y = converted;
    }
    if (!TraceMapArgs(k, m_linLog[std::size_t(k)], Rec(kTime), Rec(k), m_shift, x, y, m_t, a))
        return;
    RasterPolyline(m_image, m_mapper.MapPoints(a), pen, penWidth);
    // Reached only when the trace could be mapped; the cut window's edges are then placed again to
    // go with the time trace just drawn.
    if (k == kTime) m_cutWindow->PlaceEdges();
}

void DesignPlot::ShowScalesByKind(bool drawCurve) {
    const auto& tab = m_traces.Kind(kMagn).Table;
    bool inner = false;
    // The EQ scale needs more than its trace being shown: the page's rows must exist, row 0 must
    // be there and enabled, and a row of that family must be selected.
    const auto rowsOk = [this](bool post) {
        if (!Rows()) return false;
        const eqwizard::GridRows& t = post ? Rows()->PostEqRows : Rows()->TargetPeqRows;
        const eqwizard::GridRow* r0 = RowAt(t, 0);
        return t.LastRow >= 0 && r0 && r0->RowEnabled && m_markers->AnyRowSelected(post);
    };
    // The target family is tested first and wins when both qualify, as one scale widget serves
    // both. The size tests keep a shorter trace table from being read past its end.
    if (tab.size() > 4 && tab[4].Shown && rowsOk(false)) {
        ApplyScaleColors(0);
        SetVisible(m_scaleEq, true);
        inner = true;
    } else if (tab.size() > 7 && tab[7].Shown && rowsOk(true)) {
        ApplyScaleColors(1);
        SetVisible(m_scaleEq, true);
        inner = true;
    } else {
        SetVisible(m_scaleEq, false);
    }
    if (m_views.ShowCorrPoints[0]) {
        // The handles call back with drawCurve false, which updates the scales without drawing the
        // curve into the cached picture again.
        if (drawCurve && !m_hLines.empty()) {
            const auto& c = m_views.AeqResultCurves;
            DrawTrace(255, c.CorrMagnCurve,
                      m_linLog[std::size_t(m_plotType)] == 1 ? c.FreqEqLin : c.FreqEqLog,
                      kCorrCurveColour);
        }
        SetVisible(m_scalePct, true);
        // The correction scale stands beside the EQ scale, or at the left edge without it. An EQ
        // scale at x 2 and 26 wide puts it at 2 + 26 + 4 = 32.
        const int left = inner ? m_scaleEq->x() + m_scaleEq->width() + 4 : 2;
        if (m_scalePct->x() != left) m_scalePct->move(left, m_scalePct->y());
    } else {
        SetVisible(m_scalePct, false);
    }
}

void DesignPlot::RenderMarks(QPainter& p) const { m_segment->Render(p); }

// ---- the design page's handle calls, each passed to its family ----------------------------

void DesignPlot::HideCursorSeg() { m_segment->Hide(); }
void DesignPlot::SetCursorSeg(qint16 indexSeg) { m_segment->Set(indexSeg); }

void DesignPlot::ShowCursor(bool fmode) { m_markers->ShowFamily(false, fmode); }
void DesignPlot::ShowCursorPost(bool fmode) { m_markers->ShowFamily(true, fmode); }
void DesignPlot::SetCursor(qint16 n, double f, double g) { m_markers->SetFamily(false, n, f, g); }
void DesignPlot::SetCursorPost(qint16 n, double f, double g) {
    m_markers->SetFamily(true, n, f, g);
}
void DesignPlot::SetFocusPEQ(qint16 Index) { m_markers->SetFocus(false, Index); }
void DesignPlot::SetFocusPEQPost(qint16 Index) { m_markers->SetFocus(true, Index); }
void DesignPlot::LostFocusPEQ() { m_markers->LostFocus(false); }
void DesignPlot::LostFocusPEQPost() { m_markers->LostFocus(true); }

void DesignPlot::ShowCursorSmooth(bool fmode, qint16 gridType) {
    m_bandLines->ShowSmooth(fmode, gridType);
}
void DesignPlot::SetCursorSmooth(qint16 modeSmooth, double CurFreqS, double CurFreqE) {
    m_bandLines->SetSmooth(modeSmooth, CurFreqS, CurFreqE);
}
// Mode 0 is the magnitude range and 1 the phase range, as AfterScaleSwitch passes them.
void DesignPlot::SetCursorCorr(qint16 modeSmooth, double CurFreqS, double CurFreqE) {
    m_bandLines->SetCorr(modeSmooth, CurFreqS, CurFreqE);
}
void DesignPlot::SetFocusSmoothMagn(qint16 Index) { m_bandLines->SetFocusSmooth(false, Index); }
void DesignPlot::SetFocusSmoothPhase(qint16 Index) { m_bandLines->SetFocusSmooth(true, Index); }
void DesignPlot::LostFocusSmoothMagn() { m_bandLines->LostFocusSmooth(false); }
void DesignPlot::LostFocusSmoothPhase() { m_bandLines->LostFocusSmooth(true); }
void DesignPlot::SetFocusCorrMagn() { m_bandLines->SetFocusCorr(false); }
void DesignPlot::SetFocusCorrPhase() { m_bandLines->SetFocusCorr(true); }

void DesignPlot::ShowCursorAeqCorrCur() { m_points->ShowAll(false); }
void DesignPlot::ShowCursorAeqCorrCurPhase() { m_points->ShowAll(true); }
void DesignPlot::SetCursorAeqCorrCur(qint16 n, double f, double g) {
    m_points->Set(false, n, f, g);
}
void DesignPlot::SetCursorAeqCorrCurPhase(qint16 n, double f, double g) {
    m_points->Set(true, n, f, g);
}
void DesignPlot::SetFocusAeqCorrCur(qint16 Index) { m_points->SetFocus(false, Index); }
void DesignPlot::SetFocusAeqCorrCurPhase(qint16 Index) { m_points->SetFocus(true, Index); }
void DesignPlot::LostFocusAeqCorrCur() { m_points->LostFocus(false); }
void DesignPlot::LostFocusAeqCorrCurPhase() { m_points->LostFocus(true); }

// ---- automatic and starting ranges -----------------------------------------------------

std::array<double, 2> DesignPlot::TimeOriginal() const {
    return {m_views.IrFirstTime, m_views.IrLastTime};
}

// Returns true for the kinds that have an automatic range. Phase falls to the default, so its
// range is left alone and the caller gets false.
bool DesignPlot::AdaptKindRange(qint16 k) {
    switch (k) {
        case kTime:
            // Before the first response both times are 0: the range stays.
            SetRangeX(Rec(k), k, m_views.IrFirstTime, m_views.IrLastTime);
            return true;
        case kMagn: {
            const auto a = M::AutoRangeY(m_views);
            // One dB of room is added on both sides before rounding to whole dB, with halves going
            // to the even number: a minimum of -11.5 gives -12.5 and then -12, a maximum of 5.5
            // gives 6.5 and then 6.
            double lo = RoundHalfEven(a.MinDb - 1), hi = RoundHalfEven(a.MaxDb + 1);
            if (hi <= lo) lo = -15, hi = 15;  // no trace above its start values
            SetRangeY(Rec(k), k, lo, hi);
            return true;
        }
        case kUnwrap:
            // Unlike the cases above, this one and the next work on the shared view state as a
            // whole and are not given this plot's record.
            M::CheckMinMaxPlotUnWrap(m_views);
            return true;
        case kGroupDly:
            M::CheckMinMaxPlotGroupDly(m_views);
            return true;
        default:
            return false;
    }
}
