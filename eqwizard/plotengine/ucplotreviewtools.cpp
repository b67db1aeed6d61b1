// eqwizard/plotengine/ucplotreviewtools.cpp — the review plot's range tools: typed limits, zoom
// history, zoom / shift switches, adapt and back-to-start, zoom buttons, read-out, pan and
// rubber-band zoom.
#include "eqwizard/plotengine/axisentry.h"
#include "eqwizard/plotengine/plotimages.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "eqwizard/plotengine/plotnumber.h"
#include "eqwizard/plotengine/plotreadout.h"
#include "eqwizard/plotengine/ucplotreview.h"
#include "platform/msgbox.h"
#include "platform/vbnum.h"

#include <cmath>
#include <limits>

using namespace PlotCore;
using Platform::RoundHalfEven;

// ---- typed limits -----------------------------------------------------------------------

void UCPlotReview::ShowAxisLimits() {
    const qint16 k = m_plotType;
    // A kind that is not adjustable has no pan shift to read, so 0 is passed for it.
    ShowAxisLimitsFor(m_tb, k, Rec(k), AdjustableKind(k) ? m_shift.Of(k) : 0, m_lang.Decimal);
}

// Both branches end by refilling the boxes from the kind's stored range, so refused text does not
// stay on screen looking as if it were in force.
void UCPlotReview::WrongValue() {
    if (m_family.MeasureEntry)
        Platform::MsgBox(m_lang.GetLangText(QStringLiteral("StrWrongValue")), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation, m_lang.GetLangText(QStringLiteral("StrPLOT")));
    else
        Platform::MsgBox(" Wrong value", Platform::MsgButtons::Ok, Platform::MsgIcon::None, "PLOT");
    ShowAxisLimits();
}

// Leaving a box discards whatever was typed but not confirmed; only Enter leads to
// ConfirmAxisLimit.
void UCPlotReview::Text1_LostFocus(qint16) { ShowAxisLimits(); }

// KeyAscii is in-out: a refused key is set to 0 so that the caller sees it as swallowed, while the
// other outcomes return without clearing it.
void UCPlotReview::Text1_KeyPress(qint16 Index, qint16& KeyAscii) {
    if (m_fillingControls) return;
    switch (ClassifyAxisKey(KeyAscii, m_lang.DecimalComma())) {
    case AxisKey::Pass:
    case AxisKey::Replaced: return;
    case AxisKey::Enter: ConfirmAxisLimit(Index); return;
    case AxisKey::Refused:
        KeyAscii = 0;
        WrongValue();
        return;
    }
}

// Index 0 is the lower limit and 1 the upper one. The typed value is checked against the limit
// that stays, then written with it as a pair, and only after that are the shift, history and
// picture brought up to date.
void UCPlotReview::ConfirmAxisLimit(qint16 Index) {
    const qint16 k = m_plotType;
    // The phase kind has no adjustable range, so Enter just puts the displayed limits back,
    // without a message.
    if (k == kPhase) {
        ShowAxisLimits();
        return;
    }
    if (!AdjustableKind(k) || Index < 0 || Index > 1) return;
    RangeRecord& r = Rec(k);
    const double other = k == kTime ? (Index == 0 ? r.XMax : r.XMin) : (Index == 0 ? r.YMax : r.YMin);
    const auto res = ConfirmAxisEntry(k, Index, {m_tb.Text1[0]->text(), m_tb.Text1[1]->text()},
                                      other, m_lang.Decimal);
    if (!res) {
        WrongValue();
        return;
    }
    double stored = res->Stored;
    if (k == kTime && m_family.TimeEntryHundredths) {
        // Whole hundredths of a second; a limit that lands on the other one keeps a step's gap.
        stored = RoundHalfEven(stored, 2);
        // With a lower limit of 0.10, a typed 0.104 rounds to 0.10 and is moved up to 0.11. The
        // 1e-12 tolerance is there because 0.11 - 0.10 comes out slightly under 0.01 in doubles
        // and must still count as a full step.
        if (Index == 1 && stored - other < 0.01 - 1e-12) stored = other + 0.01;
        if (Index == 0 && other - stored < 0.01 - 1e-12) stored = other - 0.01;
    }
    const double lo = Index == 0 ? stored : (k == kTime ? r.XMin : r.YMin);
    const double hi = Index == 0 ? (k == kTime ? r.XMax : r.YMax) : stored;
    if (!SetKindRange(r, k, lo, hi)) {
        WrongValue();
        return;
    }
    // The shift is cleared before PushUndo because PushUndo refills the limit boxes, and those are
    // computed from the range and the shift together.
    m_shift.Of(k) = 0;
    PushUndo(k);
    DrawTraces();
    // This has to come last: PushUndo has just rewritten both boxes from the record, which would
    // replace the corrected text that the measurement entry keeps.
    if (m_family.MeasureEntry)
        for (int i = 0; i < 2; ++i) m_tb.Text1[std::size_t(i)]->setText(res->Boxes[std::size_t(i)]);
}

