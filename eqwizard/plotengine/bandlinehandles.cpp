// eqwizard/plotengine/bandlinehandles.cpp — the smoothing band and correction range lines:
// placing on their frequencies, set and focus calls, press, drag and release.
#include "eqwizard/plotengine/bandlinehandles.h"

#include <algorithm>

#include "eqwizard/cursors/cursorrows.h"
#include "eqwizard/cursors/verticaldragline.h"
#include "eqwizard/plotengine/designhandlehost.h"
#include "eqwizard/plotengine/plotnumber.h"
#include "eqwizard/plotengine/plotpicture.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/plotengine/plotwidgets.h"
#include "platform/vbnum.h"

namespace M = PlotShared;
using namespace PlotCore;
using Platform::RoundHalfEven;

namespace {
// Keeps four pairs of vertical lines on a plot, each standing for a lower and an upper frequency.
// Every placement goes through Move, which records the unrounded left edge, while the frequency
// belongs to the line's centre, half a width further right. A line placed by frequency also
// remembers that frequency until it is moved by hand. Down takes the pair's two edges, Drag moves
// one line and emits Moved with both, and Up ends the drag with Released. The host supplies the
// kind shown, the axis conversion, the read-out and the drag state.
void BoundEdges(double& lower, double& upper, double lo, double hi) {
    if (upper > hi) upper = hi;
    if (lower < lo) lower = lo;
    // Crossed edges collapse onto the upper one: 500 and 300 become 300 and 300.
    if (lower > upper) lower = upper;
    if (upper < lower) upper = lower;
}
}  // namespace

// The order of lines matters, since it is indexed by family: magnitude before phase, and both
// smoothing pairs before both correction pairs.
BandLineHandles::BandLineHandles(DesignHandleHost& host, std::array<Pair, 4> lines)
    : m_host(host), m_lines(lines) {}

void BandLineHandles::Reset() {
    for (Pair& pair : m_lines)
        for (auto* l : pair) {
            l->move(l->x(), 1);
            l->hide();
        }
    // One line's width stands for all smoothing lines, another's for all correction lines. Placing
    // and dragging depend on these halves, so Reset has to come before them.
    m_halfSmooth = float(m_lines[kSmoothMagn][0]->width()) / 2;
    m_halfCorr = float(m_lines[kCorrMagn][0]->width()) / 2;
}

// Each line runs from its own top to the bottom of the picture: with its top at 1 and a height of
// 200 it gets 199.
void BandLineHandles::Layout(int picHeight) {
    for (Pair& pair : m_lines)
        for (auto* l : pair) l->SetHeightPx(picHeight - l->y());
}

void BandLineHandles::ShowFamily(int family, bool shown) {
    for (auto* l : m_lines[std::size_t(family)]) SetVisible(l, shown);
}

double BandLineHandles::Edge(int family, int i) const {
    return RoundHalfEven(
        m_host.PixelXToFreq(m_left[std::size_t(family)][std::size_t(i)] + HalfWidth(family)), 1);
}

void BandLineHandles::Move(int family, int i, double left) {
    m_left[std::size_t(family)][std::size_t(i)] = left;
    // NAN marks the line as no longer tied to a given frequency. Callers that know the frequency
    // therefore store it after Move; stored before, it would be lost.
    m_given[std::size_t(family)][std::size_t(i)] = NAN;
    VerticalDragLine* l = m_lines[std::size_t(family)][std::size_t(i)];
    m_held[std::size_t(family)][std::size_t(i)] =
        PlaceLineHeld(l, m_host.HandlePicture()->width(), left, left + HalfWidth(family), l->y());
}

// Prefers the frequency a line was given and converts the pixel only for a line moved by hand.
// Taken before the axis or width changes and handed to Place afterwards, the result keeps the
// lines on their frequencies without adding up rounding.
BandLineHandles::Freqs BandLineHandles::Frequencies() const {
    Freqs f = m_given;
    for (int family = 0; family < 4; ++family)
        for (int i = 0; i < 2; ++i) {
            double& v = f[std::size_t(family)][std::size_t(i)];
            if (std::isnan(v))
                v = m_host.PixelXToFreq(m_left[std::size_t(family)][std::size_t(i)] +
                                        HalfWidth(family));
        }
    return f;
}

void BandLineHandles::Place(const Freqs& freqs) {
    for (int family = 0; family < 4; ++family)
        for (int i = 0; i < 2; ++i) {
            const double f = freqs[std::size_t(family)][std::size_t(i)];
            // A frequency that is NAN or infinite leaves its line where it stands.
            if (!std::isfinite(f)) continue;
            Move(family, i, m_host.FreqToPixelX(f) - HalfWidth(family));
            m_given[std::size_t(family)][std::size_t(i)] = f;
        }
}

