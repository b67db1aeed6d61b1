// eqwizard/plotengine/ucplotcalcolate_build.cpp — the plot control's construction (children,
// toolbar and handle wiring), the drag timer's dispatch, properties, life cycle, trace tables,
// the plot kind menu and the limit boxes' key routing.
#include "eqwizard/cursors/markerhandle.h"
#include "eqwizard/cursors/uccursor.h"
#include "eqwizard/cursors/ucverticalline.h"
#include "eqwizard/plotengine/plotimages.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "eqwizard/plotengine/plotpicture.h"
#include "eqwizard/plotengine/plottoolbar.h"
#include "eqwizard/plotengine/ucplotcalcolate.h"
#include "eqwizard/plotengine/ucseltrace.h"
#include "eqwizard/plotengine/plotwidgets.h"

#include <QKeyEvent>
#include <QMenu>

namespace M = ModAEQPlotCalcolate;
using namespace PlotCore;

namespace {
// Drag kinds of the one drag timer.
enum DragKind : qint16 {
    // The values 4 to 7 must stay contiguous and in the order of the line pairs: ConnectCursors
    // adds the pair number to kDragSmoothMagn, and Timer1_Timer subtracts it again to get the pair
    // back.
    kDragWindow = 0, kDragPeq = 1, kDragPic = 2, kDragPeqPost = 3, kDragSmoothMagn = 4,
    kDragSmoothPhase = 5, kDragCorrMagn = 6, kDragCorrPhase = 7, kDragPoint = 8,
    kDragPointPhase = 9, kDragSeg = 10
};

}  // namespace

UCPlotCalcolate::UCPlotCalcolate(const PlotLanguage& lang, TracePointMapper& mapper, QWidget* parent)
    : QWidget(parent), m_lang(lang), m_mapper(mapper) {
    SetPlotBackground(this);
    SetDragTimer(std::make_unique<QtDragTimer>());
    BuildChildren();
    // Created without stored properties: the defaults, no drag, the magnitude range terms.
    m_t.SetXRange(10, 22000);
    m_hist.ClearAll();
    PlotCore::SetPlotTypeCaption(m_frame, M::PlotTypeNames[std::size_t(m_plotType)]);
    resize(1084, 341);
    // Qt delivers the resize event of a hidden widget only when it is shown, so the layout is run
    // directly here for the size just set.
    LayoutPlot();
}

UCPlotCalcolate::~UCPlotCalcolate() = default;

// The order matters: ConnectCursors dereferences the handles BuildCursors makes, and the legend is
// created before them. Sibling widgets made later stack above earlier ones, so RaiseLegend comes
// last to bring the legend back on top of the handles.
void UCPlotCalcolate::BuildChildren() {
    m_pic = new PlotPictureBox(*this, this);
    m_pic->move(kPicLeft, kPicTop);
    m_frame = BuildPlotFrameLabels(this, kPicLeft, kLabelXWidth, this);
    BuildToolbar();
    m_scaleEq = new InnerScale({"+15", "0", "-15"}, M::TraceColors[8], m_pic);
    m_scalePct = new InnerScale({"100", "50", "0"}, kCorrCurveColour, m_pic);
    m_scaleEq->resize(26, 10);
    m_scalePct->resize(26, 10);
    // The legend asks for the plot kind through a callback each time it needs it, so a kind change
    // does not have to be pushed into it.
    m_legend = new UCSelTrace([this] { return m_plotType; }, &m_lang, m_pic);
    // The kind sent with the signal is dropped and the plot's current kind is used instead; only
    // the selected trace is passed on.
    connect(m_legend, &UCSelTrace::UpdateTraceList, this,
            [this](qint16, qint16 tsel) { UpdateTraceOrder(m_plotType, tsel); });
    m_legend->hide();
    BuildCursors();
    ConnectCursors();
    RaiseLegend();
}

