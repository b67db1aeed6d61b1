// eqwizard/plotengine/eqmarkerhandles.cpp — the EQ-target and post-EQ markers: showing, placing,
// focus, press, drag and release.
#include "eqwizard/plotengine/eqmarkerhandles.h"

#include <cmath>
#include <span>

#include "eqwizard/cursors/cursorrows.h"
#include "eqwizard/cursors/markerhandle.h"
#include "eqwizard/plotengine/designhandlehost.h"
#include "eqwizard/plotengine/plotnumber.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/plotengine/plotwidgets.h"
#include "platform/vbnum.h"

using namespace PlotCore;
using Platform::RoundHalfEven;

namespace {
// Legend rows of the two families' traces on the magnitude kind.
constexpr int kTargetTrace = 4, kPostTrace = 7;
// Trace colour entries of the two families' selected fill.
constexpr int kTargetColour = 8, kPostColour = 9;
}  // namespace

EqMarkerHandles::EqMarkerHandles(DesignHandleHost& host, std::array<MarkerHandle*, 31> target,
                                 std::array<MarkerHandle*, 10> post)
    : m_host(host), m_target(target), m_post(post) {
    // NaN marks a marker without a known band frequency; the zeros of the default would be taken
    // by Drag for a real one.
    for (auto& r : m_freq) r.fill(NAN);
}

void EqMarkerHandles::Reset() {
    // One half width, taken from the first target marker, serves both families when centres are
    // turned into corners.
    m_halfWidth = float(m_target[0]->width()) / 2;
    for (auto* t : m_target) t->hide();
    for (auto* t : m_post) t->hide();
}

// Only the first ten rows count, one per band marker. Without any rows the answer is false, which
// lets ShowFamily use the rows once this has returned true.
bool EqMarkerHandles::AnyRowSelected(bool post) const {
    const DesignPageRows* rows = m_host.HandleRows();
    if (!rows) return false;
    const eqwizard::GridRows& t = post ? rows->PostEqRows : rows->TargetPeqRows;
    for (int i = 0; i < 10; ++i)
        if (const eqwizard::GridRow* r = RowAt(t, i); r && r->RowSelected) return true;
    return false;
}

void EqMarkerHandles::ShowMarker(MarkerHandle* m, bool show) {
    // isHidden tells the marker's own state even while a parent is not on screen, so a marker
    // already in the wanted state is left alone and keeps its stacking order.
    if (m->isHidden() != show) return;
    m->setVisible(show);
    if (show) {
        m->raise();
        // Raising the marker would otherwise leave it above the legend.
        m_host.RaiseLegend();
    }
}

void EqMarkerHandles::Move(bool post, int i, QPointF topLeft) {
    // Compared before the new corner is stored. A sideways move makes the remembered band
    // frequency stale, while a purely vertical one keeps it.
    if (Pos(post, i).x() != topLeft.x()) m_freq[post ? 1 : 0][std::size_t(i)] = NAN;
    Pos(post, i) = topLeft;
    MoveTo(Marker(post, i), topLeft);
}

// Markers need the magnitude kind, a shown trace and a selected row in the family's table. With
// fmode false the markers are hidden but their fills still follow the selection.
void EqMarkerHandles::ShowFamily(bool post, bool fmode) {
    const std::span<MarkerHandle* const> markers(post ? m_post.data() : m_target.data(), 10);
    const auto hideAll = [&] {
        for (int i = 0; i < 10; ++i) ShowMarker(markers[std::size_t(i)], false);
    };
    if (m_host.HandleKind() != kMagn) {
        hideAll();
        return;
    }
    const bool traceShown = m_host.MagnTraceShown(post ? kPostTrace : kTargetTrace);
    if (!traceShown || !AnyRowSelected(post)) {
        hideAll();
        m_host.ShowMagnScales();
        return;
    }
    m_host.ShowMagnScales();
    const DesignPageRows& rows = *m_host.HandleRows();
    const eqwizard::GridRows& t = post ? rows.PostEqRows : rows.TargetPeqRows;
    const auto& bands = post ? rows.PostEqBands : rows.TargetPeqBands;
    const quint32 colour = m_host.Views().TraceColors[post ? kPostColour : kTargetColour];
    for (int i = 0; i < 10; ++i) {
        const eqwizard::GridRow* r = RowAt(t, i);
        if (fmode && r && r->RowAdded == -1 && r->RowEnabled == -1) {
            // Placed before it is shown, so it does not appear at its former place first.
            SetFamily(post, qint16(i), bands[std::size_t(i)].Freq, bands[std::size_t(i)].Gain);
            ShowMarker(markers[std::size_t(i)], true);
        } else {
            ShowMarker(markers[std::size_t(i)], false);
        }
        markers[std::size_t(i)]->SetFillColor(r && r->RowSelected ? colour : 0);
    }
}

