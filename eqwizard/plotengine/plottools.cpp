// eqwizard/plotengine/plottools.cpp — the plot's tools: typed limits, zoom history, zoom / shift
// switches, adapt and back-to-start, zoom buttons, rubber band and pan.
#include "eqwizard/plotengine/plottools.h"

#include <QLineEdit>
#include <QWidget>

#include "eqwizard/plotengine/axisentry.h"
#include "eqwizard/plotengine/plotimages.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "eqwizard/plotengine/plotnumber.h"
#include "eqwizard/plotengine/plotreadout.h"
#include "platform/msgbox.h"
#include "platform/vbnum.h"

using namespace PlotCore;
using Platform::RoundHalfEven;

// Carries out what the user does with a plot's toolbar, limit boxes and mouse, working on the
// plot's own state through the references and callbacks in m_plot. Build must run before the
// toolbar is used, as the pointers in m_tb are null until then. Most changes follow one path:
// alter the kind's range record, record it in the zoom history, redraw, and refresh the limit
// boxes. On the picture, PictureDown starts a band or a pan, PictureDrag moves it and PictureUp
// turns a band into a range. The language object is held by reference and must outlive this one.
PlotTools::PlotTools(PlotToolOptions options, const PlotLanguage& lang, PlotToolTarget target)
    : m_opt(options), m_lang(lang), m_plot(std::move(target)) {}

void PlotTools::Build(QWidget* parent, QWidget* picture) {
    m_pic = picture;
    // The toolbar has to exist before Connect reads its pointers. Passing this as the filter is
    // what brings the limit boxes' events to eventFilter.
    m_tb = BuildPlotToolbar(parent, this);
    Connect();
}

void PlotTools::Connect() {
    for (int i = 0; i < 2; ++i) {
        const auto idx = std::size_t(i);
        const auto index = qint16(i);
        connect(m_tb.LinLog[idx], &PlotImage::Click, this, [this, index] { LinLogClick(index); });
        // Zoom, undo/redo and adapt act on the press; their release merely restores the picture.
        // The scale, tool and back-to-start buttons act on the click.
        connect(m_tb.ZoomX[idx], &PlotImage::MouseDown, this, [this, index] { ZoomXDown(index); });
        connect(m_tb.ZoomX[idx], &PlotImage::MouseUp, this, [this, index] { ZoomXUp(index); });
        connect(m_tb.UndoRedo[idx], &PlotImage::MouseDown, this,
                [this, index] { UndoRedoDown(index); });
        connect(m_tb.UndoRedo[idx], &PlotImage::MouseUp, this, &PlotTools::UndoRedoUp);
    }
    connect(m_tb.Zoom, &PlotImage::Click, this, &PlotTools::ZoomClick);
    connect(m_tb.Shift, &PlotImage::Click, this, &PlotTools::ShiftClick);
    connect(m_tb.ToOriginal, &PlotImage::Click, this, &PlotTools::ToOriginalClick);
    connect(m_tb.Adapt, &PlotImage::MouseDown, this, &PlotTools::AdaptDown);
    connect(m_tb.Adapt, &PlotImage::MouseUp, this, &PlotTools::AdaptUp);
}

bool PlotTools::eventFilter(QObject* o, QEvent* e) {
    if (FilterAxisBoxEvent(
            m_tb, o, e, [this](qint16 i) { AxisLimitLeft(i); },
            [this](qint16 i, qint16& code) { AxisLimitKey(i, code); }))
        return true;
    return QObject::eventFilter(o, e);
}

// Changes the flags alone: the buttons keep their pictures until InitToolbar draws them from the
// flags, and nothing is repainted here.
void PlotTools::Reset() {
    m_zoomTool = m_shiftTool = false;
    m_areaVisible = false;
}

// ---- typed limits -----------------------------------------------------------------------

