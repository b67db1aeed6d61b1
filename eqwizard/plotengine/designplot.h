// eqwizard/plotengine/designplot.h — DesignPlot: the plot-and-trace control of the AEQ
// design page. One kind at a time (time, magnitude, phase, unwrapped phase, group delay) of the
// engine results, drawn back to front in the user's order over the kind's grid, with legend,
// toolbar, typed limits, zoom history and read-out of the shared plot control, and the design
// page's drag handles, each family of them an object of its own that the plot owns. Every
// value<->pixel mapping goes through its PlotTransform; a paint draws the cached scene only.
#pragma once
#include <array>
#include <cmath>
#include <memory>

#include "eqwizard/cursors/cursorrows.h"
#include "eqwizard/plotengine/bandlinehandles.h"
#include "eqwizard/plotengine/correctionpointhandles.h"
#include "eqwizard/plotengine/cutwindowhandles.h"
#include "eqwizard/plotengine/designhandlehost.h"
#include "eqwizard/plotengine/eqmarkerhandles.h"
#include "eqwizard/plotengine/plotcontrol.h"
#include "eqwizard/plotengine/targetsegmenthandles.h"

class MarkerHandle;
class InnerScale;
class CorrectionPoint;
class VerticalDragLine;

class DesignPlot : public PlotControl {
    Q_OBJECT
public:
    // lang: texts, language index and decimal separator (not owned; outlives the control).
    // mapper: the wizard's shared point converter (not owned).
    DesignPlot(const PlotLanguage& lang, TracePointMapper& mapper, PlotViewState& views,
               QWidget* parent = nullptr);
    ~DesignPlot() override;

    // Where the design page's row tables live (not owned; null: no design page, no rows).
    void SetDesignPage(const DesignPageRows* rows) { m_host.SetRows(rows); }

    // Properties.
    bool CursorsShown() const { return m_markers->Wanted(false); }
    void CursorsShown(bool v);
    bool PostCursorsShown() const { return m_markers->Wanted(true); }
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

    // A handle is pressed and not yet released: the target segment's, a smoothing line of the
    // magnitude or phase family, a correction point of the family.
    bool SegmentHeld() const { return m_segment->Held(); }
    bool SmoothLineHeld(bool phase) const { return m_bandLines->SmoothHeld(phase); }
    bool CorrPointHeld(bool phase) const { return m_points->Held(phase); }

    // Read-only views for the host and tests.
    float pixelsPerTwipX() const { return m_host.PixelsPerTwipX(); }
    float pixelsPerTwipY() const { return m_host.PixelsPerTwipY(); }
    // Redraws of the traces while drawing was on.
    qint64 RedrawCount() const { return m_redraws; }
    // Children, by their control names.
    TraceSelector* TraceLegend() const { return m_legend; }
    InnerScale* FrameScaleInternal() const { return m_scaleEq; }
    InnerScale* FrameScaleAEQ() const { return m_scalePct; }
    VerticalDragLine* LabelDragWindow(int i) const { return m_cutWindow->Line(i); }
    VerticalDragLine* LabelSmooth(int i) const { return m_bandLines->Line(0, i); }
    VerticalDragLine* LabelSmoothPhase(int i) const { return m_bandLines->Line(1, i); }
    VerticalDragLine* LabelCorrMagn(int i) const { return m_bandLines->Line(2, i); }
    VerticalDragLine* LabelCorrPhase(int i) const { return m_bandLines->Line(3, i); }
    CorrectionPoint* LabelCorrCur(int i) const { return m_points->Point(false, i); }
    CorrectionPoint* LabelCorrCurPhase(int i) const { return m_points->Point(true, i); }
    MarkerHandle* LabelTarget(int i) const { return m_markers->Target(i); }
    MarkerHandle* LabelTargetPost(int i) const { return m_markers->Post(i); }
    MarkerHandle* LabelSeg(int i) const { return m_segment->Handle(i); }
    QLineF LineSeg() const { return m_segment->Line(); }
    bool LineSegVisible() const { return m_segment->LineVisible(); }

