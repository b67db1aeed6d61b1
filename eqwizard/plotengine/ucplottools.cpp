// eqwizard/plotengine/ucplottools.cpp — the plot's range tools: typed limits, zoom history,
// zoom / shift / adapt / to-original, zoom buttons, read-out, pan and rubber-band zoom.
#include "eqwizard/plotengine/axisentry.h"
#include "eqwizard/plotengine/plotimages.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "eqwizard/plotengine/plotnumber.h"
#include "eqwizard/plotengine/plotpicture.h"
#include "eqwizard/plotengine/plotreadout.h"
#include "eqwizard/plotengine/plottoolbar.h"
#include "eqwizard/plotengine/ucplotcalcolate.h"
#include "platform/msgbox.h"
#include "platform/vbnum.h"

#include <cmath>

namespace M = ModAEQPlotCalcolate;
using namespace PlotCore;
using Platform::RoundHalfEven;

// ---- typed limits -----------------------------------------------------------------------

void UCPlotCalcolate::ShowAxisLimits() {
    const qint16 k = m_plotType;
    // A kind without an adjustable range has no shift of its own, so it is passed 0.
    ShowAxisLimitsFor(m_tb, k, Rec(k), AdjustableKind(k) ? m_shift.Of(k) : 0, m_lang.Decimal);
}

// Shows the message, then refills the boxes from the stored range, so the refused text is gone
// once the user closes the message.
void UCPlotCalcolate::WrongValue() {
    Platform::MsgBox(m_lang.GetLangText("StrWrongValue"), Platform::MsgButtons::Ok,
                     Platform::MsgIcon::Exclamation, m_lang.GetLangText("StrPLOT"));
    ShowAxisLimits();
}

// Leaving a box without pressing Enter drops what was typed: the stored range is written back over
// it.
void UCPlotCalcolate::Text1_LostFocus(qint16) { ShowAxisLimits(); }

// KeyAscii is passed by reference, and setting it to 0 swallows the key. Only Enter commits a
// limit; a refused character brings the message and also discards the text typed so far.
void UCPlotCalcolate::Text1_KeyPress(qint16 Index, qint16& KeyAscii) {
    if (m_fillingControls) return;
    switch (ClassifyAxisKey(KeyAscii, m_lang.DecimalComma())) {
    case AxisKey::Pass:
    case AxisKey::Replaced: return;
    case AxisKey::Enter:
        KeyAscii = 0;
        ConfirmAxisLimit(Index);
        return;
    case AxisKey::Refused:
        KeyAscii = 0;
        WrongValue();
        return;
    }
}

// Index 0 is the lower limit and 1 the upper one, on the X axis for the time plot and on the Y
// axis for the other kinds. The phase plot takes no typed limits, so its boxes are just refilled.
void UCPlotCalcolate::ConfirmAxisLimit(qint16 Index) {
    const qint16 k = m_plotType;
    if (k == kPhase) {
        ShowAxisLimits();
        return;
    }
    if (!AdjustableKind(k) || Index < 0 || Index > 1) return;
    RangeRecord& r = Rec(k);
    // The limit that is not being edited comes from the range record and not from its box, whose
    // text may be unconfirmed.
    const double other = k == kTime ? (Index == 0 ? r.XMax : r.XMin) : (Index == 0 ? r.YMax : r.YMin);
    const auto res = ConfirmAxisEntry(k, Index, {m_tb.Text1[0]->text(), m_tb.Text1[1]->text()},
                                      other, m_lang.Decimal);
    if (!res) {
        WrongValue();
        return;
    }
    m_tb.Text1[std::size_t(Index)]->setText(res->Boxes[std::size_t(Index)]);
    const double lo = Index == 0 ? res->Stored : (k == kTime ? r.XMin : r.YMin);
    const double hi = Index == 0 ? (k == kTime ? r.XMax : r.YMax) : res->Stored;
    // The new pair is checked as a whole. Until this succeeds neither shift nor history is
    // touched, so WrongValue can restore the boxes from the record.
    if (!SetKindRange(r, k, lo, hi)) {
        WrongValue();
        return;
    }
    // Must come before PushUndo, which refreshes the boxes using the shift; an old pan offset
    // would otherwise still be passed along with the new limits.
    m_shift.Of(k) = 0;
    PushUndo(k);
    DrawTraces();
}

// ---- zoom history ----------------------------------------------------------------------