void PlotTools::ShowAxisLimits() {
    const qint16 k = m_plot.Kind;
    // The pan offset is asked for adjustable kinds only; any other kind passes 0.
    ShowAxisLimitsFor(m_tb, k, m_plot.Range(k), AdjustableKind(k) ? m_plot.Shift.Of(k) : 0,
                      m_lang.Decimal);
}

void PlotTools::WrongValue() {
    if (m_opt.LanguageWrongValue)
        Platform::MsgBox(m_lang.GetLangText(QStringLiteral("StrWrongValue")),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         m_lang.GetLangText(QStringLiteral("StrPLOT")));
    else
        Platform::MsgBox(" Wrong value", Platform::MsgButtons::Ok, Platform::MsgIcon::None, "PLOT");
    // Puts the limits in force back into the boxes, so the refused entry does not stay visible.
    ShowAxisLimits();
}

// Leaving a box without Enter discards what was typed, as both boxes are filled again from the
// stored range. The index is therefore not needed.
void PlotTools::AxisLimitLeft(qint16) { ShowAxisLimits(); }

void PlotTools::AxisLimitKey(qint16 Index, qint16& KeyAscii) {
    // Returning with the code unchanged lets the box type the key itself, without judging it.
    if (m_fillingControls) return;
    switch (ClassifyAxisKey(KeyAscii, m_lang.DecimalComma())) {
        case AxisKey::Pass:
        case AxisKey::Replaced:
            return;
        case AxisKey::Enter:
            if (m_opt.EnterClearsKey) KeyAscii = 0;
            ConfirmAxisLimit(Index);
            return;
        case AxisKey::Refused:
            // Code 0 tells FilterAxisBoxEvent to swallow the key, so a typed 'x' does not reach
            // the box and the message follows.
            KeyAscii = 0;
            WrongValue();
            return;
    }
}

void PlotTools::ConfirmAxisLimit(qint16 Index) {
    using Echo = PlotToolOptions::EntryEcho;
    const qint16 k = m_plot.Kind;
    if (k == kPhase) {
        ShowAxisLimits();
        return;
    }
    if (!AdjustableKind(k) || Index < 0 || Index > 1) return;
    RangeRecord& r = m_plot.Range(k);
    // The limit opposite the typed one, against which the entry is checked: for Index 0 the
    // maximum, for Index 1 the minimum.
    const double other =
        k == kTime ? (Index == 0 ? r.XMax : r.XMin) : (Index == 0 ? r.YMax : r.YMin);
    const auto res =
        ConfirmAxisEntry(k, Index, {m_tb.TextAxisLimit[0]->text(), m_tb.TextAxisLimit[1]->text()},
                         other, m_lang.Decimal);
    if (!res) {
        WrongValue();
        return;
    }
    if (m_opt.Echo == Echo::TypedBox)
        m_tb.TextAxisLimit[std::size_t(Index)]->setText(res->Boxes[std::size_t(Index)]);
    double stored = res->Stored;
    if (k == kTime && m_opt.TimeEntryHundredths) {
        // Whole hundredths of a second; a limit that lands on the other one keeps a step's gap.
        stored = RoundHalfEven(stored, 2);
        // With the minimum at 0.02, a typed maximum of 0.023 rounds to 0.02 and is moved to 0.03.
        // The 1e-12 allows for binary rounding, where 0.03 - 0.02 comes out slightly below 0.01
        // and would otherwise count as too close.
        if (Index == 1 && stored - other < 0.01 - 1e-12) stored = other + 0.01;
        if (Index == 0 && other - stored < 0.01 - 1e-12) stored = other - 0.01;
    }
    const double lo = Index == 0 ? stored : (k == kTime ? r.XMin : r.YMin);
    const double hi = Index == 0 ? (k == kTime ? r.XMax : r.YMax) : stored;
    // A refusal leaves before the pan offset and the history are touched.
    if (!SetKindRange(r, k, lo, hi)) {
        WrongValue();
        return;
    }
    // The typed limits are meant as shown, so the pan ends. This must precede PushUndo, which
    // refills the boxes using the offset and would show the limits still shifted by the old pan.
    m_plot.Shift.Of(k) = 0;
    PushUndo(k);
    m_plot.Redraw();
    // Comes last because PushUndo has already written the boxes from the stored range; an earlier
    // echo would be overwritten.
    if (m_opt.Echo == Echo::BothAfterRedraw)
        for (int i = 0; i < 2; ++i)
            m_tb.TextAxisLimit[std::size_t(i)]->setText(res->Boxes[std::size_t(i)]);
}

