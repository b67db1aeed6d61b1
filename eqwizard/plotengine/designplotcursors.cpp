// eqwizard/plotengine/designplotcursors.cpp — the design plot's drag handles, its cursor families:
// cut window, target segment, EQ-target and post-EQ markers, smoothing and correction range
// lines, correction points. Positions go through the plot's transform.
#include <cmath>

#include "eqwizard/cursors/correctionpoint.h"
#include "eqwizard/cursors/markerhandle.h"
#include "eqwizard/cursors/verticaldragline.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "eqwizard/plotengine/plotnumber.h"
#include "eqwizard/plotengine/plotpicture.h"
#include "eqwizard/plotengine/plotwidgets.h"
#include "platform/vbnum.h"

namespace M = PlotShared;
using namespace PlotCore;
using Platform::RoundHalfEven;

// ---- IR cut window ---------------------------------------------------------------------

QString DesignPlot::IrCutCaption() const {
    // Both edges are held in seconds and shown in milliseconds, so edges of -0.002 and 0.005 give
    // a length of 7 ms. m_value1 and m_value2 are shared by the handle families: seconds here, Hz,
    // dB or percent in the drags below.
    const QChar d = m_lang.Decimal;
    return "x0=" + NumText(m_value1 * 1000, d) + "ms; x1=" + NumText(m_value2 * 1000, d) +
           "ms; Lenght=" + NumText((m_value2 - m_value1) * 1000, d) + "ms";
}

// The pointer's offset in a held handle's grab picture exceeds that in the handle at its own
// place by this much (twips).
float DesignPlot::HeldTwips(int heldPx) const { return float(heldPx) / m_ppTwX; }

// Starts a drag of the start edge (Index 0) or the stop edge (any other Index). The scale and the
// pixel limits are fixed here for the whole drag, and DragIrCutWindow relies on them.
void DesignPlot::DragWindowDown(qint16 Index, float mX) {
    if (m_plotType != kTime) return;
    const RangeRecord& r = Rec(kTime);
    if (!DrawableX(r, kTime) || m_pic->width() <= 0) return;
    // s is pixels per second and o is the time at pixel 0, with the shift given in milliseconds.
    // With a width of 800, a range of -0.1 to 0.3 and a shift of 20, s is 2000 and o is -0.12, so
    // a handle at pixel 240 stands for 0 s.
    const double s = m_pic->width() / (r.XMax - r.XMin);
    const double o = r.XMin - m_shift.Time / 1000;
    m_cutScale = s;
    m_lastX = mX;
    // The held offset is taken off here and again on every move, so the difference between the two
    // is pointer travel alone, even if the offset changes during the drag.
    m_pressX = mX - HeldTwips(m_windowHeld[std::size_t(Index)]);
    const double here = o + m_windowX[std::size_t(Index)] / s;
    if (Index == 0) {
        // The edge in hand is read from its pixel, while the other one comes from the shared cut
        // time.
        m_value1 = RoundHalfEven(here, 6);
        m_value2 = RoundHalfEven(M::IrCutStop, 6);
        // The start edge stays at least 2 ms before the reference time, and goes no earlier than
        // the first sample time or -0.1 s, whichever is later.
        m_limHigh = (M::IrRefTime - 0.002 - o) * s;
        m_limLow = (std::max(M::IrFirstTime, -0.1) - o) * s;
    } else {
        m_value2 = RoundHalfEven(here, 6);
        m_value1 = RoundHalfEven(M::IrCutStart, 6);
        // Mirror of the start edge: at least 2 ms after the reference time, and no later than the
        // last sample time or 0.5 s, whichever is earlier.
        m_limLow = (M::IrRefTime + 0.002 - o) * s;
        m_limHigh = (std::min(M::IrLastTime, 0.5) - o) * s;
    }
    m_linePos = m_windowX[std::size_t(Index)];
    // Set only once the checks at the top have passed, so a press on another plot type leaves the
    // move and release handlers without effect.
    m_dragOn = true;
    ShowLabel(IrCutCaption());
}

// Turns pointer travel into a new edge time, stores it in the shared cut times and reports the
// window on each effective move.
void DesignPlot::DragIrCutWindow(qint16 Index, float X) {
    if (!m_dragOn || X == m_lastX || m_cutScale <= 0) return;
    m_lastX = X;
    // m_linePos advances with every move while m_pressX stays put. That works because X is taken
    // relative to the handle, which follows the pointer; with plot coordinates the travel would be
    // added again and again.
    float pos = m_linePos + (X - HeldTwips(m_windowHeld[std::size_t(Index)]) - m_pressX) * m_ppTwX;
    const float lo = float(m_limLow), hi = float(m_limHigh);
    if (Index == 0) {
        // The two clamps run in opposite order for the two edges, so that the outer limit is
        // applied last and wins if the limits cross, as they can when the reference time lies
        // close to an end of the data.
        if (hi < pos) pos = hi;
        if (lo > pos) pos = lo;
    } else {
        if (lo > pos) pos = lo;
        if (hi < pos) pos = hi;
    }
    const RangeRecord& r = Rec(kTime);
    const double o = r.XMin - m_shift.Time / 1000, s = m_cutScale;
    // Times are kept to a whole microsecond. The rounding can step just past the end of the axis,
    // which is why the time is bounded once more below.
    double t = RoundHalfEven(o + pos / s, 6);
    if (Index == 0) {
        if (o > t) t = o;
        m_value1 = t;
        M::IrCutStart = t;
    } else {
        const double end = r.XMax - m_shift.Time / 1000;
        if (end < t) t = end;
        m_value2 = t;
        M::IrCutStop = t;
    }
    // The handle is placed from the rounded and bounded time, not from the raw pointer position,
    // so the drawn edge and the reported time agree.
    m_linePos = float((t - o) * s);
    PlaceWindowEdge(Index, m_linePos);
    ShowLabel(IrCutCaption());
    emit UpdateIrCutWindow(float(m_value1), float(m_value2));
}

