// eqwizard/plotengine/designplotmarkers.cpp — the design plot's cut window lines and its EQ-target
// and post-EQ markers: press, drag and release, set and focus calls; picture column to frequency.
#include <cmath>

#include "eqwizard/cursors/markerhandle.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "eqwizard/plotengine/plotnumber.h"
#include "eqwizard/plotengine/plotpicture.h"
#include "platform/vbnum.h"

namespace M = PlotShared;
using namespace PlotCore;
using Platform::RoundHalfEven;

// ---- IR cut window ---------------------------------------------------------------------

QString DesignPlot::IrCutCaption() const {
    // The two values are in seconds and shown in milliseconds: 0.0015 and 0.004 give 1.5, 4 and a
    // length of 2.5.
    const QChar d = m_lang.Decimal;
    return "x0=" + NumText(m_value1 * 1000, d) + "ms; x1=" + NumText(m_value2 * 1000, d) +
           "ms; Lenght=" + NumText((m_value2 - m_value1) * 1000, d) + "ms";
}

// The pointer's offset in a held handle's grab picture exceeds that in the handle at its own
// place by this much (twips).
float DesignPlot::HeldTwips(int heldPx) const { return float(heldPx) / m_ppTwX; }

// Prepares a drag of one window edge: the scale, the limits in pixels and both edge times. Index 0
// is the start, any other value the stop.
void DesignPlot::DragWindowDown(qint16 Index, float mX) {
    if (m_plotType != kTime) return;
    const RangeRecord& r = Rec(kTime);
    // Guards the divisions below. On an early return this press does not set m_dragOn.
    if (!DrawableX(r, kTime) || m_pic->width() <= 0) return;
    // s is pixels per second and o the time at the picture's left border, with the shift given in
    // milliseconds. A range of 0.03 s on 600 pixels gives 20000; an XMin of -0.01 with a shift of
    // 5 gives -0.015.
    const double s = m_pic->width() / (r.XMax - r.XMin);
    const double o = r.XMin - m_shift.Time / 1000;
    // The drag goes on using the scale of the press.
    m_cutScale = s;
    m_lastX = mX;
    m_pressX = mX - HeldTwips(m_windowHeld[std::size_t(Index)]);
    const double here = o + m_windowX[std::size_t(Index)] / s;
    // The grabbed edge is read from its pixel, the other one from the shared cut times.
    if (Index == 0) {
        m_value1 = RoundHalfEven(here, 6);
        m_value2 = RoundHalfEven(M::IrCutStop, 6);
        // The start must stay at least 2 ms before the reference time and no earlier than the
        // later of the first time and -0.1 s. The stop mirrors this: 2 ms after it, and no later
        // than the earlier of the last time and 0.5 s.
        m_limHigh = (M::IrRefTime - 0.002 - o) * s;
        m_limLow = (std::max(M::IrFirstTime, -0.1) - o) * s;
    } else {
        m_value2 = RoundHalfEven(here, 6);
        m_value1 = RoundHalfEven(M::IrCutStart, 6);
        m_limLow = (M::IrRefTime + 0.002 - o) * s;
        m_limHigh = (std::min(M::IrLastTime, 0.5) - o) * s;
    }
    m_linePos = m_windowX[std::size_t(Index)];
    m_dragOn = true;
    ShowLabel(IrCutCaption());
}

void DesignPlot::DragIrCutWindow(qint16 Index, float X) {
    // A scale of zero or less would spoil the division that turns the position into a time.
    if (!m_dragOn || X == m_lastX || m_cutScale <= 0) return;
    m_lastX = X;
    float pos = m_linePos + (X - HeldTwips(m_windowHeld[std::size_t(Index)]) - m_pressX) * m_ppTwX;
    const float lo = float(m_limLow), hi = float(m_limHigh);
    if (Index == 0) {
        // If the limits cross, the one tested last wins: the low one for the start, the high one
        // for the stop.
        if (hi < pos) pos = hi;
        if (lo > pos) pos = lo;
    } else {
        if (lo > pos) pos = lo;
        if (hi < pos) pos = hi;
    }
    const RangeRecord& r = Rec(kTime);
    const double o = r.XMin - m_shift.Time / 1000, s = m_cutScale;
    double t = RoundHalfEven(o + pos / s, 6);
    if (Index == 0) {
        // After the pixel limits the time is also held to the picture's border.
        if (o > t) t = o;
        m_value1 = t;
        // The shared time changes with every accepted move, not only on release.
        M::IrCutStart = t;
    } else {
        const double end = r.XMax - m_shift.Time / 1000;
        if (end < t) t = end;
        m_value2 = t;
        M::IrCutStop = t;
    }
    // The position is worked out again from the rounded and limited time, so the line stands
    // exactly at the value that is sent.
    m_linePos = float((t - o) * s);
    PlaceWindowEdge(Index, m_linePos);
    ShowLabel(IrCutCaption());
    emit UpdateIrCutWindow(float(m_value1), float(m_value2));
}

void DesignPlot::DragWindowUp(qint16) {
    if (!m_dragOn) return;  // the press was ignored (not the time plot)
    m_frame.ShowAxis->hide();
    m_dragOn = false;
    // Sends the final times once more, even if the pointer never moved after the press.
    emit UpdateIrCutWindow(float(m_value1), float(m_value2));
}

// ---- frequency positions ----------------------------------------------------------------

