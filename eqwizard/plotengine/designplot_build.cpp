// eqwizard/plotengine/designplot_build.cpp — the design plot's configuration of the shared
// plot control, its construction (scales, the handles and their wiring), the drag timer's
// dispatch to the handles, properties, life cycle, trace tables and the plot kind menu.
#include "eqwizard/cursors/correctionpoint.h"
#include "eqwizard/cursors/markerhandle.h"
#include "eqwizard/cursors/verticaldragline.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "eqwizard/plotengine/plotnumber.h"
#include "eqwizard/plotengine/plotpicture.h"
#include "eqwizard/plotengine/plotwidgets.h"
#include "eqwizard/plotengine/traceselector.h"

using namespace PlotCore;

namespace {
// Drag kinds of the one drag timer.
enum DragKind : qint16 {
    kDragWindow = 0,
    kDragPeq = 1,
    // The picture's own drag, not a handle's. HandleInHand compares with the bare number 2, so
    // this value cannot change alone.
    kDragPic = 2,
    kDragPeqPost = 3,
    // The four band line kinds must stay consecutive and in the order of the line families:
    // ConnectCursors adds the family number to this value and DragHandle subtracts it again.
    kDragSmoothMagn = 4,
    kDragSmoothPhase = 5,
    kDragCorrMagn = 6,
    kDragCorrPhase = 7,
    kDragPoint = 8,
    kDragPointPhase = 9,
    kDragSeg = 10
};

// Everything but the legend binding keeps the shared control's default.
PlotControlConfig DesignConfig() {
    PlotControlConfig c;
    c.Legend = DesignLegendBinding();
    return c;
}
}  // namespace

// The base is built first, so the transform and drag state handed to m_host already exist. The two
// callbacks use the scales and markers made in the body, so they must not run before BuildCursors
// is done. m_host is declared ahead of the handle objects that are built on it, and so is
// destroyed after them.
DesignPlot::DesignPlot(const PlotLanguage& lang, TracePointMapper& mapper, PlotViewState& views,
                       QWidget* parent)
    : PlotControl(DesignConfig(), lang, mapper, views, parent),
      m_host(*this, {m_t,
                     {m_dragOn, m_pressX, m_pressY},
                     lang,
                     views,
                     [this](const QString& caption) { ShowLabel(caption); },
                     [this] { ShowScalesByKind(false); }}) {
    m_scaleEq = new InnerScale({"+15", "0", "-15"}, m_views.TraceColors[8], m_pic);
    // Uses the same colour as the correction curve that ShowScalesByKind draws, so that scale and
    // curve can be matched by eye.
    m_scalePct = new InnerScale({"100", "50", "0"}, kCorrCurveColour, m_pic);
    m_scaleEq->resize(26, 10);
    m_scalePct->resize(26, 10);
    BuildCursors();
    ConnectCursors();
    // Has to follow BuildCursors, which tells the host which lines belong above the legend.
    m_host.RaiseLegend();
    // Comes last, when scales, handles and connections exist. Virtual calls made from here reach
    // this class's overrides, which they could not do from the base constructor.
    FinishConstruction();
}

DesignPlot::~DesignPlot() = default;

// The widgets are children of the picture, which deletes them; the family objects receive plain
// pointers. Qt stacks a later sibling over an earlier one, so changing the order of these loops
// changes which handle is on top, and takes the mouse, where two overlap.
void DesignPlot::BuildCursors() {
    const auto line = [this] { return new VerticalDragLine(m_pic); };
    std::array<VerticalDragLine*, 2> window{};
    std::array<BandLineHandles::Pair, 4> bands{};
    for (auto& l : window) l = line();
    for (auto& pair : bands)
        for (auto& l : pair) l = line();
    CorrectionPointHandles::Points magn{}, phase{};
    std::array<MarkerHandle*, 10> post{};
    // One pass makes a magnitude point, a phase point and a post marker, so the stacking
    // alternates: the points of index 1 lie over the post marker of index 0.
    for (std::size_t i = 0; i < 10; ++i) {
        magn[i] = new CorrectionPoint(m_pic);
        phase[i] = new CorrectionPoint(m_pic);
        post[i] = new MarkerHandle(MarkerHandle::Shape::RoundedSquare, m_pic);
    }
    std::array<MarkerHandle*, 31> target{};
    for (auto& t : target) t = new MarkerHandle(MarkerHandle::Shape::Circle, m_pic);
    // Made last, so the two segment ends start out above the other handles.
    std::array<MarkerHandle*, 2> seg{};
    for (auto& s : seg) {
        s = new MarkerHandle(MarkerHandle::Shape::Circle, m_pic);
        s->SetBorderColor(0x00FFFF);
        s->SetFillColor(0x00FFFF);
    }
    // The family objects come after all widgets because each takes its complete set at
    // construction.
    m_cutWindow = std::make_unique<CutWindowHandles>(m_host, window);
    m_bandLines = std::make_unique<BandLineHandles>(m_host, bands);
    m_points = std::make_unique<CorrectionPointHandles>(m_host, magn, phase);
    m_markers = std::make_unique<EqMarkerHandles>(m_host, target, post);
    m_segment = std::make_unique<TargetSegmentHandles>(m_host, seg);
    // the drag lines over the legend: the bands', then the cut window's
    std::vector<QWidget*> aboveLegend;
    for (const auto& pair : bands) aboveLegend.insert(aboveLegend.end(), pair.begin(), pair.end());
    aboveLegend.insert(aboveLegend.end(), window.begin(), window.end());
    m_host.KeepAboveLegend(std::move(aboveLegend));
}