// ---- zoom history ----------------------------------------------------------------------

const ZoomHistory& UCPlotReview::History(qint16 kind) const { return m_hist.Of(kind); }

// The history restarts from the range in force now, so set the record first and call this
// afterwards.
void UCPlotReview::ResetHistory(qint16 kind) { m_hist.Reset(kind, Rec(kind)); }

void UCPlotReview::ReInitUndo() {
    for (qint16 k : {kTime, kMagn, kUnwrap, kGroupDly}) ResetHistory(k);
    ShowAxisLimits();
}

// Call this after the record has changed, since it is the new range that is pushed, not the one
// being left.
void UCPlotReview::PushUndo(qint16 kind) {
    m_hist.Push(kind, Rec(kind));
    ShowAxisLimits();
}

// Only the range record takes part in a step; the kind's pan shift is neither stored nor restored
// here. When the history has no step to give, nothing is redrawn.
void UCPlotReview::ApplyHistory(qint16 kind, bool undo) {
    if (!m_hist.Step(kind, undo, Rec(kind))) return;
    DrawTraces();
    ShowAxisLimits();
}

void UCPlotReview::ImageUndoRedo_MouseDown(qint16 Index) {
    // Index 0 is undo and any other accepted index is redo; a press the toolbar does not accept
    // changes nothing.
    if (PressUndoRedoFor(m_tb, Index)) ApplyHistory(m_plotType, Index == 0);
}

void UCPlotReview::ImageUndoRedo_MouseUp() { ReleaseUndoRedoFor(m_tb); }

// ---- toolbar ---------------------------------------------------------------------------

void UCPlotReview::InitToolbar() {
    InitToolbarFor(m_tb, m_plotType, m_lang.Language, m_zoomTool, m_shiftTool);
    ShowAxisLimits();
}

void UCPlotReview::ShowShiftPicture() { ShowShiftPictureFor(m_tb, m_plotType, m_shiftTool); }

void UCPlotReview::ImageZoom_Click() { ClickToolFor(m_tb, m_plotType, true, m_zoomTool, m_shiftTool); }

void UCPlotReview::ImageShift_Click() { ClickToolFor(m_tb, m_plotType, false, m_zoomTool, m_shiftTool); }

void UCPlotReview::ImageLinLog_Click(qint16 Index) {
    if (m_plotType < 0 || m_plotType > 5 || Index < 0 || Index > 1) return;
    // Index is itself the scale flag, 0 or 1, and is kept per kind, so switching kinds brings back
    // each one's own scale.
    m_linLog[std::size_t(m_plotType)] = Index;
    ShowLinLogFor(m_tb, Index);
    DrawTraces();
}

// ---- adapt and back-to-start -----------------------------------------------------------