void EqMarkerHandles::SetFamily(bool post, qint16 n, double f, double g) {
    if (n < 0 || n > 9) return;
    const double h = m_halfWidth;
    Move(post, n,
         QPointF(m_host.FreqToPixelX(f) - h, m_host.HandleTransform().GainToPixelY(g) - h));
    // Must follow Move, which sets the entry to NaN whenever the marker's x changes.
    m_freq[post ? 1 : 0][std::size_t(n)] = f;
    Marker(post, n)->raise();
    m_host.RaiseLegend();
}

void EqMarkerHandles::SetFocus(bool post, qint16 Index) {
    const std::span<MarkerHandle* const> markers(post ? m_post.data() : m_target.data(), 10);
    const quint32 colour = m_host.Views().TraceColors[post ? kPostColour : kTargetColour];
    for (int i = 0; i < 10; ++i) markers[std::size_t(i)]->SetFillColor(i == Index ? colour : 0);
    const bool traceShown = m_host.MagnTraceShown(post ? kPostTrace : kTargetTrace);
    // ShowFamily sets the fills anew from RowSelected if it gets as far as its loop, so the fill
    // given by Index lasts only when it returns early.
    ShowFamily(post, traceShown ? Wanted(post) : false);
}

void EqMarkerHandles::LostFocus(bool post) {
    const std::span<MarkerHandle* const> markers(post ? m_post.data() : m_target.data(), 10);
    for (int i = 0; i < 10; ++i) markers[std::size_t(i)]->SetFillColor(0);
    if (m_host.MagnTraceShown(post ? kPostTrace : kTargetTrace)) ShowFamily(post, Wanted(post));
}

void EqMarkerHandles::Down(bool post, qint16 Index, float X, float Y) {
    HandleDrag drag = m_host.Drag();
    drag.PressX = X;
    drag.PressY = Y;
    m_host.ShowReadoutBox();
    // Comes before the fill below, since LostFocus clears all ten fills and may repaint them from
    // the row selection, which could undo the pressed marker's colour.
    LostFocus(post);
    Marker(post, Index)
        ->SetFillColor(m_host.Views().TraceColors[post ? kPostColour : kTargetColour]);
    emit Selected(post, Index);
    drag.On = true;
}

// Limits the marker's centre to 20..20000 Hz and -15..15 dB, then reads frequency and gain back
// from the limited place. The offset is added to the present corner, so X and Y must be relative
// to the marker as it moves.
void EqMarkerHandles::Drag(bool post, qint16 Index, float X, float Y) {
    HandleDrag drag = m_host.Drag();
    if (!drag.On || Index < 0 || Index > 9) return;
    const PlotTransform& t = m_host.HandleTransform();
    const QPointF ppTw = m_host.HandlePixelsPerTwip();
    const double h = m_halfWidth;
    QPointF p = Pos(post, Index);
    p.rx() += (X - drag.PressX) * float(ppTw.x());
    const double fHi = m_host.FreqToPixelX(20000), fLo = m_host.FreqToPixelX(20);
    if (float(p.x() + h) >= float(fHi)) p.setX(fHi - h);
    if (float(p.x() + h) <= float(fLo)) p.setX(fLo - h);
    p.ry() += (Y - drag.PressY) * float(ppTw.y());
    // Rows grow downwards, so +15 dB is the smaller row and -15 dB the larger.
    const double gHi = t.GainToPixelY(15), gLo = t.GainToPixelY(-15);
    if (float(p.y() + h) < float(gHi)) p.setY(gHi - h);
    if (float(p.y() + h) > float(gLo)) p.setY(gLo - h);
    // Has to come before m_freq is read: Move decides whether the remembered frequency still
    // holds. A band at 63.5 Hz dragged straight up still reports 63.5, but after one sideways step
    // the frequency comes from the pixel for the rest of the drag.
    Move(post, Index, p);
    const qint16 ll = m_host.HandleScale(m_host.HandleKind());
    // A marker moved only up or down keeps its band's frequency (its pixel would round it).
    const double kept = m_freq[post ? 1 : 0][std::size_t(Index)];
    if (!std::isnan(kept))
        m_freqShown = RoundHalfEven(kept, 1);
    else if (ll == 0 || ll == 1)
        m_freqShown = RoundHalfEven(m_host.PixelXToFreq(p.x() + h), 1);
    m_gainShown = RoundHalfEven(t.PixelYToGain(p.y() + h), 1);
    const QChar d = m_host.HandleDecimal();
    m_host.ShowReadout(NumText(m_freqShown, 0, d) + "Hz; " + NumText(m_gainShown, 1, d) + "dB");
    emit Moved(post, Index, m_freqShown, m_gainShown);
}

void EqMarkerHandles::Up(bool post, qint16 Index) {
    // Ended before Released goes out, so a move that a receiver sets off finds no drag in
    // progress.
    m_host.Drag().On = false;
    m_host.HideReadout();
    emit Released(post, Index);
}