// Lin/Log, zoom, shift and back-to-original react to a completed click. X zoom, undo/redo and
// adapt act on the press and have a second handler for the release.
void UCPlotCalcolate::BuildToolbar() {
    m_tb = BuildPlotToolbar(this, this);
    for (int i = 0; i < 2; ++i) {
        const auto idx = std::size_t(i);
        connect(m_tb.LinLog[idx], &PlotImage::Click, this, [this, i] { ImageLinLog_Click(qint16(i)); });
        connect(m_tb.ZoomX[idx], &PlotImage::MouseDown, this, [this, i] { ImageZoomX_MouseDown(qint16(i)); });
        connect(m_tb.ZoomX[idx], &PlotImage::MouseUp, this, [this, i] { ReleaseZoomXFor(m_tb, qint16(i)); });
        connect(m_tb.UndoRedo[idx], &PlotImage::MouseDown, this, [this, i] { ImageUndoRedo_MouseDown(qint16(i)); });
        connect(m_tb.UndoRedo[idx], &PlotImage::MouseUp, this, [this] { ReleaseUndoRedoFor(m_tb); });
    }
    connect(m_tb.Zoom, &PlotImage::Click, this, &UCPlotCalcolate::ImageZoom_Click);
    connect(m_tb.Shift, &PlotImage::Click, this, &UCPlotCalcolate::ImageShift_Click);
    connect(m_tb.ToOriginal, &PlotImage::Click, this, &UCPlotCalcolate::ImageToOriginal_Click);
    connect(m_tb.Adapt, &PlotImage::MouseDown, this, &UCPlotCalcolate::ImageAdapt_MouseDown);
    connect(m_tb.Adapt, &PlotImage::MouseUp, this, [this] { m_tb.Adapt->ShowPicture(PlotPic::Adapt, 0); });
}

// All handles are created on the picture, so their positions are in picture pixels, the same
// coordinates the drag code works in.
void UCPlotCalcolate::BuildCursors() {
    for (auto* arr : {&m_dragWindow, &m_smooth, &m_smoothPhase, &m_corrMagn, &m_corrPhase})
        for (auto& l : *arr) l = new UCverticalLine(m_pic);
    for (int i = 0; i < 10; ++i) {
        m_corrCur[std::size_t(i)] = new UCCursor(m_pic);
        m_corrCurPhase[std::size_t(i)] = new UCCursor(m_pic);
        m_targetPost[std::size_t(i)] = new MarkerHandle(MarkerHandle::Shape::RoundedSquare, m_pic);
    }
    for (auto& t : m_target) t = new MarkerHandle(MarkerHandle::Shape::Circle, m_pic);
    for (auto& s : m_seg) {
        s = new MarkerHandle(MarkerHandle::Shape::Circle, m_pic);
        s->SetBorderColor(0x00FFFF);
        s->SetFillColor(0x00FFFF);
    }
}

