// eqwizard/plotengine/plotcontroltools.cpp — the shared plot control's range tools: typed limits,
// zoom history, zoom / shift switches, adapt and back-to-start, zoom buttons, read-out, pan and
// rubber-band zoom.
#include "eqwizard/plotengine/axisentry.h"
#include "eqwizard/plotengine/plotcontrol.h"
#include "eqwizard/plotengine/plotimages.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "eqwizard/plotengine/plotnumber.h"
#include "eqwizard/plotengine/plotreadout.h"
#include "platform/msgbox.h"
#include "platform/vbnum.h"

using namespace PlotCore;
using Platform::RoundHalfEven;

// ---- typed limits -----------------------------------------------------------------------

void PlotControl::ShowAxisLimits() {
    // The pan shift is looked up only for an adjustable kind; the others pass 0 along with their
    // record.
    const qint16 k = m_plotType;
    ShowAxisLimitsFor(m_tb, k, Rec(k), AdjustableKind(k) ? m_shift.Of(k) : 0, m_lang.Decimal);
}

// Ends by refilling both boxes from the stored range, so text that was refused does not stay on
// show as if it applied.
void PlotControl::WrongValue() {
    if (m_cfg.LanguageWrongValue)
        Platform::MsgBox(m_lang.GetLangText(QStringLiteral("StrWrongValue")),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         m_lang.GetLangText(QStringLiteral("StrPLOT")));
    else
        Platform::MsgBox(" Wrong value", Platform::MsgButtons::Ok, Platform::MsgIcon::None, "PLOT");
    ShowAxisLimits();
}

// Only Enter applies an entry. Leaving a box just refills both from the stored range, which drops
// text typed but not confirmed.
void PlotControl::TextAxisLimit_LostFocus(qint16) { ShowAxisLimits(); }

// KeyAscii is the caller's own variable: setting it to 0 swallows the key. Passed and replaced
// keys return with whatever ClassifyAxisKey left in it.
void PlotControl::TextAxisLimit_KeyPress(qint16 Index, qint16& KeyAscii) {
    if (m_fillingControls) return;
    switch (ClassifyAxisKey(KeyAscii, m_lang.DecimalComma())) {
        case AxisKey::Pass:
        case AxisKey::Replaced:
            return;
        case AxisKey::Enter:
            if (m_cfg.EnterClearsKey) KeyAscii = 0;
            ConfirmAxisLimit(Index);
            return;
        case AxisKey::Refused:
            KeyAscii = 0;
            WrongValue();
            return;
    }
}

// Turns the text of one box (0 lower, 1 upper) into a new range for the current kind. Phase takes
// no typed range, so its boxes are only refilled. Parsing and the range check both come before the
// shift and the history change, so a refused entry adds no undo step.
void PlotControl::ConfirmAxisLimit(qint16 Index) {
    using Echo = PlotControlConfig::EntryEcho;
    const qint16 k = m_plotType;
    if (k == kPhase) {
        ShowAxisLimits();
        return;
    }
    if (!AdjustableKind(k) || Index < 0 || Index > 1) return;
    RangeRecord& r = Rec(k);
    // The limit not being typed: for box 0 the maximum, for box 1 the minimum.
    const double other =
        k == kTime ? (Index == 0 ? r.XMax : r.XMin) : (Index == 0 ? r.YMax : r.YMin);
    const auto res =
        ConfirmAxisEntry(k, Index, {m_tb.TextAxisLimit[0]->text(), m_tb.TextAxisLimit[1]->text()},
                         other, m_lang.Decimal);
    if (!res) {
        WrongValue();
        return;
    }
    if (m_cfg.Echo == Echo::TypedBox)
        m_tb.TextAxisLimit[std::size_t(Index)]->setText(res->Boxes[std::size_t(Index)]);
    double stored = res->Stored;
    if (k == kTime && m_cfg.TimeEntryHundredths) {
        // Whole hundredths of a second; a limit that lands on the other one keeps a step's gap.
        stored = RoundHalfEven(stored, 2);
        // With the other limit at 0.20, an upper entry of 0.204 rounds to 0.20 and becomes 0.21; a
        // lower entry of 0.198 also rounds to 0.20 and becomes 0.19. The 1e-12 lets a true
        // one-step gap pass, since 0.21 - 0.20 comes out slightly under 0.01 in doubles.
        if (Index == 1 && stored - other < 0.01 - 1e-12) stored = other + 0.01;
        if (Index == 0 && other - stored < 0.01 - 1e-12) stored = other - 0.01;
    }
    const double lo = Index == 0 ? stored : (k == kTime ? r.XMin : r.YMin);
    const double hi = Index == 0 ? (k == kTime ? r.XMax : r.YMax) : stored;
    if (!SetKindRange(r, k, lo, hi)) {
        WrongValue();
        return;
    }
    // Typed limits replace a panned view, so the pan offset starts again from zero. This has to
    // precede PushUndo, which refills the boxes using the shift.
    m_shift.Of(k) = 0;
    PushUndo(k);
    DrawTraces();
    // PushUndo has already refilled the boxes from the record, so the echo of the entry must be
    // written last or it would be overwritten.
    if (m_cfg.Echo == Echo::BothAfterRedraw)
        for (int i = 0; i < 2; ++i)
            m_tb.TextAxisLimit[std::size_t(i)]->setText(res->Boxes[std::size_t(i)]);
}

