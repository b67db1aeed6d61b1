// eqwizard/plotengine/ucplotreview.cpp — the review plot: children, properties, life cycle,
// trace tables, legend hand-over, layout and the redraw (grid pass and traces).
#include "eqwizard/plotengine/ucplotreview.h"

#include "eqwizard/plotengine/plotgridview.h"
#include "eqwizard/plotengine/plotimages.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "eqwizard/plotengine/plotraster.h"
#include "eqwizard/plotengine/plotwidgets.h"
#include "platform/color.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <cmath>

namespace M = ModAEQPlotCalcolate;
using namespace PlotCore;

namespace {
// kPicLeft is half of kLabelXWidth, so an X label centred on the picture's left edge starts
// exactly at x = 0. Changing one without the other would cut the first label or leave a gap.
constexpr int kPicLeft = 34, kPicTop = 26;
constexpr int kLabelXWidth = 68, kLabelHeight = 13;
const QColor kAreaColour = Platform::ColorFromVb(0xFFC0FF);
}  // namespace

// Collects the Y arrays of traces 0 to lastTrace, the last one included. Traces the source refuses
// are left out, so a position in the result is not a trace number: with trace 1 of 0 to 3 missing,
// three arrays come back. A negative lastTrace gives an empty result. The spans only refer to the
// source's data, which must stay alive while they are used.
std::vector<std::span<const double>> SourceArrays(const ReviewTraceSource& source, qint16 k,
                                                  qint16 lastTrace) {
    std::vector<std::span<const double>> out;
    for (qint16 t = 0; t <= lastTrace; ++t) {
        std::span<const double> x, y;
        if (source(k, t, 0, x, y)) out.push_back(y);
    }
    return out;
}

UCPlotReview::UCPlotReview(ReviewFamily family, const PlotLanguage& lang, TracePointMapper& mapper,
                           QWidget* parent)
    : QWidget(parent), m_family(std::move(family)), m_lang(lang), m_mapper(mapper) {
    // Checks m_family because the parameter has already been moved from. Q_ASSERT does nothing in
    // release builds, so filling these members is a duty of the caller.
    Q_ASSERT(m_family.PopupPlotIdx && m_family.Names && m_family.TraceSource && m_family.AdaptArrays);
    SetPlotBackground(this);
    SetDragTimer(std::make_unique<QtDragTimer>());
    BuildChildren();
    // Created without stored properties: the defaults, no drag, the frequency terms.
    m_t.SetXRange(10, 22000);
    m_hist.ClearAll();
    PlotCore::SetPlotTypeCaption(m_frame, M::PlotTypeNames[std::size_t(m_plotType)]);
    resize(1084, 341);
    // Run directly because a hidden widget receives its resize event only when it is shown.
    LayoutPlot();
}

UCPlotReview::~UCPlotReview() = default;

void UCPlotReview::SetDragTimer(std::unique_ptr<DragTimer> timer) {
    // The timer held before is destroyed, so Tick has to be connected again on each new one.
    m_timer = std::move(timer);
    m_timer->Tick = [this] { Timer1_Timer(); };
}

// The picture comes first because the legend is placed on it, and the toolbar must exist before
// ConnectToolbar uses its buttons.
void UCPlotReview::BuildChildren() {
    m_pic = new PlotPictureBox(*this, this);
    m_pic->move(kPicLeft, kPicTop);
    m_frame = BuildPlotFrameLabels(this, kPicLeft, kLabelXWidth, this);
    m_frame.PlotType->setToolTip("Select Plot type");
    m_tb = BuildPlotToolbar(this, this);
    ConnectToolbar();
    // The legend works on the family's shared records and asks for the plot kind through the
    // callback, so it follows each kind change by itself.
    m_legend = new UCSelTrace(m_family.Legend, [this] { return m_plotType; }, &m_lang, m_pic);
    connect(m_legend, &UCSelTrace::UpdateTraceList, this,
            [this](qint16, qint16 tsel) { UpdateTraceOrder(m_plotType, tsel); });
    m_legend->hide();
}

