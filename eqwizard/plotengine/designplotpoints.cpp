// eqwizard/plotengine/designplotpoints.cpp — the design plot's correction points: placing, set
// and focus calls, press, drag and release.
#include <cmath>

#include "eqwizard/cursors/correctionpoint.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "eqwizard/plotengine/plotnumber.h"
#include "eqwizard/plotengine/plotpicture.h"
#include "eqwizard/plotengine/plotwidgets.h"
#include "platform/vbnum.h"

namespace M = PlotShared;
using namespace PlotCore;
using Platform::RoundHalfEven;

// ---- correction points -----------------------------------------------------------------

void DesignPlot::MovePoint(bool phase, int i, QPointF topLeft) {
    // A change of x makes the known frequency invalid; a change of y alone does not. Callers that
    // place by frequency store it after this call.
    QPointF& at = (phase ? m_pointPhasePos : m_pointPos)[std::size_t(i)];
    // Must be tested before the position is overwritten, as the old x is needed for the
    // comparison.
    if (at.x() != topLeft.x()) m_pointFreq[phase ? 1 : 0][std::size_t(i)] = NAN;
    at = topLeft;
    MoveTo(phase ? m_corrCurPhase[std::size_t(i)] : m_corrCur[std::size_t(i)], topLeft);
}

// Places a magnitude point with its centre on the frequency f and the percentage g; the 4 pixels
// lead from the centre to the top left corner. An index outside 0 to 9 is ignored.
void DesignPlot::SetCursorAeqCorrCur(qint16 n, double f, double g) {
    if (n < 0 || n > 9) return;
    MovePoint(false, n,
              QPointF(FreqToPixelX(f) - 4, PlotTransform::PercentToPixelY(g, m_pic->height()) - 4));
    // Written last, since MovePoint clears it whenever x changes.
    m_pointFreq[0][std::size_t(n)] = f;
}

void DesignPlot::SetCursorAeqCorrCurPhase(qint16 n, double f, double g) {
    if (n < 0 || n > 9) return;
    MovePoint(true, n,
              QPointF(FreqToPixelX(f) - 4, PlotTransform::PercentToPixelY(g, m_pic->height()) - 4));
    m_pointFreq[1][std::size_t(n)] = f;
}

// Brings all ten points in line with the active grid: hidden on the wrong plot kind, with the
// points switched off or without row data, otherwise placed and filled row by row.
void DesignPlot::ShowCorrPoints(bool phase) {
    const bool kindOk = phase ? m_plotType >= kPhase : m_plotType == kMagn;
    if (!kindOk || !M::ShowCorrPoints[phase ? 1 : 0] || !m_rows) {
        for (int i = 0; i < 10; ++i) HideCorrPoint(i, phase);
        return;
    }
    const eqwizard::GridRows& t = phase ? m_rows->PhaseCorrActive() : m_rows->MagnCorrActive();
    const QChar d = m_lang.Decimal;
    for (int i = 0; i < 10; ++i) {
        const eqwizard::GridRow* r = RowAt(t, i);
        // A row that is missing, not added or disabled hides its point. In a used row, a cell that
        // does not parse counts as 0.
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

// Only puts the points of used rows back at the present scale. It does not touch the fill, hides
// nothing and does not test the plot kind, so that is up to the caller.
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
    // An index outside 0 to 9 leaves every point unfilled.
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

// Starts a drag: sets the hold flag that PointUp clears, puts the point on its row's height, marks
// it and reports the selection.
void DesignPlot::PointDown(bool phase, qint16 Index, float mX, float mY) {
    // The index is checked before anything changes, so a bad one leaves no hold flag set.
    if (Index < 0 || std::size_t(Index) >= m_pointPos.size()) return;
    (phase ? M::CorrPhasePointDragHold : M::CorrMagnPointDragHold) = -1;
    m_pressX = mX;
    m_pressY = mY;
    const eqwizard::GridRow* r =
        m_rows ? RowAt(phase ? m_rows->PhaseCorrActive() : m_rows->MagnCorrActive(), Index)
               : nullptr;
    QPointF p = (phase ? m_pointPhasePos : m_pointPos)[std::size_t(Index)];
    // The height is taken afresh from the row's percentage. x stays as it is, so MovePoint keeps
    // the known frequency.
    if (r) {
        const double g = ParseNum(r->Col3, m_lang.Decimal).value_or(0);
        p.setY(PlotTransform::PercentToPixelY(g, m_pic->height()) - 4);
    }
    MovePoint(phase, Index, p);
    // The drag adds up its movement in these two values, starting from where the point now stands.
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
    // X is an offset within the point, which moves along, so m_pressX stays fixed while m_posLeft
    // grows. With m_ppTwX of 1/15, an offset 30 beyond the press moves the point two pixels.
    m_posLeft += (X - m_pressX) * m_ppTwX;
    // The limits are for the corner, 4 pixels before the centre, so the centre itself can reach 20
    // and 20000 Hz.
    const float xLo = float(FreqToPixelX(20) - 4), xHi = float(FreqToPixelX(20000) - 4);
    if (xLo > m_posLeft) m_posLeft = xLo;
    if (m_posLeft > xHi) m_posLeft = xHi;
    m_posTop += (Y - m_pressY) * m_ppTwY;
    // 100 percent is the upper limit on screen and so the smaller y; 0 percent is the lower one.
    const float yTop = float(PlotTransform::PercentToPixelY(100, h) - 4);
    const float yBottom = float(PlotTransform::PercentToPixelY(0, h) - 4);
    if (yTop > m_posTop) m_posTop = yTop;
    if (m_posTop > yBottom) m_posTop = yBottom;
    MovePoint(phase, Index, QPointF(m_posLeft, m_posTop));
    // With no known frequency and a scale type other than 0 or 1, m_value1 stays as it was.
    const qint16 ll = m_linLog[std::size_t(m_plotType)];
    // A point moved only up or down keeps its row's frequency (its pixel would round it).
    const double kept = m_pointFreq[phase ? 1 : 0][std::size_t(Index)];
    if (!std::isnan(kept))
        m_value1 = std::clamp(RoundHalfEven(kept), 20.0, 20000.0);
    else if (ll == 0 || ll == 1)
        m_value1 = std::clamp(RoundHalfEven(PixelXToFreq(m_posLeft + 4.0)), 20.0, 20000.0);
    m_value2 = PlotTransform::PixelYToPercent(m_posTop + 4.0, h);
    const QChar d = m_lang.Decimal;
    ShowLabel(NumText(m_value1, 0, d) + "Hz; " + NumText(m_value2, 0, d) + "%");
    // The signal carries a whole percentage; m_value2 itself stays unrounded.
    const double amount = RoundHalfEven(m_value2);
    if (phase)
        emit SendAeqCorrCurPhaseVal(Index, m_value1, amount);
    else
        emit SendAeqCorrCurVal(Index, m_value1, amount);
}

// Clears the drag state and the hold flag before handing the focus back to the row, so slots
// called directly find the drag finished.
void DesignPlot::PointUp(bool phase, qint16 Index) {
    m_dragOn = false;
    (phase ? M::CorrPhasePointDragHold : M::CorrMagnPointDragHold) = 0;
    m_frame.ShowAxis->hide();
    if (phase)
        emit SendFocusToAeqCorrCurPhase(Index);
    else
        emit SendFocusToAeqCorrCur(Index);
}