// ---- zoom history ----------------------------------------------------------------------

const ZoomHistory& PlotControl::History(qint16 kind) const { return m_hist.Of(kind); }

// Whatever the record holds now becomes the start of the history, and earlier steps of this kind
// are dropped.
void PlotControl::ResetHistory(qint16 kind) { m_hist.Reset(kind, Rec(kind)); }

// Covers the four kinds whose range the tools can change; phase is left out.
void PlotControl::ReInitUndo() {
    for (qint16 k : {kTime, kMagn, kUnwrap, kGroupDly}) ResetHistory(k);
    ShowAxisLimits();
}

// Takes the range from the record, so the caller must store the new range there first.
void PlotControl::PushUndo(qint16 kind) {
    m_hist.Push(kind, Rec(kind));
    ShowAxisLimits();
}

// Step writes the range it moves to into the record. When there is no step to take it returns
// false and nothing is redrawn.
void PlotControl::ApplyHistory(qint16 kind, bool undo) {
    if (!m_hist.Step(kind, undo, Rec(kind))) return;
    DrawTraces();
    ShowAxisLimits();
}

void PlotControl::ImageUndoRedo_MouseDown(qint16 Index) {
    if (PressUndoRedoFor(m_tb, Index)) ApplyHistory(m_plotType, Index == 0);
}

void PlotControl::ImageUndoRedo_MouseUp() { ReleaseUndoRedoFor(m_tb); }

// ---- toolbar ---------------------------------------------------------------------------

void PlotControl::InitToolbar() {
    InitToolbarFor(m_tb, m_plotType, m_lang.Language, m_zoomTool, m_shiftTool);
    ShowAxisLimits();
}

void PlotControl::ShowShiftPicture() { ShowShiftPictureFor(m_tb, m_plotType, m_shiftTool); }

// The bool tells ClickToolFor which tool was clicked: true for zoom here, false for shift below.
void PlotControl::ImageZoom_Click() {
    ClickToolFor(m_tb, m_plotType, true, m_zoomTool, m_shiftTool);
}

void PlotControl::ImageShift_Click() {
    ClickToolFor(m_tb, m_plotType, false, m_zoomTool, m_shiftTool);
}

void PlotControl::ImageLinLog_Click(qint16 Index) {
    if (m_plotType < 0 || m_plotType > 5 || Index < 0 || Index > 1) return;
    // This hook still sees the old scale in m_linLog; AfterScaleSwitch runs once the traces are
    // drawn in the new one.
    BeforeScaleSwitch();
    m_linLog[std::size_t(m_plotType)] = Index;
    ShowLinLogFor(m_tb, Index);
    DrawTraces();
    AfterScaleSwitch();
}

// ---- adapt and back-to-start -----------------------------------------------------------

void PlotControl::ImageAdapt_MouseDown() {
    // The pressed picture shows even when the kind has no automatic range; the mouse-up handler
    // puts the normal one back.
    m_tb.Adapt->ShowPicture(PlotPic::Adapt, 1);
    const qint16 k = m_plotType;
    if (!AdjustableKind(k) || !AdaptKindRange(k)) return;
    m_shift.Of(k) = 0;
    ResetHistory(k);  // seeded after the range is set
    DrawTraces();
    ShowAxisLimits();
}

void PlotControl::ImageAdapt_MouseUp() { m_tb.Adapt->ShowPicture(PlotPic::Adapt, 0); }