// Every handle follows one pattern: the press calls its own Down method, each move only passes
// kind, index and position to StoreMove, and the release calls the Up method. The moves do no
// plotting work here; Timer1_Timer picks up the stored values and runs the drag step, so a burst
// of mouse events does not cause a redraw for each one.
void UCPlotCalcolate::ConnectCursors() {
    for (int i = 0; i < 2; ++i) {
        // The index is captured by value in the handlers below, because they run long after this
        // loop has ended.
        const auto idx = qint16(i);
        UCverticalLine* w = m_dragWindow[std::size_t(i)];
        connect(w, &UCverticalLine::mMouseDown, this, [this, idx](qint16, qint16, float x, float) { DragWindowDown(idx, x); });
        connect(w, &UCverticalLine::mMouseMove, this, [this, idx](qint16 b, qint16 s, float x, float y) { StoreMove(kDragWindow, idx, b, s, x, y); });
        connect(w, &UCverticalLine::mMouseUp, this, [this, idx](qint16, qint16, float, float) { DragWindowUp(idx); });
        for (int f = 0; f < 4; ++f) {
            UCverticalLine* l = LinePair(f)[std::size_t(i)];
            // Pair f gets drag kind 4 + f, so f = 2 gives 6, kDragCorrMagn. LinePair has to return
            // the pairs in the same order as the enum, or a drag would move the wrong lines.
            const qint16 kind = qint16(kDragSmoothMagn + f);
            connect(l, &UCverticalLine::mMouseDown, this, [this, f, idx](qint16, qint16, float x, float) { LineDown(f, idx, x); });
            connect(l, &UCverticalLine::mMouseMove, this, [this, kind, idx](qint16 b, qint16 s, float x, float y) { StoreMove(kind, idx, b, s, x, y); });
            connect(l, &UCverticalLine::mMouseUp, this, [this, f](qint16, qint16, float, float) { LineUp(f); });
        }
        MarkerHandle* seg = m_seg[std::size_t(i)];
        connect(seg, &MarkerHandle::MouseDown, this, [this, idx](qint16, qint16, float x, float y) { SegDown(idx, x, y); });
        connect(seg, &MarkerHandle::MouseMove, this, [this, idx](qint16 b, qint16 s, float x, float y) { StoreMove(kDragSeg, idx, b, s, x, y); });
        connect(seg, &MarkerHandle::MouseUp, this, [this](qint16, qint16, float, float) { SegUp(); });
    }
    for (int i = 0; i < 10; ++i) {
        const auto idx = qint16(i);
        // The flag picks both the handle array and the drag kind, and it is captured for the press
        // and release handlers. The two must agree: a post marker with kDragPeq would make the
        // timer drag the marker of the other set.
        for (bool post : {false, true}) {
            MarkerHandle* m = post ? m_targetPost[std::size_t(i)] : m_target[std::size_t(i)];
            const qint16 kind = post ? kDragPeqPost : kDragPeq;
            connect(m, &MarkerHandle::MouseDown, this, [this, post, idx](qint16, qint16, float x, float y) { MarkerDown(post, idx, x, y); });
            connect(m, &MarkerHandle::MouseMove, this, [this, kind, idx](qint16 b, qint16 s, float x, float y) { StoreMove(kind, idx, b, s, x, y); });
            connect(m, &MarkerHandle::MouseUp, this, [this, post, idx](qint16, qint16, float, float) { MarkerUp(post, idx); });
        }
        // Same scheme for the correction points: false is the magnitude array with kDragPoint,
        // true the phase array with kDragPointPhase, matching the flag the timer passes to
        // DragCorrPoint.
        for (bool phase : {false, true}) {
            UCCursor* c = phase ? m_corrCurPhase[std::size_t(i)] : m_corrCur[std::size_t(i)];
            const qint16 kind = phase ? kDragPointPhase : kDragPoint;
            connect(c, &UCCursor::mMouseDown, this, [this, phase, idx](qint16, qint16, float x, float y) { PointDown(phase, idx, x, y); });
            connect(c, &UCCursor::mMouseMove, this, [this, kind, idx](qint16 b, qint16 s, float x, float y) { StoreMove(kind, idx, b, s, x, y); });
            connect(c, &UCCursor::mMouseUp, this, [this, phase, idx](qint16, qint16, float, float) { PointUp(phase, idx); });
        }
    }
}

// ---- drag timer ------------------------------------------------------------------------

void UCPlotCalcolate::SetDragTimer(std::unique_ptr<DragTimer> timer) {
    // Takes ownership and destroys the timer held before. Tick has to be set on each new timer,
    // otherwise the moves would be stored but never carried out. Capturing this is sound because
    // the timer is a member and is destroyed with the plot.
    m_timer = std::move(timer);
    m_timer->Tick = [this] { Timer1_Timer(); };
}

// Carries out the drag step for the latest stored position. Positions stored between two ticks are
// overwritten, so only the newest one takes effect.
void UCPlotCalcolate::Timer1_Timer() {
    if (!m_dragOn) return;  // a tick after the release
    const qint16 i = m_stIndex;
    const float x = m_stX, y = m_stY;
    switch (m_dragKind) {
    case kDragWindow: DragIrCutWindow(i, x); break;
    case kDragPeq: DragCursorPEQ(false, i, x, y); break;
    // The area selection drags on the picture itself and not on a numbered handle, so the index is
    // not used.
    case kDragPic: AreaSelect(x, y); break;
    case kDragPeqPost: DragCursorPEQ(true, i, x, y); break;
    case kDragSmoothMagn:
    case kDragSmoothPhase:
    case kDragCorrMagn:
    // Turns the kind back into the pair number: kDragSmoothMagn gives 0 and kDragCorrPhase (7)
    // gives 3, the same f that ConnectCursors used.
    case kDragCorrPhase: DragLine(m_dragKind - kDragSmoothMagn, i, x); break;
    case kDragPoint: DragCorrPoint(false, i, x, y); break;
    case kDragPointPhase: DragCorrPoint(true, i, x, y); break;
    case kDragSeg: DragCursorSeg(i, x, y); break;
    default: break;
    }
}

// ---- properties ------------------------------------------------------------------------

void UCPlotCalcolate::ucShowCursor(bool v) {
    // The wish is stored apart from what is visible, so that changing to another kind can hide the
    // markers and a return to kMagn can bring them back.
    m_showCursor = v;
    ShowCursor(v);
}

void UCPlotCalcolate::ucShowCursorPost(bool v) {
    m_showCursorPost = v;
    ShowCursorPost(v);
}

