// eqwizard/plotengine/cutwindowhandles.cpp — the cut window's edge lines: placing, press, drag,
// release and their caption.
#include "eqwizard/plotengine/cutwindowhandles.h"

#include <algorithm>
#include <cmath>

#include "eqwizard/cursors/verticaldragline.h"
#include "eqwizard/plotengine/designhandlehost.h"
#include "eqwizard/plotengine/plotnumber.h"
#include "eqwizard/plotengine/plotpicture.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/plotengine/plotwidgets.h"
#include "platform/vbnum.h"

using namespace PlotCore;
using Platform::RoundHalfEven;

CutWindowHandles::CutWindowHandles(DesignHandleHost& host, std::array<VerticalDragLine*, 2> lines)
    : m_host(host), m_lines(lines) {}

// The first line's width serves for both, and PlaceEdge depends on it to turn an edge's column
// into a widget's left.
void CutWindowHandles::Reset() { m_halfWidth = float(m_lines[0]->width()) / 2; }

void CutWindowHandles::Layout(int picHeight) {
    for (auto* l : m_lines) {
        l->SetHeightPx(picHeight);
        if (l->y() != 0) l->move(l->x(), 0);
    }
}

void CutWindowHandles::Show(bool shown) {
    for (auto* l : m_lines) SetVisible(l, shown);
}

// Works from the shared times and not from earlier columns, so pixel rounding does not build up
// over redraws.
void CutWindowHandles::PlaceEdges() {
    const RangeRecord& r = m_host.HandleRange(kTime);
    const double width = m_host.HandleTransform().PicWidth;
    for (int i = 0; i < 2; ++i) {
        const double t = i == 0 ? m_host.Views().IrCutStart : m_host.Views().IrCutStop;
        PlaceEdge(
            i, float(PlotTransform::TimeToX(t, r.XMin, r.XMax, m_host.HandleTimeShift(), width)));
    }
}

void CutWindowHandles::PlaceEdge(int i, float x) {
    // The left is rounded first and the column derived from it, so the two agree. With half width
    // 8, x = 3 gives left -5 and column 3; in a wide enough picture the widget is then held at 0
    // and m_held becomes -5.
    const int left = int(std::lround(x - m_halfWidth));
    m_edgeX[std::size_t(i)] = float(left) + m_halfWidth;
    m_held[std::size_t(i)] = PlaceLineHeld(m_lines[std::size_t(i)], m_host.HandlePicture()->width(),
                                           left, m_edgeX[std::size_t(i)], 0);
}

QString CutWindowHandles::Caption() const {
    // Times are kept in seconds and shown in milliseconds: 0.005 and 0.125 give 5, 125 and a
    // length of 120.
    const QChar d = m_host.HandleDecimal();
    return "x0=" + NumText(m_start * 1000, d) + "ms; x1=" + NumText(m_stop * 1000, d) +
           "ms; Lenght=" + NumText((m_stop - m_start) * 1000, d) + "ms";
}

float CutWindowHandles::HeldTwips(int heldPx) const {
    return float(heldPx) / float(m_host.HandlePixelsPerTwip().x());
}

void CutWindowHandles::Down(qint16 Index, float mX) {
    if (m_host.HandleKind() != kTime) return;
    const RangeRecord& r = m_host.HandleRange(kTime);
    const int width = m_host.HandlePicture()->width();
    // Guards the divisions by the range and by the scale below. After an early return the drag is
    // not switched on, so Drag and Up ignore this press.
    if (!DrawableX(r, kTime) || width <= 0) return;
    const double s = width / (r.XMax - r.XMin);
    // Time at the picture's column 0, in seconds; the shift is divided by 1000 to match. A time t
    // then stands at column (t - o) * s.
    const double o = r.XMin - m_host.HandleTimeShift() / 1000;
    HandleDrag drag = m_host.Drag();
    m_scale = s;
    m_lastX = mX;
    // Takes out the widget's displacement at the press; Drag does the same with the current one,
    // so a line held at the border does not make the edge jump.
    drag.PressX = mX - HeldTwips(m_held[std::size_t(Index)]);
    const double here = o + m_edgeX[std::size_t(Index)] / s;
    if (Index == 0) {
        m_start = RoundHalfEven(here, 6);
        m_stop = RoundHalfEven(m_host.Views().IrCutStop, 6);
        // The start stays at least 2 ms before IrRefTime and the stop at least 2 ms after it: with
        // 0.010 s the start ends at 0.008 and the stop begins at 0.012. The outer limits are the
        // response's ends, cut to -0.1 and 0.5 s.
        m_limHigh = (m_host.Views().IrRefTime - 0.002 - o) * s;
        m_limLow = (std::max(m_host.Views().IrFirstTime, -0.1) - o) * s;
    } else {
        m_stop = RoundHalfEven(here, 6);
        m_start = RoundHalfEven(m_host.Views().IrCutStart, 6);
        m_limLow = (m_host.Views().IrRefTime + 0.002 - o) * s;
        m_limHigh = (std::min(m_host.Views().IrLastTime, 0.5) - o) * s;
    }
    m_linePos = m_edgeX[std::size_t(Index)];
    drag.On = true;
    m_host.ShowReadout(Caption());
}

void CutWindowHandles::Drag(qint16 Index, float X) {
    HandleDrag drag = m_host.Drag();
    if (!drag.On || X == m_lastX || m_scale <= 0) return;
    m_lastX = X;
    const float ppTwX = float(m_host.HandlePixelsPerTwip().x());
    float pos = m_linePos + (X - HeldTwips(m_held[std::size_t(Index)]) - drag.PressX) * ppTwX;
    const float lo = float(m_limLow), hi = float(m_limHigh);
    if (Index == 0) {
        // The order matters if the limits cross, as when IrRefTime lies within 2 ms of an end of
        // the response: the limit applied last wins, which for either edge is the outer one.
        if (hi < pos) pos = hi;
        if (lo > pos) pos = lo;
    } else {
        if (lo > pos) pos = lo;
        if (hi < pos) pos = hi;
    }
    const RangeRecord& r = m_host.HandleRange(kTime);
    const double o = r.XMin - m_host.HandleTimeShift() / 1000, s = m_scale;
    double t = RoundHalfEven(o + pos / s, 6);
    if (Index == 0) {
        // The edge is also kept on the visible time axis, at its left end here and at its right
        // end for the stop.
        if (o > t) t = o;
        m_start = t;
        m_host.Views().IrCutStart = t;
    } else {
        const double end = r.XMax - m_host.HandleTimeShift() / 1000;
        if (end < t) t = end;
        m_stop = t;
        m_host.Views().IrCutStop = t;
    }
    // Recomputed from the rounded, limited time, so the next step starts from the time actually
    // stored. It keeps the pixel fraction that PlaceEdge rounds away.
    m_linePos = float((t - o) * s);
    PlaceEdge(Index, m_linePos);
    m_host.ShowReadout(Caption());
    emit Moved(float(m_start), float(m_stop));
}

void CutWindowHandles::Up() {
    HandleDrag drag = m_host.Drag();
    if (!drag.On) return;  // the press was ignored (not the time plot)
    m_host.HideReadout();
    drag.On = false;
    // Repeats the final times once the shared drag flag is off.
    emit Moved(float(m_start), float(m_stop));
}