const ZoomHistory& UCPlotCalcolate::History(qint16 kind) const { return m_hist.Of(kind); }

void UCPlotCalcolate::ResetHistory(qint16 kind) { m_hist.Reset(kind, Rec(kind)); }

// Restarts all four adjustable kinds with their current ranges as the sole entry; phase is left
// out. Call it after the ranges have been set.
void UCPlotCalcolate::ReInitUndo() {
    for (qint16 k : {kTime, kMagn, kUnwrap, kGroupDly}) ResetHistory(k);
    ShowAxisLimits();
}

// Records the range as it is now, so callers change the range first and push afterwards.
void UCPlotCalcolate::PushUndo(qint16 kind) {
    m_hist.Push(kind, Rec(kind));
    ShowAxisLimits();
}

// At either end of the history Step fails and nothing is redrawn. PushUndo is not called here, so
// stepping back and forth adds no entries.
void UCPlotCalcolate::ApplyHistory(qint16 kind, bool undo) {
    if (!m_hist.Step(kind, undo, Rec(kind))) return;
    DrawTraces();
    ShowAxisLimits();
}

// Index 0 is undo, any other index redo; a press that PressUndoRedoFor turns down does nothing.
void UCPlotCalcolate::ImageUndoRedo_MouseDown(qint16 Index) {
    if (PressUndoRedoFor(m_tb, Index)) ApplyHistory(m_plotType, Index == 0);
}

// ---- tools -----------------------------------------------------------------------------

void UCPlotCalcolate::ImageZoom_Click() { ClickToolFor(m_tb, m_plotType, true, m_zoomTool, m_shiftTool); }

void UCPlotCalcolate::ImageShift_Click() { ClickToolFor(m_tb, m_plotType, false, m_zoomTool, m_shiftTool); }

// Fits the current kind's range to its data, clears the pan offset and restarts the history, so
// undo cannot return to a range from before the fit. For phase only the button picture changes.
void UCPlotCalcolate::ImageAdapt_MouseDown() {
    m_tb.Adapt->ShowPicture(PlotPic::Adapt, 1);
    const qint16 k = m_plotType;
    RangeRecord& r = Rec(k);
    switch (k) {
    case kTime:
        // Before the first response both times are 0: the range stays.
        SetRangeX(r, k, M::IrFirstTime, M::IrLastTime);
        m_shift.Time = 0;
        break;
    case kMagn: {
        const auto a = M::AutoRangeY();
        // One dB of room is added on each side before rounding to whole numbers: -7.3 and 4.2 dB
        // become -8.3 and 5.2, giving a range of -8 to 5.
        double lo = RoundHalfEven(a.MinDb - 1), hi = RoundHalfEven(a.MaxDb + 1);
        if (hi <= lo) lo = -15, hi = 15;  // no trace above its start values
        SetRangeY(r, k, lo, hi);
        m_shift.Magn = 0;
        break;
    }
    case kUnwrap:
        M::CheckMinMaxPlotUnWrap();
        m_shift.Unwrap = 0;
        break;
    case kGroupDly:
        M::CheckMinMaxPlotGroupDly();
        m_shift.GroupDly = 0;
        break;
    default: return;
    }
    ResetHistory(k);  // seeded after the range is set
    DrawTraces();
    ShowAxisLimits();
}

// The history restarts here too, so this cannot be undone. The shift picture is refreshed for
// every kind, even one without an adjustable range.
void UCPlotCalcolate::ImageToOriginal_Click() {
    const qint16 k = m_plotType;
    if (AdjustableKind(k)) {
        ToOriginalRange(k, Rec(k), M::IrFirstTime, M::IrLastTime);
        m_shift.Of(k) = 0;
        ResetHistory(k);
        DrawTraces();
        ShowAxisLimits();
    }
    ShowShiftPicture();
}

