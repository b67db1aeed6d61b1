// eqwizard/plotengine/correctionpointhandles.cpp — the correction points: showing, placing, focus,
// press, drag and release.
#include "eqwizard/plotengine/correctionpointhandles.h"

#include <algorithm>
#include <cmath>

#include "eqwizard/cursors/correctionpoint.h"
#include "eqwizard/cursors/cursorrows.h"
#include "eqwizard/plotengine/designhandlehost.h"
#include "eqwizard/plotengine/plotnumber.h"
#include "eqwizard/plotengine/plotpicture.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/plotengine/plotwidgets.h"
#include "platform/vbnum.h"

using namespace PlotCore;
using Platform::RoundHalfEven;

namespace {
// The rows of the correction grid in use of one family.
const eqwizard::GridRows& ActiveRows(const DesignPageRows& rows, bool phase) {
    return phase ? rows.PhaseCorrActive() : rows.MagnCorrActive();
}
}  // namespace

CorrectionPointHandles::CorrectionPointHandles(DesignHandleHost& host, Points magn, Points phase)
    : m_host(host), m_magn(magn), m_phase(phase) {
    // Value-initialised storage holds zeros, which would pass for known frequencies: Drag tests
    // for NaN and would report 0 clamped up to 20 Hz.
    for (auto& r : m_freq) r.fill(NAN);
}

void CorrectionPointHandles::Reset() {
    for (int i = 0; i < 10; ++i) {
        m_magn[std::size_t(i)]->FillColor(0);
        m_magn[std::size_t(i)]->hide();
        m_phase[std::size_t(i)]->FillColor(0);
        m_phase[std::size_t(i)]->hide();
    }
}

// The unrounded position is kept beside the widget's own, and a changed column drops the frequency
// stored for the point. A purely vertical move leaves x equal, so the exact frequency survives it.
void CorrectionPointHandles::Move(bool phase, int i, QPointF topLeft) {
    QPointF& at = (phase ? m_phasePos : m_magnPos)[std::size_t(i)];
    if (at.x() != topLeft.x()) m_freq[phase ? 1 : 0][std::size_t(i)] = NAN;
    at = topLeft;
    MoveTo(Point(phase, i), topLeft);
}

void CorrectionPointHandles::Update(int i, bool phase) {
    const DesignPageRows* rows = m_host.HandleRows();
    // No design page or no such row leaves r null, which hides the point. Which kind is on show is
    // not considered here; ShowAll looks at that.
    const eqwizard::GridRow* r = rows ? RowAt(ActiveRows(*rows, phase), i) : nullptr;
    SetVisible(Point(phase, i), r && r->RowAdded == -1 && r->RowEnabled == -1);
}

void CorrectionPointHandles::Hide(int i, bool phase) { SetVisible(Point(phase, i), false); }

// The arguments name the point's centre, while the widget is placed by its top-left corner, hence
// 4 pixels off each way; Drag adds the same 4 back before converting. A centre at column 100 puts
// the left at 96. An n outside 0 to 9 is ignored.
void CorrectionPointHandles::Set(bool phase, qint16 n, double f, double percent) {
    if (n < 0 || n > 9) return;
    Move(phase, n,
         QPointF(m_host.FreqToPixelX(f) - 4,
                 PlotTransform::PercentToPixelY(percent, m_host.HandlePicture()->height()) - 4));
    // Has to follow Move, which sets the stored frequency to NaN when the column changes.
    m_freq[phase ? 1 : 0][std::size_t(n)] = f;
}

void CorrectionPointHandles::ShowAll(bool phase) {
    const qint16 k = m_host.HandleKind();
    const DesignPageRows* rows = m_host.HandleRows();
    const bool kindOk = phase ? k >= kPhase : k == kMagn;
    // Phase points belong to kPhase and the kinds numbered after it, magnitude points to kMagn
    // alone. Leaving here hides all ten but keeps their positions, frequencies and fills.
    if (!kindOk || !m_host.Views().ShowCorrPoints[phase ? 1 : 0] || !rows) {
        for (int i = 0; i < 10; ++i) Hide(i, phase);
        return;
    }
    const eqwizard::GridRows& t = ActiveRows(*rows, phase);
    const QChar d = m_host.HandleDecimal();
    for (int i = 0; i < 10; ++i) {
        const eqwizard::GridRow* r = RowAt(t, i);
        if (r && r->RowAdded && r->RowEnabled) {
            // Text that does not parse as a number counts as 0, for the frequency and the amount
            // alike.
            const double f = ParseNum(r->Col1, d).value_or(0), g = ParseNum(r->Col3, d).value_or(0);
            Set(phase, qint16(i), f, g);
        } else {
            Hide(i, phase);
        }
        // Done for hidden points too, so no fill is left over from a row that was removed or
        // disabled.
        Point(phase, i)->FillColor(r && r->RowSelected ? 1 : 0);
    }
}

void CorrectionPointHandles::PlaceAll(bool phase) {
    const DesignPageRows* rows = m_host.HandleRows();
    if (!rows) return;
    const eqwizard::GridRows& t = ActiveRows(*rows, phase);
    const QChar d = m_host.HandleDecimal();
    for (int i = 0; i < 10; ++i) {
        const eqwizard::GridRow* r = RowAt(t, i);
        // A point whose row is skipped keeps its old place.
        if (!r || !r->RowAdded || !r->RowEnabled) continue;
        const double f = ParseNum(r->Col1, d).value_or(0), g = ParseNum(r->Col3, d).value_or(0);
        Set(phase, qint16(i), f, g);
    }
}

