// eqwizard/plotengine/plotcontrol.h — PlotControl: what every plot control of the wizard shares.
// One kind at a time (time, magnitude, phase, unwrapped phase, group delay) drawn back to front in
// the legend's order over the kind's grid, with its tools (PlotTools), pointer read-out, drag
// timer, layout and redraw, trace tables and what the legend shows of them. A PlotControlConfig and
// a few overrides say what a plot family adds or does otherwise (its ranges, curves, handles and
// cursors).
#pragma once
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "eqwizard/cursors/dragtimer.h"
#include "eqwizard/plotengine/plotaxes.h"
#include "eqwizard/plotengine/plotgrid.h"
#include "eqwizard/plotengine/plotpicture.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/plotengine/plottoolbar.h"
#include "eqwizard/plotengine/plottools.h"
#include "eqwizard/plotengine/tracepointmapper.h"
#include "eqwizard/plotengine/traceselector.h"
#include "eqwizard/plotengine/tracetables.h"

class PlotLanguage;

// How a plot family's tools and picture differ from the design plot's.
struct PlotControlConfig {
    int LabelXWidth = 54;  // width of the X axis numbers (pixels)
    QString PlotTypeTip;   // tooltip of the plot-type chooser; empty: none
    // The plot-type menu ticks the current kind.
    bool PopupTicksKind = false;
    LegendBinding Legend;     // the legend's long names and rows
    bool ShowsLegend = true;  // false: the legend never shows
    // The review grid: logarithmic time down to -200 dB at 0.005 px per dB (grid and read-out),
    // tick labels only inside the range.
    bool ReviewGrid = false;
    PlotToolOptions Tools;  // limit-box messages and echo, time step, zoom-out limit, band caption
    // A move the drag timer has not run yet is applied at the release, so a pan or selection ends
    // where the button came up.
    bool ReleaseEndsAtPointer = false;
    // The read-out caption takes its text's size (height too), shown before it is sized; else it
    // takes its text's width only and shows last.
    bool ReadoutFitsText = false;
};

class PlotControl : public QWidget, public TraceColorTarget, public PlotPictureHost {
    Q_OBJECT
public:
    ~PlotControl() override;
    // Replaces the 10 ms drag timer (tests pass a ManualDragTimer).
    void SetDragTimer(std::unique_ptr<DragTimer> timer);
    // Folder of the trace state files (the AEQ data folder's Tmp); empty: no files.
    void SetTraceStateFolder(const QString& folder) { m_tmpFolder = folder; }
    // The language of the plot's texts (the plot kind names among them).
    const PlotLanguage& Language() const { return m_lang; }

    // Properties.
    qint16 PlotTypeIndex() const { return m_plotType; }
    void PlotTypeIndex(qint16 v);  // stores, caption, ApplyPlotType; a kind outside 0..5: nothing
    qint16 PlotIndex() const { return m_plotIdx; }
    void PlotIndex(qint16 v) { m_plotIdx = qint16(qBound(0, int(v), 2)); }
    bool PlotEnabled() const { return m_plotEnabled; }
    void PlotEnabled(bool v);

    void InitPlot(qint16 tPlotIdx, qint16 tplotType, bool tPlotEnabled);
    void UpdateTraceOrder(qint16 tplotType, qint16 nTraceSel);
    void ReInitUndo() { m_tools.ReInitUndo(); }
    virtual void MenuPlotType(qint16 Index);
    void hideLabelShowAxis();
    void plotRefresh();

    // What the toolbar does on a click, for the host's keyboard paths and tests (the toolbar
    // itself reaches the tools directly).
    void ImageZoom_Click() { m_tools.ZoomClick(); }
    void ImageShift_Click() { m_tools.ShiftClick(); }
    void ImageAdapt_MouseDown() { m_tools.AdaptDown(); }
    void ImageAdapt_MouseUp() { m_tools.AdaptUp(); }
    void ImageToOriginal_Click() { m_tools.ToOriginalClick(); }
    void ImageLinLog_Click(qint16 Index) { m_tools.LinLogClick(Index); }
    void ImageZoomX_MouseDown(qint16 Index) { m_tools.ZoomXDown(Index); }
    void ImageZoomX_MouseUp(qint16 Index) { m_tools.ZoomXUp(Index); }
    void ImageUndoRedo_MouseDown(qint16 Index) { m_tools.UndoRedoDown(Index); }
    void ImageUndoRedo_MouseUp() { m_tools.UndoRedoUp(); }
    void TextAxisLimit_KeyPress(qint16 Index, qint16& KeyAscii) {
        m_tools.AxisLimitKey(Index, KeyAscii);
    }
    void TextAxisLimit_LostFocus(qint16 Index) { m_tools.AxisLimitLeft(Index); }
    // The wizard's programmatic-update flag: while set the limit boxes take every key.
    void SetFillingControls(bool on) { m_tools.SetFillingControls(on); }