void UCPlotReview::AdaptRange(qint16 k) {
    // Extremes of every point of every trace of the kind, shown or not, from the start values;
    // limits computed in doubles, so no trace length or extreme overflows a counter.
    const bool gd = k == kGroupDly;
    // Magnitude and unwrapped phase start at 0, so their range always takes in 0. Group delay
    // starts from crossed values, so data lying between -30 and 30 can set both ends. A NaN fails
    // both comparisons below and is skipped.
    double hi = gd ? -30 : 0, lo = gd ? 30 : 0;
    for (std::span<const double> a : m_family.AdaptArrays(k))
        for (double v : a) {
            if (hi < v) hi = v;
            if (lo > v) lo = v;
        }
    RangeRecord& r = Rec(k);
    double yMin = 0, yMax = 0;
    if (k == kMagn) {
        // One unit of margin, then whole numbers: extremes of -42.3 and 3.2 give -43 to 4.
        yMin = RoundHalfEven(lo - 1, 0);
        yMax = RoundHalfEven(hi + 1, 0);
    } else {
        const double step = k == kUnwrap ? 180 : 10;
        // The next multiple strictly above the maximum: for unwrapped phase 200 gives 360, and
        // exactly 180 also gives 360, so a peak never lies on the border.
        yMax = (std::floor(hi / step) + 1) * step;
        // A minimum at or above 0 takes one step below it, so the range is never empty.
        yMin = lo < 0 ? -(std::floor(-lo / step) + 1) * step : (std::floor(lo / step) - 1) * step;
    }
    SetRangeY(r, k, yMin, yMax);
}

void UCPlotReview::ImageAdapt_MouseDown() {
    m_tb.Adapt->ShowPicture(PlotPic::Adapt, 1);
    const qint16 k = m_plotType;
    if (k == kTime) {
        // The time range is not scanned from the data; adapting goes back to the family's original
        // span.
        const auto o = m_family.TimeOriginal();
        SetRangeX(Rec(kTime), kTime, o[0], o[1]);
        m_shift.Time = 0;
    } else if (k == kMagn || k == kUnwrap || k == kGroupDly) {
        AdaptRange(k);
        m_shift.Of(k) = 0;
    } else {
        // Other kinds have nothing to adapt; the button still shows as pressed until the mouse is
        // released.
        return;
    }
    // Adapting starts a new history, so zoom steps made before it can no longer be undone.
    ResetHistory(k);
    DrawTraces();
    ShowAxisLimits();
}

void UCPlotReview::ImageAdapt_MouseUp() { m_tb.Adapt->ShowPicture(PlotPic::Adapt, 0); }

void UCPlotReview::ImageToOriginal_Click() {
    const qint16 k = m_plotType;
    if (AdjustableKind(k)) {
        const auto o = m_family.TimeOriginal();
        ToOriginalRange(k, Rec(k), o[0], o[1]);
        m_shift.Of(k) = 0;
        ResetHistory(k);
        DrawTraces();
        ShowAxisLimits();
    }
    ShowShiftPicture();
}

// ---- zoom buttons ----------------------------------------------------------------------

void UCPlotReview::ImageZoomX_MouseDown(qint16 Index) {
    // Index 1 zooms in, any other accepted index zooms out.
    if (PressZoomXFor(m_tb, Index)) ZoomX(Index == 1);
}

void UCPlotReview::ImageZoomX_MouseUp(qint16 Index) { ReleaseZoomXFor(m_tb, Index); }

void UCPlotReview::ZoomX(bool zoomIn) {
    const qint16 k = m_plotType;
    // The review plots set no upper limit on the time span.
    if (!ZoomKindRange(k, Rec(k), zoomIn, std::numeric_limits<double>::infinity())) return;
    // The zoom acts on the record alone and leaves the pan shift as it is. A refused zoom has
    // already returned, so no duplicate entry reaches the history.
    PushUndo(k);
    DrawTraces();
}

// ---- read-out, pan and rubber band ------------------------------------------------------

void UCPlotReview::hideLabelShowAxis() {
    if (!m_frame.ShowAxis->isHidden()) m_frame.ShowAxis->hide();
}