// Needs the family objects, since the widgets are fetched back through them. The lambdas copy idx,
// kind and the family flag: the loop variables are gone by the time a signal arrives.
void DesignPlot::ConnectCursors() {
    // Presses and releases go to the handle's family; moves wait for the drag timer.
    for (int i = 0; i < 2; ++i) {
        const auto idx = qint16(i);
        VerticalDragLine* w = m_cutWindow->Line(i);
        connect(w, &VerticalDragLine::mMouseDown, this,
                [this, idx](qint16, qint16, float x, float) { m_cutWindow->Down(idx, x); });
        // A move is only stored with its drag kind and index; DragHandle later turns the pair back
        // into a call to the right family.
        connect(w, &VerticalDragLine::mMouseMove, this,
                [this, idx](qint16 b, qint16 s, float x, float y) {
                    StoreMove(kDragWindow, idx, b, s, x, y);
                });
        connect(w, &VerticalDragLine::mMouseUp, this,
                [this](qint16, qint16, float, float) { m_cutWindow->Up(); });
        // Shares the outer loop because each band has two lines, just as the cut window and the
        // segment have two handles.
        for (int f = 0; f < 4; ++f) {
            VerticalDragLine* l = m_bandLines->Line(f, i);
            // Family 2 gives 4 + 2 = 6, which is kDragCorrMagn; DragHandle gets the 2 back from 6
            // - 4.
            const qint16 kind = qint16(kDragSmoothMagn + f);
            connect(
                l, &VerticalDragLine::mMouseDown, this,
                [this, f, idx](qint16, qint16, float x, float) { m_bandLines->Down(f, idx, x); });
            connect(l, &VerticalDragLine::mMouseMove, this,
                    [this, kind, idx](qint16 b, qint16 s, float x, float y) {
                        StoreMove(kind, idx, b, s, x, y);
                    });
            connect(l, &VerticalDragLine::mMouseUp, this,
                    [this, f](qint16, qint16, float, float) { m_bandLines->Up(f); });
        }
        // The segment is not told which end was pressed or released; the index reaches it only
        // with the stored move.
        MarkerHandle* seg = m_segment->Handle(i);
        connect(seg, &MarkerHandle::MouseDown, this,
                [this](qint16, qint16, float x, float y) { m_segment->Down(x, y); });
        connect(seg, &MarkerHandle::MouseMove, this,
                [this, idx](qint16 b, qint16 s, float x, float y) {
                    StoreMove(kDragSeg, idx, b, s, x, y);
                });
        connect(seg, &MarkerHandle::MouseUp, this,
                [this](qint16, qint16, float, float) { m_segment->Up(); });
    }
    for (int i = 0; i < 10; ++i) {
        const auto idx = qint16(i);
        for (bool post : {false, true}) {
            MarkerHandle* m = post ? m_markers->Post(i) : m_markers->Target(i);
            // Target and post markers share index numbers, so the drag kind is what keeps marker 3
            // of one family apart from marker 3 of the other.
            const qint16 kind = post ? kDragPeqPost : kDragPeq;
            connect(m, &MarkerHandle::MouseDown, this,
                    [this, post, idx](qint16, qint16, float x, float y) {
                        m_markers->Down(post, idx, x, y);
                    });
            connect(m, &MarkerHandle::MouseMove, this,
                    [this, kind, idx](qint16 b, qint16 s, float x, float y) {
                        StoreMove(kind, idx, b, s, x, y);
                    });
            connect(m, &MarkerHandle::MouseUp, this,
                    [this, post, idx](qint16, qint16, float, float) { m_markers->Up(post, idx); });
        }
        for (bool phase : {false, true}) {
            CorrectionPoint* c = m_points->Point(phase, i);
            const qint16 kind = phase ? kDragPointPhase : kDragPoint;
            connect(c, &CorrectionPoint::mMouseDown, this,
                    [this, phase, idx](qint16, qint16, float x, float y) {
                        m_points->Down(phase, idx, x, y);
                    });
            connect(c, &CorrectionPoint::mMouseMove, this,
                    [this, kind, idx](qint16 b, qint16 s, float x, float y) {
                        StoreMove(kind, idx, b, s, x, y);
                    });
            connect(c, &CorrectionPoint::mMouseUp, this,
                    [this, phase, idx](qint16, qint16, float, float) { m_points->Up(phase, idx); });
        }
    }

    // What the handles report, as the plot's events.
    connect(m_cutWindow.get(), &CutWindowHandles::Moved, this, &DesignPlot::UpdateIrCutWindow);
    // The handles report both families through one signal with a flag, while the plot has a
    // separate signal for each. Qt's emit expands to nothing, so the conditional simply picks one
    // of two calls.
    connect(m_markers.get(), &EqMarkerHandles::Selected, this, [this](bool post, qint16 i) {
        post ? emit SendPEQSelectedPost(i) : emit SendPEQSelected(i);
    });
    connect(m_markers.get(), &EqMarkerHandles::Moved, this,
            [this](bool post, qint16 i, double f, double g) {
                post ? emit SendPEQPost(i, f, g) : emit SendPEQ(i, f, g);
            });
    connect(m_markers.get(), &EqMarkerHandles::Released, this, [this](bool post, qint16 i) {
        post ? emit SendFocusToTargetPEQPost(i) : emit SendFocusToTargetPEQ(i);
    });
    connect(m_segment.get(), &TargetSegmentHandles::Changed, this, &DesignPlot::CursorSegChanged);
    connect(m_segment.get(), &TargetSegmentHandles::Released, this,
            &DesignPlot::SendFocusToGridSeg);
    // The tag is 1 for the phase correction range alone. Dragging that range to 20 and 200 Hz
    // raises SendCorrPhaseVal(1, 20, 200); the same drag in a smoothing family would carry tag 0.
    connect(m_bandLines.get(), &BandLineHandles::Moved, this,
            [this](int family, double lo, double hi) {
                switch (family) {
                    case BandLineHandles::kSmoothMagn:
                        emit SendSmoothVal(0, lo, hi);
                        break;
                    case BandLineHandles::kSmoothPhase:
                        emit SendSmoothPhaseVal(0, lo, hi);
                        break;
                    case BandLineHandles::kCorrMagn:
                        emit SendCorrMagnVal(0, lo, hi);
                        break;
                    default:
                        emit SendCorrPhaseVal(1, lo, hi);
                        break;
                }
            });
    // The current row is read at the moment of release, not when the drag began, and is -1 when
    // there is no design page. The phase correction range is a single one, so its item is 0;
    // releasing a magnitude correction line raises nothing.
    connect(m_bandLines.get(), &BandLineHandles::Released, this, [this](int family) {
        if (family == BandLineHandles::kSmoothMagn)
            emit SendFocusToGridSmoothMagn(Rows() ? Rows()->SmoothMagnRows.CurrentRow : -1);
        else if (family == BandLineHandles::kSmoothPhase)
            emit SendFocusToGridSmoothPhase(Rows() ? Rows()->SmoothPhaseRows.CurrentRow : -1);
        else if (family == BandLineHandles::kCorrPhase)
            emit SendFocusToCorrPhase(0);
    });
    connect(m_points.get(), &CorrectionPointHandles::Selected, this, [this](bool phase, qint16 i) {
        phase ? emit SendAeqCorrCurPhaseSelected(i) : emit SendAeqCorrCurSelected(i);
    });
    connect(m_points.get(), &CorrectionPointHandles::Moved, this,
            [this](bool phase, qint16 i, double f, double amount) {
                phase ? emit SendAeqCorrCurPhaseVal(i, f, amount)
                      : emit SendAeqCorrCurVal(i, f, amount);
            });
    connect(m_points.get(), &CorrectionPointHandles::Released, this, [this](bool phase, qint16 i) {
        phase ? emit SendFocusToAeqCorrCurPhase(i) : emit SendFocusToAeqCorrCur(i);
    });
}

