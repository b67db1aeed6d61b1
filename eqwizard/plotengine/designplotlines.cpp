// eqwizard/plotengine/designplotlines.cpp — the design plot's smoothing band and correction range
// lines: placing on their frequencies, set and focus calls, press, drag and release.
#include <cmath>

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

// ---- smoothing band and correction range lines ----------------------------------------

std::array<VerticalDragLine*, 2>& DesignPlot::LinePair(int family) {
    // Families 0 and 1 are the smoothing band on the magnitude plot and on the phase plots; 2 and
    // 3 are the correction range in the same order. In each pair element 0 is the lower edge and 1
    // the upper. The per-family arrays are indexed with the same number without a check, so
    // callers must keep to 0 to 3.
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

// A line stands for the frequency under its centre, so the half width is added to the stored left
// before converting. The result depends on the scale in force at the call.
double DesignPlot::LineEdge(int family, int i) const {
    const double h = family < 2 ? m_halfWidthSmooth : m_halfWidthCorr;
    return RoundHalfEven(PixelXToFreq(m_lineLeft[std::size_t(family)][std::size_t(i)] + h), 1);
}

// Drops the line's known frequency, because after a free move only the pixel tells where it
// stands. A caller that places by frequency must therefore write m_lineFreq after this call, not
// before it.
void DesignPlot::MoveLine(int family, int i, double left) {
    m_lineLeft[std::size_t(family)][std::size_t(i)] = left;
    m_lineFreq[std::size_t(family)][std::size_t(i)] = NAN;
    VerticalDragLine* l = LinePair(family)[std::size_t(i)];
    const double h = family < 2 ? m_halfWidthSmooth : m_halfWidthCorr;
    // The hold, in pixels, is kept because LineDown and DragLine take it off the pointer's x.
    m_lineHeld[std::size_t(family)][std::size_t(i)] = PlaceLineHeld(l, left, left + h, l->y());
}

// Gives the known frequency where there is one and otherwise reads the pixel, unrounded, at the
// present scale. To carry lines over a change of scale, call this before the change and PlaceLines
// after it.
DesignPlot::LineFreqs DesignPlot::LineFrequencies() const {
    // Works on a copy, so a line without a known frequency stays marked as NaN in the member.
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
            // A line whose entry is NaN or infinite stays where it is.
            if (!std::isfinite(f)) continue;
            MoveLine(family, i, FreqToPixelX(f) - h);
            // Has to follow MoveLine, which has just set this entry to NaN.
            m_lineFreq[std::size_t(family)][std::size_t(i)] = f;
        }
    }
}

namespace {
// The upper edge is limited from above and the lower from below; if they then cross, the lower is
// pulled down to the upper. With limits 20 and 20000, edges 25000 and 30000 both become 20000.
void BoundEdges(double& lower, double& upper, double lo, double hi) {
    if (upper > hi) upper = hi;
    if (lower < lo) lower = lo;
    if (lower > upper) lower = upper;
    if (upper < lower) upper = lower;
}
}  // namespace

// The mode must agree with the plot on show: 0 with magnitude, 1 with phase to group delay. A call
// for another plot changes nothing. Visibility is left to the callers.
void DesignPlot::SetCursorSmooth(qint16 modeSmooth, double CurFreqS, double CurFreqE) {
    int family = -1;
    if (m_plotType == kMagn && modeSmooth == 0)
        family = 0;
    else if (m_plotType >= kPhase && m_plotType <= kGroupDly && modeSmooth == 1)
        family = 1;
    if (family < 0) return;
    const double h = m_halfWidthSmooth;
    MoveLine(family, 0, FreqToPixelX(CurFreqS) - h);
    MoveLine(family, 1, FreqToPixelX(CurFreqE) - h);
    // Stored after both moves, which cleared it, so that a later press or relayout uses the given
    // frequencies and not the pixels.
    m_lineFreq[std::size_t(family)] = {CurFreqS, CurFreqE};
}

// Follows the same mode rule as SetCursorSmooth, but moves families 2 and 3 and centres them with
// the correction lines' own half width.
void DesignPlot::SetCursorCorr(qint16 modeSmooth, double CurFreqS, double CurFreqE) {
    int family = -1;
    if (m_plotType == kMagn && modeSmooth == 0)
        family = 2;
    else if (m_plotType >= kPhase && m_plotType <= kGroupDly && modeSmooth == 1)
        family = 3;
    if (family < 0) return;
    const double h = m_halfWidthCorr;
    MoveLine(family, 0, FreqToPixelX(CurFreqS) - h);
    MoveLine(family, 1, FreqToPixelX(CurFreqE) - h);
    m_lineFreq[std::size_t(family)] = {CurFreqS, CurFreqE};
}