void UCPlotReview::ShowLabel(const QString& caption) {
    if (m_frame.ShowAxis->isHidden()) m_frame.ShowAxis->show();
    if (m_frame.ShowAxis->text() != caption) m_frame.ShowAxis->setText(caption);
    m_frame.ShowAxis->adjustSize();
    // Keeps the label's right edge on the picture's right edge; adjustSize must run first because
    // the position depends on the new width.
    const int left = m_pic->x() + m_pic->width() - m_frame.ShowAxis->width();
    if (m_frame.ShowAxis->x() != left) m_frame.ShowAxis->move(left, m_frame.ShowAxis->y());
}

void UCPlotReview::ShowReadout(float X, float Y) {
    const qint16 k = m_plotType;
    PointerInput in = PlotPointerInput(k, m_linLog, X, Y, m_pic->size(), Rec(k), m_shift.Time,
                                       AdjustableKind(k) ? m_shift.Of(k) : 0, m_lang.Decimal);
    in.LogTimePxPerDb = 0.005;  // 200 dB over the picture height
    if (const auto caption = PointerReadout(in, m_t)) ShowLabel(*caption);
}

void UCPlotReview::Pic_MouseDown(qint16, qint16, float X, float Y) {
    const qint16 k = m_plotType;
    if (!AdjustableKind(k)) return;
    m_anchorX = X;
    m_anchorY = Y;
    // The zoom tool wins if both flags are set. AreaStart raises m_dragOn itself, and only when
    // the range can be drawn.
    if (m_zoomTool) {
        AreaStart(X, Y);
    } else if (m_shiftTool) {
        // While panning, m_areaValue0 holds a pixel position; in a zoom selection the same field
        // holds an axis value.
        m_areaValue0 = k == kTime ? X : Y;
        m_dragOn = true;
    }
}

void UCPlotReview::Pic_MouseMove(qint16, qint16, float X, float Y) {
    if (!m_dragOn) {
        ShowReadout(X, Y);
        return;
    }
    // During a drag only the newest position is kept and the timer does the work, so a burst of
    // moves does not cause a redraw for each one.
    m_pendingX = X;
    m_pendingY = Y;
    m_pendingKind = 2;
    m_timer->Arm(10);
}

void UCPlotReview::Timer1_Timer() {
    if (m_pendingKind == 2) AreaSelect(m_pendingX, m_pendingY);
}

void UCPlotReview::Pic_MouseUp(qint16, qint16, float, float) {
    if (m_dragOn) {
        // A move the drag timer has not run yet is the pointer's last place: the selection or
        // the pan ends where the button was released, however fast the drag.
        if (m_timer->Armed()) Timer1_Timer();
        // Cleared only after the pending move has run, because AreaSelect returns at once when no
        // drag is on.
        m_dragOn = false;
        if (m_zoomTool && m_areaVisible) {
            const bool time = m_plotType == kTime;
            // The selection is handed over as pixel positions of its two lines, not as axis
            // values.
            ZoomArea(time ? m_area[0].x1() : m_area[0].y1(), time ? m_area[1].x1() : m_area[1].y1());
            m_areaVisible = false;
            m_pic->update();
        }
    }
    m_frame.ShowAxis->hide();
}

void UCPlotReview::AreaStart(float X, float Y) {
    const qint16 k = m_plotType;
    const double w = m_pic->width(), h = m_pic->height();
    const QChar d = m_lang.Decimal;
    const RangeRecord& r = Rec(k);
    if (k == kTime) {
        if (!DrawableX(r, kTime) || w <= 0) return;
        m_area = {QLineF(X, 0, X, h), QLineF(X, 0, X, h)};
        // The inner quotient is pixels per second: 500 px over 0 to 0.5 s gives 1000, so X = 250
        // reads 0.25 s.
        m_areaValue0 = RoundHalfEven(X / (w / ((r.XMax - r.XMin) * 1000) * 1000) + r.XMin, 5);
        const QString v = NumText(m_areaValue0, d);
        ShowLabel("x0=" + v + "s; x1=" + v + "s");
    } else {
        if (!DrawableY(r, k) || h <= 0) return;
        m_area = {QLineF(0, Y, w, Y), QLineF(0, Y, w, Y)};
        const double kk = h / (r.YMax - r.YMin);
        const double zero = k == kMagn ? YToPixel(0, r, h) : r.YMax * kk;
        const double off = k == kMagn ? m_t.LabelOffsetY : m_shift.Of(k);
        // Scale and zero line are stored in the transform because AreaSelect reads them back for
        // its labels during the drag.
        m_t.PxPerUnitY = kk;
        m_t.ZeroPixelY = zero;
        // Pixels grow downwards, hence zero minus Y. For unwrapped phase from -180 to 180 on 360
        // px, kk is 1 and zero is 180, so Y = 90 reads 90, or 80 with a shift of 10.
        m_areaValue0 = RoundHalfEven((zero - Y - off * kk) / kk, 1);
        const QString v = NumText(m_areaValue0, d);
        ShowLabel("y0=" + v + AxisUnit(k) + "; y1=" + v + AxisUnit(k));
    }
    m_areaVisible = true;
    m_dragOn = true;
    m_pic->update();
}