void DesignPlot::DragWindowUp(qint16) {
    if (!m_dragOn) return;  // the press was ignored (not the time plot)
    m_frame.ShowAxis->hide();
    m_dragOn = false;
    // The final window is sent again on release, even if the pointer never moved.
    emit UpdateIrCutWindow(float(m_value1), float(m_value2));
}

// ---- frequency positions ----------------------------------------------------------------

double DesignPlot::PixelXToFreq(double x) const {
    // The plot type is bounded to 0..5 before it picks the axis mode, so an odd type cannot index
    // outside that range.
    return m_t.XToFreq(x, m_linLog[std::size_t(qBound(0, int(m_plotType), 5))], m_t.PicWidth);
}

// ---- EQ-target and post-EQ markers -----------------------------------------------------

void DesignPlot::SetCursor(qint16 n, double f, double g) { SetCursorFamily(false, n, f, g); }
void DesignPlot::SetCursorPost(qint16 n, double f, double g) { SetCursorFamily(true, n, f, g); }
// The paired members differ only in the flag: false works on m_target with trace colour 8, true on
// m_targetPost with trace colour 9.
void DesignPlot::SetFocusPEQ(qint16 Index) { SetFocusFamily(false, Index); }
void DesignPlot::SetFocusPEQPost(qint16 Index) { SetFocusFamily(true, Index); }
void DesignPlot::LostFocusPEQ() { LostFocusFamily(false); }
void DesignPlot::LostFocusPEQPost() { LostFocusFamily(true); }

void DesignPlot::SetFocusFamily(bool post, qint16 Index) {
    const std::span<MarkerHandle* const> markers(post ? m_targetPost.data() : m_target.data(), 10);
    const quint32 colour = M::TraceColors[post ? 9 : 8];
    // An Index outside 0..9, such as -1, matches no marker and so clears the fill of all ten.
    for (int i = 0; i < 10; ++i) markers[std::size_t(i)]->SetFillColor(i == Index ? colour : 0);
    const bool flag = post ? m_showCursorPost : m_showCursor;
    // Markers whose trace is not shown are switched off here whatever their own flag says.
    // LostFocusFamily differs: with the trace off it leaves their visibility alone.
    ShowCursorFamily(post, FamilyTraceShown(post) ? flag : false);
}

void DesignPlot::LostFocusFamily(bool post) {
    const std::span<MarkerHandle* const> markers(post ? m_targetPost.data() : m_target.data(), 10);
    for (int i = 0; i < 10; ++i) markers[std::size_t(i)]->SetFillColor(0);
    if (FamilyTraceShown(post)) ShowCursorFamily(post, post ? m_showCursorPost : m_showCursor);
}

void DesignPlot::MarkerDown(bool post, qint16 Index, float X, float Y) {
    m_pressX = X;
    m_pressY = Y;
    m_frame.ShowAxis->show();
    // The fills are cleared before the pressed marker is coloured, so just one marker of the
    // family stays highlighted.
    LostFocusFamily(post);
    Marker(post, Index)->SetFillColor(M::TraceColors[post ? 9 : 8]);
    if (post)
        emit SendPEQSelectedPost(Index);
    else
        emit SendPEQSelected(Index);
    // Set after the selection signal, so a drag call that arrives while that signal is being
    // handled is ignored by DragCursorPEQ.
    m_dragOn = true;
}

void DesignPlot::DragCursorPEQ(bool post, qint16 Index, float X, float Y) {
    if (!m_dragOn || Index < 0 || Index > 9) return;
    const double h = m_halfWidthTarget;
    // p is the marker's top-left corner and h half its size, so p + h is the centre, the point
    // that stands for frequency and gain. The limits and read-backs below work on the centre for
    // that reason.
    QPointF p = MarkerPos(post, Index);
    p.rx() += (X - m_pressX) * m_ppTwX;
    // The centre is held between 20 Hz and 20 kHz. The comparisons are made in float, so
    // differences below float precision count as being on the limit.
    const double fHi = FreqToPixelX(20000), fLo = FreqToPixelX(20);
    if (float(p.x() + h) >= float(fHi)) p.setX(fHi - h);
    if (float(p.x() + h) <= float(fLo)) p.setX(fLo - h);
    p.ry() += (Y - m_pressY) * m_ppTwY;
    // Rows grow downwards, so +15 dB has the smaller y and is the upper stop, and -15 dB is the
    // lower one.
    const double gHi = m_t.GainToPixelY(15), gLo = m_t.GainToPixelY(-15);
    if (float(p.y() + h) < float(gHi)) p.setY(gHi - h);
    if (float(p.y() + h) > float(gLo)) p.setY(gLo - h);
    MoveMarker(post, Index, p);
    const qint16 ll = m_linLog[std::size_t(m_plotType)];
    // A marker moved only up or down keeps its band's frequency (its pixel would round it).
    const double kept = m_markerFreq[post ? 1 : 0][std::size_t(Index)];
    if (!std::isnan(kept))
        m_value1 = RoundHalfEven(kept, 1);
    else if (ll == 0 || ll == 1)
        m_value1 = RoundHalfEven(PixelXToFreq(p.x() + h), 1);
    // The gain is reported to 0.1 dB, but the marker is not snapped to that step; it stays where
    // the pointer put it.
    m_value2 = RoundHalfEven(m_t.PixelYToGain(p.y() + h), 1);
    const QChar d = m_lang.Decimal;
    ShowLabel(NumText(m_value1, 0, d) + "Hz; " + NumText(m_value2, 1, d) + "dB");
    if (post)
        emit SendPEQPost(Index, m_value1, m_value2);
    else
        emit SendPEQ(Index, m_value1, m_value2);
}

