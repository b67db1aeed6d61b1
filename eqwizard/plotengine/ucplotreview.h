// eqwizard/plotengine/ucplotreview.h — UCPlotReview: the cut-down plot the listen and verify
// pages show (no cursors, no handles). One kind at a time of its family's curves, drawn back to
// front in the legend's order over the kind's grid, with the shared toolbar, typed limits, zoom
// histories, adapt and back-to-start, button and area zoom, shift, read-out and legend. A
// ReviewFamily says what differs between the families: ranges, curves, names, colours, legend
// tables and the typed time step; the listen and verify controls derive from this class.
#pragma once
#include "eqwizard/cursors/dragtimer.h"
#include "eqwizard/plotengine/modaeqplotcalcolate.h"
#include "eqwizard/plotengine/plotaxes.h"
#include "eqwizard/plotengine/plotgrid.h"
#include "eqwizard/plotengine/plotpicture.h"
#include "eqwizard/plotengine/plotrangetools.h"
#include "eqwizard/plotengine/plottoolbar.h"
#include "eqwizard/plotengine/tracepointmapper.h"
#include "eqwizard/plotengine/tracetables.h"
#include "eqwizard/plotengine/ucseltrace.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class PlotLanguage;

// X and Y arrays of trace t of kind k on the scale flag linLog; false: no such trace.
using ReviewTraceSource = std::function<bool(qint16 k, qint16 t, qint16 linLog,
                                             std::span<const double>& x, std::span<const double>& y)>;

struct ReviewFamily {
    qint16 PopupOwner = 2;               // MenuPopUpOwner while this family's popup is open
    qint16* PopupPlotIdx = nullptr;      // the family's popup / legend plot index
    bool PopupTicksKind = false;         // the popup ticks the kind on show
    std::array<std::array<PlotCore::RangeRecord, 3>*, 5> Ranges{};  // by kind; phase none
    std::function<std::array<double, 2>()> TimeOriginal;            // seconds
    LegendBinding Legend;
    const std::array<QStringList, 5>* Names = nullptr;
    std::array<const std::vector<quint32>*, 3> Colors{};  // time, magnitude, phase-like kinds
    bool TimeEntryHundredths = false;  // typed time limits stored in whole 10 ms steps
    bool ShowsLegend = true;           // false: the legend never shows
    // The measurement plot's entry: a confirmed box keeps the text as corrected, and a wrong
    // value is told with the language's "StrWrongValue" / "StrPLOT" and a warning icon.
    bool MeasureEntry = false;
    ReviewTraceSource TraceSource;
    // Y arrays the automatic range scans on kind k (1, 3, 4), shown or not.
    std::function<std::vector<std::span<const double>>(qint16 k)> AdaptArrays;
};

// The Y arrays (scale flag 0) of the traces 0..lastTrace of kind k that source has: what the
// automatic range of a family scans.
std::vector<std::span<const double>> SourceArrays(const ReviewTraceSource& source, qint16 k,
                                                  qint16 lastTrace);

class UCPlotReview : public QWidget, public TraceColorTarget, public PlotPictureHost {
    Q_OBJECT
public:
    // lang and mapper are not owned and outlive the control.
    UCPlotReview(ReviewFamily family, const PlotLanguage& lang, TracePointMapper& mapper,
                 QWidget* parent = nullptr);
    ~UCPlotReview() override;
    // Replaces the 10 ms drag timer (tests pass a ManualDragTimer).
    void SetDragTimer(std::unique_ptr<DragTimer> timer);

    // Properties.
    qint16 ucPlotType() const { return m_plotType; }
    void ucPlotType(qint16 v);  // stores, caption, ApplyPlotType; a kind outside 0..5: nothing
    qint16 ucPlotIdx() const { return m_plotIdx; }
    void ucPlotIdx(qint16 v) { m_plotIdx = qint16(qBound(0, int(v), 2)); }
    bool ucPlotEnabled() const { return m_plotEnabled; }
    void ucPlotEnabled(bool v);

    void InitPlot(qint16 tPlotIdx, qint16 tplotType, bool tPlotEnabled);
    // Highest trace index per kind (at most 11, the legend's rows); sizes and fills the tables.
    void InitCurve(qint16 NCurveTime, qint16 NCurveMod, qint16 NCurvePhase,
                   qint16 NCurvePhaseUnWr, qint16 NCurveGroupDly);
    void RefreshColorCurve() override;
    void UpdateTraceOrder(qint16 tplotType, qint16 nTraceSel);
    void ReInitUndo();
    void MenuPlotType(qint16 Index);
    void hideLabelShowAxis();
    void plotRefresh();
    void RefreshPlotTracke() {}
    void FlagPlotCurve(qint16 enable);

    // Tool handlers (reached by the toolbar; public for the host's keyboard paths and tests).
    void ImageZoom_Click();
    void ImageShift_Click();
    void ImageAdapt_MouseDown();
    void ImageAdapt_MouseUp();
    void ImageToOriginal_Click();
    void ImageLinLog_Click(qint16 Index);
    void ImageZoomX_MouseDown(qint16 Index);
    void ImageZoomX_MouseUp(qint16 Index);
    void ImageUndoRedo_MouseDown(qint16 Index);
    void ImageUndoRedo_MouseUp();
    void Text1_KeyPress(qint16 Index, qint16& KeyAscii);
    void Text1_LostFocus(qint16 Index);
    // The wizard's programmatic-update flag: while set the limit boxes take every key.
    void SetFillingControls(bool on) { m_fillingControls = on; }

