// eqwizard/plotengine/designplot_build.cpp — the design plot's configuration of the shared
// plot control, its construction (scales and handle wiring), the drag timer's dispatch to the
// handles, properties, life cycle, trace tables and the plot kind menu.
#include "eqwizard/cursors/correctionpoint.h"
#include "eqwizard/cursors/markerhandle.h"
#include "eqwizard/cursors/verticaldragline.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "eqwizard/plotengine/plotnumber.h"
#include "eqwizard/plotengine/plotpicture.h"
#include "eqwizard/plotengine/plotwidgets.h"
#include "eqwizard/plotengine/traceselector.h"

namespace M = PlotShared;
using namespace PlotCore;

namespace {
// Drag kinds of the one drag timer.
enum DragKind : qint16 {
    kDragWindow = 0,
    kDragPeq = 1,
    kDragPic = 2,
    kDragPeqPost = 3,
    kDragSmoothMagn = 4,
    kDragSmoothPhase = 5,
    kDragCorrMagn = 6,
    kDragCorrPhase = 7,
    kDragPoint = 8,
    kDragPointPhase = 9,
    kDragSeg = 10
};

PlotControlConfig DesignConfig() {
    PlotControlConfig c;
    c.PopupOwner = 0;
    c.PopupPlotIdx = &M::ActivePlotIdx;
    c.Legend = DesignLegendBinding();
    return c;
}
}  // namespace

DesignPlot::DesignPlot(const PlotLanguage& lang, TracePointMapper& mapper, QWidget* parent)
    : PlotControl(DesignConfig(), lang, mapper, parent) {
    m_scaleEq = new InnerScale({"+15", "0", "-15"}, M::TraceColors[8], m_pic);
    m_scalePct = new InnerScale({"100", "50", "0"}, kCorrCurveColour, m_pic);
    m_scaleEq->resize(26, 10);
    m_scalePct->resize(26, 10);
    BuildCursors();
    ConnectCursors();
    RaiseLegend();
    FinishConstruction();
}

DesignPlot::~DesignPlot() = default;

void DesignPlot::BuildCursors() {
    for (auto* arr : {&m_dragWindow, &m_smooth, &m_smoothPhase, &m_corrMagn, &m_corrPhase})
        for (auto& l : *arr) l = new VerticalDragLine(m_pic);
    for (int i = 0; i < 10; ++i) {
        m_corrCur[std::size_t(i)] = new CorrectionPoint(m_pic);
        m_corrCurPhase[std::size_t(i)] = new CorrectionPoint(m_pic);
        m_targetPost[std::size_t(i)] = new MarkerHandle(MarkerHandle::Shape::RoundedSquare, m_pic);
    }
    for (auto& t : m_target) t = new MarkerHandle(MarkerHandle::Shape::Circle, m_pic);
    for (auto& s : m_seg) {
        s = new MarkerHandle(MarkerHandle::Shape::Circle, m_pic);
        s->SetBorderColor(0x00FFFF);
        s->SetFillColor(0x00FFFF);
    }
}

void DesignPlot::ConnectCursors() {
    for (int i = 0; i < 2; ++i) {
        const auto idx = qint16(i);
        VerticalDragLine* w = m_dragWindow[std::size_t(i)];
        connect(w, &VerticalDragLine::mMouseDown, this,
                [this, idx](qint16, qint16, float x, float) { DragWindowDown(idx, x); });
        connect(w, &VerticalDragLine::mMouseMove, this,
                [this, idx](qint16 b, qint16 s, float x, float y) {
                    StoreMove(kDragWindow, idx, b, s, x, y);
                });
        connect(w, &VerticalDragLine::mMouseUp, this,
                [this, idx](qint16, qint16, float, float) { DragWindowUp(idx); });
        for (int f = 0; f < 4; ++f) {
            VerticalDragLine* l = LinePair(f)[std::size_t(i)];
            const qint16 kind = qint16(kDragSmoothMagn + f);
            connect(l, &VerticalDragLine::mMouseDown, this,
                    [this, f, idx](qint16, qint16, float x, float) { LineDown(f, idx, x); });
            connect(l, &VerticalDragLine::mMouseMove, this,
                    [this, kind, idx](qint16 b, qint16 s, float x, float y) {
                        StoreMove(kind, idx, b, s, x, y);
                    });
            connect(l, &VerticalDragLine::mMouseUp, this,
                    [this, f](qint16, qint16, float, float) { LineUp(f); });
        }
        MarkerHandle* seg = m_seg[std::size_t(i)];
        connect(seg, &MarkerHandle::MouseDown, this,
                [this, idx](qint16, qint16, float x, float y) { SegDown(idx, x, y); });
        connect(seg, &MarkerHandle::MouseMove, this,
                [this, idx](qint16 b, qint16 s, float x, float y) {
                    StoreMove(kDragSeg, idx, b, s, x, y);
                });
        connect(seg, &MarkerHandle::MouseUp, this,
                [this](qint16, qint16, float, float) { SegUp(); });
    }
    for (int i = 0; i < 10; ++i) {
        const auto idx = qint16(i);
        for (bool post : {false, true}) {
            MarkerHandle* m = post ? m_targetPost[std::size_t(i)] : m_target[std::size_t(i)];
            const qint16 kind = post ? kDragPeqPost : kDragPeq;
            connect(m, &MarkerHandle::MouseDown, this,
                    [this, post, idx](qint16, qint16, float x, float y) {
                        MarkerDown(post, idx, x, y);
                    });
            connect(m, &MarkerHandle::MouseMove, this,
                    [this, kind, idx](qint16 b, qint16 s, float x, float y) {
                        StoreMove(kind, idx, b, s, x, y);
                    });
            connect(m, &MarkerHandle::MouseUp, this,
                    [this, post, idx](qint16, qint16, float, float) { MarkerUp(post, idx); });
        }
        for (bool phase : {false, true}) {
            CorrectionPoint* c = phase ? m_corrCurPhase[std::size_t(i)] : m_corrCur[std::size_t(i)];
            const qint16 kind = phase ? kDragPointPhase : kDragPoint;
            connect(c, &CorrectionPoint::mMouseDown, this,
                    [this, phase, idx](qint16, qint16, float x, float y) {
                        PointDown(phase, idx, x, y);
                    });
            connect(c, &CorrectionPoint::mMouseMove, this,
                    [this, kind, idx](qint16 b, qint16 s, float x, float y) {
                        StoreMove(kind, idx, b, s, x, y);
                    });
            connect(c, &CorrectionPoint::mMouseUp, this,
                    [this, phase, idx](qint16, qint16, float, float) { PointUp(phase, idx); });
        }
    }
}