void UCPlotCalcolate::ImageLinLog_Click(qint16 Index) {
    if (m_plotType < 0 || m_plotType > 5 || Index < 0 || Index > 1) return;
    const LineFreqs lines = LineFrequencies();  // at the scale the lines were placed on
    // The line frequencies must be read before this assignment and the lines placed after it, so
    // that they keep their frequencies while their pixel positions change with the scale.
    m_linLog[std::size_t(m_plotType)] = Index;
    ShowLinLogFor(m_tb, Index);
    DrawTraces();
    if (m_plotType >= kMagn && m_plotType <= kGroupDly) PlaceLines(lines);
    // The correction cursors are set again from the frequencies in the text boxes, 0 and 1 for
    // magnitude, 2 and 3 for phase. If either number of a pair does not parse, SetCursorCorr is
    // skipped.
    if (m_plotType != kTime && m_rows) {
        const auto num = [this](int i) { return ParseNum(m_rows->TextFreqMinMax[std::size_t(i)], m_lang.Decimal); };
        if (M::ShowCorrPoints[0] && m_plotType == kMagn) {
            if (num(0) && num(1)) SetCursorCorr(0, *num(0), *num(1));
            ShowCursorAeqCorrCur();
        } else if (M::ShowCorrPoints[1]) {
            if (num(2) && num(3)) SetCursorCorr(1, *num(2), *num(3));
            ShowCursorAeqCorrCurPhase();
        }
    }
}

void UCPlotCalcolate::ImageZoomX_MouseDown(qint16 Index) {
    if (PressZoomXFor(m_tb, Index)) ZoomX(Index == 1);
}

void UCPlotCalcolate::ZoomX(bool zoomIn) {
    const qint16 k = m_plotType;
    // An unchanged range must not reach PushUndo, or undo would gain a step with no visible
    // effect.
    if (!ZoomKindRange(k, Rec(k), zoomIn, 10)) return;  // time spans up to 10 s
    PushUndo(k);
    DrawTraces();
}

// ---- read-out, pan and rubber band ------------------------------------------------------

void UCPlotCalcolate::ShowReadout(float X, float Y) {
    const qint16 k = m_plotType;
    const PointerInput in =
        PlotPointerInput(k, m_linLog, X, Y, m_pic->size(), Rec(k), m_shift.Time,
                         k == kUnwrap ? m_shift.Unwrap : m_shift.GroupDly, m_lang.Decimal);
    // Without a caption the label keeps its previous text.
    if (const auto caption = PointerReadout(in, m_t)) ShowLabel(*caption);
}

void UCPlotCalcolate::Pic_MouseDown(qint16, qint16, float X, float Y) {
    const qint16 k = m_plotType;
    if (!AdjustableKind(k)) return;
    m_pressX = X;
    m_pressY = Y;
    // The zoom tool takes precedence over the shift tool. AreaStart sets m_dragOn itself, and only
    // if the range can be drawn.
    if (m_zoomTool) {
        AreaStart(X, Y);
    } else if (m_shiftTool) {
        m_shiftAnchor = k == kTime ? X : Y;
        m_dragOn = true;
    }
}

void UCPlotCalcolate::Pic_MouseMove(qint16 Button, qint16 Shift, float X, float Y) {
    if (!m_dragOn) {
        ShowReadout(X, Y);
        return;
    }
    // During a drag the move goes to StoreMove and the read-out is left out, so it does not
    // overwrite the label of the drag.
    StoreMove(2, 0, Button, Shift, X, Y);
}

void UCPlotCalcolate::Pic_MouseUp(qint16, qint16, float, float) {
    if (m_dragOn) {
        m_dragOn = false;
        if (m_zoomTool) AreaEnd();
    }
    m_frame.ShowAxis->hide();
}

void UCPlotCalcolate::AreaStart(float X, float Y) {
    const qint16 k = m_plotType;
    const double w = m_pic->width(), h = m_pic->height();
    const QChar d = m_lang.Decimal;
    if (k == kTime) {
        const RangeRecord& r = Rec(kTime);
        if (!DrawableX(r, kTime)) return;
        m_area = {QLineF(X, 0, X, h), QLineF(X, 0, X, h)};
        // Pixels per millisecond, with the range in seconds. A width of 600 over 0 to 0.3 s gives
        // 2, so X = 100 reads 100 / 2000 = 0.05 s.
        m_timeZoomScale = w / ((r.XMax - r.XMin) * 1000);
        const QString v = NumText(X / (m_timeZoomScale * 1000) + r.XMin, 5, d);
        ShowLabel("x0=" + v + "s; x1=" + v + "s");
    } else {
        const RangeRecord& r = Rec(k);
        if (!DrawableY(r, k)) return;
        m_area = {QLineF(0, Y, w, Y), QLineF(0, Y, w, Y)};
        const double kk = h / (r.YMax - r.YMin);
        const double zero = k == kMagn ? YToPixel(0, r, h) : r.YMax * kk;
        const double off = k == kMagn ? m_t.LabelOffsetY : (k == kUnwrap ? m_shift.Unwrap : m_shift.GroupDly);
        // Kept so that AreaSelect labels the whole drag with the scale found at the press. With
        // -180 to 180 on 360 pixels and no offset, kk is 1 and zero is 180, so Y = 90 reads 90.
        m_t.PxPerUnitY = kk;
        m_t.ZeroPixelY = zero;
        const QString v = NumText((zero - Y - off * kk) / kk, 1, d);
        ShowLabel("y0=" + v + AxisUnit(k) + "; y1=" + v + AxisUnit(k));
    }
    // Reached only with a drawable range; after an early return both flags are untouched and no
    // band starts.
    m_areaVisible = true;
    m_dragOn = true;
    m_pic->update();
}