void DesignPlot::ShowCursorSmooth(bool fmode, qint16 gridType) {
    const qint16 k = m_plotType;
    if (k == kTime) {
        // On the time plot the lines only get a new height, from their own top to the picture's
        // bottom; their visibility is not touched.
        for (auto* arr : {&m_smooth, &m_smoothPhase})
            for (auto* l : *arr) l->SetHeightPx(m_pic->height() - l->y());
        return;
    }
    const auto setAll = [](std::array<VerticalDragLine*, 2>& a, bool v) {
        for (auto* l : a) SetVisible(l, v);
    };
    // At most one pair is switched on: the grid type must match the plot and that grid must have a
    // current row, and then fmode decides. In all other cases both pairs are hidden.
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
    // A row that is missing, not added, disabled or unselected ends the call early, which leaves
    // lines that are already visible as they are.
    if (!r || !r->RowAdded || !r->RowEnabled || !r->RowSelected) return;
    for (auto* l : m_smooth) SetVisible(l, true);
    const QChar d = m_lang.Decimal;
    // The cells hold text with the plot language's decimal sign; one that does not parse counts as
    // 0.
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
    // Both limits must parse, otherwise the lines keep their places. Unlike the smoothing rows, no
    // 0 is put in for a bad text.
    if (a && b) SetCursorCorr(0, *a, *b);
}

void DesignPlot::SetFocusCorrPhase() {
    if (m_plotType < kPhase || m_plotType > kGroupDly || !m_rows) return;
    // Entries 2 and 3 hold the phase range, 0 and 1 the magnitude range.
    const auto a = ParseNum(m_rows->TextFreqMinMax[2], m_lang.Decimal);
    const auto b = ParseNum(m_rows->TextFreqMinMax[3], m_lang.Decimal);
    if (a && b) SetCursorCorr(1, *a, *b);
}

float DesignPlot::LineHeldTwips(int family, qint16 Index) const {
    return HeldTwips(m_lineHeld[std::size_t(family)][std::size_t(Index)]);
}

// Notes where the line was grabbed and shows both edges in the label. The line itself does not
// move, and DragLine ignores moves until m_dragOn is set here.
void DesignPlot::LineDown(int family, qint16 Index, float mX) {
    m_lastX = mX;
    m_pressX = mX - LineHeldTwips(family, Index);
    if (family == 0) M::SmoothMagnDragHold = -1;
    if (family == 1) M::SmoothPhaseDragHold = -1;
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
    // Limits only the values for the label: 0 to 24000 Hz for smoothing, 20 to 20000 Hz for the
    // correction range.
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
        // The pointer's x is counted within the line, which moves along, so the difference from
        // the press is added to the present left and m_pressX stays unchanged. With no hold, a
        // press at 30, a move to 45 and m_ppTwX of 1/15 shift the line by one pixel.
        double left =
            lefts[std::size_t(Index)] + (mX - LineHeldTwips(family, Index) - m_pressX) * m_ppTwX;
        // The line stays on the axis: let go beyond an end it would be out of sight and reach.
        const double h = m_halfWidthSmooth;
        // The centre may run from 0 to the picture's width; with a width of 600 and a half width
        // of 3, left runs from -3 to 597.
        left = std::max(-h, std::min(left, m_pic->width() - h));
        // The dragged edge stops at the other one, so the two can meet but not cross.
        if (Index == 0 && lefts[1] < left) left = lefts[1];
        if (Index == 1 && lefts[0] > left) left = lefts[0];
        MoveLine(family, Index, left);
        (Index == 0 ? m_value1 : m_value2) = LineEdge(family, Index);
        // Family 0 writes its label before the values are limited and family 1 after, so only the
        // first can show more than the 24000 Hz that is sent.
        if (family == 0) caption();
        BoundEdges(m_value1, m_value2, 0, 24000);
        if (family == 1) caption();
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
        // The stop at the other line comes first and the range's end last, so the end wins if the
        // two disagree.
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

// Ends the drag before any signal goes out, so slots already find m_dragOn false. The smoothing
// families send their grid's current row, or -1 without row data; family 2 sends nothing.
void DesignPlot::LineUp(int family) {
    m_dragOn = false;
    m_frame.ShowAxis->hide();
    if (family == 0) {
        M::SmoothMagnDragHold = 0;
        emit SendFocusToGridSmoothMagn(m_rows ? m_rows->SmoothMagnRows.CurrentRow : -1);
    } else if (family == 1) {
        M::SmoothPhaseDragHold = 0;
        emit SendFocusToGridSmoothPhase(m_rows ? m_rows->SmoothPhaseRows.CurrentRow : -1);
    } else if (family == 3) {
        emit SendFocusToCorrPhase(0);
    }
}
