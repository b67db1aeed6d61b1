// eqwizard/plotengine/designplot.cpp — the design plot's drawing parts: scale colours, its
// ranges and curves, traces and the kind's scales, the segment line, where the drag handles stand
// after a redraw (EQ markers, correction points, cut-window edges), its automatic ranges.
#include "eqwizard/plotengine/designplot.h"

#include <QPainter>
#include <cmath>

#include "eqwizard/cursors/correctionpoint.h"
#include "eqwizard/cursors/markerhandle.h"
#include "eqwizard/cursors/verticaldragline.h"
#include "eqwizard/plotengine/plotgridview.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "eqwizard/plotengine/plotpicture.h"
#include "eqwizard/plotengine/plotraster.h"
#include "eqwizard/plotengine/plottoolbar.h"
#include "eqwizard/plotengine/plotwidgets.h"
#include "eqwizard/plotengine/traceselector.h"
#include "platform/color.h"
#include "platform/twips.h"
#include "platform/vbnum.h"

namespace M = PlotShared;
using namespace PlotCore;
using Platform::RoundHalfEven;

namespace {
const QColor kSegColour{255, 255, 0};
}  // namespace

// ---- layout ----------------------------------------------------------------------------

void DesignPlot::ApplyScaleColors(qint16 kind) {
    const quint32 c = M::TraceColors[kind == 0 ? 8 : 9];
    if (m_scaleEq->Colour() == c) return;
    m_scaleEq->SetColour(c);
    const std::span<MarkerHandle* const> markers(kind == 0 ? m_target.data() : m_targetPost.data(),
                                                 10);
    for (MarkerHandle* m : markers) {
        m->SetFillColor(0);
        m->SetBorderColor(c);
    }
}

// ---- redraw ----------------------------------------------------------------------------

PlotCore::RangeRecord& DesignPlot::Rec(qint16 kind) const {
    const auto i = std::size_t(m_plotIdx);
    switch (kind) {
        case kTime:
            return M::TimeRanges[i];
        case kUnwrap:
            return M::UnwrapRanges[i];
        case kGroupDly:
            return M::GroupDlyRanges[i];
        default:
            return M::MagnRanges[i];
    }
}

bool DesignPlot::TraceArrays(qint16 kind, qint16 trace, std::span<const double>& x,
                             std::span<const double>& y) const {
    const AeqResultCurveSet& c = M::AeqResultCurves;
    const bool lin = m_linLog[std::size_t(kind)] == 1;
    if (kind == kTime) {
        struct T {
            const std::vector<double>*t, *l, *d;
        };
        const T tab[5] = {{&c.IrTime, &c.IrLin, &c.IrDb},
                          {&c.IrcTime, &c.IrcLin, &c.IrcDb},
                          {&c.WinTime, &c.WinShape, &c.WinShape},
                          {&c.AeqTime, &c.AeqLin, &c.AeqDb},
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
    x = trace == 0 ? fIr : (trace == 1 || trace == 3 ? fIrc : fEq);
    using V = const std::vector<double>*;
    const V magn[10] = {&c.MagnIr,           &c.MagnIrc,   nullptr,      &c.MagnIrcs,
                        &c.MagnTarget,       &c.MagnAeq,   &c.MagnIrcEq, &c.MagnPostEq,
                        &c.MagnTargetPostEq, &c.MagnIrcsEq};
    const V phase[7] = {&c.PhaseIr,  &c.PhaseIrc,   nullptr,       &c.PhaseIrcs,
                        &c.PhaseAeq, &c.PhaseIrcEq, &c.PhaseIrcsEq};
    const V unwrap[7] = {&c.UnwrapIr,  &c.UnwrapIrc,   nullptr,        &c.UnwrapIrcs,
                         &c.UnwrapAeq, &c.UnwrapIrcEq, &c.UnwrapIrcsEq};
    const V gd[7] = {&c.GroupDlyIr,  &c.GroupDlyIrc,   nullptr,          &c.GroupDlyIrcs,
                     &c.GroupDlyAeq, &c.GroupDlyIrcEq, &c.GroupDlyIrcsEq};
    V v = nullptr;
    if (kind == kMagn && trace >= 0 && trace <= 9)
        v = magn[trace];
    else if (trace >= 0 && trace <= 6)
        v = kind == kPhase ? phase[trace] : (kind == kUnwrap ? unwrap[trace] : gd[trace]);
    if (!v) return false;
    y = *v;
    return true;
}

void DesignPlot::DrawTrace(qint16 trace, std::span<const double> y, std::span<const double> x,
                           quint32 colour) {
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
        a.YScale = float(h / 2);
        a.YOrigin = float(h * 9 / 12);
        RasterPolyline(m_image, m_mapper.MapPoints(a), pen, penWidth);
        return;
    }
    if (k == kTime && trace == 2 && m_linLog[kTime] == 0) {  // the window shape, in dB
        converted.resize(y.size());
        for (std::size_t i = 0; i < y.size(); ++i) converted[i] = 20 * SafeLog10(std::abs(y[i]));
        y = converted;
    }
    if (!TraceMapArgs(k, m_linLog[std::size_t(k)], Rec(kTime), Rec(k), m_shift, x, y, m_t, a))
        return;
    RasterPolyline(m_image, m_mapper.MapPoints(a), pen, penWidth);
    if (k == kTime) PlaceWindowEdges();
}

void DesignPlot::ShowScalesByKind(bool drawCurve) {
    const auto& tab = m_traces.Kind(kMagn).Table;
    bool inner = false;
    const auto rowsOk = [this](bool post) {
        if (!m_rows) return false;
        const eqwizard::GridRows& t = post ? m_rows->PostEqRows : m_rows->TargetPeqRows;
        const eqwizard::GridRow* r0 = RowAt(t, 0);
        return t.LastRow >= 0 && r0 && r0->RowEnabled && AnyRowSelected(post);
    };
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
        if (drawCurve && !m_hLines.empty()) {
            const auto& c = M::AeqResultCurves;
            DrawTrace(255, c.CorrMagnCurve,
                      m_linLog[std::size_t(m_plotType)] == 1 ? c.FreqEqLin : c.FreqEqLog,
                      kCorrCurveColour);
        }
        SetVisible(m_scalePct, true);
        const int left = inner ? m_scaleEq->x() + m_scaleEq->width() + 4 : 2;
        if (m_scalePct->x() != left) m_scalePct->move(left, m_scalePct->y());
    } else {
        SetVisible(m_scalePct, false);
    }
}