// ---- drag timer ------------------------------------------------------------------------

void DesignPlot::DragHandle(qint16 kind, qint16 i, float x, float y) {
    switch (kind) {
        case kDragWindow:
            DragIrCutWindow(i, x);
            break;
        case kDragPeq:
            DragCursorPEQ(false, i, x, y);
            break;
        case kDragPeqPost:
            DragCursorPEQ(true, i, x, y);
            break;
        case kDragSmoothMagn:
        case kDragSmoothPhase:
        case kDragCorrMagn:
        case kDragCorrPhase:
            DragLine(kind - kDragSmoothMagn, i, x);
            break;
        case kDragPoint:
            DragCorrPoint(false, i, x, y);
            break;
        case kDragPointPhase:
            DragCorrPoint(true, i, x, y);
            break;
        case kDragSeg:
            DragCursorSeg(i, x, y);
            break;
        default:
            break;
    }
}

// ---- properties ------------------------------------------------------------------------

void DesignPlot::CursorsShown(bool v) {
    m_showCursor = v;
    ShowCursor(v);
}

void DesignPlot::PostCursorsShown(bool v) {
    m_showCursorPost = v;
    ShowCursorPost(v);
}

void DesignPlot::SmoothCursorsShown(bool v) {
    m_showCursorSmooth = v;
    if (m_plotType >= 0 && m_plotType <= 4)
        ShowCursorSmooth(v, m_smoothGridKind[std::size_t(m_plotType)]);
}

void DesignPlot::PlotTypeSet(qint16 v) {
    ShowCursor(v == kMagn ? m_showCursor : false);
    ShowCursorPost(v == kMagn ? m_showCursorPost : false);
}

// ---- life cycle and trace tables -------------------------------------------------------

void DesignPlot::ResetHandles() {
    m_smoothGridKind = {255, 0, 1, 1, 1};
    SetVisible(m_scalePct, false);
    for (auto* arr : {&m_smooth, &m_smoothPhase, &m_corrMagn, &m_corrPhase})
        for (auto* l : *arr) {
            l->move(l->x(), 1);
            l->hide();
        }
    m_halfWidthSmooth = float(m_smooth[0]->width()) / 2;
    m_halfWidthCorr = float(m_corrMagn[0]->width()) / 2;
    m_halfWidthWindow = float(m_dragWindow[0]->width()) / 2;
    m_halfWidthTarget = float(m_target[0]->width()) / 2;
    for (auto* t : m_target) t->hide();
    for (auto* t : m_targetPost) t->hide();
    for (auto* s : m_seg) s->hide();
    m_lineSegVisible = false;
    for (int i = 0; i < 10; ++i) {
        m_corrCur[std::size_t(i)]->FillColor(0);
        m_corrCur[std::size_t(i)]->hide();
        m_corrCurPhase[std::size_t(i)]->FillColor(0);
        m_corrCurPhase[std::size_t(i)]->hide();
    }
    m_corrPointSize = 4.0f;
}

void DesignPlot::BeforeFirstDraw() {
    m_shift.GroupDly = 0;
    ReInitUndo();  // every history starts from the current ranges
}