void DesignPlot::MarkerUp(bool post, qint16 Index) {
    // The drag ends before the focus signal goes out, so whatever that signal sets off no longer
    // finds a drag running.
    m_dragOn = false;
    m_frame.ShowAxis->hide();
    if (post)
        emit SendFocusToTargetPEQPost(Index);
    else
        emit SendFocusToTargetPEQ(Index);
}

// ---- target slope segment ---------------------------------------------------------------

double DesignPlot::SegLevelOfRow(double y) const {
    // Inverse of the level-to-row mapping: the pixels above the zero row, divided by pixels per
    // dB, less the label offset. With a height of 400 and a range of -20 to 20, k is 10, so a row
    // 50 pixels above zero with an offset of 2 reads 3 dB. A range that cannot be drawn gives 0.
    const RangeRecord& r = Rec(kMagn);
    const double h = m_pic->height();
    if (!DrawableY(r, kMagn) || h <= 0) return 0;
    const double k = h / (r.YMax - r.YMin);
    return (YToPixel(0, r, h) - y) / k - m_t.LabelOffsetY;
}

double DesignPlot::SegFreqOfColumn(double x) const {
    // The column is mapped straight onto the magnitude axis, whatever plot is active. On a log
    // axis with a minimum of 1 and a span of 3 over 900 pixels, column 300 gives 10^2 = 100 Hz.
    const double w = m_pic->width();
    const bool lin = m_linLog[kMagn] == 1;
    double f = lin ? x * m_t.XLinSpan / w + m_t.XLinMin
                   : std::pow(10.0, x * m_t.XLogSpan / w + m_t.XLogMin);
    // Segment frequencies are whole Hz. A result of 0 is returned as 0.1, because callers divide
    // by the start frequency and take a logarithm of the ratio.
    f = double(float(RoundHalfEven(f)));
    return f == 0 ? 0.1 : f;
}

void DesignPlot::UpdateSegLine() {
    const double h = m_halfWidthTarget;
    // m_segPos holds top-left corners. The connecting line is drawn by the picture between the two
    // centres, so it has to be rebuilt and repainted whenever either handle moves.
    for (int i = 0; i < 2; ++i) MoveTo(m_seg[std::size_t(i)], m_segPos[std::size_t(i)]);
    m_lineSeg =
        QLineF(m_segPos[0].x() + h, m_segPos[0].y() + h, m_segPos[1].x() + h, m_segPos[1].y() + h);
    m_pic->update();
}

void DesignPlot::HideCursorSeg() {
    for (auto* s : m_seg) SetVisible(s, false);
    m_lineSegVisible = false;
    m_pic->update();
    M::SegDragHold = 0;
}

void DesignPlot::SetCursorSeg(qint16 indexSeg) {
    // PlaceSeg reads the row number from m_segShown, so it must be set first. It keeps the new
    // number even when no such row exists.
    m_segShown = indexSeg;
    if (!PlaceSeg()) return;  // no such row: the segment stays as it is
    // The handle positions are computed on any plot type, but the segment is made visible on the
    // magnitude plot only.
    if (m_plotType == kMagn) {
        for (auto* s : m_seg) SetVisible(s, true);
        m_lineSegVisible = true;
    }
    M::SegDragHold = 0;
}

// Places the segment from its grid row: start frequency, stop frequency and slope in dB per
// octave. The start handle sits at level 0 and the stop handle at slope times octaves. A row of
// 100 Hz, 400 Hz and -3 spans 2 octaves and ends at -6 dB. Returns false, with nothing changed, if
// the row is missing.
bool DesignPlot::PlaceSeg() {
    const eqwizard::GridRow* row = m_rows ? RowAt(m_rows->TargetSegRows, m_segShown) : nullptr;
    if (!row) return false;
    const QChar d = m_lang.Decimal;
    double f0 = ParseNum(row->Col1, d).value_or(0), f1 = ParseNum(row->Col2, d).value_or(0);
    const double slope = ParseNum(row->Col3, d).value_or(0);
    // The row's own start value is remembered before 0 is replaced by 0.1, so DragCursorSeg can
    // compare against what the grid holds; it makes the same replacement itself where it needs a
    // ratio.
    m_segF0 = f0;
    m_segF1 = f1;
    if (f0 == 0) f0 = 0.1;
    const double r = SafeLog2(f1 / f0);
    m_segOct = r;
    const double h = m_halfWidthTarget, ph = m_pic->height();
    const RangeRecord& mr = Rec(kMagn);
    double level = 0;
    if (slope != 0 && r != 0) level = RoundHalfEven(slope * r, 1);
    m_segEnd = level;
    m_segPos[0] = QPointF(FreqToPixelX(f0) - h, YToPixel(m_t.LabelOffsetY, mr, ph) - h);
    m_segPos[1] = QPointF(FreqToPixelX(f1) - h, YToPixel(m_t.LabelOffsetY + level, mr, ph) - h);
    UpdateSegLine();
    return true;
}

void DesignPlot::SegDown(qint16, float X, float Y) {
    m_pressX = X;
    m_pressY = Y;
    m_frame.ShowAxis->show();
    const RangeRecord& r = Rec(kMagn);
    const double h = m_pic->height();
    // The rows of +100 and -100 are worked out once per press and bound the vertical travel of the
    // stop handle.
    m_segRowP100 = YToPixel(100, r, h);
    m_segRowM100 = YToPixel(-100, r, h);
    M::SegDragHold = -1;
    m_dragOn = true;
}