void CorrectionPointHandles::SetFocus(bool phase, qint16 Index) {
    // An Index outside 0 to 9 matches no point and so clears the fill of all ten.
    for (int i = 0; i < 10; ++i) Point(phase, i)->FillColor(i == Index ? 1 : 0);
}

void CorrectionPointHandles::LostFocus(bool phase) {
    for (auto* c : phase ? m_phase : m_magn) c->FillColor(0);
}

void CorrectionPointHandles::Down(bool phase, qint16 Index, float mX, float mY) {
    if (Index < 0 || std::size_t(Index) >= m_magnPos.size()) return;
    m_pointHeld[phase ? 1 : 0] = true;
    // The copy holds references, so writing through it changes the drag state shared with the plot
    // and the other handles.
    HandleDrag drag = m_host.Drag();
    drag.PressX = mX;
    drag.PressY = mY;
    const DesignPageRows* rows = m_host.HandleRows();
    const eqwizard::GridRow* r = rows ? RowAt(ActiveRows(*rows, phase), Index) : nullptr;
    QPointF p = (phase ? m_phasePos : m_magnPos)[std::size_t(Index)];
    if (r) {
        // The height is taken afresh from the row's amount, so the drag starts from the row and
        // not from where the point was last put. The column is left alone, and with it the stored
        // frequency.
        const double g = ParseNum(r->Col3, m_host.HandleDecimal()).value_or(0);
        p.setY(PlotTransform::PercentToPixelY(g, m_host.HandlePicture()->height()) - 4);
    }
    Move(phase, Index, p);
    m_left = float(p.x());
    m_top = float(p.y());
    m_host.ShowReadoutBox();
    SetFocus(phase, Index);
    emit Selected(phase, Index);
    // Switched on last: during Selected this press has not yet started a drag, and the start
    // position is already set.
    drag.On = true;
}

void CorrectionPointHandles::Drag(bool phase, qint16 Index, float X, float Y) {
    HandleDrag drag = m_host.Drag();
    if (!drag.On || Index < 0 || Index > 9) return;
    const double h = m_host.HandlePicture()->height();
    const QPointF ppTw = m_host.HandlePixelsPerTwip();
    // Offsets come in twips and are scaled to pixels: at 1/15 pixel per twip, 30 twips right of
    // the press adds 2 pixels. The press place stays fixed while m_left accumulates, which suits
    // offsets measured inside the point as it moves along.
    m_left += (X - drag.PressX) * float(ppTw.x());
    const float xLo = float(m_host.FreqToPixelX(20) - 4);
    const float xHi = float(m_host.FreqToPixelX(20000) - 4);
    if (xLo > m_left) m_left = xLo;
    if (m_left > xHi) m_left = xHi;
    m_top += (Y - drag.PressY) * float(ppTw.y());
    // Pixels grow downwards, so 100 percent is the smaller y and 0 percent the larger. The limits
    // carry the same 4 pixel offset as the corner.
    const float yTop = float(PlotTransform::PercentToPixelY(100, h) - 4);
    const float yBottom = float(PlotTransform::PercentToPixelY(0, h) - 4);
    if (yTop > m_top) m_top = yTop;
    if (m_top > yBottom) m_top = yBottom;
    // Clears the stored frequency if the column changed, so it must come before the frequency is
    // read below.
    Move(phase, Index, QPointF(m_left, m_top));
    const qint16 ll = m_host.HandleScale(m_host.HandleKind());
    // A point moved only up or down keeps its row's frequency (its pixel would round it).
    const double kept = m_freq[phase ? 1 : 0][std::size_t(Index)];
    // A stored 1000.4 Hz is reported as 1000 however far the point goes up or down; once moved
    // sideways, the frequency comes from the centre's column. On a scale other than 0 or 1 with
    // nothing stored, the last value shown stays.
    if (!std::isnan(kept))
        m_freqShown = std::clamp(RoundHalfEven(kept), 20.0, 20000.0);
    else if (ll == 0 || ll == 1)
        m_freqShown = std::clamp(RoundHalfEven(m_host.PixelXToFreq(m_left + 4.0)), 20.0, 20000.0);
    m_percentShown = PlotTransform::PixelYToPercent(m_top + 4.0, h);
    const QChar d = m_host.HandleDecimal();
    m_host.ShowReadout(NumText(m_freqShown, 0, d) + "Hz; " + NumText(m_percentShown, 0, d) + "%");
    // The amount is rounded only for the signal; m_percentShown keeps its fraction.
    emit Moved(phase, Index, m_freqShown, RoundHalfEven(m_percentShown));
}

void CorrectionPointHandles::Up(bool phase, qint16 Index) {
    // Both flags are cleared before Released goes out, so its receivers find the drag ended and
    // Held false.
    m_host.Drag().On = false;
    m_pointHeld[phase ? 1 : 0] = false;
    m_host.HideReadout();
    emit Released(phase, Index);
}