    // Read-only views for the host and tests.
    const PlotCore::PlotTransform& Transform() const { return m_t; }
    const TraceTables& Traces() const { return m_traces; }
    qint16 LinLog(qint16 kind) const { return m_linLog[std::size_t(qBound(0, int(kind), 5))]; }
    double TimeShift() const { return m_shift.Time; }
    double MagnShift() const { return m_shift.Magn; }
    double UnwrapShift() const { return m_shift.Unwrap; }
    double GroupDlyShift() const { return m_shift.GroupDly; }
    bool ZoomToolOn() const { return m_zoomTool; }
    bool ShiftToolOn() const { return m_shiftTool; }
    bool DragInProgress() const { return m_dragOn; }
    qint16 CurveFlag() const { return m_curveFlag; }
    const ZoomHistory& History(qint16 kind) const;
    PlotCore::RangeRecord& Rec(qint16 kind) const;  // the kind's record of this instance
    PlotPictureBox* Pic() const { return m_pic; }
    QLabel* LabelShowAxis() const { return m_frame.ShowAxis; }
    QLabel* LabelX(int i) const { return m_frame.X[std::size_t(i)]; }
    QLabel* LabelY(int i) const { return m_frame.Y[std::size_t(i)]; }
    QLabel* LabelPlotTypeFix() const { return m_frame.PlotTypeFix; }
    QLabel* LabelPlotType() const { return m_frame.PlotType; }
    QLineEdit* Text1(int i) const { return m_tb.Text1[std::size_t(i)]; }
    UCSelTrace* Legend() const { return m_legend; }
    const PlotToolbar& Toolbar() const { return m_tb; }
    std::array<QLineF, 2> LineAreaSelect() const { return m_area; }
    bool LineAreaSelectVisible() const { return m_areaVisible; }

    void RenderPicture(QPainter& p) const override;

protected:
    // Gives trace ix of kind its family colour and marks it delivered; redraws when the kind
    // is on show. Other kinds or indexes: nothing.
    void AddCurveOf(qint16 ix, qint16 nTypePlot);
    // Builds names, colours, shown flags and positions of the sized tables.
    virtual void BuildTraceTables() = 0;
    // After the legend handed a new order or shown flags back (before the redraw).
    virtual void TraceOrderChanged() {}
    TraceTables& TraceTablesMut() { return m_traces; }
    // Entry index of kind: shown flag, name and the colour's decimal text; other kinds nothing.
    void SetTraceEntry(qint16 kind, qint16 index, qint16 shown, const QString& name, quint32 colour);
    const std::vector<quint32>& ColorList(qint16 kind) const;
    const ReviewFamily& Family() const { return m_family; }
    void ApplyPlotType();
    void DrawTraces();

    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void PictureMouseDown(qint16 b, qint16 s, float x, float y) override { Pic_MouseDown(b, s, x, y); }
    void PictureMouseMove(qint16 b, qint16 s, float x, float y) override { Pic_MouseMove(b, s, x, y); }
    void PictureMouseUp(qint16 b, qint16 s, float x, float y) override { Pic_MouseUp(b, s, x, y); }

    void BuildChildren();
    void ConnectToolbar();
    void LayoutPlot();
    void InitToolbar();
    void ShowShiftPicture();
    void FillTraceSelector();
    void LabelPlotType_Click();
    PlotCore::GridInput GridIn() const;
    void DrawGrid();
    void DrawTrace(std::span<const double> y, std::span<const double> x, quint32 colour);
    // tools
    void ShowAxisLimits();
    void WrongValue();
    void ConfirmAxisLimit(qint16 Index);
    void PushUndo(qint16 kind);
    void ApplyHistory(qint16 kind, bool undo);
    void ResetHistory(qint16 kind);
    void ZoomX(bool zoomIn);
    void AdaptRange(qint16 kind);
    // picture mouse
    void Pic_MouseDown(qint16 Button, qint16 Shift, float X, float Y);
    void Pic_MouseMove(qint16 Button, qint16 Shift, float X, float Y);
    void Pic_MouseUp(qint16 Button, qint16 Shift, float X, float Y);
    void Timer1_Timer();
    void ShowReadout(float X, float Y);
    void AreaStart(float X, float Y);
    void AreaSelect(float X, float Y);
    void ZoomArea(double a, double b);
    void ShowLabel(const QString& caption);

    ReviewFamily m_family;
    const PlotLanguage& m_lang;
    TracePointMapper& m_mapper;
    std::unique_ptr<DragTimer> m_timer;

    qint16 m_plotType = 1, m_plotIdx = 0;
    bool m_plotEnabled = false;
    std::array<qint16, 6> m_linLog{};
    TraceTables m_traces;
    qint16 m_frontTraceFlag = 0;
    qint16 m_curveFlag = 0;
    PlotCore::PlotTransform m_t;
    PlotCore::KindHistories m_hist;
    bool m_zoomTool = false, m_shiftTool = false;
    PlotCore::PlotShifts m_shift;
    double m_shiftStep = 0.5;
    bool m_fillingControls = false;
    bool m_gridDrawn = false;
    QImage m_image;

    // drag state
    bool m_dragOn = false;
    qint16 m_pendingKind = 0;
    float m_pendingX = 0, m_pendingY = 0;
    float m_anchorX = 0, m_anchorY = 0;
    double m_areaValue0 = 0;
    std::array<QLineF, 2> m_area;
    bool m_areaVisible = false;

    // children
    PlotPictureBox* m_pic = nullptr;
    PlotFrameLabels m_frame;
    PlotToolbar m_tb;
    UCSelTrace* m_legend = nullptr;
};