void DesignPlot::RenderMarks(QPainter& p) const {
    if (m_lineSegVisible) {
        p.setPen(QPen(kSegColour, 3));
        p.drawLine(m_lineSeg);
    }
}

// ---- where the handles stand after a redraw --------------------------------------------

void DesignPlot::PlaceWindowEdges() {
    const RangeRecord& r = Rec(kTime);
    for (int i = 0; i < 2; ++i) {
        const double t = i == 0 ? M::IrCutStart : M::IrCutStop;
        const float x =
            float(PlotTransform::TimeToX(t, r.XMin, r.XMax, m_shift.Time, m_t.PicWidth));
        PlaceWindowEdge(i, x);
    }
}

void DesignPlot::PlaceWindowEdge(int i, float x) {
    const int left = int(std::lround(x - m_halfWidthWindow));
    m_windowX[std::size_t(i)] = float(left) + m_halfWidthWindow;
    m_windowHeld[std::size_t(i)] =
        PlaceLineHeld(m_dragWindow[std::size_t(i)], left, m_windowX[std::size_t(i)], 0);
}

int DesignPlot::PlaceLineHeld(VerticalDragLine* l, double left, double lineX, int top) {
    // A line on the axis near one of its ends would leave part of its grab arrow outside the
    // picture: the control is held inside. A line off the axis stays where it is, out of sight.
    const int at = int(std::lround(left));
    const int room = m_pic->width() - l->width();
    const bool onAxis = lineX >= -0.5 && lineX <= m_pic->width() + 0.5;
    const int shown = onAxis && room >= 0 ? qBound(0, at, room) : at;
    MoveTo(l, QPointF(shown, top));
    l->SetLineX(int(std::lround(lineX)) - shown);
    return at - shown;
}

double DesignPlot::FreqToPixelX(double f) {
    const qint16 ll = m_linLog[std::size_t(qBound(0, int(m_plotType), 5))];
    if (ll != 0 && ll != 1) return 0;
    m_t.PxPerUnitX = m_t.PicWidth * (ll == 0 ? m_t.XLogSpanInv : m_t.XLinSpanInv);
    return RoundHalfEven(m_t.FreqToX(f, ll, m_t.PicWidth));
}

bool DesignPlot::FamilyTraceShown(bool post) const {
    const auto& tab = m_traces.Kind(kMagn).Table;
    const std::size_t t = post ? 7 : 4;
    return t < tab.size() && tab[t].Shown != 0;
}

bool DesignPlot::AnyRowSelected(bool post) const {
    if (!m_rows) return false;
    const eqwizard::GridRows& t = post ? m_rows->PostEqRows : m_rows->TargetPeqRows;
    for (int i = 0; i < 10; ++i)
        if (const eqwizard::GridRow* r = RowAt(t, i); r && r->RowSelected) return true;
    return false;
}

