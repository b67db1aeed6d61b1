// eqwizard/plotengine/ucplotcalcolate.cpp — the plot control: children, properties, life cycle,
// trace tables, layout, toolbar and the redraw (grid pass, traces, the kind's scales).
#include "eqwizard/plotengine/ucplotcalcolate.h"

#include "eqwizard/cursors/markerhandle.h"
#include "eqwizard/cursors/uccursor.h"
#include "eqwizard/cursors/ucverticalline.h"
#include "eqwizard/plotengine/plotimages.h"
#include "eqwizard/plotengine/plotgridview.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "eqwizard/plotengine/plotpicture.h"
#include "eqwizard/plotengine/plotraster.h"
#include "eqwizard/plotengine/plottoolbar.h"
#include "eqwizard/plotengine/ucseltrace.h"
#include "platform/color.h"
#include "platform/twips.h"
#include "platform/vbnum.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <cmath>

namespace M = ModAEQPlotCalcolate;
using namespace PlotCore;

namespace {
// Runs a plot control that shows one kind of curve at a time, with its grid, legend, toolbar and
// cursors. Setters, toolbar, menu and legend change the state and end in DrawTraces, which paints
// the grid and then the traces, back to front, into m_image; RenderPicture later copies that image
// and adds the temporary lines. The grid pass must come first, because it prepares the scales in
// m_t that the traces use. InitCurve sizes the trace tables, and a trace is drawn only after
// AddCurve has given it a colour. Legend rows travel through globals in M, filled before the
// legend is set up and read back when the user changes it.
constexpr int kPicLeft = 34, kPicTop = 26;
constexpr int kLabelXWidth = 54, kLabelXHeight = 13;
const QColor kAreaColour = Platform::ColorFromVb(0xFFC0FF);
const QColor kSegColour{255, 255, 0};
// Byte order is blue, green, red, so this is red 0xFA, green 0xA0, blue 0x1C.
constexpr quint32 kCorrCurveColour = 0x1CA0FA;
const QColor kLabelColour = Platform::ColorFromVb(0xC0C0C0);

template <typename W>
void SetVisible(W* w, bool v) {
    // Tests isHidden rather than isVisible, because a child of a window not yet shown is not
    // visible even when it was never hidden. Acting only on a difference keeps the many calls
    // during a redraw cheap. A null widget is ignored.
    if (w && w->isHidden() == v) w->setVisible(v);
}

QLabel* MakeLabel(QWidget* parent, const QRect& g, Qt::Alignment align, const QColor& colour) {
    auto* l = new QLabel(parent);
    l->setGeometry(g);
    l->setAlignment(align);
    l->setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    return l;
}
}  // namespace

UCPlotCalcolate::UCPlotCalcolate(const PlotLanguage& lang, TracePointMapper& mapper, QWidget* parent)
    : QWidget(parent), m_lang(lang), m_mapper(mapper) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    setPalette(pal);
    // The timer and the children must exist before the layout below, which uses them without
    // checking.
    SetDragTimer(std::make_unique<QtDragTimer>());
    BuildChildren();
    // Created without stored properties: the defaults, no drag, the magnitude range terms.
    m_t.SetXRange(10, 22000);
    for (qint16 k = 0; k < 5; ++k) m_hist[std::size_t(k)].Reset({});
    m_labelPlotTypeFix->setText(M::PlotTypeNames[std::size_t(m_plotType)]);
    resize(1084, 341);
    // Qt holds back the resize event of a widget that is not shown yet, so the layout is run
    // directly here.
    LayoutPlot();
}

UCPlotCalcolate::~UCPlotCalcolate() = default;

// Takes ownership and drops the previous timer. The callback is bound again here, so a replacement
// timer drives the same Timer1_Timer.
void UCPlotCalcolate::SetDragTimer(std::unique_ptr<DragTimer> timer) {
    m_timer = std::move(timer);
    m_timer->Tick = [this] { Timer1_Timer(); };
}