    // Read-only views for the host and tests.
    const PlotCore::PlotTransform& Transform() const { return m_t; }
    const TraceTables& Traces() const { return m_traces; }
    qint16 LinLog(qint16 kind) const { return m_linLog[std::size_t(qBound(0, int(kind), 5))]; }
    double TimeShift() const { return m_shift.Time; }
    double MagnShift() const { return m_shift.Magn; }
    double UnwrapShift() const { return m_shift.Unwrap; }
    double GroupDlyShift() const { return m_shift.GroupDly; }
    bool ZoomToolOn() const { return m_tools.ZoomOn(); }
    bool ShiftToolOn() const { return m_tools.ShiftOn(); }
    bool DragInProgress() const { return m_dragOn; }
    const ZoomHistory& History(qint16 kind) const { return m_tools.History(kind); }
    virtual PlotCore::RangeRecord& Rec(
        qint16 kind) const = 0;  // the kind's record of this instance
    PlotPictureBox* Pic() const { return m_pic; }
    QLabel* LabelShowAxis() const { return m_frame.ShowAxis; }
    QLabel* LabelX(int i) const { return m_frame.X[std::size_t(i)]; }
    QLabel* LabelY(int i) const { return m_frame.Y[std::size_t(i)]; }
    QLabel* LabelPlotTypeFix() const { return m_frame.PlotTypeFix; }
    QLabel* LabelPlotType() const { return m_frame.PlotType; }
    QLineEdit* TextAxisLimit(int i) const { return Toolbar().TextAxisLimit[std::size_t(i)]; }
    TraceSelector* Legend() const { return m_legend; }
    const PlotToolbar& Toolbar() const { return m_tools.Bar(); }
    PlotImage* ImageZoom() const { return Toolbar().Zoom; }
    PlotImage* ImageShift() const { return Toolbar().Shift; }
    PlotImage* ImageAdapt() const { return Toolbar().Adapt; }
    PlotImage* ImageToOriginal() const { return Toolbar().ToOriginal; }
    PlotImage* ImageZoomX(int i) const { return Toolbar().ZoomX[std::size_t(i)]; }
    PlotImage* ImageUndoRedo(int i) const { return Toolbar().UndoRedo[std::size_t(i)]; }
    PlotImage* ImageLinLog(int i) const { return Toolbar().LinLog[std::size_t(i)]; }
    PlotImage* ImageAxisLimit(int i) const { return Toolbar().ImageAxisLimit[std::size_t(i)]; }
    std::array<QLineF, 2> LineAreaSelect() const { return m_tools.Band(); }
    bool LineAreaSelectVisible() const { return m_tools.BandVisible(); }

    // Draws the picture as the last redraw left it, the family's marks and the rubber band.
    void RenderPicture(QPainter& p) const override;

protected:
    // Picture place and label height (pixels); drag kind of a picture drag.
    static constexpr int kPicLeft = 34, kPicTop = 26, kLabelHeight = 13;
    static constexpr qint16 kDragPicture = 2;

    // lang, mapper and views are not owned and outlive the control. Builds the picture, frame
    // labels, toolbar and legend; the family's constructor builds its own children, then calls
    // FinishConstruction.
    PlotControl(PlotControlConfig config, const PlotLanguage& lang, TracePointMapper& mapper,
                PlotViewState& views, QWidget* parent);
    // Created without stored properties: the defaults, no drag, the frequency terms; the start
    // size and its layout.
    void FinishConstruction();

    // ---- what a family supplies --------------------------------------------------------
    // X and Y arrays of trace t of kind k at the kind's scale; false: no such trace.
    virtual bool TraceArrays(qint16 k, qint16 t, std::span<const double>& x,
                             std::span<const double>& y) const = 0;
    // Sets the automatic range of kind k; false: the kind has none.
    virtual bool AdaptKindRange(qint16 k) = 0;
    // Start and end of the time axis's starting range (seconds).
    virtual std::array<double, 2> TimeOriginal() const = 0;
    // A move of a family's own handle (drag kind other than the picture) as the timer runs it.
    virtual void DragHandle(qint16 /*kind*/, qint16 /*index*/, float /*x*/, float /*y*/) {}
    // InitPlot's own part of a family: after the drag state is cleared, and before the first
    // redraw.
    virtual void ResetHandles() {}
    virtual void BeforeFirstDraw() {}
    // Around a Lin/Log switch of the current kind.
    virtual void BeforeScaleSwitch() {}
    virtual void AfterScaleSwitch() {}
    // After the legend handed a new order or shown flags back (before the redraw).
    virtual void TraceOrderChanged() {}
    // After the plot kind property was set.
    virtual void PlotTypeSet(qint16 /*kind*/) {}
    // Marks of the family drawn over the picture, below the rubber band.
    virtual void RenderMarks(QPainter& /*p*/) const {}

