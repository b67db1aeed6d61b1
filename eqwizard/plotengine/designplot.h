// eqwizard/plotengine/designplot.h — DesignPlot: the plot-and-trace control of the AEQ
// design page. One kind at a time (time, magnitude, phase, unwrapped phase, group delay) of the
// engine results, drawn back to front in the user's order over the kind's grid, with legend,
// toolbar, typed limits, zoom history and read-out of the shared plot control, and the design
// page's drag handles. Every value<->pixel mapping goes through its PlotTransform; a paint draws
// the cached scene only.
#pragma once
#include <array>
#include <cmath>
#include <memory>

#include "eqwizard/cursors/cursorrows.h"
#include "eqwizard/plotengine/plotcontrol.h"

class MarkerHandle;
class InnerScale;
class CorrectionPoint;
class VerticalDragLine;

class DesignPlot : public PlotControl {
    Q_OBJECT
public:
    // lang: texts, language index and decimal separator (not owned; outlives the control).
    // mapper: the wizard's shared point converter (not owned).
    DesignPlot(const PlotLanguage& lang, TracePointMapper& mapper, QWidget* parent = nullptr);
    ~DesignPlot() override;

    // Where the design page's row tables live (not owned; null: no design page, no rows).
    void SetDesignPage(const DesignPageRows* rows) { m_rows = rows; }

    // Properties.
    bool CursorsShown() const { return m_showCursor; }
    void CursorsShown(bool v);
    bool PostCursorsShown() const { return m_showCursorPost; }
    void PostCursorsShown(bool v);
    bool SmoothCursorsShown() const { return m_showCursorSmooth; }
    void SmoothCursorsShown(bool v);

    // Lifecycle and trace tables.
    void InitCurve(qint16 NCurveTime, qint16 NCurveMod, qint16 NCurvePhase, qint16 NCurvePhaseUnWr,
                   qint16 NCurveGroupDly);
    void AddCurve(qint16 Index, qint16 nTypePlot, qint32 CurveColor);
    void RefreshColorCurve() override;
    void ReInitPosTrace(qint16 NCurveTime, qint16 NCurveMod, qint16 NCurvePhase,
                        qint16 NCurvePhaseUnWr, qint16 NCurveGroupDly);
    void MenuPlotType(qint16 Index) override;

    // Trace state files; the Load members return false when no usable file exists.
    bool SavePlotPosTraces(qint16 idx);
    bool LoaPlotPosTraces(qint16 idx);
    bool SavePlotTraces(qint16 idx);
    bool LoaPlotTraces(qint16 idx);

    // Cursors.
    void HideCursorSeg();
    void SetCursorSeg(qint16 indexSeg);
    void ShowCursor(bool fmode);
    void SetCursor(qint16 nCursor, double CurFreq, double CurGain);
    void SetFocusPEQ(qint16 Index);
    void LostFocusPEQ();
    void ShowCursorPost(bool fmode);
    void SetCursorPost(qint16 nCursor, double CurFreq, double CurGain);
    void SetFocusPEQPost(qint16 Index);
    void LostFocusPEQPost();
    void ShowCursorSmooth(bool fmode, qint16 gridType);
    void SetCursorSmooth(qint16 modeSmooth, double CurFreqS, double CurFreqE);
    void SetFocusSmoothMagn(qint16 Index);
    void LostFocusSmoothMagn();
    void SetFocusSmoothPhase(qint16 Index);
    void LostFocusSmoothPhase();
    void SetCursorCorr(qint16 modeSmooth, double CurFreqS, double CurFreqE);
    void SetFocusCorrMagn();
    void LostFocusCorrMagn() {}
    void SetFocusCorrPhase();
    void LostFocusCorrPhase() {}
    void ShowCursorAeqCorrCur();
    void SetFocusAeqCorrCur(qint16 Index);
    void LostFocusAeqCorrCur();
    void SetCursorAeqCorrCur(qint16 nCursor, double CurFreq, double CurGain);
    void ShowCursorAeqCorrCurPhase();
    void SetFocusAeqCorrCurPhase(qint16 Index);
    void LostFocusAeqCorrCurPhase();
    void SetCursorAeqCorrCurPhase(qint16 nCursor, double CurFreq, double CurGain);