void UCPlotCalcolate::BuildChildren() {
    // Created first because the scales, legend, lines and markers below are its children,
    // positioned in its coordinates and deleted with it.
    m_pic = new PlotPicture(*this, this);
    m_pic->move(kPicLeft, kPicTop);
    for (int i = 0; i < 21; ++i) {
        m_labelX[std::size_t(i)] = MakeLabel(this, QRect(0, 0, kLabelXWidth, kLabelXHeight),
                                             Qt::AlignHCenter | Qt::AlignVCenter, kLabelColour);
        m_labelX[std::size_t(i)]->setVisible(i < 5);
    }
    for (int i = 0; i < 16; ++i)
        m_labelY[std::size_t(i)] = MakeLabel(this, QRect(0, 0, kPicLeft - 2, kLabelXHeight),
                                             Qt::AlignRight | Qt::AlignVCenter, kLabelColour);
    m_imagePlotType = new QLabel(this);
    m_imagePlotType->setGeometry(0, 2, 174, 22);
    m_imagePlotType->setPixmap(BankPicture(PlotPic::PlotTypeBox, 0));
    m_labelPlotTypeFix = MakeLabel(this, QRect(38, 4, 100, 19), Qt::AlignCenter,
                                   Platform::ColorFromVb(0x1CA0FA));
    QFont capFont("Arial", 12, QFont::Bold);
    m_labelPlotTypeFix->setFont(capFont);
    m_labelPlotTypeFix->setText("IR TIME");
    // Transparent text over the caption: it exists to receive the click, which eventFilter turns
    // into the kind menu.
    m_labelPlotType = MakeLabel(this, QRect(0, 4, 172, 21), Qt::AlignCenter, Qt::transparent);
    m_labelPlotType->setCursor(HandPointer());
    m_labelPlotType->installEventFilter(this);
    m_labelShowAxis = MakeLabel(this, QRect(1004, 4, 51, 19), Qt::AlignRight | Qt::AlignVCenter,
                                kLabelColour);
    m_labelShowAxis->hide();
    BuildToolbar();
    m_scaleEq = new InnerScale({"+15", "0", "-15"}, M::TraceColors[8], m_pic);
    m_scalePct = new InnerScale({"100", "50", "0"}, kCorrCurveColour, m_pic);
    m_scaleEq->resize(26, 10);
    m_scalePct->resize(26, 10);
    // The legend asks for the kind whenever it needs it, so a change of m_plotType needs no
    // separate notice.
    m_legend = new UCSelTrace([this] { return m_plotType; }, &m_lang, m_pic);
    // The plot number in the signal is ignored; the rows are taken as belonging to the kind on
    // screen.
    connect(m_legend, &UCSelTrace::UpdateTraceList, this,
            [this](qint16, qint16 tsel) { UpdateTraceOrder(m_plotType, tsel); });
    m_legend->hide();
    BuildCursors();
    ConnectCursors();
}

void UCPlotCalcolate::BuildToolbar() {
    const PlotToolbar tb = BuildPlotToolbar(this, this);
    m_imgLinLog = tb.LinLog;
    m_imgToOriginal = tb.ToOriginal;
    m_imgZoom = tb.Zoom;
    m_imgZoomX = tb.ZoomX;
    m_image1 = tb.Image1;
    m_imgUndoRedo = tb.UndoRedo;
    m_imgAdapt = tb.Adapt;
    m_imgShift = tb.Shift;
    m_text1 = tb.Text1;
    for (int i = 0; i < 2; ++i) {
        // The index is captured by value, since the loop variable is gone by the time the button
        // is clicked.
        connect(m_imgLinLog[std::size_t(i)], &PlotImage::Click, this, [this, i] { ImageLinLog_Click(qint16(i)); });
        connect(m_imgZoomX[std::size_t(i)], &PlotImage::MouseDown, this, [this, i] { ImageZoomX_MouseDown(qint16(i)); });
        connect(m_imgZoomX[std::size_t(i)], &PlotImage::MouseUp, this, [this, i] {
            m_imgZoomX[std::size_t(i)]->ShowPicture(i == 0 ? PlotPic::ZoomMeno : PlotPic::ZoomPiu, 0);
        });
        connect(m_imgUndoRedo[std::size_t(i)], &PlotImage::MouseDown, this, [this, i] { ImageUndoRedo_MouseDown(qint16(i)); });
        // Either button's release restores both pictures, whichever of the two was pressed.
        connect(m_imgUndoRedo[std::size_t(i)], &PlotImage::MouseUp, this, [this] {
            m_imgUndoRedo[0]->ShowPicture(PlotPic::Undo, 0);
            m_imgUndoRedo[1]->ShowPicture(PlotPic::Redo, 0);
        });
    }
    connect(m_imgZoom, &PlotImage::Click, this, &UCPlotCalcolate::ImageZoom_Click);
    connect(m_imgShift, &PlotImage::Click, this, &UCPlotCalcolate::ImageShift_Click);
    connect(m_imgToOriginal, &PlotImage::Click, this, &UCPlotCalcolate::ImageToOriginal_Click);
    connect(m_imgAdapt, &PlotImage::MouseDown, this, &UCPlotCalcolate::ImageAdapt_MouseDown);
    connect(m_imgAdapt, &PlotImage::MouseUp, this, [this] { m_imgAdapt->ShowPicture(PlotPic::Adapt, 0); });
}