// X zoom, undo/redo and adapt have separate press and release handlers; the other buttons act on a
// click. The button number is captured by value, as the handlers outlive the loop.
void UCPlotReview::ConnectToolbar() {
    for (int i = 0; i < 2; ++i) {
        const auto idx = std::size_t(i);
        connect(m_tb.LinLog[idx], &PlotImage::Click, this, [this, i] { ImageLinLog_Click(qint16(i)); });
        connect(m_tb.ZoomX[idx], &PlotImage::MouseDown, this, [this, i] { ImageZoomX_MouseDown(qint16(i)); });
        connect(m_tb.ZoomX[idx], &PlotImage::MouseUp, this, [this, i] { ImageZoomX_MouseUp(qint16(i)); });
        connect(m_tb.UndoRedo[idx], &PlotImage::MouseDown, this, [this, i] { ImageUndoRedo_MouseDown(qint16(i)); });
        connect(m_tb.UndoRedo[idx], &PlotImage::MouseUp, this, [this] { ImageUndoRedo_MouseUp(); });
    }
    connect(m_tb.Zoom, &PlotImage::Click, this, &UCPlotReview::ImageZoom_Click);
    connect(m_tb.Shift, &PlotImage::Click, this, &UCPlotReview::ImageShift_Click);
    connect(m_tb.ToOriginal, &PlotImage::Click, this, &UCPlotReview::ImageToOriginal_Click);
    connect(m_tb.Adapt, &PlotImage::MouseDown, this, &UCPlotReview::ImageAdapt_MouseDown);
    connect(m_tb.Adapt, &PlotImage::MouseUp, this, &UCPlotReview::ImageAdapt_MouseUp);
}

// ---- properties -------------------------------------------------------------------------

void UCPlotReview::ucPlotType(qint16 v) {
    if (v < 0 || v > 5) return;  // no such kind: nothing changes
    m_plotType = v;
    PlotCore::SetPlotTypeCaption(m_frame, M::PlotTypeNames[std::size_t(v)]);
    ApplyPlotType();
}

void UCPlotReview::ucPlotEnabled(bool v) {
    m_plotEnabled = v;
    DrawTraces();
}

void UCPlotReview::FlagPlotCurve(qint16 enable) {
    // Only plot 0 keeps the flag; on the other plots the call has no effect. InitPlot sets it back
    // to 0.
    if (m_plotIdx == 0) m_curveFlag = enable;
}

void UCPlotReview::plotRefresh() { m_pic->update(); }

// ---- life cycle and trace tables -------------------------------------------------------

void UCPlotReview::InitPlot(qint16 tPlotIdx, qint16 tplotType, bool tPlotEnabled) {
    // An invalid kind is refused before anything is changed.
    if (tplotType < 0 || tplotType > 5) return;
    m_t.SetXRange(10, 22000);
    m_plotType = tplotType;
    m_plotEnabled = tPlotEnabled;
    // Clamped because Rec uses it as an index into the family's range records: 5 becomes 2.
    m_plotIdx = qint16(qBound(0, int(tPlotIdx), 2));
    m_dragOn = false;
    m_areaVisible = false;
    for (int k = 0; k < 5; ++k) m_linLog[std::size_t(k)] = 0;
    m_shift.Magn = m_shift.Unwrap = m_shift.Time = 0;
    m_shiftStep = 0.5;
    m_curveFlag = 0;
    m_zoomTool = m_shiftTool = false;
    PlotCore::SetPlotTypeCaption(m_frame, M::PlotTypeNames[std::size_t(m_plotType)]);
    m_frame.ShowAxis->hide();
    // Needs the kind, plot index and Lin/Log values set above, since it fills the toolbar and the
    // legend from them.
    ApplyPlotType();
    LayoutPlot();
}