    // ---- redraw ------------------------------------------------------------------------
    virtual void LayoutPlot();
    // The frame and legend laid out for the current size; returns the picture's size.
    QSize LayoutFrame();
    virtual void DrawTraces();
    // A plot that never drew shows its grid and axes, without traces, while drawing is off.
    void DrawEmptyGrid();
    virtual void DrawTrace(qint16 trace, std::span<const double> y, std::span<const double> x,
                           quint32 colour);
    // The grid pass of the current kind into the picture buffer and the axis labels.
    void DrawGrid();
    PlotCore::GridInput GridIn() const;
    // The current kind's traces back to front, the front one wide; gridOk false draws none.
    void DrawKindTraces(bool gridOk);
    void ApplyPlotType();
    void FillTraceSelector();
    void InitToolbar() { m_tools.InitToolbar(); }
    void ShowLabel(const QString& caption);
    // Trace state file name<idx>.tmp of the trace state folder.
    QString StateFile(const char* name, qint16 idx) const;
    // Positions of trace state file name<idx> into `into`; false (into unchanged) without a
    // folder, a file or an order of the current traces.
    bool ReadTracePositions(const char* name, qint16 idx, bool designSpare, KindValues& into) const;
    // Shown flags of trace state file name<idx>, else the family's defaults; the legend's ticks
    // follow. False: the defaults.
    bool LoadTraceShown(const char* name, qint16 idx);
    virtual void ApplyDefaultShown() { m_traces.ApplyDefaultVisibility(); }
    // The legend's ticks from the current kind's shown flags.
    void ShowLegendTicks();
    // Keeps a move for the drag timer (a drag is on).
    void StoreMove(qint16 kind, qint16 Index, qint16 Button, qint16 Shift, float X, float Y);
    void TimerDrag_Timer();

    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    const PlotControlConfig m_cfg;
    const PlotLanguage& m_lang;
    TracePointMapper& m_mapper;
    PlotViewState& m_views;  // the window's shared plot state
    std::unique_ptr<DragTimer> m_timer;

    qint16 m_plotType = 1, m_plotIdx = 0;
    bool m_plotEnabled = false;
    bool m_everEnabled = false;  // drawing was on once: a disabled plot then keeps its picture
    std::array<qint16, 6> m_linLog{};
    TraceTables m_traces;
    qint16 m_frontTraceFlag = 0;
    PlotCore::PlotTransform m_t;
    PlotCore::PlotShifts m_shift;
    QString m_tmpFolder;
    // the picture as the last redraw left it (grid and traces); paint only copies it
    QImage m_image;
    bool m_gridDrawn = false;
    std::vector<double> m_hLines;

    // drag state: the move the timer runs next, a handle's press
    bool m_dragOn = false;
    qint16 m_dragKind = -1, m_stIndex = 0, m_stButton = 0, m_stShift = 0;
    float m_stX = 0, m_stY = 0;
    float m_pressX = 0, m_pressY = 0;

    // children
    PlotPictureBox* m_pic = nullptr;
    PlotFrameLabels m_frame;
    PlotTools m_tools;
    TraceSelector* m_legend = nullptr;

private:
    void PictureMouseDown(qint16 b, qint16 s, float x, float y) override {
        Pic_MouseDown(b, s, x, y);
    }
    void PictureMouseMove(qint16 b, qint16 s, float x, float y) override {
        Pic_MouseMove(b, s, x, y);
    }
    void PictureMouseUp(qint16 b, qint16 s, float x, float y) override { Pic_MouseUp(b, s, x, y); }

    void LabelPlotType_Click();
    // picture mouse
    void Pic_MouseDown(qint16 Button, qint16 Shift, float X, float Y);
    void Pic_MouseMove(qint16 Button, qint16 Shift, float X, float Y);
    void Pic_MouseUp(qint16 Button, qint16 Shift, float X, float Y);
    void ShowReadout(float X, float Y);
};