void DesignPlot::InitCurve(qint16 NCurveTime, qint16 NCurveMod, qint16 NCurvePhase,
                           qint16 NCurvePhaseUnWr, qint16 NCurveGroupDly) {
    const TraceCounts counts = {NCurveTime, NCurveMod, NCurvePhase, NCurvePhaseUnWr,
                                NCurveGroupDly};
    for (qint16 c : counts)
        if (c < 0 || c > 11) return;  // the legend holds twelve rows
    m_traces.Resize(counts);
    InitTraceTables();
    m_t.SetXRange(10, 22000);
}

void DesignPlot::InitTraceTables() {
    std::optional<KindValues> saved;
    if (LoaPlotPosTraces(m_plotIdx)) saved = m_savedPositions;
    m_traces.FillEntries(saved);
}

void DesignPlot::AddCurve(qint16 Index, qint16 nTypePlot, qint32 CurveColor) {
    if (nTypePlot < 0 || nTypePlot > 4) return;
    KindTraces& k = m_traces.Kind(nTypePlot);
    if (Index < 0 || Index > k.TraceCount) return;
    k.Colors[std::size_t(Index)] = {quint32(CurveColor), -1};
    if (nTypePlot == m_plotType) DrawTraces();
}

void DesignPlot::RefreshColorCurve() {
    m_traces.RefreshColors();
    ApplyScaleColors(0);
    ApplyPlotType();
    DrawTraces();
}

void DesignPlot::TraceOrderChanged() {
    // The user's choice is kept at once: a later reload of the trace state (a page or view
    // change, the next start) finds it.
    SavePlotTraces(m_plotIdx);
    SavePlotPosTraces(m_plotIdx);
}

void DesignPlot::ReInitPosTrace(qint16 NCurveTime, qint16 NCurveMod, qint16 NCurvePhase,
                                qint16 NCurvePhaseUnWr, qint16 NCurveGroupDly) {
    const TraceCounts counts = {NCurveTime, NCurveMod, NCurvePhase, NCurvePhaseUnWr,
                                NCurveGroupDly};
    if (counts != m_traces.Counts()) m_traces.Resize(counts);
    m_traces.FillEntries(std::nullopt);
    InitTraceVisibility();
    PlotTypeIndex(m_plotType);
}

void DesignPlot::InitTraceVisibility() {
    m_traces.ApplyDefaultVisibility();
    ShowLegendTicks();
}

// ---- plot kind menu --------------------------------------------------------------------

void DesignPlot::MenuPlotType(qint16 Index) {
    if (Index == m_plotType || Index < 0 || Index > 5) return;
    const bool fromFreq = m_plotType >= kMagn && m_plotType <= kGroupDly;
    const LineFreqs lines = fromFreq ? LineFrequencies() : m_lineFreq;
    m_plotType = Index;
    PlotCore::SetPlotTypeCaption(m_frame, M::PlotTypeNames[std::size_t(Index)]);
    ApplyPlotType();
    DrawTraces();
    // The kinds keep their own Lin/Log scale: the lines keep their frequencies.
    if (Index >= kMagn && Index <= kGroupDly) PlaceLines(lines);
    if (Index == kMagn) {
        ShowCursor(m_showCursor);
        ShowCursorPost(m_showCursorPost);
        ShowCursorSmooth(m_showCursorSmooth, 0);
        SetFocusCorrMagn();
    } else if (Index == kTime) {
        ShowCursor(false);
        ShowCursorPost(false);
        ShowCursorSmooth(false, 255);
    } else {
        ShowCursor(false);
        ShowCursorPost(false);
        ShowCursorSmooth(m_showCursorSmooth, 1);
        SetFocusCorrPhase();
    }
    ShowCursorAeqCorrCur();
    ShowCursorAeqCorrCurPhase();
    InitToolbar();
}

// A Lin/Log switch keeps the lines on their frequencies and the correction points on their rows.
void DesignPlot::BeforeScaleSwitch() { m_linesAtSwitch = LineFrequencies(); }

void DesignPlot::AfterScaleSwitch() {
    if (m_plotType >= kMagn && m_plotType <= kGroupDly) PlaceLines(m_linesAtSwitch);
    if (m_plotType != kTime && m_rows) {
        const auto num = [this](int i) {
            return ParseNum(m_rows->TextFreqMinMax[std::size_t(i)], m_lang.Decimal);
        };
        if (M::ShowCorrPoints[0] && m_plotType == kMagn) {
            if (num(0) && num(1)) SetCursorCorr(0, *num(0), *num(1));
            ShowCursorAeqCorrCur();
        } else if (M::ShowCorrPoints[1]) {
            if (num(2) && num(3)) SetCursorCorr(1, *num(2), *num(3));
            ShowCursorAeqCorrCurPhase();
        }
    }
}