// The stop handle (Index 1) moves both ways and so sets frequency and slope. The start handle
// moves sideways only, so dragging it changes the slope by changing the number of octaves between
// fixed levels.
void DesignPlot::DragCursorSeg(qint16 Index, float X, float Y) {
    if (!m_dragOn) return;
    const double h = m_halfWidthTarget, ph = m_pic->height();
    const RangeRecord& mr = Rec(kMagn);
    const double xHi = FreqToPixelX(22000), xLo = FreqToPixelX(10);
    QPointF& p0 = m_segPos[0];
    QPointF& p1 = m_segPos[1];
    // Reads both handles back from their pixels. When they share a column, both get the same
    // frequency, which makes the octave count exactly 0 and not a small rounding remainder.
    const auto levels = [&](double& L0, double& L1, double& f0, double& f1) {
        L0 = RoundHalfEven(SegLevelOfRow(p0.y() + h), 2);
        L1 = RoundHalfEven(SegLevelOfRow(p1.y() + h), 2);
        f0 = SegFreqOfColumn(p0.x() + h);
        f1 = SegFreqOfColumn(p1.x() + h);
        // The handle not in hand keeps the frequency last shown or reported for it: read back
        // from its pixel it would drift by the pixel's rounding.
        const double kept = Index == 1 ? (m_segF0 == 0 ? 0.1 : m_segF0) : m_segF1;
        if (p0.x() == p1.x())
            f0 = f1 = kept;
        else
            (Index == 1 ? f0 : f1) = kept;
    };
    double L0 = 0, L1 = 0, f0 = 0, f1 = 0, slope = 0;
    if (Index == 1) {
        p1.rx() += (X - m_pressX) * m_ppTwX;
        if (float(p1.x() + h) >= float(xHi)) p1.setX(xHi - h);
        if (float(p1.x() + h) <= float(xLo)) p1.setX(xLo - h);
        // The handles may meet but not pass each other, so the stop frequency does not fall below
        // the start.
        if (p1.x() < p0.x()) p1.setX(p0.x());
        p1.ry() += (Y - m_pressY) * m_ppTwY;
        const double cy = p1.y() + h;
        if (m_segRowP100 > cy) p1.setY(m_segRowP100 - h);
        if (m_segRowM100 < p1.y() + h) p1.setY(m_segRowM100 - h);
        if (p1.y() + h < 0) p1.setY(0);
        if (p1.y() + h > ph - 4) p1.setY(ph - 4);
        levels(L0, L1, f0, f1);
        const double r = SafeLog2(f1 / f0);
        // Without any octaves between the handles a slope has no meaning, so the stop handle drops
        // back to the start level.
        if (r == 0) {
            p1.setY(YToPixel(m_t.LabelOffsetY, mr, ph) - h);
        } else {
            slope = RoundHalfEven((L1 - L0) / r, 1);
            // A slope steeper than 100 dB per octave is limited by moving the held handle
            // outwards. From 1000 Hz, a rise of 60 dB by 1200 Hz would be about 228, so the stop
            // moves to floor(2^0.6 * 1000) = 1515 Hz, and its level becomes 59 dB, the whole part
            // of 59.9.
            if (std::abs(slope) > 100) {
                slope = slope > 0 ? 100 : -100;
                f1 = std::floor(std::pow(2.0, (L1 - L0) / slope) * f0);
                const double end = std::trunc(slope * SafeLog2(f1 / f0));
                p1 = QPointF(FreqToPixelX(f1) - h, YToPixel(m_t.LabelOffsetY + end, mr, ph) - h);
            }
        }
    } else {
        p0.rx() += (X - m_pressX) * m_ppTwX;
        if (float(p0.x() + h) >= float(xHi)) p0.setX(xHi - h);
        if (float(p0.x() + h) <= float(xLo)) p0.setX(xLo - h);
        if (p0.x() > p1.x()) p0.setX(p1.x());
        levels(L0, L1, f0, f1);
        const double r = SafeLog2(f1 / f0);
        if (r != 0) {
            slope = RoundHalfEven((L1 - L0) / r, 1);
            if (std::abs(slope) > 100) {
                slope = slope > 0 ? 100 : -100;
                // Here the stop handle is fixed, so the start moves down instead. A rise of 20 dB
                // ending at 1000 Hz with the slope held at 100 puts the start at floor(1000 /
                // 2^0.2) = 870 Hz.
                f0 = std::floor(f1 / std::pow(2.0, (L1 - L0) / slope));
                p0 = QPointF(FreqToPixelX(f0) - h, YToPixel(m_t.LabelOffsetY, mr, ph) - h);
            }
        }
    }
    UpdateSegLine();
    // Read again because the slope limit above may have moved the held handle; the caption and the
    // signal must match the final positions.
    levels(L0, L1, f0, f1);
    const double r = SafeLog2(f1 / f0);
    m_segOct = r;
    slope = r == 0 ? 0 : RoundHalfEven((L1 - L0) / r, 1);
    slope = std::clamp(slope, -100.0, 100.0);  // read back from pixels: never report more
    const QChar d = m_lang.Decimal;
    const auto ftext = [d](double v) { return FloatText(float(v), d); };
    ShowLabel("Start:" + ftext(f0) + "Hz; Stop:" + ftext(f1) + "Hz; " + ftext(slope) + "dB/Oct");
    const eqwizard::GridRow* row = m_rows ? RowAt(m_rows->TargetSegRows, m_segShown) : nullptr;
    const float rowSlope = row ? float(ParseNum(row->Col3, d).value_or(0)) : 0.0f;
    // Nothing is sent while frequencies and slope still equal the remembered ones and the row's
    // text. The slope is compared with the grid itself, so a row edited elsewhere is noticed.
    if (float(f0) == float(m_segF0) && float(f1) == float(m_segF1) && float(slope) == rowSlope)
        return;
    m_segF0 = f0;
    m_segF1 = f1;
    emit CursorSegChanged(m_segShown, ftext(f0), ftext(f1), ftext(slope));
}