// ---- zoom history ----------------------------------------------------------------------

void PlotTools::ResetHistory(qint16 kind) { m_hist.Reset(kind, m_plot.Range(kind)); }

// Starts the history of the four listed kinds from their present ranges. Phase is left out: its
// range tools are switched off.
void PlotTools::ReInitUndo() {
    for (qint16 k : {kTime, kMagn, kUnwrap, kGroupDly}) ResetHistory(k);
    ShowAxisLimits();
}

// Call it after the range has changed, since it is the new range that is recorded. It refreshes
// the boxes but leaves the redraw to the caller.
void PlotTools::PushUndo(qint16 kind) {
    m_hist.Push(kind, m_plot.Range(kind));
    ShowAxisLimits();
}

void PlotTools::UndoRedoDown(qint16 Index) {
    if (!PressUndoRedoFor(m_tb, Index)) return;
    const qint16 k = m_plot.Kind;
    // The pressed picture is already shown, so a button with no step left still reacts to the
    // mouse, but the plot is not redrawn.
    if (!m_hist.Step(k, Index == 0, m_plot.Range(k))) return;
    m_plot.Redraw();
    ShowAxisLimits();
}

void PlotTools::UndoRedoUp() { ReleaseUndoRedoFor(m_tb); }

// ---- toolbar ---------------------------------------------------------------------------

void PlotTools::ApplyKind() {
    const qint16 k = m_plot.Kind;
    // The check keeps a kind outside 0 to 4 from indexing the scale array; the buttons then keep
    // their last pictures.
    if (k >= 0 && k <= 4) ShowLinLogFor(m_tb, m_plot.LinLog[std::size_t(k)]);
    InitToolbar();
}

void PlotTools::InitToolbar() {
    InitToolbarFor(m_tb, m_plot.Kind, m_lang.Language, m_zoomTool, m_shiftTool);
    ShowAxisLimits();
}

void PlotTools::ShowShiftPicture() { ShowShiftPictureFor(m_tb, m_plot.Kind, m_shiftTool); }

void PlotTools::ZoomClick() { ClickToolFor(m_tb, m_plot.Kind, true, m_zoomTool, m_shiftTool); }

void PlotTools::ShiftClick() { ClickToolFor(m_tb, m_plot.Kind, false, m_zoomTool, m_shiftTool); }

void PlotTools::LinLogClick(qint16 Index) {
    const qint16 k = m_plot.Kind;
    if (k < 0 || k > 5 || Index < 0 || Index > 1) return;
    // Runs while the old scale is still stored; its counterpart runs once the plot is redrawn in
    // the new one. Index itself is the stored flag, 0 for log and 1 for linear.
    m_plot.BeforeScaleSwitch();
    m_plot.LinLog[std::size_t(k)] = Index;
    ShowLinLogFor(m_tb, Index);
    m_plot.Redraw();
    m_plot.AfterScaleSwitch();
}

// ---- adapt and back-to-start -----------------------------------------------------------

void PlotTools::AdaptDown() {
    m_tb.Adapt->ShowPicture(PlotPic::Adapt, 1);
    const qint16 k = m_plot.Kind;
    // AdaptRange is not called at all for a kind that is not adjustable. If it reports no range,
    // the offset and history stay as they were.
    if (!AdjustableKind(k) || !m_plot.AdaptRange(k)) return;
    m_plot.Shift.Of(k) = 0;
    ResetHistory(k);  // seeded after the range is set
    m_plot.Redraw();
    // Needed here because ResetHistory, unlike PushUndo, does not refresh the boxes.
    ShowAxisLimits();
}