void UCPlotReview::AreaSelect(float X, float Y) {
    if (!m_dragOn) return;
    const qint16 k = m_plotType;
    if (!AdjustableKind(k)) return;
    const QChar d = m_lang.Decimal;
    const RangeRecord& r = Rec(k);
    if (m_zoomTool && m_areaVisible) {
        if (k == kTime) {
            // The lines are ordered by position, so dragging leftwards works too: anchor 300 and
            // pointer 120 give a = 120, b = 300.
            const double a = X - m_anchorX >= 0 ? m_anchorX : X, b = X - m_anchorX >= 0 ? X : m_anchorX;
            m_area[0].setLine(a, m_area[0].y1(), a, m_area[0].y2());
            m_area[1].setLine(b, m_area[1].y1(), b, m_area[1].y2());
            const double s = m_pic->width() / ((r.XMax - r.XMin) * 1000) * 1000;
            ShowLabel("x0=" + NumText(a / s + r.XMin, 5, d) + "s; x1=" + NumText(b / s + r.XMin, 5, d) + "s");
        } else {
            // Here a is the upper line on screen, so y0 in the label is the larger value.
            const double a = Y - m_anchorY >= 0 ? m_anchorY : Y, b = Y - m_anchorY >= 0 ? Y : m_anchorY;
            m_area[0].setLine(m_area[0].x1(), a, m_area[0].x2(), a);
            m_area[1].setLine(m_area[1].x1(), b, m_area[1].x2(), b);
            const double kk = m_t.PxPerUnitY, zero = m_t.ZeroPixelY;
            const double off = k == kMagn ? m_t.LabelOffsetY : m_shift.Of(k);
            ShowLabel("y0=" + NumText((zero - a) / kk - off, 1, d) + AxisUnit(k) + "; y1=" +
                      NumText((zero - b) / kk - off, 1, d) + AxisUnit(k));
        }
        m_pic->update();
        return;
    }
    if (!m_shiftTool) return;
    const double to = k == kTime ? X : Y;
    const auto step = PanStep(k, r, m_areaValue0, to, m_pic->height(), m_t);
    // Without a step m_areaValue0 stays put, so the distance moved so far still counts at the next
    // move.
    if (!step) return;
    m_shiftStep = *step;
    // Panning changes only the shift, never the range record, and so leaves no entry in the zoom
    // history.
    m_shift.Of(k) += m_shiftStep;
    ShowLabel(k == kTime ? NumText(m_shift.Time, 3, d) + "ms" : NumText(m_shiftStep, d) + AxisUnit(k));
    DrawTraces();
    ShowAxisLimits();
    // The next step is measured from here; otherwise distance already applied would be added again
    // at every move.
    m_areaValue0 = to;
}

void UCPlotReview::ZoomArea(double a, double b) {
    const qint16 k = m_plotType;
    // A selection that ZoomToArea refuses leaves both history and picture untouched.
    if (ZoomToArea(k, Rec(k), a, b, m_pic->size(), m_shift.Of(k), m_t)) {
        PushUndo(k);
        DrawTraces();
    }
}