void UCPlotReview::InitCurve(qint16 NCurveTime, qint16 NCurveMod, qint16 NCurvePhase,
                             qint16 NCurvePhaseUnWr, qint16 NCurveGroupDly) {
    const TraceCounts counts = {NCurveTime, NCurveMod, NCurvePhase, NCurvePhaseUnWr, NCurveGroupDly};
    // A count is the highest trace index, so it must be smaller than both list sizes: with four
    // names the largest valid count is 3. The test for a negative count comes first, so the
    // unsigned cast never sees one. A single bad count rejects the whole call and leaves the
    // tables unchanged.
    for (std::size_t k = 0; k < 5; ++k) {
        const qsizetype names = (*m_family.Names)[k].size();
        const std::size_t colours = ColorList(qint16(k)).size();
        // the legend holds twelve rows; every trace needs a name and a colour
        if (counts[k] < 0 || counts[k] > 11 || counts[k] >= names || std::size_t(counts[k]) >= colours)
            return;
    }
    // The tables need their new size before BuildTraceTables fills them.
    m_traces.Resize(counts);
    BuildTraceTables();
    m_t.SetXRange(10, 22000);
}

// Kinds 0 and 1 have a colour list each; kinds 2, 3 and 4 share the third. Changing a colour in
// that list therefore affects three plot kinds.
const std::vector<quint32>& UCPlotReview::ColorList(qint16 kind) const {
    const std::size_t list = kind <= 0 ? 0 : (kind == 1 ? 1 : 2);
    return *m_family.Colors[list];
}

// Fills one row of a table that InitCurve has already sized; a bad kind or index is ignored. It
// does not redraw.
void UCPlotReview::SetTraceEntry(qint16 kind, qint16 index, qint16 shown, const QString& name,
                                 quint32 colour) {
    if (kind < 0 || kind > 4) return;
    KindTraces& k = m_traces.Kind(kind);
    if (index < 0 || index > k.TraceCount) return;
    TraceRecord& r = k.Table[std::size_t(index)];
    r.Index = index;
    // Any nonzero value is stored as -1, so 1 becomes -1.
    r.Shown = shown ? -1 : 0;
    r.Name = name;
    // The colour is kept as decimal text: 0x0000FF is stored as "255".
    r.ColorText = QString::number(colour);
}

void UCPlotReview::AddCurveOf(qint16 ix, qint16 nTypePlot) {
    if (nTypePlot < 0 || nTypePlot > 4) return;
    KindTraces& k = m_traces.Kind(nTypePlot);
    const std::vector<quint32>& colours = ColorList(nTypePlot);
    if (ix < 0 || ix > k.TraceCount || std::size_t(ix) >= colours.size()) return;
    // The -1 sets ColorSet. DrawTraces skips a trace until this has happened.
    k.Colors[std::size_t(ix)] = {colours[std::size_t(ix)], -1};
    if (nTypePlot == m_plotType) DrawTraces();
}

void UCPlotReview::RefreshColorCurve() {
    for (qint16 kind = 0; kind < 5; ++kind) {
        KindTraces& k = m_traces.Kind(kind);
        const std::vector<quint32>& colours = ColorList(kind);
        // Stops at the shorter list. Table is indexed with the limit of Colors, so the two must
        // have the same length. ColorSet is not touched: a trace that was never added stays
        // undrawn.
        for (std::size_t i = 0; i < colours.size() && i < k.Colors.size(); ++i) {
            k.Colors[i].Color = colours[i];
            k.Table[i].ColorText = QString::number(colours[i]);
        }
    }
    ApplyPlotType();
    DrawTraces();
}

void UCPlotReview::FillTraceSelector() {
    *m_family.PopupPlotIdx = m_plotIdx;
    // Kind 5 has no trace table, so the shared legend records keep their contents and only the
    // plot index is updated.
    if (m_plotType < 0 || m_plotType > 4) return;
    const KindTraces& k = m_traces.Kind(m_plotType);
    *m_family.Legend.Records = k.Table;
    *m_family.Legend.Positions = k.Positions;
    // The trace whose position is 0 is the front one: positions of 2, 0, 1 select trace 1.
    for (std::size_t i = 0; i < k.Positions.size(); ++i)
        if (k.Positions[i] == 0) *m_family.Legend.Front = qint16(i);
    m_legend->InizializeTraceSelector(m_plotIdx);
}