void PlotTools::AdaptUp() { m_tb.Adapt->ShowPicture(PlotPic::Adapt, 0); }

void PlotTools::ToOriginalClick() {
    const qint16 k = m_plot.Kind;
    if (AdjustableKind(k)) {
        const auto o = m_plot.TimeOriginal();
        ToOriginalRange(k, m_plot.Range(k), o[0], o[1]);
        m_plot.Shift.Of(k) = 0;
        ResetHistory(k);
        m_plot.Redraw();
        ShowAxisLimits();
    }
    ShowShiftPicture();
}

// ---- zoom buttons ----------------------------------------------------------------------

void PlotTools::ZoomXDown(qint16 Index) {
    if (PressZoomXFor(m_tb, Index)) ZoomX(Index == 1);
}

void PlotTools::ZoomXUp(qint16 Index) { ReleaseZoomXFor(m_tb, Index); }

void PlotTools::ZoomX(bool zoomIn) {
    const qint16 k = m_plot.Kind;
    // A zoom that is refused adds no history entry and causes no redraw. MaxTimeSpan is the bound
    // for zooming out on the time kind.
    if (!ZoomKindRange(k, m_plot.Range(k), zoomIn, m_opt.MaxTimeSpan)) return;
    PushUndo(k);
    m_plot.Redraw();
}

// ---- rubber band and pan ----------------------------------------------------------------

bool PlotTools::PictureDown(float X, float Y) {
    const qint16 k = m_plot.Kind;
    if (!AdjustableKind(k)) return false;
    m_pressX = X;
    m_pressY = Y;
    if (m_zoomTool) return AreaStart(X, Y);
    if (m_shiftTool) {
        // A pan follows one axis, so only that coordinate is remembered: X for time, Y for the
        // rest.
        m_shiftAnchor = k == kTime ? X : Y;
        return true;
    }
    return false;
}

bool PlotTools::AreaStart(float X, float Y) {
    const qint16 k = m_plot.Kind;
    const double w = m_pic->width(), h = m_pic->height();
    const QChar d = m_lang.Decimal;
    const RangeRecord& r = m_plot.Range(k);
    PlotTransform& t = m_plot.Transform;
    if (k == kTime) {
        // Tested before the divisions below, which need a usable range and a picture with some
        // width.
        if (!DrawableX(r, kTime) || w <= 0) return false;
        m_area = {QLineF(X, 0, X, h), QLineF(X, 0, X, h)};
        // Pixels per millisecond, while the range is in seconds. A picture 800 wide over 0 to 0.5
        // s gives 800 / 500 = 1.6; a press at X 400 then reads 400 / 1600 = 0.25 s.
        m_timeZoomScale = w / ((r.XMax - r.XMin) * 1000);
        const QString v = NumText(X / (m_timeZoomScale * 1000) + r.XMin, 5, d);
        m_plot.Caption("x0=" + v + "s; x1=" + v + "s");
    } else {
        if (!DrawableY(r, k) || h <= 0) return false;
        m_area = {QLineF(0, Y, w, Y), QLineF(0, Y, w, Y)};
        const double kk = h / (r.YMax - r.YMin);
        const double zero = k == kMagn ? YToPixel(0, r, h) : r.YMax * kk;
        const double off = k == kMagn ? t.LabelOffsetY : m_plot.Shift.Of(k);
        // Kept in the plot's transform so that PictureDrag reads its levels with the same scale.
        // With height 400 and a range of -60 to 20, the scale is 5 pixels per unit; for a kind
        // other than magnitude, zero lies at 100, and Y 200 without offset reads -20.
        t.PxPerUnitY = kk;
        t.ZeroPixelY = zero;
        const QString v = NumText((zero - Y - off * kk) / kk, 1, d);
        m_plot.Caption("y0=" + v + AxisUnit(k) + "; y1=" + v + AxisUnit(k));
    }
    m_areaVisible = true;
    m_pic->update();
    return true;
}