// ---- drag timer ------------------------------------------------------------------------

void DesignPlot::DragHandle(qint16 kind, qint16 i, float x, float y) {
    // A kind without a handle, such as kDragPic, falls through to the default and has no effect
    // here.
    switch (kind) {
        case kDragWindow:
            m_cutWindow->Drag(i, x);
            break;
        case kDragPeq:
            m_markers->Drag(false, i, x, y);
            break;
        case kDragPeqPost:
            m_markers->Drag(true, i, x, y);
            break;
        case kDragSmoothMagn:
        case kDragSmoothPhase:
        case kDragCorrMagn:
        case kDragCorrPhase:
            // Band lines are vertical, so only x is passed on.
            m_bandLines->Drag(kind - kDragSmoothMagn, i, x);
            break;
        case kDragPoint:
            m_points->Drag(false, i, x, y);
            break;
        case kDragPointPhase:
            m_points->Drag(true, i, x, y);
            break;
        case kDragSeg:
            m_segment->Drag(i, x, y);
            break;
        default:
            break;
    }
}

// ---- properties ------------------------------------------------------------------------

void DesignPlot::CursorsShown(bool v) {
    // The wish is stored apart from what is on screen, so MenuPlotType can hide the markers on
    // another kind and bring them back on return to magnitude.
    m_markers->SetWanted(false, v);
    ShowCursor(v);
}

