// eqwizard/plotengine/plotcontrol.cpp — the shared plot control: children, properties, life cycle,
// trace tables, legend hand-over, plot kind menu, drag timer, pointer read-out, layout and the
// redraw (grid pass and traces).
#include "eqwizard/plotengine/plotcontrol.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include "eqwizard/plotengine/plotgridview.h"
#include "eqwizard/plotengine/plotimages.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "eqwizard/plotengine/plotraster.h"
#include "eqwizard/plotengine/plotreadout.h"
#include "eqwizard/plotengine/plotwidgets.h"
#include "platform/color.h"
#include "platform/savefile.h"

using namespace PlotCore;

namespace {
const QColor kAreaColour = Platform::ColorFromVb(0xFFC0FF);
}  // namespace

// The tools get the control's kind, scales, shifts and transform together with callbacks, so
// toolbar actions work on this state and redraw through DrawTraces. They are built from m_cfg
// because config has already been moved from.
PlotControl::PlotControl(PlotControlConfig config, const PlotLanguage& lang,
                         TracePointMapper& mapper, PlotViewState& views, QWidget* parent)
    : QWidget(parent),
      m_cfg(std::move(config)),
      m_lang(lang),
      m_mapper(mapper),
      m_views(views),
      m_tools(m_cfg.Tools, lang,
              {m_plotType, m_linLog, m_shift, m_t,
               [this](qint16 k) -> RangeRecord& { return Rec(k); }, [this] { DrawTraces(); },
               [this](qint16 k) { return AdaptKindRange(k); }, [this] { return TimeOriginal(); },
               [this] { BeforeScaleSwitch(); }, [this] { AfterScaleSwitch(); },
               [this](const QString& caption) { ShowLabel(caption); }}) {
    SetPlotBackground(this);
    SetDragTimer(std::make_unique<QtDragTimer>());
    // Made before the tools and the legend, which both take the picture as an argument.
    m_pic = new PlotPictureBox(*this, this);
    m_pic->move(kPicLeft, kPicTop);
    m_frame = BuildPlotFrameLabels(this, kPicLeft, m_cfg.LabelXWidth, this);
    if (!m_cfg.PlotTypeTip.isEmpty()) m_frame.PlotType->setToolTip(m_cfg.PlotTypeTip);
    m_tools.Build(this, m_pic);
    m_legend = new TraceSelector(
        m_cfg.Legend, [this] { return m_plotType; }, &m_lang, m_pic);
    connect(m_legend, &TraceSelector::UpdateTraceList, this,
            [this](qint16, qint16 tsel) { UpdateTraceOrder(m_plotType, tsel); });
    m_legend->hide();
}

PlotControl::~PlotControl() = default;

void PlotControl::FinishConstruction() {
    // The axis spans are zero until this call, and every frequency mapping depends on them.
    m_t.SetXRange(10, 22000);
    m_tools.ClearHistories();
    PlotCore::SetPlotTypeCaption(m_frame, m_lang.PlotTypeNames[std::size_t(m_plotType)]);
    resize(1084, 341);
    // Called directly because Qt holds back the resize event of a widget that is not yet shown.
    LayoutPlot();
}

void PlotControl::SetDragTimer(std::unique_ptr<DragTimer> timer) {
    m_timer = std::move(timer);
    // The callback belongs to the timer object, so it has to be attached again for each timer
    // handed in.
    m_timer->Tick = [this] { TimerDrag_Timer(); };
}

// ---- drag timer ------------------------------------------------------------------------

void PlotControl::StoreMove(qint16 kind, qint16 Index, qint16 Button, qint16 Shift, float X,
                            float Y) {
    // Only the latest move is kept: moves arriving before the tick overwrite each other, so a fast
    // pointer costs one redraw per tick rather than one per move.
    if (!m_dragOn) return;
    m_dragKind = kind;
    m_stIndex = Index;
    m_stButton = Button;
    m_stShift = Shift;
    m_stX = X;
    m_stY = Y;
    m_timer->Arm(10);
}

