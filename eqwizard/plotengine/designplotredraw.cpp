// eqwizard/plotengine/designplotredraw.cpp — the plot control's layout on a new size and its redraw
// pass (grid, traces, the kind's scales and handles), which put the drag handles back on the
// rows and frequencies they stand for.
#include <cmath>

#include "eqwizard/cursors/verticaldragline.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plottoolbar.h"
#include "eqwizard/plotengine/plotwidgets.h"
#include "eqwizard/plotengine/traceselector.h"
#include "platform/twips.h"
#include "platform/vbnum.h"

namespace M = PlotShared;
using namespace PlotCore;
using Platform::RoundHalfEven;

// ---- layout ----------------------------------------------------------------------------

void DesignPlot::LayoutPlot() {
    const int picH = LayoutFrame().height();
    if (width() > 0 && height() > 0) {  // a zero-sized control keeps the last ratios
        m_ppTwX = float(width() / Platform::PxToTwips(width()));
        m_ppTwY = float(height() / Platform::PxToTwips(height()));
    }
    for (InnerScale* s : {m_scaleEq, m_scalePct}) {
        const double fh = picH * 8.0 / 12;
        s->setGeometry(2, int(std::lround(picH / 2.0 - fh / 2)), 26, int(std::lround(fh)));
        s->Layout(fh, m_ppTwY);
    }
    for (auto* l : m_dragWindow) {
        l->SetHeightPx(picH);
        if (l->y() != 0) l->move(l->x(), 0);
    }
    // These lines keep their top of one pixel and end at the picture's bottom.
    for (auto* arr : {&m_smooth, &m_smoothPhase, &m_corrMagn, &m_corrPhase})
        for (auto* l : *arr) l->SetHeightPx(picH - l->y());
    // The frequency lines keep their frequencies: read at the scale of the last grid pass, placed
    // at the scale of this one.
    const bool freqKind = m_plotType >= kMagn && m_plotType <= kGroupDly && m_t.PicWidth > 0;
    const LineFreqs lines = freqKind ? LineFrequencies() : LineFreqs{};
    DrawTraces();
    if (freqKind && m_plotEnabled && m_t.PicWidth > 0) PlaceLines(lines);
}

// ---- redraw ----------------------------------------------------------------------------

bool DesignPlot::AnyTraceDelivered(qint16 k) const {
    const KindTraces& kt = m_traces.Kind(k);
    for (qint16 p = 0; p <= kt.TraceCount; ++p) {
        const qint16 t = m_traces.TraceOrderIndex(k, p);
        if (t >= 0 && t <= kt.TraceCount && kt.Colors[std::size_t(t)].ColorSet) return true;
    }
    return false;
}

void DesignPlot::DrawTraces() {
    if (m_plotEnabled) {
        ++m_redraws;
        DrawGrid();
        const qint16 k = m_plotType;
        const bool gridOk = !m_hLines.empty();
        if (k == kMagn || k >= kPhase) {
            SetVisible(m_dragWindow[0], false);
            SetVisible(m_dragWindow[1], false);
        }
        if (k == kMagn)
            for (auto* l : m_corrPhase) SetVisible(l, false);
        if (k >= kPhase)
            for (auto* l : m_corrMagn) SetVisible(l, false);
        DrawKindTraces(gridOk);
        if (k == kTime && AnyTraceDelivered(kTime)) {
            // the cut window shows with its trace
            const bool win = m_traces.Kind(kTime).Table[2].Shown != 0;
            SetVisible(m_dragWindow[0], win);
            SetVisible(m_dragWindow[1], win);
        }
        if (k == kTime) {
            SetVisible(m_scaleEq, false);
            SetVisible(m_scalePct, false);
            ShowCursor(false);
            ShowCursorPost(false);
            for (auto* l : m_corrMagn) SetVisible(l, false);
            for (auto* l : m_corrPhase) SetVisible(l, false);
        } else if (k == kMagn) {
            ShowScalesByKind(true);
            const bool on = M::ShowCorrPoints[0] != 0;
            for (auto* l : m_corrMagn) SetVisible(l, on);
            for (int i = 0; i < 10; ++i) on ? UpdateCorrPoint(i, false) : HideCorrPoint(i, false);
            // Points and the segment are pixels of the scales they were placed on: a zoom, a
            // shift or a new size puts them back on their rows (a handle in hand stays put).
            if (on && !HandleInHand()) PlaceCorrPoints(false);
            if (m_lineSegVisible && !HandleInHand()) PlaceSeg();
            const auto& tab = m_traces.Kind(kMagn).Table;
            ShowCursor(tab.size() > 4 && tab[4].Shown ? m_showCursor : false);
            ShowCursorPost(tab.size() > 7 && tab[7].Shown ? m_showCursorPost : false);
        } else if (k >= kPhase && k <= kGroupDly) {
            SetVisible(m_scaleEq, false);
            ShowCursor(false);
            ShowCursorPost(false);
            const bool on = M::ShowCorrPoints[1] != 0;
            if (on && gridOk) {
                const auto& c = M::AeqResultCurves;
                DrawTrace(255, c.CorrPhaseCurve,
                          m_linLog[std::size_t(k)] == 1 ? c.FreqEqLin : c.FreqEqLog,
                          kCorrCurveColour);
            }
            SetVisible(m_scalePct, on);
            for (auto* l : m_corrPhase) SetVisible(l, on);
            for (int i = 0; i < 10; ++i) on ? UpdateCorrPoint(i, true) : HideCorrPoint(i, true);
            if (on && !HandleInHand()) PlaceCorrPoints(true);
        }
    }
    DrawEmptyGrid();
    SetVisible(m_legend, m_plotEnabled);
    if (m_plotEnabled) m_pic->update();
}
