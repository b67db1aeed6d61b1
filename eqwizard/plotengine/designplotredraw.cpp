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

using namespace PlotCore;
using Platform::RoundHalfEven;

// ---- layout ----------------------------------------------------------------------------

void DesignPlot::LayoutPlot() {
    const int picH = LayoutFrame().height();
    if (width() > 0 && height() > 0) {  // a zero-sized control keeps the last ratios
        m_host.SetPixelsPerTwip(float(width() / Platform::PxToTwips(width())),
                                float(height() / Platform::PxToTwips(height())));
    }
    for (InnerScale* s : {m_scaleEq, m_scalePct}) {
        const double fh = picH * 8.0 / 12;
        s->setGeometry(2, int(std::lround(picH / 2.0 - fh / 2)), 26, int(std::lround(fh)));
        s->Layout(fh, m_host.PixelsPerTwipY());
    }
    m_cutWindow->Layout(picH);
    // These lines keep their top of one pixel and end at the picture's bottom.
    m_bandLines->Layout(picH);
    // The frequency lines keep their frequencies: read at the scale of the last grid pass, placed
    // at the scale of this one.
    const bool freqKind = m_plotType >= kMagn && m_plotType <= kGroupDly && m_t.PicWidth > 0;
    const BandLineHandles::Freqs lines =
        freqKind ? m_bandLines->Frequencies() : BandLineHandles::Freqs{};
    DrawTraces();
    if (freqKind && m_plotEnabled && m_t.PicWidth > 0) m_bandLines->Place(lines);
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
        if (k == kMagn || k >= kPhase) m_cutWindow->Show(false);
        if (k == kMagn) m_bandLines->ShowFamily(BandLineHandles::kCorrPhase, false);
        if (k >= kPhase) m_bandLines->ShowFamily(BandLineHandles::kCorrMagn, false);
        DrawKindTraces(gridOk);
        if (k == kTime && AnyTraceDelivered(kTime)) {
            // the cut window shows with its trace
            m_cutWindow->Show(m_traces.Kind(kTime).Table[2].Shown != 0);
        }
        if (k == kTime) {
            SetVisible(m_scaleEq, false);
            SetVisible(m_scalePct, false);
            ShowCursor(false);
            ShowCursorPost(false);
            m_bandLines->ShowFamily(BandLineHandles::kCorrMagn, false);
            m_bandLines->ShowFamily(BandLineHandles::kCorrPhase, false);
        } else if (k == kMagn) {
            ShowScalesByKind(true);
            const bool on = m_views.ShowCorrPoints[0] != 0;
            m_bandLines->ShowFamily(BandLineHandles::kCorrMagn, on);
            for (int i = 0; i < 10; ++i) on ? m_points->Update(i, false) : m_points->Hide(i, false);
            // Points and the segment are pixels of the scales they were placed on: a zoom, a
            // shift or a new size puts them back on their rows (a handle in hand stays put).
            if (on && !HandleInHand()) m_points->PlaceAll(false);
            if (m_segment->LineVisible() && !HandleInHand()) m_segment->Place();
            const auto& tab = m_traces.Kind(kMagn).Table;
            ShowCursor(tab.size() > 4 && tab[4].Shown ? CursorsShown() : false);
            ShowCursorPost(tab.size() > 7 && tab[7].Shown ? PostCursorsShown() : false);
        } else if (k >= kPhase && k <= kGroupDly) {
            SetVisible(m_scaleEq, false);
            ShowCursor(false);
            ShowCursorPost(false);
            const bool on = m_views.ShowCorrPoints[1] != 0;
            if (on && gridOk) {
                const auto& c = m_views.AeqResultCurves;
                DrawTrace(255, c.CorrPhaseCurve,
                          m_linLog[std::size_t(k)] == 1 ? c.FreqEqLin : c.FreqEqLog,
                          kCorrCurveColour);
            }
            SetVisible(m_scalePct, on);
            m_bandLines->ShowFamily(BandLineHandles::kCorrPhase, on);
            for (int i = 0; i < 10; ++i) on ? m_points->Update(i, true) : m_points->Hide(i, true);
            if (on && !HandleInHand()) m_points->PlaceAll(true);
        }
    }
    DrawEmptyGrid();
    SetVisible(m_legend, m_plotEnabled);
    if (m_plotEnabled) m_pic->update();
}