void PlotControl::ImageToOriginal_Click() {
    const qint16 k = m_plotType;
    if (AdjustableKind(k)) {
        // The time range is fetched for every adjustable kind and handed over together with the
        // kind.
        const auto o = TimeOriginal();
        ToOriginalRange(k, Rec(k), o[0], o[1]);
        m_shift.Of(k) = 0;
        ResetHistory(k);
        DrawTraces();
        ShowAxisLimits();
    }
    ShowShiftPicture();
}

// ---- zoom buttons ----------------------------------------------------------------------

void PlotControl::ImageZoomX_MouseDown(qint16 Index) {
    if (PressZoomXFor(m_tb, Index)) ZoomX(Index == 1);
}

void PlotControl::ImageZoomX_MouseUp(qint16 Index) { ReleaseZoomXFor(m_tb, Index); }

// A zoom that ZoomKindRange refuses leaves no undo step and causes no redraw.
void PlotControl::ZoomX(bool zoomIn) {
    const qint16 k = m_plotType;
    if (!ZoomKindRange(k, Rec(k), zoomIn, m_cfg.MaxTimeSpan)) return;
    PushUndo(k);
    DrawTraces();
}

// ---- read-out, pan and rubber band ------------------------------------------------------

void PlotControl::hideLabelShowAxis() {
    if (!m_frame.ShowAxis->isHidden()) m_frame.ShowAxis->hide();
}

// Keeps the caption flush with the picture's right edge, so its width must be settled before its
// position. It runs on pointer moves, so most setters are skipped when the value is unchanged.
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
    // A picture at x 34 that is 400 wide and a caption 100 wide give 34 + 400 - 100 = 334.
    const int left = m_pic->x() + m_pic->width() - l->width();
    if (l->x() != left) l->move(left, l->y());
    if (l->isHidden()) l->show();
}

void PlotControl::ShowReadout(float X, float Y) {
    const qint16 k = m_plotType;
    PointerInput in = PlotPointerInput(k, m_linLog, X, Y, m_pic->size(), Rec(k), m_shift.Time,
                                       AdjustableKind(k) ? m_shift.Of(k) : 0, m_lang.Decimal);
    if (m_cfg.ReviewGrid) in.LogTimePxPerDb = 0.005;  // 200 dB over the picture height
    if (const auto caption = PointerReadout(in, m_t)) ShowLabel(*caption);
}

// Starts a drag only with a tool switched on, and zoom wins over shift. Without a drag, later
// moves just show the read-out.
void PlotControl::Pic_MouseDown(qint16, qint16, float X, float Y) {
    const qint16 k = m_plotType;
    if (!AdjustableKind(k)) return;
    m_pressX = X;
    m_pressY = Y;
    if (m_zoomTool) {
        AreaStart(X, Y);
    } else if (m_shiftTool) {
        // Time pans sideways and so follows X; the other kinds pan vertically.
        m_shiftAnchor = k == kTime ? X : Y;
        m_dragOn = true;
    }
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
        // The pending move must run while m_dragOn is still set, because AreaSelect ignores moves
        // once it is cleared.
        if (m_cfg.ReleaseEndsAtPointer && m_timer->Armed()) TimerDrag_Timer();
        m_dragOn = false;
        if (m_zoomTool) AreaEnd();
    }
    m_frame.ShowAxis->hide();
}

// Both band lines start at the press point. m_dragOn is set only at the end, so a range that
// cannot be drawn starts no drag.
void PlotControl::AreaStart(float X, float Y) {
    const qint16 k = m_plotType;
    const double w = m_pic->width(), h = m_pic->height();
    const QChar d = m_lang.Decimal;
    const RangeRecord& r = Rec(k);
    if (k == kTime) {
        if (!DrawableX(r, kTime) || w <= 0) return;
        m_area = {QLineF(X, 0, X, h), QLineF(X, 0, X, h)};
        // Pixels per millisecond: 400 pixels over 0 to 2 s give 0.2, and a press at X = 100 then
        // reads 100 / (0.2 * 1000) + 0 = 0.5 s.
        m_timeZoomScale = w / ((r.XMax - r.XMin) * 1000);
        const QString v = NumText(X / (m_timeZoomScale * 1000) + r.XMin, 5, d);
        ShowLabel("x0=" + v + "s; x1=" + v + "s");
    } else {
        if (!DrawableY(r, k) || h <= 0) return;
        m_area = {QLineF(0, Y, w, Y), QLineF(0, Y, w, Y)};
        const double kk = h / (r.YMax - r.YMin);
        const double zero = k == kMagn ? YToPixel(0, r, h) : r.YMax * kk;
        const double off = k == kMagn ? m_t.LabelOffsetY : m_shift.Of(k);
        // Kept in the transform because AreaSelect reads the scale and zero line back from it for
        // its level captions.
        m_t.PxPerUnitY = kk;
        m_t.ZeroPixelY = zero;
        const QString v = NumText((zero - Y - off * kk) / kk, 1, d);
        ShowLabel("y0=" + v + AxisUnit(k) + "; y1=" + v + AxisUnit(k));
    }
    m_areaVisible = true;
    m_dragOn = true;
    m_pic->update();
}