// Copies the legend's shared records back into this plot's tables, so they must still hold the
// rows FillTraceSelector put there for this kind.
void UCPlotReview::UpdateTraceOrder(qint16 tplotType, qint16 /*nTraceSel*/) {
    if (tplotType >= 0 && tplotType <= 4) {
        KindTraces& k = m_traces.Kind(tplotType);
        const std::vector<TraceRecord>& rows = *m_family.Legend.Records;
        const std::vector<qint16>& order = *m_family.Legend.Positions;
        for (std::size_t i = 0; i < rows.size() && i < k.Positions.size(); ++i) {
            const qint16 idx = rows[i].Index;
            // The shown flag follows the row's Index, while the position is copied by row number.
            // A row with an unknown Index changes no flag.
            if (idx >= 0 && idx <= k.TraceCount) k.Table[std::size_t(idx)].Shown = rows[i].Shown;
            if (i < order.size()) k.Positions[i] = order[i];
        }
        // Called once both flags and positions are in place, so it works on the new state.
        TraceOrderChanged();
    }
    DrawTraces();
}

// Expects m_plotType to be set already. The legend is filled before the redraw.
void UCPlotReview::ApplyPlotType() {
    if (m_plotType >= 0 && m_plotType <= 5) ShowLinLogFor(m_tb, m_linLog[std::size_t(m_plotType)]);
    InitToolbar();
    SetVisible(m_legend, m_family.ShowsLegend);
    FillTraceSelector();
    DrawTraces();
}

void UCPlotReview::MenuPlotType(qint16 Index) {
    // Choosing the kind already shown does nothing, which avoids a needless redraw.
    if (Index == m_plotType || Index < 0 || Index > 5) return;
    m_plotType = Index;
    PlotCore::SetPlotTypeCaption(m_frame, M::PlotTypeNames[std::size_t(Index)]);
    ApplyPlotType();
    DrawTraces();
    InitToolbar();
}

// The menu lives on the stack, which works because exec returns only after it has closed. The
// popup owner and plot index are written before that, since the chosen action runs inside exec.
void UCPlotReview::LabelPlotType_Click() {
    QMenu menu(this);
    for (int i = 0; i < 5; ++i) {
        QAction* a = menu.addAction(M::PlotTypeNames[std::size_t(i)], this, [this, i] { MenuPlotType(qint16(i)); });
        // Only families that ask for it show a tick beside the current kind.
        if (m_family.PopupTicksKind) {
            a->setCheckable(true);
            a->setChecked(i == m_plotType);
        }
    }
    M::MenuPopUpOwner = m_family.PopupOwner;
    *m_family.PopupPlotIdx = m_plotIdx;
    menu.exec(mapToGlobal(QPoint(m_frame.PlotType->x(), m_frame.PlotType->y() + m_frame.PlotType->height())));
}

// Returns true for events handled here, which keeps them from the watched widget; the rest go on
// to the base class.
bool UCPlotReview::eventFilter(QObject* o, QEvent* e) {
    if (o == m_frame.PlotType && e->type() == QEvent::MouseButtonPress) {
        LabelPlotType_Click();
        return true;
    }
    if (FilterAxisBoxEvent(
            m_tb, o, e, [this](qint16 i) { Text1_LostFocus(i); },
            [this](qint16 i, qint16& code) { Text1_KeyPress(i, code); }))
        return true;
    return QWidget::eventFilter(o, e);
}

// ---- layout ----------------------------------------------------------------------------

void UCPlotReview::resizeEvent(QResizeEvent*) { LayoutPlot(); }

// Runs on each resize and redraws at the end, because the image and the grid depend on the
// picture's size.
void UCPlotReview::LayoutPlot() {
    const QSize pic =
        LayoutPlotFrame(size(), m_pic, m_frame, kPicLeft, kPicTop, kLabelXWidth, kLabelHeight);
    // Keeps the legend 2 pixels from the top right corner: a picture 1000 wide and a legend 120
    // wide give x = 878.
    const QPoint legendAt(pic.width() - m_legend->width() - 2, 2);
    if (m_legend->pos() != legendAt) m_legend->move(legendAt);
    DrawTraces();
}

// ---- redraw ----------------------------------------------------------------------------

RangeRecord& UCPlotReview::Rec(qint16 kind) const {
    // Time, unwrapped phase and group delay have their own ranges; every other kind uses the
    // magnitude record. The result is a reference into the family's shared data, so writing
    // through it changes the range for all users of that record.
    const qint16 k = kind == kTime || kind == kUnwrap || kind == kGroupDly ? kind : qint16(kMagn);
    return (*m_family.Ranges[std::size_t(k)])[std::size_t(m_plotIdx)];
}