void DesignPlot::SegUp() {
    m_dragOn = false;
    M::SegDragHold = 0;
    m_frame.ShowAxis->hide();
    // Focus goes back to the row of the segment shown, not to the handle that was dragged.
    emit SendFocusToGridSeg(m_segShown);
}

// ---- smoothing band and correction range lines ----------------------------------------

std::array<VerticalDragLine*, 2>& DesignPlot::LinePair(int family) {
    // The family number also indexes m_lineLeft, m_lineFreq and m_lineHeld: 0 and 1 are the
    // smoothing bands for magnitude and phase, 2 and 3 the correction ranges in the same order.
    // Callers must stay within 0..3.
    switch (family) {
        case 0:
            return m_smooth;
        case 1:
            return m_smoothPhase;
        case 2:
            return m_corrMagn;
        default:
            return m_corrPhase;
    }
}

double DesignPlot::LineEdge(int family, int i) const {
    const double h = family < 2 ? m_halfWidthSmooth : m_halfWidthCorr;
    return RoundHalfEven(PixelXToFreq(m_lineLeft[std::size_t(family)][std::size_t(i)] + h), 1);
}

void DesignPlot::MoveLine(int family, int i, double left) {
    m_lineLeft[std::size_t(family)][std::size_t(i)] = left;
    // NAN means that the position alone defines the line. Code that places a line by frequency
    // therefore has to store the frequency after this call, or it is lost.
    m_lineFreq[std::size_t(family)][std::size_t(i)] = NAN;
    VerticalDragLine* l = LinePair(family)[std::size_t(i)];
    const double h = family < 2 ? m_halfWidthSmooth : m_halfWidthCorr;
    m_lineHeld[std::size_t(family)][std::size_t(i)] = PlaceLineHeld(l, left, left + h, l->y());
}

// Gives the stored frequency of each line, or the one read from its position after a drag. The
// result fits PlaceLines, so taking it before an axis change and passing it back afterwards keeps
// the lines on their frequencies.
DesignPlot::LineFreqs DesignPlot::LineFrequencies() const {
    LineFreqs f = m_lineFreq;
    for (int family = 0; family < 4; ++family) {
        const double h = family < 2 ? m_halfWidthSmooth : m_halfWidthCorr;
        for (int i = 0; i < 2; ++i) {
            double& v = f[std::size_t(family)][std::size_t(i)];
            if (std::isnan(v))
                v = PixelXToFreq(m_lineLeft[std::size_t(family)][std::size_t(i)] + h);
        }
    }
    return f;
}

void DesignPlot::PlaceLines(const LineFreqs& freqs) {
    for (int family = 0; family < 4; ++family) {
        const double h = family < 2 ? m_halfWidthSmooth : m_halfWidthCorr;
        for (int i = 0; i < 2; ++i) {
            const double f = freqs[std::size_t(family)][std::size_t(i)];
            // A NAN or infinite entry leaves that line where it is.
            if (!std::isfinite(f)) continue;
            MoveLine(family, i, FreqToPixelX(f) - h);
            m_lineFreq[std::size_t(family)][std::size_t(i)] = f;
        }
    }
}

namespace {
// Trims the pair to the range from lo to hi and keeps the lower edge from ending above the upper.
// With limits of 20 and 20000, the pair 15 and 21000 becomes 20 and 20000.
void BoundEdges(double& lower, double& upper, double lo, double hi) {
    if (upper > hi) upper = hi;
    if (lower < lo) lower = lo;
    if (lower > upper) lower = upper;
    if (upper < lower) upper = lower;
}
}  // namespace

void DesignPlot::SetCursorSmooth(qint16 modeSmooth, double CurFreqS, double CurFreqE) {
    int family = -1;
    if (m_plotType == kMagn && modeSmooth == 0)
        family = 0;
    else if (m_plotType >= kPhase && m_plotType <= kGroupDly && modeSmooth == 1)
        family = 1;
    // The mode must match the active plot: 0 for magnitude, 1 for the types from phase to group
    // delay. Otherwise the call leaves the lines untouched.
    if (family < 0) return;
    const double h = m_halfWidthSmooth;
    MoveLine(family, 0, FreqToPixelX(CurFreqS) - h);
    MoveLine(family, 1, FreqToPixelX(CurFreqE) - h);
    // Stored after both MoveLine calls, since each of them resets its entry to NAN.
    m_lineFreq[std::size_t(family)] = {CurFreqS, CurFreqE};
}

void DesignPlot::SetCursorCorr(qint16 modeSmooth, double CurFreqS, double CurFreqE) {
    int family = -1;
    if (m_plotType == kMagn && modeSmooth == 0)
        family = 2;
    else if (m_plotType >= kPhase && m_plotType <= kGroupDly && modeSmooth == 1)
        family = 3;
    // The same pairing of mode and plot type as in SetCursorSmooth, but for the correction range
    // lines.
    if (family < 0) return;
    const double h = m_halfWidthCorr;
    MoveLine(family, 0, FreqToPixelX(CurFreqS) - h);
    MoveLine(family, 1, FreqToPixelX(CurFreqE) - h);
    m_lineFreq[std::size_t(family)] = {CurFreqS, CurFreqE};
}

void DesignPlot::ShowCursorSmooth(bool fmode, qint16 gridType) {
    const qint16 k = m_plotType;
    // On the time plot the lines are only stretched to the bottom of the picture; their visibility
    // is not touched.
    if (k == kTime) {
        for (auto* arr : {&m_smooth, &m_smoothPhase})
            for (auto* l : *arr) l->SetHeightPx(m_pic->height() - l->y());
        return;
    }
    const auto setAll = [](std::array<VerticalDragLine*, 2>& a, bool v) {
        for (auto* l : a) SetVisible(l, v);
    };
    // fmode takes effect only when the grid matches the plot and has a current row. The other
    // family is then hidden, and any other combination hides both.
    if (k == kMagn && gridType == 0 && m_rows && m_rows->SmoothMagnRows.CurrentRow > -1) {
        setAll(m_smooth, fmode);
        setAll(m_smoothPhase, false);
    } else if (k >= kPhase && gridType == 1 && m_rows && m_rows->SmoothPhaseRows.CurrentRow > -1) {
        setAll(m_smoothPhase, fmode);
        setAll(m_smooth, false);
    } else {
        setAll(m_smooth, false);
        setAll(m_smoothPhase, false);
    }
}