    // Read-only views for the host and tests.
    float pixelsPerTwipX() const { return m_ppTwX; }
    float pixelsPerTwipY() const { return m_ppTwY; }
    // Redraws of the traces while drawing was on.
    qint64 RedrawCount() const { return m_redraws; }
    // Children, by their control names.
    TraceSelector* TraceLegend() const { return m_legend; }
    InnerScale* FrameScaleInternal() const { return m_scaleEq; }
    InnerScale* FrameScaleAEQ() const { return m_scalePct; }
    VerticalDragLine* LabelDragWindow(int i) const { return m_dragWindow[std::size_t(i)]; }
    VerticalDragLine* LabelSmooth(int i) const { return m_smooth[std::size_t(i)]; }
    VerticalDragLine* LabelSmoothPhase(int i) const { return m_smoothPhase[std::size_t(i)]; }
    VerticalDragLine* LabelCorrMagn(int i) const { return m_corrMagn[std::size_t(i)]; }
    VerticalDragLine* LabelCorrPhase(int i) const { return m_corrPhase[std::size_t(i)]; }
    CorrectionPoint* LabelCorrCur(int i) const { return m_corrCur[std::size_t(i)]; }
    CorrectionPoint* LabelCorrCurPhase(int i) const { return m_corrCurPhase[std::size_t(i)]; }
    MarkerHandle* LabelTarget(int i) const { return m_target[std::size_t(i)]; }
    MarkerHandle* LabelTargetPost(int i) const { return m_targetPost[std::size_t(i)]; }
    MarkerHandle* LabelSeg(int i) const { return m_seg[std::size_t(i)]; }
    QLineF LineSeg() const { return m_lineSeg; }
    bool LineSegVisible() const { return m_lineSegVisible; }

    PlotCore::RangeRecord& Rec(qint16 kind) const override;

signals:
    void UpdateIrCutWindow(float xstart, float xstop);                  // event 1
    void SendPEQ(qint16 nFiltro, double myF, double myG);               // event 2
    void SendPEQSelected(qint16 nFiltro);                               // event 3
    void SendAeqCorrCurSelected(qint16 nFiltro);                        // event 4
    void SendAeqCorrCurPhaseSelected(qint16 nFiltro);                   // event 5
    void SendAeqCorrCurVal(qint16 ntype, double myF, double myG);       // event 6
    void SendAeqCorrCurPhaseVal(qint16 ntype, double myF, double myG);  // event 7
    void SendPEQPost(qint16 nFiltro, double myF, double myG);           // event 8
    void SendPEQSelectedPost(qint16 nFiltro);                           // event 9
    void SendSmoothVal(qint16 ntype, double myF, double myG);           // event 10
    void SendSmoothPhaseVal(qint16 ntype, double myF, double myG);      // event 11
    void SendCorrMagnVal(qint16 ntype, double myF, double myG);         // event 12
    void SendCorrPhaseVal(qint16 ntype, double myF, double myG);        // event 13
    void SendFocusToTargetPEQ(qint16 Item);                             // event 14
    void SendFocusToTargetPEQPost(qint16 Item);                         // event 15
    void SendFocusToGridSmoothMagn(qint16 Item);                        // event 16
    void SendFocusToGridSmoothPhase(qint16 Item);                       // event 17
    void SendFocusToGridAEQMagn(qint16 Item);                           // event 18, never raised
    void SendFocusToGridAEQPhase(qint16 Item);                          // event 19, never raised
    void SendFocusToCorrMagn(qint16 Item);                              // event 20, never raised
    void SendFocusToCorrPhase(qint16 Item);                             // event 21
    void SendFocusToAeqCorrCur(qint16 Item);                            // event 22
    void SendFocusToAeqCorrCurPhase(qint16 Item);                       // event 23
    void CursorSegChanged(qint16 Item, QString Col1, QString Col2, QString Col3);  // event 24
    void SendFocusToGridSeg(qint16 Item);                                          // event 25

protected:
    bool TraceArrays(qint16 kind, qint16 trace, std::span<const double>& x,
                     std::span<const double>& y) const override;
    bool AdaptKindRange(qint16 k) override;
    std::array<double, 2> TimeOriginal() const override;
    void DragHandle(qint16 kind, qint16 index, float x, float y) override;
    void ResetHandles() override;
    void BeforeFirstDraw() override;
    void BeforeScaleSwitch() override;
    void AfterScaleSwitch() override;
    void TraceOrderChanged() override;
    void PlotTypeSet(qint16 kind) override;
    void RenderMarks(QPainter& p) const override;
    void LayoutPlot() override;
    void DrawTraces() override;
    void DrawTrace(qint16 trace, std::span<const double> y, std::span<const double> x,
                   quint32 colour) override;

private:
    // the colour of the correction curve
    static constexpr quint32 kCorrCurveColour = 0x1CA0FA;