double DesignPlot::PixelXToFreq(double x) const {
    // A plot kind outside 0 to 5 uses the nearest entry, so the lookup stays inside the table.
    return m_t.XToFreq(x, m_linLog[std::size_t(qBound(0, int(m_plotType), 5))], m_t.PicWidth);
}

// ---- EQ-target and post-EQ markers -----------------------------------------------------

void DesignPlot::SetCursor(qint16 n, double f, double g) { SetCursorFamily(false, n, f, g); }
// Throughout the marker functions, false means the EQ-target markers and true the post-EQ ones.
void DesignPlot::SetCursorPost(qint16 n, double f, double g) { SetCursorFamily(true, n, f, g); }
void DesignPlot::SetFocusPEQ(qint16 Index) { SetFocusFamily(false, Index); }
void DesignPlot::SetFocusPEQPost(qint16 Index) { SetFocusFamily(true, Index); }
void DesignPlot::LostFocusPEQ() { LostFocusFamily(false); }
void DesignPlot::LostFocusPEQPost() { LostFocusFamily(true); }

void DesignPlot::SetFocusFamily(bool post, qint16 Index) {
    const std::span<MarkerHandle* const> markers(post ? m_targetPost.data() : m_target.data(), 10);
    const quint32 colour = M::TraceColors[post ? 9 : 8];
    // An index outside 0 to 9, such as -1, clears the fill of all ten.
    for (int i = 0; i < 10; ++i) markers[std::size_t(i)]->SetFillColor(i == Index ? colour : 0);
    const bool flag = post ? m_showCursorPost : m_showCursor;
    // While the family's trace is off, its markers are hidden whatever the show flag says.
    ShowCursorFamily(post, FamilyTraceShown(post) ? flag : false);
}

void DesignPlot::LostFocusFamily(bool post) {
    const std::span<MarkerHandle* const> markers(post ? m_targetPost.data() : m_target.data(), 10);
    for (int i = 0; i < 10; ++i) markers[std::size_t(i)]->SetFillColor(0);
    // Unlike SetFocusFamily, this leaves visibility alone while the trace is off.
    if (FamilyTraceShown(post)) ShowCursorFamily(post, post ? m_showCursorPost : m_showCursor);
}

void DesignPlot::MarkerDown(bool post, qint16 Index, float X, float Y) {
    m_pressX = X;
    m_pressY = Y;
    m_frame.ShowAxis->show();
    // Clears all ten fills first, so the colour set next marks the grabbed marker alone.
    LostFocusFamily(post);
    Marker(post, Index)->SetFillColor(M::TraceColors[post ? 9 : 8]);
    if (post)
        emit SendPEQSelectedPost(Index);
    else
        emit SendPEQSelected(Index);
    m_dragOn = true;
}

void DesignPlot::DragCursorPEQ(bool post, qint16 Index, float X, float Y) {
    if (!m_dragOn || Index < 0 || Index > 9) return;
    const double h = m_halfWidthTarget;
    QPointF p = MarkerPos(post, Index);
    // X and Y are offsets within the marker, which follows the pointer, so each difference is
    // added to its present position and the press point stays fixed.
    p.rx() += (X - m_pressX) * m_ppTwX;
    const double fHi = FreqToPixelX(20000), fLo = FreqToPixelX(20);
    // The limits hold for the marker's centre, while p is its top left corner; hence the half
    // width on both sides.
    if (float(p.x() + h) >= float(fHi)) p.setX(fHi - h);
    if (float(p.x() + h) <= float(fLo)) p.setX(fLo - h);
    p.ry() += (Y - m_pressY) * m_ppTwY;
    // Pixels grow downwards, so 15 dB is the smaller y and -15 dB the larger.
    const double gHi = m_t.GainToPixelY(15), gLo = m_t.GainToPixelY(-15);
    if (float(p.y() + h) < float(gHi)) p.setY(gHi - h);
    if (float(p.y() + h) > float(gLo)) p.setY(gLo - h);
    MoveMarker(post, Index, p);
    // With no kept frequency and a scale type other than 0 or 1, m_value1 keeps its earlier value.
    const qint16 ll = m_linLog[std::size_t(m_plotType)];
    // A marker moved only up or down keeps its band's frequency (its pixel would round it).
    const double kept = m_markerFreq[post ? 1 : 0][std::size_t(Index)];
    if (!std::isnan(kept))
        m_value1 = RoundHalfEven(kept, 1);
    else if (ll == 0 || ll == 1)
        m_value1 = RoundHalfEven(PixelXToFreq(p.x() + h), 1);
    m_value2 = RoundHalfEven(m_t.PixelYToGain(p.y() + h), 1);
    const QChar d = m_lang.Decimal;
    ShowLabel(NumText(m_value1, 0, d) + "Hz; " + NumText(m_value2, 1, d) + "dB");
    if (post)
        emit SendPEQPost(Index, m_value1, m_value2);
    else
        emit SendPEQ(Index, m_value1, m_value2);
}

// The drag is over before the signal goes out, so a slot that runs at once sees m_dragOn false.
void DesignPlot::MarkerUp(bool post, qint16 Index) {
    m_dragOn = false;
    m_frame.ShowAxis->hide();
    if (post)
        emit SendFocusToTargetPEQPost(Index);
    else
        emit SendFocusToTargetPEQ(Index);
}