void DesignPlot::SetFocusSmoothMagn(qint16 Index) {
    if (m_plotType != kMagn || !m_rows) return;
    const eqwizard::GridRow* r = RowAt(m_rows->SmoothMagnRows, Index);
    // The lines follow a row only if it is added, enabled and selected at once. A limit in it that
    // does not parse counts as 0.
    if (!r || !r->RowAdded || !r->RowEnabled || !r->RowSelected) return;
    for (auto* l : m_smooth) SetVisible(l, true);
    const QChar d = m_lang.Decimal;
    SetCursorSmooth(0, ParseNum(r->Col1, d).value_or(0), ParseNum(r->Col2, d).value_or(0));
}

void DesignPlot::SetFocusSmoothPhase(qint16 Index) {
    if (m_plotType < kPhase || m_plotType > kGroupDly || !m_rows) return;
    const eqwizard::GridRow* r = RowAt(m_rows->SmoothPhaseRows, Index);
    if (!r || !r->RowAdded || !r->RowEnabled || !r->RowSelected) return;
    for (auto* l : m_smoothPhase) SetVisible(l, true);
    const QChar d = m_lang.Decimal;
    SetCursorSmooth(1, ParseNum(r->Col1, d).value_or(0), ParseNum(r->Col2, d).value_or(0));
}

void DesignPlot::LostFocusSmoothMagn() {
    for (auto* l : m_smooth) SetVisible(l, false);
}

void DesignPlot::LostFocusSmoothPhase() {
    for (auto* l : m_smoothPhase) SetVisible(l, false);
}

void DesignPlot::SetFocusCorrMagn() {
    if (m_plotType != kMagn || !m_rows) return;
    const auto a = ParseNum(m_rows->TextFreqMinMax[0], m_lang.Decimal);
    const auto b = ParseNum(m_rows->TextFreqMinMax[1], m_lang.Decimal);
    // Both limits must parse, otherwise the lines stay put; the smoothing rows above fall back to
    // 0 instead.
    if (a && b) SetCursorCorr(0, *a, *b);
}

void DesignPlot::SetFocusCorrPhase() {
    if (m_plotType < kPhase || m_plotType > kGroupDly || !m_rows) return;
    // Entries 0 and 1 of the text limits belong to magnitude, 2 and 3 to phase.
    const auto a = ParseNum(m_rows->TextFreqMinMax[2], m_lang.Decimal);
    const auto b = ParseNum(m_rows->TextFreqMinMax[3], m_lang.Decimal);
    if (a && b) SetCursorCorr(1, *a, *b);
}

float DesignPlot::LineHeldTwips(int family, qint16 Index) const {
    return HeldTwips(m_lineHeld[std::size_t(family)][std::size_t(Index)]);
}

void DesignPlot::LineDown(int family, qint16 Index, float mX) {
    m_lastX = mX;
    m_pressX = mX - LineHeldTwips(family, Index);
    if (family == 0) M::SmoothMagnDragHold = -1;
    if (family == 1) M::SmoothPhaseDragHold = -1;
    // Only the correction branch of DragLine accumulates in m_linePos; smoothing lines continue
    // from their stored left edge.
    if (family >= 2) m_linePos = float(m_lineLeft[std::size_t(family)][std::size_t(Index)]);
    // A line still where its placing member put it stands for the frequency it was given; read
    // back from its pixel it would drift by the pixel's rounding.
    const auto edge = [&](int i) {
        const double f = m_lineFreq[std::size_t(family)][std::size_t(i)];
        return std::isnan(f) ? LineEdge(family, i) : RoundHalfEven(f, 1);
    };
    m_value1 = edge(0);
    m_value2 = edge(1);
    const bool smooth = family < 2;
    // Smoothing bands may span 0 to 24000 Hz, correction ranges 20 to 20000 Hz. DragLine applies
    // the same limits before it reports.
    BoundEdges(m_value1, m_value2, smooth ? 0 : 20, smooth ? 24000 : 20000);
    const QChar d = m_lang.Decimal;
    ShowLabel(NumText(m_value1, 0, d) + "Hz; " + NumText(m_value2, 0, d) + "Hz");
    m_dragOn = true;
}