// Runs one move of a drag: it stretches the band if one is showing, otherwise it pans by the
// distance since the last applied move.
void PlotControl::AreaSelect(float X, float Y) {
    if (!m_dragOn) return;
    const qint16 k = m_plotType;
    if (!AdjustableKind(k)) return;
    const QChar d = m_lang.Decimal;
    if (m_zoomTool && m_areaVisible) {
        if (k == kTime) {
            const RangeRecord& r = Rec(kTime);
            // Orders the edges whichever way the pointer went: a press at 120 dragged to 80 gives
            // a = 80 and b = 120.
            const double a = X - m_pressX >= 0 ? m_pressX : X, b = X - m_pressX >= 0 ? X : m_pressX;
            m_area[0].setLine(a, m_area[0].y1(), a, m_area[0].y2());
            m_area[1].setLine(b, m_area[1].y1(), b, m_area[1].y2());
            const double s = m_timeZoomScale * 1000;
            ShowLabel("x0=" + NumText(a / s + r.XMin, 5, d) +
                      "s; x1=" + NumText(b / s + r.XMin, 5, d) + "s");
        } else {
            // Pixel rows grow downwards, so a is the upper edge and y0 shows the higher level.
            const double a = Y - m_pressY >= 0 ? m_pressY : Y, b = Y - m_pressY >= 0 ? Y : m_pressY;
            m_area[0].setLine(m_area[0].x1(), a, m_area[0].x2(), a);
            m_area[1].setLine(m_area[1].x1(), b, m_area[1].x2(), b);
            const double kk = m_t.PxPerUnitY, zero = m_t.ZeroPixelY;
            const double off = k == kMagn ? m_t.LabelOffsetY : m_shift.Of(k);
            // Both forms agree apart from rounding: zero 100, y 50, offset 2 and 10 pixels per
            // unit give (100 - 50 - 20) / 10 = 3 and 50 / 10 - 2 = 3.
            const auto level = [&](double y) {
                return m_cfg.BandOffsetInPixels ? (zero - y - off * kk) / kk
                                                : (zero - y) / kk - off;
            };
            ShowLabel("y0=" + NumText(level(a), 1, d) + AxisUnit(k) +
                      "; y1=" + NumText(level(b), 1, d) + AxisUnit(k));
        }
        m_pic->update();
        return;
    }
    if (!m_shiftTool) return;
    const double to = k == kTime ? X : Y;
    const auto step = PanStep(k, Rec(k), m_shiftAnchor, to, m_pic->height(), m_t);
    if (!step) return;
    m_shift.Of(k) += *step;
    // Time shows the total shift so far, the other kinds only the step just made.
    ShowLabel(k == kTime ? NumText(m_shift.Time, 3, d) + "ms" : NumText(*step, d) + AxisUnit(k));
    DrawTraces();
    ShowAxisLimits();
    // The anchor advances only after an applied step. Moves from 100 to 110 to 125 pan by 10 and
    // then 15 pixels, while a refused move is still counted in the next one.
    m_shiftAnchor = to;
}

// Zooms to the band, then hides it; the final update clears the lines even when the zoom was
// refused.
void PlotControl::AreaEnd() {
    if (!m_areaVisible) return;
    const bool time = m_plotType == kTime;
    ZoomArea(time ? m_area[0].x1() : m_area[0].y1(), time ? m_area[1].x1() : m_area[1].y1());
    m_areaVisible = false;
    m_pic->update();
}

// Uses the shift without checking the kind, relying on Pic_MouseDown to start a band only for an
// adjustable one. An undo step is added only when the zoom is accepted.
void PlotControl::ZoomArea(double a, double b) {
    const qint16 k = m_plotType;
    if (ZoomToArea(k, Rec(k), a, b, m_pic->size(), m_shift.Of(k), m_t)) {
        PushUndo(k);
        DrawTraces();
    }
}