void DesignPlot::PostCursorsShown(bool v) {
    m_markers->SetWanted(true, v);
    ShowCursorPost(v);
}

// The wish is kept whatever the plot type; the range test only protects the lookup in the table of
// five grid kinds.
void DesignPlot::SmoothCursorsShown(bool v) {
    m_showCursorSmooth = v;
    if (m_plotType >= 0 && m_plotType <= 4)
        ShowCursorSmooth(v, m_smoothGridKind[std::size_t(m_plotType)]);
}

// Both marker families belong to the magnitude plot. On the other kinds they are hidden, but the
// stored wishes stay untouched.
void DesignPlot::PlotTypeSet(qint16 v) {
    ShowCursor(v == kMagn ? CursorsShown() : false);
    ShowCursorPost(v == kMagn ? PostCursorsShown() : false);
}

// ---- life cycle and trace tables -------------------------------------------------------

void DesignPlot::ResetHandles() {
    // One entry per plot kind, the same values MenuPlotType passes: 255 for time, 0 for magnitude,
    // 1 for the three others.
    m_smoothGridKind = {255, 0, 1, 1, 1};
    SetVisible(m_scalePct, false);
    m_bandLines->Reset();
    m_cutWindow->Reset();
    m_markers->Reset();
    m_segment->Reset();
    m_points->Reset();
}

void DesignPlot::BeforeFirstDraw() {
    m_shift.GroupDly = 0;
    ReInitUndo();  // every history starts from the current ranges
}

void DesignPlot::InitCurve(qint16 NCurveTime, qint16 NCurveMod, qint16 NCurvePhase,
                           qint16 NCurvePhaseUnWr, qint16 NCurveGroupDly) {
    const TraceCounts counts = {NCurveTime, NCurveMod, NCurvePhase, NCurvePhaseUnWr,
                                NCurveGroupDly};
    // All five counts are checked before anything is changed, so one bad value leaves the existing
    // tables whole. A count is the highest trace index: 11 stands for rows 0 to 11.
    for (qint16 c : counts)
        if (c < 0 || c > 11) return;  // the legend holds twelve rows
    // The tables must have their new size before InitTraceTables fills them.
    m_traces.Resize(counts);
    InitTraceTables();
    m_t.SetXRange(10, 22000);
}

// LoaPlotPosTraces delivers its result through m_savedPositions, which is meaningful only after a
// true return. Otherwise the optional stays empty and the entries are filled without saved
// positions.
void DesignPlot::InitTraceTables() {
    std::optional<KindValues> saved;
    if (LoaPlotPosTraces(m_plotIdx)) saved = m_savedPositions;
    m_traces.FillEntries(m_views, saved);
}

// An index equal to TraceCount is accepted, since the count is the last index. A call outside the
// kinds or traces is ignored, and the picture is redrawn only if the coloured trace belongs to the
// kind on show.
void DesignPlot::AddCurve(qint16 Index, qint16 nTypePlot, qint32 CurveColor) {
    if (nTypePlot < 0 || nTypePlot > 4) return;
    KindTraces& k = m_traces.Kind(nTypePlot);
    if (Index < 0 || Index > k.TraceCount) return;
    k.Colors[std::size_t(Index)] = {quint32(CurveColor), -1};
    if (nTypePlot == m_plotType) DrawTraces();
}

// The trace table must have its new colours before DrawTraces, which therefore comes last.
void DesignPlot::RefreshColorCurve() {
    m_traces.RefreshColors(m_views);
    ApplyScaleColors(0);
    ApplyPlotType();
    DrawTraces();
}