    PlotCore::RangeRecord& Rec(qint16 kind) const override;

signals:
    void UpdateIrCutWindow(float xstart, float xstop);                      // event 1
    void SendPEQ(qint16 band, double freq, double gain);                    // event 2
    void SendPEQSelected(qint16 band);                                      // event 3
    void SendAeqCorrCurSelected(qint16 point);                              // event 4
    void SendAeqCorrCurPhaseSelected(qint16 point);                         // event 5
    void SendAeqCorrCurVal(qint16 point, double freq, double amount);       // event 6
    void SendAeqCorrCurPhaseVal(qint16 point, double freq, double amount);  // event 7
    void SendPEQPost(qint16 band, double freq, double gain);                // event 8
    void SendPEQSelectedPost(qint16 band);                                  // event 9
    // The edges of a dragged band line (Hz); tag: 1 on the phase correction range, else 0.
    void SendSmoothVal(qint16 tag, double lowFreq, double highFreq);       // event 10
    void SendSmoothPhaseVal(qint16 tag, double lowFreq, double highFreq);  // event 11
    void SendCorrMagnVal(qint16 tag, double lowFreq, double highFreq);     // event 12
    void SendCorrPhaseVal(qint16 tag, double lowFreq, double highFreq);    // event 13
    void SendFocusToTargetPEQ(qint16 Item);                                // event 14
    void SendFocusToTargetPEQPost(qint16 Item);                            // event 15
    void SendFocusToGridSmoothMagn(qint16 Item);                           // event 16
    void SendFocusToGridSmoothPhase(qint16 Item);                          // event 17
    void SendFocusToGridAEQMagn(qint16 Item);                              // event 18, never raised
    void SendFocusToGridAEQPhase(qint16 Item);                             // event 19, never raised
    void SendFocusToCorrMagn(qint16 Item);                                 // event 20, never raised
    void SendFocusToCorrPhase(qint16 Item);                                // event 21
    void SendFocusToAeqCorrCur(qint16 Item);                               // event 22
    void SendFocusToAeqCorrCurPhase(qint16 Item);                          // event 23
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

    // construction: the handles' widgets (their stacking order is the order made), the handle
    // objects over them, and their wiring
    void BuildCursors();
    void ConnectCursors();
    // trace tables and drawing
    void InitTraceTables();
    bool AnyTraceDelivered(qint16 k) const;  // a trace of kind k has its colour
    void ShowScalesByKind(bool drawCurve);
    void ApplyScaleColors(qint16 kind);
    void InitTraceVisibility();
    const DesignPageRows* Rows() const { return m_host.HandleRows(); }
    // A handle of this plot is held (a drag of the picture itself, kind 2, is no handle).
    bool HandleInHand() const { return m_dragOn && m_dragKind != 2; }

    // properties
    bool m_showCursorSmooth = false;
    std::array<qint16, 5> m_smoothGridKind = {255, 0, 1, 1, 1};
    KindValues m_savedPositions;  // SavedPositions, filled by LoaPlotPosTraces

    qint64 m_redraws = 0;
    // the lines' frequencies at a Lin/Log switch
    BandLineHandles::Freqs m_linesAtSwitch{};

    // children
    InnerScale *m_scaleEq = nullptr, *m_scalePct = nullptr;
    // what the handles share of the plot, and the handles, a family each
    DesignHandleHost m_host;
    std::unique_ptr<CutWindowHandles> m_cutWindow;
    std::unique_ptr<EqMarkerHandles> m_markers;
    std::unique_ptr<TargetSegmentHandles> m_segment;
    std::unique_ptr<BandLineHandles> m_bandLines;
    std::unique_ptr<CorrectionPointHandles> m_points;
};