void UCPlotCalcolate::ucShowCursorSmooth(bool v) {
    m_showCursorSmooth = v;
    // m_smoothGridKind has entries for kinds 0 to 4 only. With kind 5 the wish is stored and
    // nothing is shown or hidden now.
    if (m_plotType >= 0 && m_plotType <= 4)
        ShowCursorSmooth(v, m_smoothGridKind[std::size_t(m_plotType)]);
}

void UCPlotCalcolate::ucPlotType(qint16 v) {
    if (v < 0 || v > 5) return;  // no such kind: nothing changes
    m_plotType = v;
    PlotCore::SetPlotTypeCaption(m_frame, M::PlotTypeNames[std::size_t(v)]);
    ApplyPlotType();
    // The markers belong to the magnitude plot. Other kinds hide them by passing false directly,
    // which leaves the stored wishes m_showCursor and m_showCursorPost unchanged.
    ShowCursor(v == kMagn ? m_showCursor : false);
    ShowCursorPost(v == kMagn ? m_showCursorPost : false);
}

void UCPlotCalcolate::ucPlotEnabled(bool v) {
    m_plotEnabled = v;
    DrawTraces();
}

// ---- life cycle and trace tables -------------------------------------------------------

void UCPlotCalcolate::InitPlot(qint16 tPlotIdx, qint16 tplotType, bool tPlotEnabled) {
    // A kind outside 0 to 5 is refused before any state is touched, so the plot stays as it was.
    if (tplotType < 0 || tplotType > 5) return;
    // Indexed by plot kind and passed to ShowCursorSmooth: 255 for the time plot, 0 for magnitude,
    // 1 for the three others. MenuPlotType passes the same values as literals, so both places have
    // to change together.
    m_smoothGridKind = {255, 0, 1, 1, 1};
    m_t.SetXRange(10, 22000);
    m_plotType = tplotType;
    m_plotEnabled = tPlotEnabled;
    // Clamped to 0..2, not refused: -1 becomes 0 and 7 becomes 2.
    m_plotIdx = qint16(qBound(0, int(tPlotIdx), 2));
    // Ends any drag still in progress; from here on Timer1_Timer ignores late ticks.
    m_dragOn = false;
    m_areaVisible = false;
    SetVisible(m_scalePct, false);
    for (auto* arr : {&m_smooth, &m_smoothPhase, &m_corrMagn, &m_corrPhase})
        for (auto* l : *arr) {
            l->move(l->x(), 1);
            l->hide();
        }
    // The half widths are taken from the real widgets. Converting to float before dividing keeps
    // the half pixel: a width of 5 gives 2.5, where integer division would give 2. They are not
    // updated if a handle is resized later.
    m_halfWidthSmooth = float(m_smooth[0]->width()) / 2;
    m_halfWidthCorr = float(m_corrMagn[0]->width()) / 2;
    m_halfWidthWindow = float(m_dragWindow[0]->width()) / 2;
    m_halfWidthTarget = float(m_target[0]->width()) / 2;
    for (auto* t : m_target) t->hide();
    for (auto* t : m_targetPost) t->hide();
    for (auto* s : m_seg) s->hide();
    m_lineSegVisible = false;
    for (int k = 0; k < 5; ++k) m_linLog[std::size_t(k)] = 0;
    for (int i = 0; i < 10; ++i) {
        m_corrCur[std::size_t(i)]->FillColor(0);
        m_corrCur[std::size_t(i)]->hide();
        m_corrCurPhase[std::size_t(i)]->FillColor(0);
        m_corrCurPhase[std::size_t(i)]->hide();
    }
    m_corrPointSize = 4.0f;
    m_shift.Magn = m_shift.Unwrap = m_shift.Time = m_shift.GroupDly = 0;
    m_zoomTool = m_shiftTool = false;
    m_areaWork = 0.5;
    PlotCore::SetPlotTypeCaption(m_frame, M::PlotTypeNames[std::size_t(m_plotType)]);
    m_frame.ShowAxis->hide();
    ReInitUndo();  // every history starts from the current ranges
    ApplyPlotType();
    LayoutPlot();
}