void PlotControl::TimerDrag_Timer() {
    if (!m_dragOn) return;  // a tick after the release
    // One timer serves both the picture's drag and the handles; the kind stored with the move
    // tells which one is meant.
    if (m_dragKind == kDragPicture)
        m_tools.PictureDrag(m_stX, m_stY);
    else
        DragHandle(m_dragKind, m_stIndex, m_stX, m_stY);
}

// ---- properties -------------------------------------------------------------------------

void PlotControl::PlotTypeIndex(qint16 v) {
    if (v < 0 || v > 5) return;  // no such kind: nothing changes
    m_plotType = v;
    PlotCore::SetPlotTypeCaption(m_frame, m_lang.PlotTypeNames[std::size_t(v)]);
    // Unlike MenuPlotType, setting the present kind again is not refused here: it refills the
    // legend and redraws before PlotTypeSet is called.
    ApplyPlotType();
    PlotTypeSet(v);
}

void PlotControl::PlotEnabled(bool v) {
    m_plotEnabled = v;
    // Latches on the first enabling and is not cleared here. DrawEmptyGrid tests it, so a plot
    // that is later disabled keeps its last picture instead of getting an empty grid.
    m_everEnabled = m_everEnabled || v;
    DrawTraces();
}

void PlotControl::plotRefresh() { m_pic->update(); }

// ---- life cycle and trace tables -------------------------------------------------------

void PlotControl::InitPlot(qint16 tPlotIdx, qint16 tplotType, bool tPlotEnabled) {
    // An unknown kind leaves the plot entirely as it was, whereas the plot number below is forced
    // into 0..2, so 7 becomes 2.
    if (tplotType < 0 || tplotType > 5) return;
    m_t.SetXRange(10, 22000);
    m_plotType = tplotType;
    m_plotEnabled = tPlotEnabled;
    m_everEnabled = m_everEnabled || tPlotEnabled;
    m_plotIdx = qint16(qBound(0, int(tPlotIdx), 2));
    // Ends a running drag before the handles are reset; a tick still due then does nothing.
    m_dragOn = false;
    ResetHandles();
    for (int k = 0; k < 5; ++k) m_linLog[std::size_t(k)] = 0;
    m_shift.Magn = m_shift.Unwrap = m_shift.Time = 0;
    m_tools.Reset();
    PlotCore::SetPlotTypeCaption(m_frame, m_lang.PlotTypeNames[std::size_t(m_plotType)]);
    m_frame.ShowAxis->hide();
    // Runs before ApplyPlotType, which makes the first draw.
    BeforeFirstDraw();
    ApplyPlotType();
    LayoutPlot();
}

// Positions gives each trace's place in the drawing order, 0 being the front. With places 2, 0, 1
// the front trace handed to the legend is trace 1; if no place is 0, trace 0 is used.
void PlotControl::FillTraceSelector() {
    if (m_plotType < 0 || m_plotType > 4) return;
    const KindTraces& k = m_traces.Kind(m_plotType);
    qint16 front = 0;
    for (std::size_t i = 0; i < k.Positions.size(); ++i)
        if (k.Positions[i] == 0) front = qint16(i);
    m_legend->InitializeTraceSelector(m_plotIdx, k.Table, k.Positions, front);
}

// Takes the ticks and the order back from the legend. TraceCount is the highest valid trace index,
// not one past it, hence the > in the check.
void PlotControl::UpdateTraceOrder(qint16 tplotType, qint16 /*nTraceSel*/) {
    if (tplotType >= 0 && tplotType <= 4) {
        KindTraces& k = m_traces.Kind(tplotType);
        const std::vector<TraceRecord>& rows = m_legend->Records();
        const std::vector<qint16>& order = m_legend->Positions();
        // Bounded by both lists, as the legend may hold more or fewer rows than the kind has
        // positions.
        for (std::size_t i = 0; i < rows.size() && i < k.Positions.size(); ++i) {
            const qint16 idx = rows[i].Index;
            if (idx < 0 || idx > k.TraceCount) continue;  // not one of this kind's traces
            k.Table[std::size_t(idx)].Shown = rows[i].Shown;
            if (i < order.size()) k.Positions[i] = order[i];
        }
        TraceOrderChanged();
    }
    DrawTraces();
}