void DesignPlot::DragLine(int family, qint16 Index, float mX) {
    if (!m_dragOn || mX == m_lastX || Index < 0 || Index > 1) return;
    m_lastX = mX;
    const QChar d = m_lang.Decimal;
    const auto caption = [&] {
        ShowLabel(NumText(m_value1, 0, d) + "Hz; " + NumText(m_value2, 0, d) + "Hz");
    };
    if (family < 2) {
        auto& lefts = m_lineLeft[std::size_t(family)];
        double left =
            lefts[std::size_t(Index)] + (mX - LineHeldTwips(family, Index) - m_pressX) * m_ppTwX;
        // The line stays on the axis: let go beyond an end it would be out of sight and reach.
        const double h = m_halfWidthSmooth;
        left = std::max(-h, std::min(left, m_pic->width() - h));
        // The held line stops at its partner's position, so the two may coincide but never change
        // order.
        if (Index == 0 && lefts[1] < left) left = lefts[1];
        if (Index == 1 && lefts[0] > left) left = lefts[0];
        MoveLine(family, Index, left);
        (Index == 0 ? m_value1 : m_value2) = LineEdge(family, Index);
        // The caption for magnitude shows the edges before they are bounded, the one for phase
        // after.
        if (family == 0) caption();
        BoundEdges(m_value1, m_value2, 0, 24000);
        if (family == 1) caption();
        // The signals carry whole Hz with ties going to the even number, so 100.5 is sent as 100.
        const double lo = RoundHalfEven(m_value1), hi = RoundHalfEven(m_value2);
        if (family == 0)
            emit SendSmoothVal(0, lo, hi);
        else
            emit SendSmoothPhaseVal(0, lo, hi);
        return;
    }
    const double h = m_halfWidthCorr;
    float p = m_linePos + (mX - LineHeldTwips(family, Index) - m_pressX) * m_ppTwX;
    const auto& lefts = m_lineLeft[std::size_t(family)];
    if (Index == 0) {
        // The partner line is the first limit and the 20 Hz or 20 kHz end the second, so the end
        // of the range has the last word.
        if (lefts[1] < p) p = float(lefts[1]);
        if (float(FreqToPixelX(20) - h) > p) p = float(FreqToPixelX(20) - h);
    } else {
        if (lefts[0] > p) p = float(lefts[0]);
        if (p > float(FreqToPixelX(20000) - h)) p = float(FreqToPixelX(20000) - h);
    }
    m_linePos = p;
    MoveLine(family, Index, p);
    (Index == 0 ? m_value1 : m_value2) = RoundHalfEven(PixelXToFreq(p + h), 1);
    caption();
    BoundEdges(m_value1, m_value2, 20, 20000);
    const double lo = RoundHalfEven(m_value1), hi = RoundHalfEven(m_value2);
    if (family == 2)
        emit SendCorrMagnVal(0, lo, hi);
    else
        emit SendCorrPhaseVal(1, lo, hi);
}

void DesignPlot::LineUp(int family) {
    m_dragOn = false;
    m_frame.ShowAxis->hide();
    if (family == 0) {
        M::SmoothMagnDragHold = 0;
        // Without attached rows the focus signal carries -1. Family 2 sends no focus signal on
        // release.
        emit SendFocusToGridSmoothMagn(m_rows ? m_rows->SmoothMagnRows.CurrentRow : -1);
    } else if (family == 1) {
        M::SmoothPhaseDragHold = 0;
        emit SendFocusToGridSmoothPhase(m_rows ? m_rows->SmoothPhaseRows.CurrentRow : -1);
    } else if (family == 3) {
        emit SendFocusToCorrPhase(0);
    }
}

// ---- correction points -----------------------------------------------------------------

void DesignPlot::MovePoint(bool phase, int i, QPointF topLeft) {
    QPointF& at = (phase ? m_pointPhasePos : m_pointPos)[std::size_t(i)];
    // The stored frequency is dropped only when x really changes, by exact comparison, so a purely
    // vertical step keeps it. It must be checked before the new position overwrites the old one.
    if (at.x() != topLeft.x()) m_pointFreq[phase ? 1 : 0][std::size_t(i)] = NAN;
    at = topLeft;
    MoveTo(phase ? m_corrCurPhase[std::size_t(i)] : m_corrCur[std::size_t(i)], topLeft);
}

void DesignPlot::SetCursorAeqCorrCur(qint16 n, double f, double g) {
    if (n < 0 || n > 9) return;
    MovePoint(false, n,
              QPointF(FreqToPixelX(f) - 4, PlotTransform::PercentToPixelY(g, m_pic->height()) - 4));
    // The 4 pixels above lead from the point's centre to its top-left corner. The frequency is
    // stored last because MovePoint may just have cleared it.
    m_pointFreq[0][std::size_t(n)] = f;
}

void DesignPlot::SetCursorAeqCorrCurPhase(qint16 n, double f, double g) {
    if (n < 0 || n > 9) return;
    MovePoint(true, n,
              QPointF(FreqToPixelX(f) - 4, PlotTransform::PercentToPixelY(g, m_pic->height()) - 4));
    m_pointFreq[1][std::size_t(n)] = f;
}

void DesignPlot::ShowCorrPoints(bool phase) {
    const bool kindOk = phase ? m_plotType >= kPhase : m_plotType == kMagn;
    // The points need a matching plot type, their show flag and attached rows; if one is lacking,
    // all ten are hidden.
    if (!kindOk || !M::ShowCorrPoints[phase ? 1 : 0] || !m_rows) {
        for (int i = 0; i < 10; ++i) HideCorrPoint(i, phase);
        return;
    }
    const eqwizard::GridRows& t = phase ? m_rows->PhaseCorrActive() : m_rows->MagnCorrActive();
    const QChar d = m_lang.Decimal;
    for (int i = 0; i < 10; ++i) {
        const eqwizard::GridRow* r = RowAt(t, i);
        // Point i belongs to row i of the active table, with the frequency in Col1 and the
        // percentage in Col3. A row that is missing, not added or disabled hides its point.
        if (r && r->RowAdded && r->RowEnabled) {
            const double f = ParseNum(r->Col1, d).value_or(0), g = ParseNum(r->Col3, d).value_or(0);
            phase ? SetCursorAeqCorrCurPhase(qint16(i), f, g)
                  : SetCursorAeqCorrCur(qint16(i), f, g);
        } else {
            HideCorrPoint(i, phase);
        }
        (phase ? m_corrCurPhase : m_corrCur)[std::size_t(i)]->FillColor(r && r->RowSelected ? 1
                                                                                            : 0);
    }
}