void UCPlotCalcolate::InitCurve(qint16 NCurveTime, qint16 NCurveMod, qint16 NCurvePhase,
                                qint16 NCurvePhaseUnWr, qint16 NCurveGroupDly) {
    // Each count is the highest trace index, not the number of traces: 3 means traces 0 to 3, and
    // the limit of 11 gives twelve. All five are checked before Resize, so one bad count leaves
    // every table as it was.
    const TraceCounts counts = {NCurveTime, NCurveMod, NCurvePhase, NCurvePhaseUnWr, NCurveGroupDly};
    for (qint16 c : counts)
        if (c < 0 || c > 11) return;  // the legend holds twelve rows
    m_traces.Resize(counts);
    InitTraceTables();
    m_t.SetXRange(10, 22000);
}

// Reads the positions saved for m_plotIdx, so InitPlot has to set the plot index first.
// m_savedPositions is used only when loading succeeded; otherwise FillEntries gets no saved
// values. The tables must already have been resized.
void UCPlotCalcolate::InitTraceTables() {
    std::optional<KindValues> saved;
    if (LoaPlotPosTraces(m_plotIdx)) saved = m_savedPositions;
    m_traces.FillEntries(saved);
}

void UCPlotCalcolate::AddCurve(qint16 Index, qint16 nTypePlot, qint32 ColoreCurva) {
    if (nTypePlot < 0 || nTypePlot > 4) return;
    KindTraces& k = m_traces.Kind(nTypePlot);
    // Index may equal TraceCount, because that is the last trace and not one past it.
    if (Index < 0 || Index > k.TraceCount) return;
    // The -1 marks the colour as set.
    k.Colors[std::size_t(Index)] = {quint32(ColoreCurva), -1};
    if (nTypePlot == m_plotType) DrawTraces();
}

// The colour tables are refreshed first, because ApplyPlotType then copies them to the legend
// through FillTraceSelector and redraws from them.
void UCPlotCalcolate::RefreshColorCurve() {
    m_traces.RefreshColors();
    ApplyScaleColors(0);
    ApplyPlotType();
    DrawTraces();
}

// Hands the current kind's table to the legend through module-level variables that are shared
// between plots. Whatever was there before is overwritten, and ActivePlotIdx records which plot
// filled them last.
void UCPlotCalcolate::FillTraceSelector() {
    M::ActivePlotIdx = m_plotIdx;
    if (m_plotType >= 0 && m_plotType <= 4) {
        const KindTraces& k = m_traces.Kind(m_plotType);
        M::LegendRecords = k.Table;
        M::LegendPositions = k.Positions;
        // Positions is indexed by trace and holds its place in the stack, with 0 in front.
        // Positions of 1, 0, 2 therefore make trace 1 the front trace.
        for (std::size_t i = 0; i < k.Positions.size(); ++i)
            if (k.Positions[i] == 0) M::LegendFrontTrace = qint16(i);
    }
    m_legend->InizializeTraceSelector(m_plotIdx);
}

// The way back from FillTraceSelector: copies the legend's choices into this plot's tables. It
// relies on the shared legend records still holding the rows of this kind.
void UCPlotCalcolate::UpdateTraceOrder(qint16 tplotType, qint16 /*nTraceSel*/) {
    if (tplotType >= 0 && tplotType <= 4) {
        KindTraces& k = m_traces.Kind(tplotType);
        for (std::size_t i = 0; i < M::LegendRecords.size() && i < k.Positions.size(); ++i) {
            const qint16 idx = M::LegendRecords[i].Index;
            if (idx < 0 || idx > k.TraceCount) continue;  // not one of this kind's traces
            // The shown flag goes to the trace named by the row's Index, while the positions are
            // copied entry by entry. Row 0 with Index 2 changes Table[2].Shown but Positions[0].
            k.Table[std::size_t(idx)].Shown = M::LegendRecords[i].Shown;
            if (i < M::LegendPositions.size()) k.Positions[i] = M::LegendPositions[i];
        }
        // The user's choice is kept at once: a later reload of the trace state (a page or
        // view change, the next start) finds it.
        SavePlotTraces(m_plotIdx);
        SavePlotPosTraces(m_plotIdx);
    }
    DrawTraces();
}

// Brings everything that depends on the kind in line with m_plotType, so the member has to be set
// before the call. Kind 5 has no Lin/Log setting of its own here and skips that step.
void UCPlotCalcolate::ApplyPlotType() {
    if (m_plotType >= 0 && m_plotType <= 4) ShowLinLogFor(m_tb, m_linLog[std::size_t(m_plotType)]);
    InitToolbar();
    FillTraceSelector();
    DrawTraces();
}