    // construction
    void BuildCursors();
    void ConnectCursors();
    // trace tables and drawing
    void InitTraceTables();
    bool AnyTraceDelivered(qint16 k) const;  // a trace of kind k has its colour
    void ShowScalesByKind(bool drawCurve);
    void ApplyScaleColors(qint16 kind);
    void InitTraceVisibility();
    // IR cut window
    void DragWindowDown(qint16 Index, float mX);
    void DragIrCutWindow(qint16 Index, float X);
    void DragWindowUp(qint16 Index);
    QString IrCutCaption() const;
    void PlaceWindowEdges();
    void PlaceWindowEdge(int i, float x);
    // Moves drag line l to left (its own middle column at lineX in the picture), held inside
    // the picture when its line is on the axis; returns how far the control stands left of left.
    int PlaceLineHeld(VerticalDragLine* l, double left, double lineX, int top);
    float HeldTwips(int heldPx) const;
    float LineHeldTwips(int family, qint16 Index) const;
    // EQ markers (post: the post-EQ family)
    double FreqToPixelX(double f);
    double PixelXToFreq(double x) const;
    void ShowCursorFamily(bool post, bool fmode);
    void SetCursorFamily(bool post, qint16 n, double f, double g);
    void SetFocusFamily(bool post, qint16 Index);
    void LostFocusFamily(bool post);
    bool AnyRowSelected(bool post) const;
    bool FamilyTraceShown(bool post) const;
    void MarkerDown(bool post, qint16 Index, float X, float Y);
    void DragCursorPEQ(bool post, qint16 Index, float X, float Y);
    void MarkerUp(bool post, qint16 Index);
    void ShowMarker(MarkerHandle* m, bool show);
    // The handles pass beneath the legend, so its ticks stay clickable; the drag lines (smoothing
    // band, correction range, cut window), which cover only their line and arrow, lie above it,
    // so their arrows stay within reach at the legend's end of the axis.
    void RaiseLegend();
    MarkerHandle* Marker(bool post, int i) const {
        return post ? m_targetPost[std::size_t(i)] : m_target[std::size_t(i)];
    }
    QPointF& MarkerPos(bool post, int i) {
        return post ? m_postPos[std::size_t(i)] : m_targetPos[std::size_t(i)];
    }
    void MoveMarker(bool post, int i, QPointF topLeft);
    void MovePoint(bool phase, int i, QPointF topLeft);
    // target segment
    void SegDown(qint16 Index, float X, float Y);
    void DragCursorSeg(qint16 Index, float X, float Y);
    void SegUp();
    void UpdateSegLine();
    bool PlaceSeg();  // the shown row's handles and line at the current scales; false: no row
    double SegLevelOfRow(double y) const;
    double SegFreqOfColumn(double x) const;
    // smoothing and range lines (family 0 smooth magn, 1 smooth phase, 2 corr magn, 3 corr phase)
    std::array<VerticalDragLine*, 2>& LinePair(int family);
    void LineDown(int family, qint16 Index, float mX);
    void DragLine(int family, qint16 Index, float mX);
    void LineUp(int family);
    double LineEdge(int family, int i) const;
    void MoveLine(int family, int i, double left);
    using LineFreqs = std::array<std::array<double, 2>, 4>;
    LineFreqs LineFrequencies() const;        // what each line stands for at the current scale
    void PlaceLines(const LineFreqs& freqs);  // each line at its frequency on the current scale
    // correction points
    void UpdateCorrPoint(int i, bool phase);
    void HideCorrPoint(int i, bool phase);
    void ShowCorrPoints(bool phase);
    void PlaceCorrPoints(bool phase);  // moves the points of rows with values, nothing else
    // A handle of this plot is held (a drag of the picture itself, kind 2, is no handle).
    bool HandleInHand() const { return m_dragOn && m_dragKind != 2; }
    void PointDown(bool phase, qint16 Index, float mX, float mY);
    void DragCorrPoint(bool phase, qint16 Index, float X, float Y);
    void PointUp(bool phase, qint16 Index);