void DesignPlot::RaiseLegend() {
    m_legend->raise();
    for (auto* arr : {&m_smooth, &m_smoothPhase, &m_corrMagn, &m_corrPhase, &m_dragWindow})
        for (VerticalDragLine* l : *arr) l->raise();
}

void DesignPlot::ShowMarker(MarkerHandle* m, bool show) {
    if (m->isHidden() != show) return;
    m->setVisible(show);
    if (show) {
        m->raise();
        RaiseLegend();
    }
}

void DesignPlot::MoveMarker(bool post, int i, QPointF topLeft) {
    if (MarkerPos(post, i).x() != topLeft.x()) m_markerFreq[post ? 1 : 0][std::size_t(i)] = NAN;
    MarkerPos(post, i) = topLeft;
    MoveTo(Marker(post, i), topLeft);
}

void DesignPlot::ShowCursor(bool fmode) { ShowCursorFamily(false, fmode); }
void DesignPlot::ShowCursorPost(bool fmode) { ShowCursorFamily(true, fmode); }

void DesignPlot::ShowCursorFamily(bool post, bool fmode) {
    const std::span<MarkerHandle* const> markers(post ? m_targetPost.data() : m_target.data(), 10);
    const auto hideAll = [&] {
        for (int i = 0; i < 10; ++i) ShowMarker(markers[std::size_t(i)], false);
    };
    if (m_plotType != kMagn) {
        hideAll();
        return;
    }
    if (!FamilyTraceShown(post) || !AnyRowSelected(post)) {
        hideAll();
        ShowScalesByKind(false);
        return;
    }
    ShowScalesByKind(false);
    const eqwizard::GridRows& t = post ? m_rows->PostEqRows : m_rows->TargetPeqRows;
    const auto& bands = post ? m_rows->PostEqBands : m_rows->TargetPeqBands;
    const quint32 colour = M::TraceColors[post ? 9 : 8];
    for (int i = 0; i < 10; ++i) {
        const eqwizard::GridRow* r = RowAt(t, i);
        if (fmode && r && r->RowAdded == -1 && r->RowEnabled == -1) {
            SetCursorFamily(post, qint16(i), bands[std::size_t(i)].Freq,
                            bands[std::size_t(i)].Gain);
            ShowMarker(markers[std::size_t(i)], true);
        } else {
            ShowMarker(markers[std::size_t(i)], false);
        }
        markers[std::size_t(i)]->SetFillColor(r && r->RowSelected ? colour : 0);
    }
}

void DesignPlot::SetCursorFamily(bool post, qint16 n, double f, double g) {
    if (n < 0 || n > 9) return;
    const double h = m_halfWidthTarget;
    MoveMarker(post, n, QPointF(FreqToPixelX(f) - h, m_t.GainToPixelY(g) - h));
    m_markerFreq[post ? 1 : 0][std::size_t(n)] = f;
    Marker(post, n)->raise();
    RaiseLegend();
}

void DesignPlot::UpdateCorrPoint(int i, bool phase) {
    const eqwizard::GridRow* r =
        m_rows ? RowAt(phase ? m_rows->PhaseCorrActive() : m_rows->MagnCorrActive(), i) : nullptr;
    SetVisible(phase ? m_corrCurPhase[std::size_t(i)] : m_corrCur[std::size_t(i)],
               r && r->RowAdded == -1 && r->RowEnabled == -1);
}

void DesignPlot::HideCorrPoint(int i, bool phase) {
    SetVisible(phase ? m_corrCurPhase[std::size_t(i)] : m_corrCur[std::size_t(i)], false);
}

// ---- automatic and starting ranges -----------------------------------------------------

std::array<double, 2> DesignPlot::TimeOriginal() const { return {M::IrFirstTime, M::IrLastTime}; }

bool DesignPlot::AdaptKindRange(qint16 k) {
    switch (k) {
        case kTime:
            // Before the first response both times are 0: the range stays.
            SetRangeX(Rec(k), k, M::IrFirstTime, M::IrLastTime);
            return true;
        case kMagn: {
            const auto a = M::AutoRangeY();
            double lo = RoundHalfEven(a.MinDb - 1), hi = RoundHalfEven(a.MaxDb + 1);
            if (hi <= lo) lo = -15, hi = 15;  // no trace above its start values
            SetRangeY(Rec(k), k, lo, hi);
            return true;
        }
        case kUnwrap:
            M::CheckMinMaxPlotUnWrap();
            return true;
        case kGroupDly:
            M::CheckMinMaxPlotGroupDly();
            return true;
        default:
            return false;
    }
}