void DesignPlot::TraceOrderChanged() {
    // The user's choice is kept at once: a later reload of the trace state (a page or view
    // change, the next start) finds it.
    SavePlotTraces(m_plotIdx);
    // This is the state that InitTraceTables reads back when the trace tables are next set up.
    SavePlotPosTraces(m_plotIdx);
}

// Unlike InitCurve, this never looks for saved positions: the empty optional is what brings back
// the starting order, and the default visibility follows. The type is then set to its present
// value to bring the display in line with the tables.
void DesignPlot::ReInitPosTrace(qint16 NCurveTime, qint16 NCurveMod, qint16 NCurvePhase,
                                qint16 NCurvePhaseUnWr, qint16 NCurveGroupDly) {
    const TraceCounts counts = {NCurveTime, NCurveMod, NCurvePhase, NCurvePhaseUnWr,
                                NCurveGroupDly};
    if (counts != m_traces.Counts()) m_traces.Resize(counts);
    m_traces.FillEntries(m_views, std::nullopt);
    InitTraceVisibility();
    PlotTypeIndex(m_plotType);
}

// The ticks are shown after the defaults are applied, so that the legend reflects the new state.
void DesignPlot::InitTraceVisibility() {
    m_traces.ApplyDefaultVisibility();
    ShowLegendTicks();
}

// ---- plot kind menu --------------------------------------------------------------------

void DesignPlot::MenuPlotType(qint16 Index) {
    // Choosing the kind already on show does nothing, which spares a redraw and leaves the handles
    // in place.
    if (Index == m_plotType || Index < 0 || Index > 5) return;
    // The lines' frequencies must be taken before m_plotType changes, while the old mapping still
    // holds. From the time plot there is no frequency axis to read them from, so the frequencies
    // last given to the lines are used instead.
    const bool fromFreq = m_plotType >= kMagn && m_plotType <= kGroupDly;
    const BandLineHandles::Freqs lines =
        fromFreq ? m_bandLines->Frequencies() : m_bandLines->Given();
    m_plotType = Index;
    PlotCore::SetPlotTypeCaption(m_frame, m_lang.PlotTypeNames[std::size_t(Index)]);
    // The new kind's setup and drawing come before the lines are placed, as the same frequency can
    // fall on another pixel there.
    ApplyPlotType();
    DrawTraces();
    // The kinds keep their own Lin/Log scale: the lines keep their frequencies.
    if (Index >= kMagn && Index <= kGroupDly) m_bandLines->Place(lines);
    if (Index == kMagn) {
        ShowCursor(CursorsShown());
        ShowCursorPost(PostCursorsShown());
        // The last argument is the grid kind: 0 for magnitude here, 255 for time and 1 for the
        // phase, unwrapped phase and group delay plots below.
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
    // Both point families are called on whichever kind is chosen, so that the one left behind is
    // updated as well as the new one.
    ShowCursorAeqCorrCur();
    ShowCursorAeqCorrCurPhase();
    InitToolbar();
}

// A Lin/Log switch keeps the lines on their frequencies and the correction points on their rows.
void DesignPlot::BeforeScaleSwitch() { m_linesAtSwitch = m_bandLines->Frequencies(); }

// Second half of a pair: BeforeScaleSwitch stored the lines' frequencies under the old scale, and
// they are placed again under the new one. The time plot is left out because it has no frequency
// axis.
void DesignPlot::AfterScaleSwitch() {
    if (m_plotType >= kMagn && m_plotType <= kGroupDly) m_bandLines->Place(m_linesAtSwitch);
    if (m_plotType != kTime && Rows()) {
        // Reads a limit as typed on the design page, with the language's decimal separator; the
        // result is empty if the text is no number. Texts 0 and 1 are the magnitude range, 2 and 3
        // the phase range.
        const auto num = [this](int i) {
            return ParseNum(Rows()->TextFreqMinMax[std::size_t(i)], m_lang.Decimal);
        };
        if (m_views.ShowCorrPoints[0] && m_plotType == kMagn) {
            // Both ends must be readable: "20" and "200" set the range to 20 and 200, while one
            // unreadable text leaves the lines where they are. The points are shown again in
            // either case.
            if (num(0) && num(1)) SetCursorCorr(0, *num(0), *num(1));
            ShowCursorAeqCorrCur();
        } else if (m_views.ShowCorrPoints[1]) {
            if (num(2) && num(3)) SetCursorCorr(1, *num(2), *num(3));
            ShowCursorAeqCorrCurPhase();
        }
    }
}