    const DesignPageRows* m_rows = nullptr;

    // properties
    bool m_showCursor = false, m_showCursorPost = false, m_showCursorSmooth = false;
    std::array<qint16, 5> m_smoothGridKind = {255, 0, 1, 1, 1};
    KindValues m_savedPositions;  // SavedPositions, filled by LoaPlotPosTraces
    float m_ppTwX = 1.0f / 15, m_ppTwY = 1.0f / 15;
    float m_halfWidthTarget = 4, m_halfWidthWindow = 8, m_halfWidthSmooth = 8, m_halfWidthCorr = 8;
    float m_corrPointSize = 4.0f;

    qint64 m_redraws = 0;

    // drag state of the handles
    float m_lastX = 0;
    float m_linePos = 0;
    double m_value1 = 0, m_value2 = 0;
    double m_limLow = 0, m_limHigh = 0;
    double m_cutScale = 0;  // px per second at the press
    // Column of each cut-window edge in the picture, as Left + HalfWidthWindow would give it; the
    // handle itself is held inside the picture so its grab arrow stays whole at either end.
    std::array<float, 2> m_windowX{};
    // How far each handle stands left of where its line would put it (pixels); the pointer's
    // offsets in the grab picture are taken back by it, so the edge follows the pointer.
    std::array<int, 2> m_windowHeld{};
    float m_posLeft = 0, m_posTop = 0;      // correction point in hand
    std::array<QPointF, 31> m_targetPos{};  // marker top-left, pixels (kept unrounded)
    std::array<QPointF, 10> m_postPos{};
    std::array<QPointF, 10> m_pointPos{}, m_pointPhasePos{};
    std::array<QPointF, 2> m_segPos{};
    std::array<std::array<double, 2>, 4> m_lineLeft{};  // Left of each drag line, unrounded
    std::array<std::array<int, 2>, 4> m_lineHeld{};     // as m_windowHeld, per drag line
    // The frequency a placing member gave each line; NaN once the line moved otherwise.
    std::array<std::array<double, 2>, 4> m_lineFreq{
        {{NAN, NAN}, {NAN, NAN}, {NAN, NAN}, {NAN, NAN}}};
    // The same for the EQ markers (target, post) and the correction points (magnitude, phase).
    std::array<std::array<double, 10>, 2> m_markerFreq = NanRows(), m_pointFreq = NanRows();
    static std::array<std::array<double, 10>, 2> NanRows() {
        std::array<std::array<double, 10>, 2> a;
        for (auto& r : a) r.fill(NAN);
        return a;
    }
    // segment
    qint16 m_segShown = 0;
    double m_segF0 = 0, m_segF1 = 0, m_segOct = 0, m_segEnd = 0;
    double m_segRowP100 = 0, m_segRowM100 = 0;
    QLineF m_lineSeg;
    bool m_lineSegVisible = false;
    // the lines' frequencies at a Lin/Log switch
    LineFreqs m_linesAtSwitch{};

    // children
    InnerScale *m_scaleEq = nullptr, *m_scalePct = nullptr;
    std::array<VerticalDragLine*, 2> m_dragWindow{}, m_smooth{}, m_smoothPhase{}, m_corrMagn{},
        m_corrPhase{};
    std::array<CorrectionPoint*, 10> m_corrCur{}, m_corrCurPhase{};
    std::array<MarkerHandle*, 31> m_target{};
    std::array<MarkerHandle*, 10> m_targetPost{};
    std::array<MarkerHandle*, 2> m_seg{};
};