// Only repositions the points of usable rows. Unlike ShowCorrPoints it neither hides a point nor
// sets a fill, and it does not look at the plot type or the show flag.
void DesignPlot::PlaceCorrPoints(bool phase) {
    if (!m_rows) return;
    const eqwizard::GridRows& t = phase ? m_rows->PhaseCorrActive() : m_rows->MagnCorrActive();
    const QChar d = m_lang.Decimal;
    for (int i = 0; i < 10; ++i) {
        const eqwizard::GridRow* r = RowAt(t, i);
        if (!r || !r->RowAdded || !r->RowEnabled) continue;
        const double f = ParseNum(r->Col1, d).value_or(0), g = ParseNum(r->Col3, d).value_or(0);
        phase ? SetCursorAeqCorrCurPhase(qint16(i), f, g) : SetCursorAeqCorrCur(qint16(i), f, g);
    }
}

void DesignPlot::ShowCursorAeqCorrCur() { ShowCorrPoints(false); }
void DesignPlot::ShowCursorAeqCorrCurPhase() { ShowCorrPoints(true); }

void DesignPlot::SetFocusAeqCorrCur(qint16 Index) {
    // An Index outside 0..9 leaves all ten points unfilled.
    for (int i = 0; i < 10; ++i) m_corrCur[std::size_t(i)]->FillColor(i == Index ? 1 : 0);
}

void DesignPlot::SetFocusAeqCorrCurPhase(qint16 Index) {
    for (int i = 0; i < 10; ++i) m_corrCurPhase[std::size_t(i)]->FillColor(i == Index ? 1 : 0);
}

void DesignPlot::LostFocusAeqCorrCur() {
    for (auto* c : m_corrCur) c->FillColor(0);
}

void DesignPlot::LostFocusAeqCorrCurPhase() {
    for (auto* c : m_corrCurPhase) c->FillColor(0);
}

void DesignPlot::PointDown(bool phase, qint16 Index, float mX, float mY) {
    (phase ? M::CorrPhasePointDragHold : M::CorrMagnPointDragHold) = -1;
    m_pressX = mX;
    m_pressY = mY;
    const eqwizard::GridRow* r =
        m_rows ? RowAt(phase ? m_rows->PhaseCorrActive() : m_rows->MagnCorrActive(), Index)
               : nullptr;
    QPointF p = (phase ? m_pointPhasePos : m_pointPos)[std::size_t(Index)];
    if (r) {
        // The height is taken afresh from the row's percentage, so the drag starts from the grid's
        // value and not from where the point was last drawn. x is left alone, which keeps the
        // stored frequency.
        const double g = ParseNum(r->Col3, m_lang.Decimal).value_or(0);
        p.setY(PlotTransform::PercentToPixelY(g, m_pic->height()) - 4);
    }
    MovePoint(phase, Index, p);
    // The drag adds up its travel in m_posLeft and m_posTop, so they have to start from the
    // position just set.
    m_posLeft = float(p.x());
    m_posTop = float(p.y());
    m_frame.ShowAxis->show();
    if (phase) {
        SetFocusAeqCorrCurPhase(Index);
        emit SendAeqCorrCurPhaseSelected(Index);
    } else {
        SetFocusAeqCorrCur(Index);
        emit SendAeqCorrCurSelected(Index);
    }
    m_dragOn = true;
}

void DesignPlot::DragCorrPoint(bool phase, qint16 Index, float X, float Y) {
    if (!m_dragOn || Index < 0 || Index > 9) return;
    const double h = m_pic->height();
    m_posLeft += (X - m_pressX) * m_ppTwX;
    const float xLo = float(FreqToPixelX(20) - 4), xHi = float(FreqToPixelX(20000) - 4);
    if (xLo > m_posLeft) m_posLeft = xLo;
    if (m_posLeft > xHi) m_posLeft = xHi;
    m_posTop += (Y - m_pressY) * m_ppTwY;
    // 100 percent is the upper stop and 0 percent the lower one, both shifted by 4 to apply to the
    // point's centre.
    const float yTop = float(PlotTransform::PercentToPixelY(100, h) - 4);
    const float yBottom = float(PlotTransform::PercentToPixelY(0, h) - 4);
    if (yTop > m_posTop) m_posTop = yTop;
    if (m_posTop > yBottom) m_posTop = yBottom;
    MovePoint(phase, Index, QPointF(m_posLeft, m_posTop));
    const qint16 ll = m_linLog[std::size_t(m_plotType)];
    // A point moved only up or down keeps its row's frequency (its pixel would round it).
    const double kept = m_pointFreq[phase ? 1 : 0][std::size_t(Index)];
    // Whichever way the frequency is found, it is reported as whole Hz within 20 to 20000.
    if (!std::isnan(kept))
        m_value1 = std::clamp(RoundHalfEven(kept), 20.0, 20000.0);
    else if (ll == 0 || ll == 1)
        m_value1 = std::clamp(RoundHalfEven(PixelXToFreq(m_posLeft + 4.0)), 20.0, 20000.0);
    m_value2 = PlotTransform::PixelYToPercent(m_posTop + 4.0, h);
    const QChar d = m_lang.Decimal;
    ShowLabel(NumText(m_value1, 0, d) + "Hz; " + NumText(m_value2, 0, d) + "%");
    // The signal carries a whole percentage, while m_value2 keeps the unrounded one.
    const double amount = RoundHalfEven(m_value2);
    if (phase)
        emit SendAeqCorrCurPhaseVal(Index, m_value1, amount);
    else
        emit SendAeqCorrCurVal(Index, m_value1, amount);
}

void DesignPlot::PointUp(bool phase, qint16 Index) {
    // The drag and the hold flag are both cleared before the focus signal, so its receivers see
    // the drag as finished.
    m_dragOn = false;
    (phase ? M::CorrPhasePointDragHold : M::CorrMagnPointDragHold) = 0;
    m_frame.ShowAxis->hide();
    if (phase)
        emit SendFocusToAeqCorrCurPhase(Index);
    else
        emit SendFocusToAeqCorrCur(Index);
}