void UCPlotCalcolate::ReInitPosTrace(qint16 NCurveTime, qint16 NCurveMod, qint16 NCurvePhase,
                                     qint16 NCurvePhaseUnWr, qint16 NCurveGroupDly) {
    const TraceCounts counts = {NCurveTime, NCurveMod, NCurvePhase, NCurvePhaseUnWr, NCurveGroupDly};
    // With unchanged counts the tables are not resized. FillEntries then gets no saved positions,
    // unlike in InitTraceTables, so the order returns to its defaults.
    if (counts != m_traces.Counts()) m_traces.Resize(counts);
    m_traces.FillEntries(std::nullopt);
    InitTraceVisibility();
    // Setting the same kind again is deliberate: it refreshes caption, toolbar, legend and drawing
    // from the refilled tables.
    ucPlotType(m_plotType);
}

void UCPlotCalcolate::InitTraceVisibility() {
    m_traces.ApplyDefaultVisibility();
    // The legend keeps its own checkboxes, so the new flags of the current kind have to be passed
    // to it.
    if (m_plotType >= 0 && m_plotType <= 4) m_legend->setCheckbox(m_traces.ShownValues()[std::size_t(m_plotType)]);
}

// Only schedules a repaint of the picture; the traces are not computed again.
void UCPlotCalcolate::plotRefresh() { m_pic->update(); }

// ---- plot kind menu, toolbar and limit boxes -------------------------------------------

void UCPlotCalcolate::MenuPlotType(qint16 Index) {
    if (Index == m_plotType || Index < 0 || Index > 5) return;
    const bool fromFreq = m_plotType >= kMagn && m_plotType <= kGroupDly;
    // Must be read before m_plotType changes, since the pixel positions of the lines only make
    // sense on the scale of the kind being left. Coming from a kind without a frequency axis, the
    // stored m_lineFreq is used. A line at 1000 Hz so stays at 1000 Hz even if its pixel changes.
    const LineFreqs lines = fromFreq ? LineFrequencies() : m_lineFreq;
    m_plotType = Index;
    PlotCore::SetPlotTypeCaption(m_frame, M::PlotTypeNames[std::size_t(Index)]);
    ApplyPlotType();
    DrawTraces();
    // The kinds keep their own Lin/Log scale: the lines keep their frequencies.
    if (Index >= kMagn && Index <= kGroupDly) PlaceLines(lines);
    if (Index == kMagn) {
        // Back on the magnitude plot, the stored wishes decide again which handles are visible.
        ShowCursor(m_showCursor);
        ShowCursorPost(m_showCursorPost);
        ShowCursorSmooth(m_showCursorSmooth, 0);
        SetFocusCorrMagn();
    } else if (Index == kTime) {
        ShowCursor(false);
        ShowCursorPost(false);
        // The time plot has no frequency axis, so the smoothing lines are hidden while the wish in
        // m_showCursorSmooth is kept.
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

void UCPlotCalcolate::InitToolbar() {
    InitToolbarFor(m_tb, m_plotType, m_lang.Language, m_zoomTool, m_shiftTool);
    ShowAxisLimits();
}

// Returning true stops the event here. A press on the kind label opens the menu; events of the
// limit boxes go to FilterAxisBoxEvent, and whatever it does not consume takes Qt's normal path.
bool UCPlotCalcolate::eventFilter(QObject* o, QEvent* e) {
    if (o == m_frame.PlotType && e->type() == QEvent::MouseButtonPress) {
        QMenu menu(this);
        // The menu offers kinds 0 to 4; kind 5 can be set through ucPlotType or InitPlot.
        for (int i = 0; i < 5; ++i)
            menu.addAction(M::PlotTypeNames[std::size_t(i)], this, [this, i] { MenuPlotType(qint16(i)); });
        // The shared popup variables are set before exec, because exec runs the chosen action
        // before it returns.
        M::MenuPopUpOwner = 0;
        M::ActivePlotIdx = m_plotIdx;
        // Opens the menu at the label's lower left corner: a label at y = 4 with height 13 puts it
        // at y = 17.
        menu.exec(mapToGlobal(QPoint(m_frame.PlotType->x(), m_frame.PlotType->y() + m_frame.PlotType->height())));
        return true;
    }
    if (FilterAxisBoxEvent(
            m_tb, o, e, [this](qint16 i) { Text1_LostFocus(i); },
            [this](qint16 i, qint16& code) { Text1_KeyPress(i, code); }))
        return true;
    return QWidget::eventFilter(o, e);
}