void PlotTools::PictureDrag(float X, float Y) {
    const qint16 k = m_plot.Kind;
    if (!AdjustableKind(k)) return;
    const QChar d = m_lang.Decimal;
    PlotTransform& t = m_plot.Transform;
    if (m_zoomTool && m_areaVisible) {
        if (k == kTime) {
            const RangeRecord& r = m_plot.Range(kTime);
            // Sorts the press and the present place, so the first line stays left of the second
            // even when dragging backwards: pressed at 300 and now at 250 gives a 250 and b 300.
            const double a = X - m_pressX >= 0 ? m_pressX : X, b = X - m_pressX >= 0 ? X : m_pressX;
            m_area[0].setLine(a, m_area[0].y1(), a, m_area[0].y2());
            m_area[1].setLine(b, m_area[1].y1(), b, m_area[1].y2());
            const double s = m_timeZoomScale * 1000;
            m_plot.Caption("x0=" + NumText(a / s + r.XMin, 5, d) +
                           "s; x1=" + NumText(b / s + r.XMin, 5, d) + "s");
        } else {
            const double a = Y - m_pressY >= 0 ? m_pressY : Y, b = Y - m_pressY >= 0 ? Y : m_pressY;
            m_area[0].setLine(m_area[0].x1(), a, m_area[0].x2(), a);
            m_area[1].setLine(m_area[1].x1(), b, m_area[1].x2(), b);
            const double kk = t.PxPerUnitY, zero = t.ZeroPixelY;
            const double off = k == kMagn ? t.LabelOffsetY : m_plot.Shift.Of(k);
            const auto level = [&](double y) {
                // With zero at 100, y 200, 5 pixels per unit and an offset of 3, the pixel form
                // gives (100 - 200 - 15) / 5 = -23 and the other -20 - 3 = -23.
                return m_opt.BandOffsetInPixels ? (zero - y - off * kk) / kk
                                                : (zero - y) / kk - off;
            };
            m_plot.Caption("y0=" + NumText(level(a), 1, d) + AxisUnit(k) +
                           "; y1=" + NumText(level(b), 1, d) + AxisUnit(k));
        }
        m_pic->update();
        return;
    }
    if (!m_shiftTool) return;
    const double to = k == kTime ? X : Y;
    const auto step = PanStep(k, m_plot.Range(k), m_shiftAnchor, to, m_pic->height(), t);
    // The anchor stays put when there is no step, so the next move is still measured from the old
    // place.
    if (!step) return;
    m_plot.Shift.Of(k) += *step;
    // Time shows the total offset so far, the other kinds just this move's step.
    m_plot.Caption(k == kTime ? NumText(m_plot.Shift.Time, 3, d) + "ms"
                              : NumText(*step, d) + AxisUnit(k));
    m_plot.Redraw();
    ShowAxisLimits();
    // Moved on after the step is applied; otherwise the next move would count the same distance
    // again.
    m_shiftAnchor = to;
}

// Only a band needs work on release, as a pan has already been applied during the drag. The band
// is removed whether or not ZoomArea accepts it.
void PlotTools::PictureUp() {
    if (!m_zoomTool || !m_areaVisible) return;
    const bool time = m_plot.Kind == kTime;
    ZoomArea(time ? m_area[0].x1() : m_area[0].y1(), time ? m_area[1].x1() : m_area[1].y1());
    m_areaVisible = false;
    m_pic->update();
}

// Takes pixel positions in ascending order, as PictureDrag sorted them. A press released without a
// drag gives two equal values, since AreaStart puts both lines at the same place. A refused band
// leaves no history entry.
void PlotTools::ZoomArea(double a, double b) {
    const qint16 k = m_plot.Kind;
    if (ZoomToArea(k, m_plot.Range(k), a, b, m_pic->size(), m_plot.Shift.Of(k), m_plot.Transform)) {
        PushUndo(k);
        m_plot.Redraw();
    }
}
