// eqwizard/plotengine/designplotsegment.cpp — the design plot's target slope segment: its line,
// placing, press, drag and release.
#include <cmath>

#include "eqwizard/cursors/markerhandle.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "eqwizard/plotengine/plotnumber.h"
#include "eqwizard/plotengine/plotpicture.h"
#include "eqwizard/plotengine/plotwidgets.h"
#include "platform/vbnum.h"

namespace M = PlotShared;
using namespace PlotCore;
using Platform::RoundHalfEven;

// ---- target slope segment ---------------------------------------------------------------

double DesignPlot::SegLevelOfRow(double y) const {
    // Undoes YToPixel(m_t.LabelOffsetY + level): the distance from the 0 dB row divided by the
    // pixels per dB, less the offset. With h 300, a range of -50..50 and offset 10, row 90 gives
    // (150 - 90) / 3 - 10 = 10 dB.
    const RangeRecord& r = Rec(kMagn);
    const double h = m_pic->height();
    // A range too narrow to draw or a picture without height gives no usable divisor, so the level
    // is 0.
    if (!DrawableY(r, kMagn) || h <= 0) return 0;
    const double k = h / (r.YMax - r.YMin);
    return (YToPixel(0, r, h) - y) / k - m_t.LabelOffsetY;
}

// Runs the frequency axis backwards on the linear or the logarithmic terms, then rounds to whole
// Hz. A column that rounds to 0 Hz gives 0.1, because the result is used as a divisor in the
// octave ratio.
double DesignPlot::SegFreqOfColumn(double x) const {
    const double w = m_pic->width();
    const bool lin = m_linLog[kMagn] == 1;
    double f = lin ? x * m_t.XLinSpan / w + m_t.XLinMin
                   : std::pow(10.0, x * m_t.XLogSpan / w + m_t.XLogMin);
    f = double(float(RoundHalfEven(f)));
    return f == 0 ? 0.1 : f;
}

// m_segPos holds the handles' top-left corners, so half a handle's width is added to both
// coordinates to join their centres. Callers change m_segPos first.
void DesignPlot::UpdateSegLine() {
    const double h = m_halfWidthTarget;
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
    // Set before PlaceSeg, which looks the row up by this number.
    m_segShown = indexSeg;
    if (!PlaceSeg()) return;  // no such row: the segment stays as it is
    // On other kinds the handles are placed but not shown.
    if (m_plotType == kMagn) {
        for (auto* s : m_seg) SetVisible(s, true);
        m_lineSegVisible = true;
    }
    M::SegDragHold = 0;
}

// The row's slope fixes the stop level: 100 Hz to 400 Hz at 6 dB/Oct is 2 octaves, so the stop
// handle stands 12 dB above the start, which sits at m_t.LabelOffsetY. Text that cannot be parsed
// counts as 0.
bool DesignPlot::PlaceSeg() {
    const eqwizard::GridRow* row = m_rows ? RowAt(m_rows->TargetSegRows, m_segShown) : nullptr;
    if (!row) return false;
    const QChar d = m_lang.Decimal;
    double f0 = ParseNum(row->Col1, d).value_or(0), f1 = ParseNum(row->Col2, d).value_or(0);
    const double slope = ParseNum(row->Col3, d).value_or(0);
    // Kept as read, before a start of 0 becomes 0.1; DragCursorSeg makes the same replacement when
    // it takes m_segF0 up again.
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
    // Taken once at the press; these two rows limit the stop handle for the whole drag.
    m_segRowP100 = YToPixel(100, r, h);
    m_segRowM100 = YToPixel(-100, r, h);
    M::SegDragHold = -1;
    m_dragOn = true;
}

// Index 1 moves the stop handle both ways, any other index moves the start handle sideways only.
// The offset from the press point is added to the present position and the press point is not
// renewed, so X and Y must be measured from the handle as it moves.
void DesignPlot::DragCursorSeg(qint16 Index, float X, float Y) {
    if (!m_dragOn) return;
    const double h = m_halfWidthTarget, ph = m_pic->height();
    const RangeRecord& mr = Rec(kMagn);
    const double xHi = FreqToPixelX(22000), xLo = FreqToPixelX(10);
    QPointF& p0 = m_segPos[0];
    QPointF& p1 = m_segPos[1];
    const auto levels = [&](double& L0, double& L1, double& f0, double& f1) {
        L0 = RoundHalfEven(SegLevelOfRow(p0.y() + h), 2);
        L1 = RoundHalfEven(SegLevelOfRow(p1.y() + h), 2);
        f0 = SegFreqOfColumn(p0.x() + h);
        f1 = SegFreqOfColumn(p1.x() + h);
        // The handle not in hand keeps the frequency last shown or reported for it: read back
        // from its pixel it would drift by the pixel's rounding.
        const double kept = Index == 1 ? (m_segF0 == 0 ? 0.1 : m_segF0) : m_segF1;
        // Handles in one column must share exactly one frequency, so that the ratio is 1 and the
        // distance 0 octaves.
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
        if (p1.x() < p0.x()) p1.setX(p0.x());
        p1.ry() += (Y - m_pressY) * m_ppTwY;
        const double cy = p1.y() + h;
        if (m_segRowP100 > cy) p1.setY(m_segRowP100 - h);
        if (m_segRowM100 < p1.y() + h) p1.setY(m_segRowM100 - h);
        if (p1.y() + h < 0) p1.setY(0);
        if (p1.y() + h > ph - 4) p1.setY(ph - 4);
        levels(L0, L1, f0, f1);
        const double r = SafeLog2(f1 / f0);
        if (r == 0) {
            // Without any octaves there is no slope, so the stop handle returns to the start's
            // level.
            p1.setY(YToPixel(m_t.LabelOffsetY, mr, ph) - h);
        } else {
            slope = RoundHalfEven((L1 - L0) / r, 1);
            // Beyond 100 dB/Oct the stop frequency gives way: from 1000 Hz, a rise of 30 dB needs
            // 0.3 octave, so f1 becomes floor(1231.1) = 1231. Rounding down shortens the distance,
            // so the level is worked out again and truncated to 29 dB.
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
                // Here the start gives way instead: with the stop at 1000 Hz and 30 dB, f0 becomes
                // floor(812.3) = 812. Rounding down widens the distance, so the stop level can
                // stay.
                f0 = std::floor(f1 / std::pow(2.0, (L1 - L0) / slope));
                p0 = QPointF(FreqToPixelX(f0) - h, YToPixel(m_t.LabelOffsetY, mr, ph) - h);
            }
        }
    }
    UpdateSegLine();
    // Read again because the limits above may have moved a handle, and the report has to match
    // where the handles ended up.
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
    // A move that changes neither frequency nor the row's slope is shown but not reported.
    if (float(f0) == float(m_segF0) && float(f1) == float(m_segF1) && float(slope) == rowSlope)
        return;
    m_segF0 = f0;
    m_segF1 = f1;
    emit CursorSegChanged(m_segShown, ftext(f0), ftext(f1), ftext(slope));
}

void DesignPlot::SegUp() {
    // Cleared first, so that a move arriving after the release is ignored by DragCursorSeg.
    m_dragOn = false;
    M::SegDragHold = 0;
    m_frame.ShowAxis->hide();
    emit SendFocusToGridSeg(m_segShown);
}