void BandLineHandles::SetSmooth(qint16 mode, double start, double stop) {
    SetEdges(kSmoothMagn, mode, start, stop);
}

void BandLineHandles::SetCorr(qint16 mode, double start, double stop) {
    SetEdges(kCorrMagn, mode, start, stop);
}

// Acts only if mode fits the kind on show: 0 for magnitude, 1 for phase, unwrapped phase and group
// delay. In any other combination, time included, the lines stay put.
void BandLineHandles::SetEdges(int magnFamily, qint16 mode, double start, double stop) {
    const qint16 k = m_host.HandleKind();
    int family = -1;
    if (k == kMagn && mode == 0)
        family = magnFamily;
    else if (k >= kPhase && k <= kGroupDly && mode == 1)
        family = magnFamily + 1;  // the phase pair follows the magnitude pair
    if (family < 0) return;
    const double h = HalfWidth(family);
    Move(family, 0, m_host.FreqToPixelX(start) - h);
    Move(family, 1, m_host.FreqToPixelX(stop) - h);
    m_given[std::size_t(family)] = {start, stop};
}

void BandLineHandles::ShowSmooth(bool fmode, qint16 gridType) {
    const qint16 k = m_host.HandleKind();
    // The time plot only refreshes the line heights; which lines are visible is left as it was.
    if (k == kTime) {
        const int picHeight = m_host.HandlePicture()->height();
        for (int family : {kSmoothMagn, kSmoothPhase})
            for (auto* l : m_lines[std::size_t(family)]) l->SetHeightPx(picHeight - l->y());
        return;
    }
    const DesignPageRows* rows = m_host.HandleRows();
    // A pair shows only when the grid type matches the kind and that grid has a current row; fmode
    // then decides. Otherwise both smoothing pairs are hidden.
    if (k == kMagn && gridType == 0 && rows && rows->SmoothMagnRows.CurrentRow > -1) {
        ShowFamily(kSmoothMagn, fmode);
        ShowFamily(kSmoothPhase, false);
    } else if (k >= kPhase && gridType == 1 && rows && rows->SmoothPhaseRows.CurrentRow > -1) {
        ShowFamily(kSmoothPhase, fmode);
        ShowFamily(kSmoothMagn, false);
    } else {
        ShowFamily(kSmoothMagn, false);
        ShowFamily(kSmoothPhase, false);
    }
}

void BandLineHandles::SetFocusSmooth(bool phase, qint16 Index) {
    const qint16 k = m_host.HandleKind();
    const DesignPageRows* rows = m_host.HandleRows();
    const bool kindOk = phase ? k >= kPhase && k <= kGroupDly : k == kMagn;
    if (!kindOk || !rows) return;
    const eqwizard::GridRow* r = RowAt(phase ? rows->SmoothPhaseRows : rows->SmoothMagnRows, Index);
    // Only a row that is added, enabled and selected brings up the lines; any other leaves them
    // untouched.
    if (!r || !r->RowAdded || !r->RowEnabled || !r->RowSelected) return;
    ShowFamily(phase ? kSmoothPhase : kSmoothMagn, true);
    const QChar d = m_host.HandleDecimal();
    // A column without a number counts as 0 here, whereas SetFocusCorr leaves its lines alone
    // unless both texts are numbers.
    SetSmooth(phase ? 1 : 0, ParseNum(r->Col1, d).value_or(0), ParseNum(r->Col2, d).value_or(0));
}

void BandLineHandles::LostFocusSmooth(bool phase) {
    ShowFamily(phase ? kSmoothPhase : kSmoothMagn, false);
}

void BandLineHandles::SetFocusCorr(bool phase) {
    const qint16 k = m_host.HandleKind();
    const DesignPageRows* rows = m_host.HandleRows();
    const bool kindOk = phase ? k >= kPhase && k <= kGroupDly : k == kMagn;
    if (!kindOk || !rows) return;
    // Texts 0 and 1 hold the magnitude range, 2 and 3 the phase range.
    const std::size_t first = phase ? 2 : 0;
    const auto a = ParseNum(rows->TextFreqMinMax[first], m_host.HandleDecimal());
    const auto b = ParseNum(rows->TextFreqMinMax[first + 1], m_host.HandleDecimal());
    if (a && b) SetCorr(phase ? 1 : 0, *a, *b);
}

// Pixels divided by pixels per twip: 30 px at 1/15 px per twip gives 450 twips.
float BandLineHandles::HeldTwips(int family, qint16 Index) const {
    return float(m_held[std::size_t(family)][std::size_t(Index)]) /
           float(m_host.HandlePixelsPerTwip().x());
}