// Uses the picture's current size in pixels, so the layout must have run before the grid is built.
GridInput UCPlotReview::GridIn() const {
    GridInput in = PlotGridInput(m_plotType, m_linLog, Rec(kTime), Rec(kMagn), Rec(kUnwrap),
                                 Rec(kGroupDly), m_shift, float(m_pic->width()),
                                 float(m_pic->height()), m_lang.Decimal);
    // the review plots' variant
    in.LogTimeFloorDb = 200;
    in.LogTimePxPerDb = 0.005;
    in.TicksInRange = true;
    return in;
}

// Has to run before the traces: it puts the grid into m_image, sets m_gridDrawn, and works with
// m_t, which DrawTrace later uses to map its points.
void UCPlotReview::DrawGrid() {
    const GridPass g = BuildGrid(GridIn(), m_t);
    m_gridDrawn = g.Drawn;
    PaintGridLines(m_image, m_pic->size(), g);
    ApplyGridLabels(g, m_frame.X, m_frame.Y, QPoint(kPicLeft, kPicTop), m_pic->height(),
                    kLabelXWidth / 2, kLabelHeight / 2);
}

void UCPlotReview::DrawTraces() {
    if (m_plotEnabled) {
        DrawGrid();
        const qint16 k = m_plotType;
        if (m_gridDrawn && k >= 0 && k <= 4) {
            const KindTraces& kt = m_traces.Kind(k);
            // Draws from the back to the front, so that position 0 is painted last and lies over
            // the others. With TraceCount 2 the order is 2, 1, 0.
            for (qint16 p = kt.TraceCount; p >= 0; --p) {
                // The flag follows the position, not the first trace drawn: if the front trace is
                // hidden, no other trace takes over its look.
                m_frontTraceFlag = p == 0 ? 1 : 0;
                const qint16 t = m_traces.TraceOrderIndex(k, p);
                if (t < 0 || t > kt.TraceCount) continue;
                // A trace is drawn only if it has been given a colour and is ticked in the legend.
                if (!kt.Colors[std::size_t(t)].ColorSet || !kt.Table[std::size_t(t)].Shown) continue;
                std::span<const double> x, y;
                if (m_family.TraceSource(k, t, m_linLog[std::size_t(k)], x, y))
                    DrawTrace(y, x, kt.Colors[std::size_t(t)].Color);
            }
        }
    }
    // With kNone the legend's visibility is left as it is.
    if (m_plotType != kNone) SetVisible(m_legend, m_plotEnabled && m_family.ShowsLegend);
    if (m_plotEnabled) m_pic->update();
}

void UCPlotReview::DrawTrace(std::span<const double> y, std::span<const double> x, quint32 colour) {
    const bool front = m_frontTraceFlag != 0;
    // Traces behind the front one are drawn in a darker shade and, further down, one pixel wide
    // instead of two.
    const QRgb pen = Platform::ColorFromVb(front ? colour : DarkenColor(colour)).rgb();
    if (x.size() < 2) return;  // one X value or none: nothing to draw
    const qint16 k = m_plotType;
    MapPointsArgs a;
    // Mapping can be refused, and then nothing is drawn. Rec(k) yields the magnitude record for
    // kinds without ranges of their own.
    if (!TraceMapArgs(k, m_linLog[std::size_t(k)], Rec(kTime), Rec(k), m_shift, x, y, m_t, a)) return;
    RasterPolyline(m_image, m_mapper.MapPoints(a), pen, front ? 2 : 1);
}

void UCPlotReview::RenderPicture(QPainter& p) const {
    p.fillRect(QRect(QPoint(0, 0), m_pic->size()), Qt::black);
    p.drawImage(0, 0, m_image);  // a disabled plot keeps what the last redraw left
    if (m_areaVisible) {
        // The selection lines go straight to the painter and not into m_image, so they can move or
        // vanish with a plain repaint, without rebuilding grid and traces.
        p.setPen(QPen(kAreaColour, 1));
        p.drawLine(m_area[0]);
        p.drawLine(m_area[1]);
    }
}