// The tools adapt to the kind first, then the legend is filled from that kind's tables, and the
// drawing comes last so that it uses both.
void PlotControl::ApplyPlotType() {
    m_tools.ApplyKind();
    if (!m_cfg.ShowsLegend) SetVisible(m_legend, false);
    FillTraceSelector();
    DrawTraces();
}

// ---- trace state files ------------------------------------------------------------------

QString PlotControl::StateFile(const char* name, qint16 idx) const {
    // Name and number are simply joined: "PlotTraces" with 1 gives PlotTraces1.tmp in the folder.
    return m_tmpFolder + "/" + name + QString::number(idx) + ".tmp";
}

// into is written only after the whole file has been decoded, so on failure the caller keeps the
// values it had.
bool PlotControl::ReadTracePositions(const char* name, qint16 idx, bool designSpare,
                                     KindValues& into) const {
    if (m_tmpFolder.isEmpty()) return false;
    const auto bytes = Platform::ReadFileHead(StateFile(name, idx), kMaxTraceFileBytes);
    if (!bytes) return false;
    const auto values = DecodeTracePositions(*bytes, m_traces.Counts(), designSpare);
    if (!values) return false;  // short or not an order of the traces: the defaults stand
    into = *values;
    return true;
}

bool PlotControl::LoadTraceShown(const char* name, qint16 idx) {
    std::optional<KindValues> shown;
    if (!m_tmpFolder.isEmpty())
        if (const auto bytes = Platform::ReadFileHead(StateFile(name, idx), kMaxTraceFileBytes))
            shown = DecodeTraceShown(*bytes, m_traces.Counts());
    // Unlike the positions, the shown flags are set in either case: a missing or undecodable file
    // puts the defaults in force, and the result tells the caller which it was.
    if (shown)
        m_traces.SetShownValues(*shown);
    else
        ApplyDefaultShown();
    ShowLegendTicks();
    return shown.has_value();
}

void PlotControl::ShowLegendTicks() {
    // ShownValues has entries for the five drawable kinds only, so kNone must not be used as an
    // index.
    if (m_plotType >= 0 && m_plotType <= 4)
        m_legend->setCheckbox(m_traces.ShownValues()[std::size_t(m_plotType)]);
}

// ---- plot kind menu and limit boxes ----------------------------------------------------

void PlotControl::MenuPlotType(qint16 Index) {
    // Choosing the present kind does nothing, which saves the refill and redraw.
    if (Index == m_plotType || Index < 0 || Index > 5) return;
    m_plotType = Index;
    PlotCore::SetPlotTypeCaption(m_frame, m_lang.PlotTypeNames[std::size_t(Index)]);
    ApplyPlotType();
    DrawTraces();
    InitToolbar();
}

void PlotControl::LabelPlotType_Click() {
    QMenu menu(this);
    // Offers the five drawable kinds; kNone can be set through PlotTypeIndex or InitPlot but not
    // from this menu.
    for (int i = 0; i < 5; ++i) {
        QAction* a = menu.addAction(m_lang.PlotTypeNames[std::size_t(i)], this,
                                    [this, i] { MenuPlotType(qint16(i)); });
        if (m_cfg.PopupTicksKind) {
            a->setCheckable(true);
            a->setChecked(i == m_plotType);
        }
    }
    // exec blocks until the menu closes, which is what allows the menu to live on the stack. It
    // opens just below the kind caption.
    menu.exec(mapToGlobal(
        QPoint(m_frame.PlotType->x(), m_frame.PlotType->y() + m_frame.PlotType->height())));
}