void BandLineHandles::Down(int family, qint16 Index, float mX) {
    HandleDrag drag = m_host.Drag();
    m_lastX = mX;
    // The held amount is taken out here and again in Drag with its current value, so while it does
    // not change it cancels and only the pointer's travel counts.
    drag.PressX = mX - HeldTwips(family, Index);
    if (family <= kSmoothPhase) m_smoothHeld[std::size_t(family)] = true;
    if (family >= kCorrMagn) m_linePos = float(m_left[std::size_t(family)][std::size_t(Index)]);
    // A line still where its placing member put it stands for the frequency it was given; read
    // back from its pixel it would drift by the pixel's rounding.
    const auto edge = [&](int i) {
        const double f = m_given[std::size_t(family)][std::size_t(i)];
        return std::isnan(f) ? Edge(family, i) : RoundHalfEven(f, 1);
    };
    m_low = edge(0);
    m_high = edge(1);
    const bool smooth = family < kCorrMagn;
    // Smoothing edges may span 0 to 24000 Hz, correction edges 20 to 20000 Hz; Drag applies the
    // same limits.
    BoundEdges(m_low, m_high, smooth ? 0 : 20, smooth ? 24000 : 20000);
    const QChar d = m_host.HandleDecimal();
    m_host.ShowReadout(NumText(m_low, 0, d) + "Hz; " + NumText(m_high, 0, d) + "Hz");
    drag.On = true;
}

void BandLineHandles::Drag(int family, qint16 Index, float mX) {
    HandleDrag drag = m_host.Drag();
    // Nothing happens without a press before it, or when the pointer's x has not changed since the
    // last call.
    if (!drag.On || mX == m_lastX || Index < 0 || Index > 1) return;
    m_lastX = mX;
    const float ppTwX = float(m_host.HandlePixelsPerTwip().x());
    const QChar d = m_host.HandleDecimal();
    const auto caption = [&] {
        m_host.ShowReadout(NumText(m_low, 0, d) + "Hz; " + NumText(m_high, 0, d) + "Hz");
    };
    if (family < kCorrMagn) {
        auto& lefts = m_left[std::size_t(family)];
        // Travel is added to where the line stands now, not to where it was pressed. At 1/15 px
        // per twip, 30 twips of travel take a left edge of 100 to 102.
        double left =
            lefts[std::size_t(Index)] + (mX - HeldTwips(family, Index) - drag.PressX) * ppTwX;
        // The line stays on the axis: let go beyond an end it would be out of sight and reach.
        const double h = m_halfSmooth;
        left = std::max(-h, std::min(left, m_host.HandlePicture()->width() - h));
        // The lines of a pair may meet but not cross: the dragged one stops at the other.
        if (Index == 0 && lefts[1] < left) left = lefts[1];
        if (Index == 1 && lefts[0] > left) left = lefts[0];
        Move(family, Index, left);
        (Index == 0 ? m_low : m_high) = Edge(family, Index);
        // The magnitude read-out is written before the edges are bounded, the phase read-out
        // after. Moved carries the bounded edges as whole hertz in both cases.
        if (family == kSmoothMagn) caption();
        BoundEdges(m_low, m_high, 0, 24000);
        if (family == kSmoothPhase) caption();
        emit Moved(family, RoundHalfEven(m_low), RoundHalfEven(m_high));
        return;
    }
    const double h = m_halfCorr;
    float p = m_linePos + (mX - HeldTwips(family, Index) - drag.PressX) * ppTwX;
    const auto& lefts = m_left[std::size_t(family)];
    if (Index == 0) {
        if (lefts[1] < p) p = float(lefts[1]);
        // The 20 Hz stop is applied after the check against the other line, so it has the last
        // word; 20000 Hz does the same for the upper line.
        if (float(m_host.FreqToPixelX(20) - h) > p) p = float(m_host.FreqToPixelX(20) - h);
    } else {
        if (lefts[0] > p) p = float(lefts[0]);
        if (p > float(m_host.FreqToPixelX(20000) - h)) p = float(m_host.FreqToPixelX(20000) - h);
    }
    // The stopped position is kept, so the next step continues from where the line really is.
    m_linePos = p;
    Move(family, Index, p);
    (Index == 0 ? m_low : m_high) = RoundHalfEven(m_host.PixelXToFreq(p + h), 1);
    caption();
    BoundEdges(m_low, m_high, 20, 20000);
    emit Moved(family, RoundHalfEven(m_low), RoundHalfEven(m_high));
}

// The drag and the read-out are ended before Released goes out, so a receiver no longer finds a
// drag in progress. Positions stay as they are, and a press without movement keeps the line's
// given frequency.
void BandLineHandles::Up(int family) {
    m_host.Drag().On = false;
    m_host.HideReadout();
    if (family <= kSmoothPhase) m_smoothHeld[std::size_t(family)] = false;
    emit Released(family);
}