void UCPlotCalcolate::AreaSelect(float X, float Y) {
    if (!m_dragOn) return;
    const qint16 k = m_plotType;
    const QChar d = m_lang.Decimal;
    if (m_zoomTool && m_areaVisible) {
        if (k == kTime) {
            const RangeRecord& r = Rec(kTime);
            // The two lines are kept in ascending pixel order whichever way the pointer goes: a
            // press at 200 dragged to 120 gives a = 120 and b = 200.
            const double a = X - m_pressX >= 0 ? m_pressX : X, b = X - m_pressX >= 0 ? X : m_pressX;
            m_area[0].setLine(a, m_area[0].y1(), a, m_area[0].y2());
            m_area[1].setLine(b, m_area[1].y1(), b, m_area[1].y2());
            const double s = m_timeZoomScale * 1000;
            ShowLabel("x0=" + NumText(a / s + r.XMin, 5, d) + "s; x1=" + NumText(b / s + r.XMin, 5, d) + "s");
        } else {
            const double a = Y - m_pressY >= 0 ? m_pressY : Y, b = Y - m_pressY >= 0 ? Y : m_pressY;
            m_area[0].setLine(m_area[0].x1(), a, m_area[0].x2(), a);
            m_area[1].setLine(m_area[1].x1(), b, m_area[1].x2(), b);
            const double kk = m_t.PxPerUnitY, zero = m_t.ZeroPixelY;
            const double off = k == kMagn ? m_t.LabelOffsetY : (k == kUnwrap ? m_shift.Unwrap : m_shift.GroupDly);
            ShowLabel("y0=" + NumText((zero - a - off * kk) / kk, 1, d) + AxisUnit(k) + "; y1=" +
                      NumText((zero - b - off * kk) / kk, 1, d) + AxisUnit(k));
        }
        m_pic->update();
        return;
    }
    if (!m_shiftTool) return;
    const double to = k == kTime ? X : Y;
    const auto step = PanStep(k, Rec(k), m_shiftAnchor, to, m_pic->height(), m_t);
    // The anchor stays put when there is no step, so the next move is measured from the same
    // point.
    if (!step) return;
    (AdjustableKind(k) ? m_shift.Of(k) : m_shift.GroupDly) += *step;
    ShowLabel(k == kTime ? NumText(m_shift.Time, 3, d) + "ms" : NumText(*step, d) + AxisUnit(k));
    DrawTraces();
    ShowAxisLimits();
    // The distance up to here is now part of the shift; without moving the anchor it would be
    // added again on the next move.
    m_shiftAnchor = to;
}

// Both lines still hold the ordered pixel positions from the drag, x for time and y for the other
// kinds. They are read before the band is hidden.
void UCPlotCalcolate::AreaEnd() {
    if (!m_areaVisible) return;
    const bool time = m_plotType == kTime;
    ZoomArea(time ? m_area[0].x1() : m_area[0].y1(), time ? m_area[1].x1() : m_area[1].y1());
    m_areaVisible = false;
    m_pic->update();
}

void UCPlotCalcolate::ZoomArea(double a, double b) {
    const qint16 k = m_plotType;
    // A kind without a range of its own pans with the group delay's offset.
    double& shift = AdjustableKind(k) ? m_shift.Of(k) : m_shift.GroupDly;
    // If the area is refused, neither the history nor the drawing is touched.
    if (ZoomToArea(k, Rec(k), a, b, m_pic->size(), shift, m_t)) {
        PushUndo(k);
        DrawTraces();
    }
}