bool PlotControl::eventFilter(QObject* o, QEvent* e) {
    if (o == m_frame.PlotType && e->type() == QEvent::MouseButtonPress) {
        LabelPlotType_Click();
        // The press is consumed, so the label itself does not receive it.
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// ---- read-out and picture mouse ---------------------------------------------------------

void PlotControl::hideLabelShowAxis() {
    if (!m_frame.ShowAxis->isHidden()) m_frame.ShowAxis->hide();
}

// Keeps the read-out's right edge on the picture's: a picture at x 40, 800 wide, with a label 120
// wide puts it at 720. It runs on every pointer move, so text, width and place are touched only
// when they differ.
void PlotControl::ShowLabel(const QString& caption) {
    QLabel* l = m_frame.ShowAxis;
    if (m_cfg.ReadoutFitsText) {
        if (l->isHidden()) l->show();
        if (l->text() != caption) l->setText(caption);
        l->adjustSize();
    } else {
        if (l->text() != caption) l->setText(caption);
        // As wide as its text; the height stays the layout's.
        const int width = l->sizeHint().width();
        if (l->width() != width) l->resize(width, l->height());
    }
    const int left = m_pic->x() + m_pic->width() - l->width();
    if (l->x() != left) l->move(left, l->y());
    // In the mode that keeps the layout's height the label is shown last, already sized and in
    // place.
    if (l->isHidden()) l->show();
}

void PlotControl::ShowReadout(float X, float Y) {
    const qint16 k = m_plotType;
    // A kind without its own offset must pass 0, because Of would hand out the magnitude's offset
    // for it.
    PointerInput in = PlotPointerInput(k, m_linLog, X, Y, m_pic->size(), Rec(k), m_shift.Time,
                                       AdjustableKind(k) ? m_shift.Of(k) : 0, m_lang.Decimal);
    if (m_cfg.ReviewGrid) in.LogTimePxPerDb = 0.005;  // 200 dB over the picture height
    if (const auto caption = PointerReadout(in, m_t)) ShowLabel(*caption);
}

void PlotControl::Pic_MouseDown(qint16, qint16, float X, float Y) {
    // A press the tools do not accept starts no drag, so later moves go on feeding the read-out.
    if (m_tools.PictureDown(X, Y)) m_dragOn = true;
}

void PlotControl::Pic_MouseMove(qint16 Button, qint16 Shift, float X, float Y) {
    if (!m_dragOn) {
        ShowReadout(X, Y);
        return;
    }
    StoreMove(kDragPicture, 0, Button, Shift, X, Y);
}

void PlotControl::Pic_MouseUp(qint16, qint16, float, float) {
    if (m_dragOn) {
        // A move may still be waiting for its tick. It is carried out while m_dragOn is set, since
        // TimerDrag_Timer drops it afterwards and the drag would end short of the pointer.
        if (m_cfg.ReleaseEndsAtPointer && m_timer->Armed()) TimerDrag_Timer();
        m_dragOn = false;
        m_tools.PictureUp();
    }
    m_frame.ShowAxis->hide();
}

// ---- layout ----------------------------------------------------------------------------

void PlotControl::resizeEvent(QResizeEvent*) { LayoutPlot(); }

QSize PlotControl::LayoutFrame() {
    const QSize pic =
        LayoutPlotFrame(size(), m_pic, m_frame, kPicLeft, kPicTop, m_cfg.LabelXWidth, kLabelHeight);
    // The legend is a child of the picture, so this is in picture coordinates: 2 pixels from the
    // top and right edges. A picture 900 wide and a legend 150 wide give x 748.
    const QPoint legendAt(pic.width() - m_legend->width() - 2, 2);
    if (m_legend->pos() != legendAt) m_legend->move(legendAt);
    return pic;
}

void PlotControl::LayoutPlot() {
    LayoutFrame();
    // Grid and traces are drawn into m_image for the picture's size, so a new layout needs a new
    // drawing.
    DrawTraces();
}

// ---- redraw ----------------------------------------------------------------------------

GridInput PlotControl::GridIn() const {
    GridInput in =
        PlotGridInput(m_plotType, m_linLog, Rec(kTime), Rec(kMagn), Rec(kUnwrap), Rec(kGroupDly),
                      m_shift, float(m_pic->width()), float(m_pic->height()), m_lang.Decimal);
    // LogTimePxPerDb must agree with the value in ShowReadout, or the pointer would report levels
    // that do not match the grid lines.
    if (m_cfg.ReviewGrid) {
        in.LogTimeFloorDb = 200;
        in.LogTimePxPerDb = 0.005;
        in.TicksInRange = true;
    }
    return in;
}

void PlotControl::DrawGrid() {
    const GridPass g = BuildGrid(GridIn(), m_t);
    // DrawTraces passes this on to DrawKindTraces, which draws no trace over a grid that could not
    // be built.
    m_gridDrawn = g.Drawn;
    m_hLines = g.HLines;
    PaintGridLines(m_image, m_pic->size(), g);
    ApplyGridLabels(g, m_frame.X, m_frame.Y, QPoint(kPicLeft, kPicTop), m_pic->height(),
                    m_cfg.LabelXWidth / 2, kLabelHeight / 2);
}

void PlotControl::DrawKindTraces(bool gridOk) {
    const qint16 k = m_plotType;
    if (k < 0 || k > 4) return;
    const KindTraces& kt = m_traces.Kind(k);
    // Goes from the rearmost place down to 0, so the front trace is painted last and lies on top.
    // TraceCount is itself a valid place: with 7, eight places are visited.
    for (qint16 p = kt.TraceCount; p >= 0; --p) {
        // Read by DrawTrace to choose colour and pen width, so it must be set before that call.
        m_frontTraceFlag = p == 0 ? 1 : 0;
        const qint16 t = m_traces.TraceOrderIndex(k, p);
        // A place without a valid trace, or a trace without a colour, is skipped and the rest are
        // still drawn.
        if (t < 0 || t > kt.TraceCount || !kt.Colors[std::size_t(t)].ColorSet) continue;
        std::span<const double> x, y;
        if (gridOk && kt.Table[std::size_t(t)].Shown && TraceArrays(k, t, x, y))
            DrawTrace(t, y, x, kt.Colors[std::size_t(t)].Color);
    }
}

void PlotControl::DrawEmptyGrid() {
    // Serves only a plot that has never been enabled: it gets a grid without traces.
    if (m_plotEnabled || m_everEnabled || m_plotType == kNone) return;
    DrawGrid();
    m_pic->update();
}

// The common redraw behind property changes, layout and tools. When enabled it renews the grid and
// then the traces in m_image and asks for a repaint; when disabled, the image is left alone unless
// DrawEmptyGrid applies.
void PlotControl::DrawTraces() {
    if (m_plotEnabled) {
        DrawGrid();
        DrawKindTraces(m_gridDrawn);
    }
    DrawEmptyGrid();
    if (m_plotType != kNone) SetVisible(m_legend, m_plotEnabled && m_cfg.ShowsLegend);
    if (m_plotEnabled) m_pic->update();
}

void PlotControl::DrawTrace(qint16, std::span<const double> y, std::span<const double> x,
                            quint32 colour) {
    const bool front = m_frontTraceFlag != 0;
    // The front trace keeps its own colour and a pen of 2; those behind it are darkened and drawn
    // with 1.
    const QRgb pen = Platform::ColorFromVb(front ? colour : DarkenColor(colour)).rgb();
    if (x.size() < 2) return;  // one X value or none: nothing to draw
    const qint16 k = m_plotType;
    MapPointsArgs a;
    // Chooses the ranges and transform terms for this kind; if it refuses, the trace is left out
    // and the grid stays.
    if (!TraceMapArgs(k, m_linLog[std::size_t(k)], Rec(kTime), Rec(k), m_shift, x, y, m_t, a))
        return;
    RasterPolyline(m_image, m_mapper.MapPoints(a), pen, front ? 2 : 1);
}

// Only puts layers together and calculates no trace, so plotRefresh can repaint marks cheaply. The
// order matters: image over black, then the marks, then the band's two lines on top.
void PlotControl::RenderPicture(QPainter& p) const {
    p.fillRect(QRect(QPoint(0, 0), m_pic->size()), Qt::black);
    p.drawImage(0, 0, m_image);  // a disabled plot keeps what the last redraw left
    RenderMarks(p);
    if (m_tools.BandVisible()) {
        const std::array<QLineF, 2> band = m_tools.Band();
        p.setPen(QPen(kAreaColour, 1));
        p.drawLine(band[0]);
        p.drawLine(band[1]);
    }
}