void UCPlotCalcolate::BuildCursors() {
    // Every line and marker is parented to the picture, so these arrays hold plain pointers and
    // nothing here deletes them.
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

// ---- properties -------------------------------------------------------------------------

void UCPlotCalcolate::ucShowCursor(bool v) {
    // Remembers the wish apart from what is visible. Redraws hide the cursors on other kinds and
    // read this value to bring them back on the magnitude plot.
    m_showCursor = v;
    ShowCursor(v);
}

void UCPlotCalcolate::ucShowCursorPost(bool v) {
    m_showCursorPost = v;
    ShowCursorPost(v);
}

void UCPlotCalcolate::ucShowCursorSmooth(bool v) {
    m_showCursorSmooth = v;
    // Kind 5 is a legal plot type but has no entry in the five-element array, so only the wish is
    // stored for it.
    if (m_plotType >= 0 && m_plotType <= 4)
        ShowCursorSmooth(v, m_smoothGridKind[std::size_t(m_plotType)]);
}

// Unlike MenuPlotType, this does not stop when the kind is unchanged. ReInitPosTrace relies on
// that to refresh the legend and the drawing.
void UCPlotCalcolate::ucPlotType(qint16 v) {
    if (v < 0 || v > 5) return;  // no such kind: nothing changes
    m_plotType = v;
    m_labelPlotTypeFix->setText(M::PlotTypeNames[std::size_t(v)]);
    ApplyPlotType();
    ShowCursor(v == kMagn ? m_showCursor : false);
    ShowCursorPost(v == kMagn ? m_showCursorPost : false);
}

void UCPlotCalcolate::ucPlotEnabled(bool v) {
    m_plotEnabled = v;
    // When v is false this only hides the legend; the last picture stays in m_image.
    DrawTraces();
}

// ---- life cycle and trace tables -------------------------------------------------------

void UCPlotCalcolate::InitPlot(qint16 tPlotIdx, qint16 tplotType, bool tPlotEnabled) {
    if (tplotType < 0 || tplotType > 5) return;
    // One value per kind: 255 for time, 0 for magnitude and 1 for the phase-like kinds, the same
    // values MenuPlotType passes to ShowCursorSmooth.
    m_smoothGridKind = {255, 0, 1, 1, 1};
    m_t.SetXRange(10, 22000);
    m_plotType = tplotType;
    m_plotEnabled = tPlotEnabled;
    // Rec uses this as an index into the shared range arrays, so out-of-range numbers are pulled
    // to 0 or 2.
    m_plotIdx = qint16(qBound(0, int(tPlotIdx), 2));
    m_dragOn = false;
    m_areaVisible = false;
    SetVisible(m_scalePct, false);
    for (auto* arr : {&m_smooth, &m_smoothPhase, &m_corrMagn, &m_corrPhase})
        for (auto* l : *arr) {
            l->move(l->x(), 1);
            l->hide();
        }
    // Kept as float so that an odd width keeps its half pixel: 7 gives 3.5.
    m_halfWidthSmooth = float(m_smooth[0]->width()) / 2;
    m_halfWidthCorr = float(m_corrMagn[0]->width()) / 2;
    m_halfWidthWindow = float(m_dragWindow[0]->width()) / 2;
    m_halfWidthTarget = float(m_target[0]->width()) / 2;
    for (auto* t : m_target) t->hide();
    for (auto* t : m_targetPost) t->hide();
    for (auto* s : m_seg) s->hide();
    m_lineSegVisible = false;
    // 0 selects the logarithmic setting and 1 the linear one, for each kind separately.
    for (int k = 0; k < 5; ++k) m_linLog[std::size_t(k)] = 0;
    for (int i = 0; i < 10; ++i) {
        m_corrCur[std::size_t(i)]->FillColor(0);
        m_corrCur[std::size_t(i)]->hide();
        m_corrCurPhase[std::size_t(i)]->FillColor(0);
        m_corrCurPhase[std::size_t(i)]->hide();
    }
    m_corrPointSize = 4.0f;
    m_magnShift = m_unwrapShift = m_timeShift = m_groupDlyShift = 0;
    m_zoomTool = m_shiftTool = false;
    m_areaWork = 0.5;
    m_labelPlotTypeFix->setText(M::PlotTypeNames[std::size_t(m_plotType)]);
    m_labelShowAxis->hide();
    ReInitUndo();  // every history starts from the current ranges
    ApplyPlotType();
    LayoutPlot();
}

// Each argument is the highest trace index of its kind, not a number of traces, so 11 stands for
// twelve rows.
void UCPlotCalcolate::InitCurve(qint16 NCurveTime, qint16 NCurveMod, qint16 NCurvePhase,
                                qint16 NCurvePhaseUnWr, qint16 NCurveGroupDly) {
    const TraceCounts counts = {NCurveTime, NCurveMod, NCurvePhase, NCurvePhaseUnWr, NCurveGroupDly};
    // All counts are checked before anything is resized, so one bad value leaves the existing
    // tables untouched.
    for (qint16 c : counts)
        if (c < 0 || c > 11) return;  // the legend holds twelve rows
    // Must precede the filling, which loops up to the new counts. Colours already given by
    // AddCurve survive for the traces that remain.
    m_traces.Resize(counts);
    InitTraceTables();
    m_t.SetXRange(10, 22000);
}

void UCPlotCalcolate::InitTraceTables() {
    std::optional<KindValues> saved;
    // If loading fails, saved stays empty and the default draw order is used.
    if (LoaPlotPosTraces(m_plotIdx)) saved = m_savedPositions;
    m_traces.FillEntries(saved);
}

void UCPlotCalcolate::AddCurve(qint16 Index, qint16 nTypePlot, qint32 ColoreCurva) {
    if (nTypePlot < 0 || nTypePlot > 4) return;
    KindTraces& k = m_traces.Kind(nTypePlot);
    if (Index < 0 || Index > k.TraceCount) return;
    // The -1 marks the trace as having data; DrawTraces skips traces without it. The legend's
    // colour text in Table is not changed here.
    k.Colors[std::size_t(Index)] = {quint32(ColoreCurva), -1};
    // A trace of another kind is only recorded, and appears when that kind is chosen.
    if (nTypePlot == m_plotType) DrawTraces();
}

void UCPlotCalcolate::RefreshColorCurve() {
    m_traces.RefreshColors();
    ApplyScaleColors(0);
    ApplyPlotType();
    DrawTraces();
}

void UCPlotCalcolate::FillTraceSelector() {
    // The globals are shared between plots, so they are set for this plot before the legend is
    // initialised. Kind 5 has no trace table and leaves the row globals as they were.
    M::ActivePlotIdx = m_plotIdx;
    if (m_plotType >= 0 && m_plotType <= 4) {
        const KindTraces& k = m_traces.Kind(m_plotType);
        M::LegendRecords = k.Table;
        M::LegendPositions = k.Positions;
        // If several traces have position 0 the last one wins, as in TraceTables::FrontTrace.
        for (std::size_t i = 0; i < k.Positions.size(); ++i)
            if (k.Positions[i] == 0) M::LegendFrontTrace = qint16(i);
    }
    m_legend->InizializeTraceSelector(m_plotIdx);
}

void UCPlotCalcolate::UpdateTraceOrder(qint16 tplotType, qint16 /*nTraceSel*/) {
    // Copies the user's changes from the globals back into the plot's own table. The loop stops at
    // the shorter list, so leftover rows of a larger kind cannot write past the end.
    if (tplotType >= 0 && tplotType <= 4) {
        KindTraces& k = m_traces.Kind(tplotType);
        for (std::size_t i = 0; i < M::LegendRecords.size() && i < k.Positions.size(); ++i) {
            const qint16 idx = M::LegendRecords[i].Index;
            if (idx < 0 || idx > k.TraceCount) continue;  // not one of this kind's traces
            k.Table[std::size_t(idx)].Shown = M::LegendRecords[i].Shown;
            if (i < M::LegendPositions.size()) k.Positions[i] = M::LegendPositions[i];
        }
    }
    DrawTraces();
}

void UCPlotCalcolate::ApplyPlotType() {
    if (m_plotType >= 0 && m_plotType <= 4) {
        // Exactly one of the two buttons is shown pressed: setting 0 lights Log, and any other
        // value lights Lin.
        const bool log = m_linLog[std::size_t(m_plotType)] == 0;
        m_imgLinLog[0]->ShowPicture(PlotPic::Log, log ? 1 : 0);
        m_imgLinLog[1]->ShowPicture(PlotPic::Lin, log ? 0 : 1);
    }
    InitToolbar();
    FillTraceSelector();
    DrawTraces();
}

void UCPlotCalcolate::ReInitPosTrace(qint16 NCurveTime, qint16 NCurveMod, qint16 NCurvePhase,
                                     qint16 NCurvePhaseUnWr, qint16 NCurveGroupDly) {
    const TraceCounts counts = {NCurveTime, NCurveMod, NCurvePhase, NCurvePhaseUnWr, NCurveGroupDly};
    if (counts != m_traces.Counts()) m_traces.Resize(counts);
    // Passing no positions ignores any saved order and goes back to the defaults, even when the
    // counts are unchanged.
    m_traces.FillEntries(std::nullopt);
    // Must follow FillEntries, which sets shown flags of its own: that call shows nearly
    // everything, this one only a few traces per kind.
    InitTraceVisibility();
    ucPlotType(m_plotType);
}

void UCPlotCalcolate::InitTraceVisibility() {
    m_traces.ApplyDefaultVisibility();
    // Only the kind on screen has tick boxes to update. The others reach the legend through
    // FillTraceSelector when they are chosen.
    if (m_plotType >= 0 && m_plotType <= 4) m_legend->setCheckbox(m_traces.ShownValues()[std::size_t(m_plotType)]);
}

// Repaints from the finished image without rebuilding the grid or traces, which is enough when
// only the temporary lines have moved.
void UCPlotCalcolate::plotRefresh() { m_pic->update(); }

void UCPlotCalcolate::MenuPlotType(qint16 Index) {
    // Choosing the current kind does nothing, so the cursors and focus stay as they are.
    if (Index == m_plotType || Index < 0 || Index > 5) return;
    m_plotType = Index;
    m_labelPlotTypeFix->setText(M::PlotTypeNames[std::size_t(Index)]);
    ApplyPlotType();
    DrawTraces();
    if (Index == kMagn) {
        // Follows the redraw and passes the stored wishes, so cursors hidden on another kind
        // return if they were switched on before.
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

bool UCPlotCalcolate::eventFilter(QObject* o, QEvent* e) {
    if (o == m_labelPlotType && e->type() == QEvent::MouseButtonPress) {
        QMenu menu(this);
        for (int i = 0; i < 5; ++i)
            menu.addAction(M::PlotTypeNames[std::size_t(i)], this, [this, i] { MenuPlotType(qint16(i)); });
        // Set before the menu opens, because exec does not return until it closes and the chosen
        // action runs in the meantime.
        M::MenuPopUpOwner = 0;
        M::ActivePlotIdx = m_plotIdx;
        menu.exec(mapToGlobal(QPoint(m_labelPlotType->x(), m_labelPlotType->y() + m_labelPlotType->height())));
        return true;
    }
    for (int i = 0; i < 2; ++i) {
        if (o != m_text1[std::size_t(i)]) continue;
        if (e->type() == QEvent::FocusOut) Text1_LostFocus(qint16(i));
        if (e->type() == QEvent::KeyPress) {
            // The event type was tested just above, so the cast cannot yield null.
            qint16 code = AxisKeyAscii(*dynamic_cast<QKeyEvent*>(e));
            if (code == 0) return false;  // arrows, Home, Delete: the box's own editing
            const qint16 before = code;
            // The handler can change code. A result of 0 means the key is refused, and returning
            // true keeps it from reaching the box.
            Text1_KeyPress(qint16(i), code);
            if (code == 0) return true;
            if (code == 13) return true;
            // A substituted character has to be inserted by hand, because the original key event
            // is swallowed.
            if (code != before) {
                m_text1[std::size_t(i)]->insert(QString(QChar(code)));
                return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

// ---- layout ----------------------------------------------------------------------------

void UCPlotCalcolate::resizeEvent(QResizeEvent*) { LayoutPlot(); }

void UCPlotCalcolate::LayoutPlot() {
    // Below these sizes the layout is computed as if the control were still this large, so the
    // picture is cut off rather than shrunk to nothing.
    const int w = std::max(width(), 822), h = std::max(height(), 154);
    // Rounded down to an even number so that half the height is a whole pixel. A height of 341
    // leaves 341 - 45 = 296.
    const int picH = 2 * int(std::floor((h - (kLabelXHeight + kPicTop + 6)) / 2.0));
    // The same for the width: 1084 - 44.8 = 1039.2, which gives 1038.
    const int picW = 2 * int(std::floor((w - (0.2 * kLabelXWidth + kPicLeft)) / 2.0));
    if (m_pic->size() != QSize(picW, picH)) m_pic->resize(picW, picH);
    if (m_labelPlotTypeFix->width() != picW) m_labelPlotTypeFix->resize(picW, 19);
    // Centres the clickable label on the picture. With a width of 1038 this is 38 + 519 - 86 =
    // 471.
    const int x = int(m_labelPlotTypeFix->x() + picW / 2.0 - m_labelPlotType->width() / 2.0);
    if (m_labelPlotType->x() != x) m_labelPlotType->move(x, 4);
    if (m_imagePlotType->x() != x) m_imagePlotType->move(x, 2);
    m_imagePlotType->lower();
    m_legend->move(picW - m_legend->width() - 2, 2);
    if (width() > 0 && height() > 0) {  // a zero-sized control keeps the last ratios
        // Pixels per twip, taken from the control's real size, not from the minimum used above.
        m_ppTwX = float(width() / Platform::PxToTwips(width()));
        m_ppTwY = float(height() / Platform::PxToTwips(height()));
    }
    for (InnerScale* s : {m_scaleEq, m_scalePct}) {
        // The inner scales cover the middle two thirds of the picture: at a height of 296 they
        // start at pixel 49 and are 197 high.
        const double fh = picH * 8.0 / 12;
        s->setGeometry(2, int(std::lround(picH / 2.0 - fh / 2)), 26, int(std::lround(fh)));
        s->Layout(fh, m_ppTwY);
    }
    for (auto* l : m_dragWindow) {
        l->SetHeightPx(picH);
        // The window edges start at the very top, while InitPlot puts the other vertical lines at
        // y 1.
        if (l->y() != 0) l->move(l->x(), 0);
    }
    for (auto* arr : {&m_smooth, &m_smoothPhase, &m_corrMagn, &m_corrPhase})
        for (auto* l : *arr) l->SetHeightPx(picH);
    // The mapping depends on the picture size, so a new layout needs a full redraw.
    DrawTraces();
}

void UCPlotCalcolate::ApplyScaleColors(qint16 kind) {
    const quint32 c = M::TraceColors[kind == 0 ? 8 : 9];
    // The scale's colour serves as the record of which set is active. When it already matches, the
    // markers are not touched either, which matters because this runs on magnitude redraws.
    if (m_scaleEq->Colour() == c) return;
    m_scaleEq->SetColour(c);
    // Kind 0 recolours the ten target markers, any other value the ten post markers; the other set
    // keeps its colours.
    const std::span<MarkerHandle* const> markers(kind == 0 ? m_target.data() : m_targetPost.data(), 10);
    for (MarkerHandle* m : markers) {
        m->SetFillColor(0);
        m->SetBorderColor(c);
    }
}

// ---- toolbar ---------------------------------------------------------------------------

PlotToolbar UCPlotCalcolate::Toolbar() const {
    // Filled by position, so the order must follow the declaration of PlotToolbar and not the
    // order used in BuildToolbar.
    return {m_imgLinLog, m_imgToOriginal, m_imgZoom, m_imgShift, m_imgZoomX,
            m_imgAdapt,  m_imgUndoRedo,   m_image1,  m_text1};
}

void UCPlotCalcolate::InitToolbar() {
    InitToolbarFor(Toolbar(), m_plotType, m_lang.Language, m_zoomTool, m_shiftTool);
    ShowAxisLimits();
}

void UCPlotCalcolate::ShowShiftPicture() { ShowShiftPictureFor(Toolbar(), m_plotType, m_shiftTool); }

// ---- redraw ----------------------------------------------------------------------------

PlotCore::RangeRecord& UCPlotCalcolate::Rec(qint16 kind) const {
    // Although the method is const, it returns a writable reference into the shared ranges of this
    // plot number. Phase and kind 5 have no ranges of their own and get the magnitude ones.
    const auto i = std::size_t(m_plotIdx);
    switch (kind) {
    case kTime: return M::TimeRanges[i];
    case kUnwrap: return M::UnwrapRanges[i];
    case kGroupDly: return M::GroupDlyRanges[i];
    default: return M::MagnRanges[i];
    }
}

GridInput UCPlotCalcolate::GridIn() const {
    GridInput in;
    in.Kind = m_plotType;
    in.LinLog = m_linLog;
    in.Time = Rec(kTime);
    in.Magn = Rec(kMagn);
    in.Unwrap = Rec(kUnwrap);
    in.GroupDly = Rec(kGroupDly);
    in.TimeShift = m_timeShift;
    in.MagnShift = m_magnShift;
    in.UnwrapShift = m_unwrapShift;
    in.GroupDlyShift = m_groupDlyShift;
    // Read from the widget, so LayoutPlot must have sized the picture before a redraw.
    in.PicWidth = float(m_pic->width());
    in.PicHeight = float(m_pic->height());
    in.Dec = m_lang.Decimal;
    return in;
}

void UCPlotCalcolate::ApplyGridLabels(const GridPass& g) {
    PlotCore::ApplyGridLabels(g, m_labelX, m_labelY, QPoint(kPicLeft, kPicTop), m_pic->height(),
                              kLabelXWidth / 2, kLabelXHeight / 2);
}

void UCPlotCalcolate::DrawGrid() {
    // Also updates m_t, from which DrawTrace takes its frequency scale and picture size.
    const GridPass g = BuildGrid(GridIn(), m_t);
    // Kept as members because DrawTraces treats an empty list as a sign that the grid could not be
    // built.
    m_hLines = g.HLines;
    m_vLines = g.VLines;
    PaintGridLines(m_image, m_pic->size(), g);
    ApplyGridLabels(g);
}

// The spans point into the shared result vectors, so they are valid only until those are refilled.
// On false they must not be used.
bool UCPlotCalcolate::TraceArrays(qint16 kind, qint16 trace, std::span<const double>& x,
                                  std::span<const double>& y) const {
    const AeqResultCurveSet& c = M::AeqResultCurves;
    const bool lin = m_linLog[std::size_t(kind)] == 1;
    if (kind == kTime) {
        struct T { const std::vector<double>*t, *l, *d; };
        // The window has a single linear shape, listed for both settings; DrawTrace converts it to
        // decibels when needed.
        const T tab[5] = {{&c.IrTime, &c.IrLin, &c.IrDb}, {&c.IrcTime, &c.IrcLin, &c.IrcDb},
                          {&c.WinTime, &c.WinShape, &c.WinShape}, {&c.AeqTime, &c.AeqLin, &c.AeqDb},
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
    // x must come from the same data set as y: trace 0 uses the first frequency axis, traces 1 and
    // 3 the second, the rest the third.
    x = trace == 0 ? fIr : (trace == 1 || trace == 3 ? fIrc : fEq);
    using V = const std::vector<double>*;
    const V magn[10] = {&c.MagnIr, &c.MagnIrc, nullptr, &c.MagnIrcs, &c.MagnTarget, &c.MagnAeq,
                        &c.MagnIrcEq, &c.MagnPostEq, &c.MagnTargetPostEq, &c.MagnIrcsEq};
    // Numbering differs from magnitude after trace 3: the Aeq curve is trace 4 here but trace 5
    // there.
    const V phase[7] = {&c.PhaseIr, &c.PhaseIrc, nullptr, &c.PhaseIrcs, &c.PhaseAeq, &c.PhaseIrcEq, &c.PhaseIrcsEq};
    const V unwrap[7] = {&c.UnwrapIr, &c.UnwrapIrc, nullptr, &c.UnwrapIrcs, &c.UnwrapAeq, &c.UnwrapIrcEq, &c.UnwrapIrcsEq};
    const V gd[7] = {&c.GroupDlyIr, &c.GroupDlyIrc, nullptr, &c.GroupDlyIrcs, &c.GroupDlyAeq, &c.GroupDlyIrcEq, &c.GroupDlyIrcsEq};
    V v = nullptr;
    if (kind == kMagn && trace >= 0 && trace <= 9) v = magn[trace];
    else if (trace >= 0 && trace <= 6) v = kind == kPhase ? phase[trace] : (kind == kUnwrap ? unwrap[trace] : gd[trace]);
    // Catches every number outside the tables, such as trace 11 of a kind enlarged by InitCurve.
    if (!v) return false;
    y = *v;
    return true;
}

void UCPlotCalcolate::DrawTraces() {
    if (m_plotEnabled) {
        ++m_redraws;
        DrawGrid();
        const qint16 k = m_plotType;
        // Without grid lines the ranges are unusable, and the divisions in DrawTrace depend on
        // them, so no curve is drawn.
        const bool gridOk = !m_hLines.empty();
        if (k == kMagn || k >= kPhase) {
            SetVisible(m_dragWindow[0], false);
            SetVisible(m_dragWindow[1], false);
        }
        if (k == kMagn) for (auto* l : m_corrPhase) SetVisible(l, false);
        if (k >= kPhase) for (auto* l : m_corrMagn) SetVisible(l, false);
        if (k >= 0 && k <= 4) {
            const KindTraces& kt = m_traces.Kind(k);
            // Goes from the back to the front so that position 0 is painted last and lies on top.
            // With the default magnitude order, position 9 gives trace 2 first and position 0
            // gives trace 9 last.
            for (qint16 p = kt.TraceCount; p >= 0; --p) {
                // DrawTrace reads this flag to choose full colour and a wide pen for the front
                // trace.
                m_frontTraceFlag = p == 0 ? 1 : 0;
                const qint16 t = m_traces.TraceOrderIndex(k, p);
                if (t < 0 || t > kt.TraceCount || !kt.Colors[std::size_t(t)].ColorSet) continue;
                std::span<const double> x, y;
                if (gridOk && kt.Table[std::size_t(t)].Shown && TraceArrays(k, t, x, y))
                    DrawTrace(t, y, x, kt.Colors[std::size_t(t)].Color);
                if (k == kTime) {
                    // The two window edges follow the tick of trace 2, whichever trace is being
                    // drawn. They are left alone while no time trace has data.
                    const bool win = m_traces.Kind(kTime).Table[2].Shown != 0;
                    SetVisible(m_dragWindow[0], win);
                    SetVisible(m_dragWindow[1], win);
                }
            }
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
            // Updates all ten points on every redraw, since their pixel positions depend on the
            // current scale.
            for (int i = 0; i < 10; ++i) on ? UpdateCorrPoint(i, false) : HideCorrPoint(i, false);
            const auto& tab = m_traces.Kind(kMagn).Table;
            // The cursors need both the user's wish and a shown trace 4, or trace 7 for the post
            // set. The size tests cover kinds set up with fewer traces.
            ShowCursor(tab.size() > 4 && tab[4].Shown ? m_showCursor : false);
            ShowCursorPost(tab.size() > 7 && tab[7].Shown ? m_showCursorPost : false);
        } else if (k >= kPhase && k <= kGroupDly) {
            SetVisible(m_scaleEq, false);
            ShowCursor(false);
            ShowCursorPost(false);
            const bool on = M::ShowCorrPoints[1] != 0;
            if (on && gridOk) {
                const auto& c = M::AeqResultCurves;
                // Drawn after the loop, so the correction curve lies over all the traces.
                DrawTrace(255, c.CorrPhaseCurve, m_linLog[std::size_t(k)] == 1 ? c.FreqEqLin : c.FreqEqLog, kCorrCurveColour);
            }
            SetVisible(m_scalePct, on);
            for (auto* l : m_corrPhase) SetVisible(l, on);
            for (int i = 0; i < 10; ++i) on ? UpdateCorrPoint(i, true) : HideCorrPoint(i, true);
        }
    }
    // Outside the enabled test, so switching the plot off still hides the legend.
    SetVisible(m_legend, m_plotEnabled);
    if (m_plotEnabled) m_pic->update();
}

// Takes y before x, the reverse of TraceArrays. Trace 255 stands for the correction curve, which
// is not in the trace table.
void UCPlotCalcolate::DrawTrace(qint16 trace, std::span<const double> y, std::span<const double> x,
                                quint32 colour) {
    // The front trace and the correction curve get their own colour and two pixels; the others are
    // darkened and one pixel wide.
    const bool wide = trace == 255 || m_frontTraceFlag;
    const QRgb pen = Platform::ColorFromVb(wide ? colour : DarkenColor(colour)).rgb();
    const int penWidth = wide ? 2 : 1;
    const qint16 k = m_plotType;
    const float h = m_t.PicHeight;
    MapPointsArgs a;
    a.Width = int(std::lround(m_t.PicWidth));
    a.ScaleFlag = m_linLog[std::size_t(k)];
    a.X = x;
    std::vector<double> converted;
    if (trace == 255) {
        a.Mode = k == kMagn ? 1 : 3;
        a.XScale = float(m_t.PxPerUnitX);
        a.XLow = a.ScaleFlag == 1 ? m_t.XLinMin : m_t.XLogMin;
        a.Y = y;
        // The correction curve has a fixed vertical scale, independent of the plot's range. At a
        // height of 296 it gets 148 pixels per unit and its origin at pixel 222.
        a.YScale = float(h / 2);
        a.YOrigin = float(h * 9 / 12);
        RasterPolyline(m_image, m_mapper.MapPoints(a), pen, penWidth);
        // Leaves before the switch below, so drawing this curve does not disturb the vertical
        // mapping in m_t.
        return;
    }
    const RangeRecord& tr = Rec(kTime);
    switch (k) {
    case kTime:
        // Pixels per thousandth of a range unit; XScale below multiplies by 1000 again. A width of
        // 1038 over a range of 2 gives 0.519, then 519.
        m_t.PxPerUnitX = m_t.PicWidth / ((tr.XMax - tr.XMin) * 1000);
        m_t.LabelOffsetY = 0;
        break;
    case kMagn: m_t.ZeroPixelY = YToPixel(0, Rec(kMagn), h); break;
    // Phase is centred on the picture, so zero lies at half height.
    case kPhase: m_t.ZeroPixelY = h / 2.0; break;
    case kUnwrap:
    case kGroupDly: {
        const RangeRecord& r = Rec(k);
        m_t.PxPerUnitY = m_t.PicHeight / (r.YMax - r.YMin);  // the grid pass checked the width
        // Uses the unclamped scale so that zero stays at its true place. With a range of -10 to 10
        // and a height of 296, the scale is 14.8 and zero lies at pixel 148.
        m_t.ZeroPixelY = r.YMax * m_t.PxPerUnitY;
        m_t.PxPerUnitY = std::clamp(m_t.PxPerUnitY, -500000.0, 500000.0);
        if (k == kGroupDly) m_t.LabelOffsetY = m_groupDlyShift;
        break;
    }
    // Kind 5 has no curve mapping, so nothing is drawn.
    default: return;
    }
    a.Mode = k;
    if (k == kTime) {
        a.XScale = float(m_t.PxPerUnitX * 1000);
        a.XOrigin = tr.XMin;
        // The shift is held in thousandths of the range's unit, hence the factor.
        a.XOffset = m_timeShift * 0.001;
        if (trace == 2 && m_linLog[kTime] == 0) {
            converted.resize(y.size());
            // Only the window on the decibel setting needs this, because its array is linear: 0.5
            // becomes about -6.02. The result is held in a vector that lives until the end of the
            // method, because y is only a view.
            for (std::size_t i = 0; i < y.size(); ++i) converted[i] = 20 * SafeLog10(std::abs(y[i]));
            y = converted;
        }
    } else {
        a.XScale = float(m_t.PxPerUnitX);
        a.XLow = a.ScaleFlag == 1 ? m_t.XLinMin : m_t.XLogMin;
        a.YOffset = m_t.LabelOffsetY;
    }
    a.Y = y;
    a.YScale = float(m_t.PxPerUnitY);
    a.YOrigin = float(m_t.ZeroPixelY);
    RasterPolyline(m_image, m_mapper.MapPoints(a), pen, penWidth);
    // Comes after the switch has set the horizontal time scale for this redraw.
    if (k == kTime) PlaceWindowEdges();
}

void UCPlotCalcolate::ShowScalesByKind(bool drawCurve) {
    const auto& tab = m_traces.Kind(kMagn).Table;
    bool inner = false;
    // The scale appears only when the row source is set, the first row exists and is enabled, and
    // at least one row is selected.
    const auto rowsOk = [this](bool post) {
        if (!m_rows) return false;
        const eqwizard::GridRows& t = post ? m_rows->PostEqRows : m_rows->TargetPeqRows;
        const eqwizard::GridRow* r0 = RowAt(t, 0);
        return t.LastRow >= 0 && r0 && r0->RowEnabled && AnyRowSelected(post);
    };
    // One scale serves both sets, so the target rows win when both qualify and the post rows are
    // tried only after them.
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
    if (M::ShowCorrPoints[0]) {
        // Passing false for drawCurve updates only the scales, without painting the curve over an
        // image that already has it.
        if (drawCurve && !m_hLines.empty()) {
            const auto& c = M::AeqResultCurves;
            DrawTrace(255, c.CorrMagnCurve, m_linLog[std::size_t(m_plotType)] == 1 ? c.FreqEqLin : c.FreqEqLog,
                      kCorrCurveColour);
        }
        SetVisible(m_scalePct, true);
        // Places the percentage scale beside the other one when that is visible: 2 + 26 + 4 = 32,
        // otherwise 2.
        const int left = inner ? m_scaleEq->x() + m_scaleEq->width() + 4 : 2;
        if (m_scalePct->x() != left) m_scalePct->move(left, m_scalePct->y());
    } else {
        SetVisible(m_scalePct, false);
    }
}

void UCPlotCalcolate::RenderPicture(QPainter& p) const {
    // a disabled plot keeps what the last redraw left
    p.fillRect(QRect(QPoint(0, 0), m_pic->size()), Qt::black);
    p.drawImage(0, 0, m_image);
    // These lines are painted over the stored image and never into it, so moving or hiding them
    // needs only a repaint.
    if (m_lineSegVisible) {
        p.setPen(QPen(kSegColour, 3));
        p.drawLine(m_lineSeg);
    }
    if (m_areaVisible) {
        p.setPen(QPen(kAreaColour, 1));
        p.drawLine(m_area[0]);
        p.drawLine(m_area[1]);
    }
}
