// eqwizard/plotengine/targetsegmenthandles.cpp — the target slope segment: its line, placing,
// press, drag and release.
#include "eqwizard/plotengine/targetsegmenthandles.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "eqwizard/cursors/cursorrows.h"
#include "eqwizard/cursors/markerhandle.h"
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
// Keeps two handles and the line between them in step with one row of start frequency, stop
// frequency and slope, converting between those values and pixels. Place goes from row to pixels;
// Drag goes back from pixels to values and emits Changed, leaving the row itself to the receiver.
// Reset has to run first, because it measures the handles. Positions are unrounded top-left
// corners, so half a handle is added wherever the centre counts.
const QColor kLineColour{255, 255, 0};
}  // namespace

TargetSegmentHandles::TargetSegmentHandles(DesignHandleHost& host,
                                           std::array<MarkerHandle*, 2> handles)
    : m_host(host), m_handles(handles) {}

void TargetSegmentHandles::Reset() {
    // Half the width serves vertically too, so the handles are taken to be square.
    m_halfWidth = float(m_handles[0]->width()) / 2;
    for (auto* s : m_handles) s->hide();
    m_lineVisible = false;
}

// Inverse of the placing in Place, label offset included. With 300 pixels for -15 to 15 dB, one dB
// is 10 pixels, so a row 50 pixels above the 0 dB row reads 5 dB less the offset. A range that
// cannot be drawn reads 0.
double TargetSegmentHandles::LevelOfRow(double y) const {
    const RangeRecord& r = m_host.HandleRange(kMagn);
    const double h = m_host.HandlePicture()->height();
    if (!DrawableY(r, kMagn) || h <= 0) return 0;
    const double k = h / (r.YMax - r.YMin);
    return (YToPixel(0, r, h) - y) / k - m_host.HandleTransform().LabelOffsetY;
}

// Whole hertz: on a log axis from 10 to 22000 Hz over 1000 pixels, column 598 gives 997. A result
// of 0 becomes 0.1, because callers divide by the start frequency and take logarithms.
double TargetSegmentHandles::FreqOfColumn(double x) const {
    const PlotTransform& t = m_host.HandleTransform();
    const double w = m_host.HandlePicture()->width();
    const bool lin = m_host.HandleScale(kMagn) == 1;
    double f =
        lin ? x * t.XLinSpan / w + t.XLinMin : std::pow(10.0, x * t.XLogSpan / w + t.XLogMin);
    f = double(float(RoundHalfEven(f)));
    return f == 0 ? 0.1 : f;
}

// Has to follow each change of m_pos. The widgets land on whole pixels while the line keeps the
// exact centres.
void TargetSegmentHandles::UpdateLine() {
    const double h = m_halfWidth;
    for (int i = 0; i < 2; ++i) MoveTo(m_handles[std::size_t(i)], m_pos[std::size_t(i)]);
    m_line = QLineF(m_pos[0].x() + h, m_pos[0].y() + h, m_pos[1].x() + h, m_pos[1].y() + h);
    m_host.HandlePicture()->update();
}

void TargetSegmentHandles::Hide() {
    for (auto* s : m_handles) SetVisible(s, false);
    m_lineVisible = false;
    m_host.HandlePicture()->update();
    m_held = false;
}

void TargetSegmentHandles::Set(qint16 indexSeg) {
    m_shown = indexSeg;
    if (!Place()) return;  // no such row: the segment stays as it is
    // On other kinds the positions are still updated, but visibility is left alone.
    if (m_host.HandleKind() == kMagn) {
        for (auto* s : m_handles) SetVisible(s, true);
        m_lineVisible = true;
    }
    m_held = false;
}

// The start handle sits at 0 dB and the stop handle at slope times octaves: 100 to 400 Hz at 6
// dB/Oct is two octaves, so 12 dB. Cells that do not parse count as 0, and a zero slope or span
// gives a flat line.
bool TargetSegmentHandles::Place() {
    const DesignPageRows* rows = m_host.HandleRows();
    const eqwizard::GridRow* row = rows ? RowAt(rows->TargetSegRows, m_shown) : nullptr;
    if (!row) return false;
    const QChar d = m_host.HandleDecimal();
    double f0 = ParseNum(row->Col1, d).value_or(0), f1 = ParseNum(row->Col2, d).value_or(0);
    const double slope = ParseNum(row->Col3, d).value_or(0);
    m_f0 = f0;
    m_f1 = f1;
    if (f0 == 0) f0 = 0.1;
    const double r = SafeLog2(f1 / f0);
    m_oct = r;
    const double h = m_halfWidth, ph = m_host.HandlePicture()->height();
    const RangeRecord& mr = m_host.HandleRange(kMagn);
    const double offset = m_host.HandleTransform().LabelOffsetY;
    double level = 0;
    if (slope != 0 && r != 0) level = RoundHalfEven(slope * r, 1);
    m_end = level;
    m_pos[0] = QPointF(m_host.FreqToPixelX(f0) - h, YToPixel(offset, mr, ph) - h);
    m_pos[1] = QPointF(m_host.FreqToPixelX(f1) - h, YToPixel(offset + level, mr, ph) - h);
    UpdateLine();
    return true;
}

void TargetSegmentHandles::Render(QPainter& p) const {
    if (!m_lineVisible) return;
    p.setPen(QPen(kLineColour, 3));
    p.drawLine(m_line);
}

void TargetSegmentHandles::Down(float X, float Y) {
    HandleDrag drag = m_host.Drag();
    drag.PressX = X;
    drag.PressY = Y;
    m_host.ShowReadoutBox();
    const RangeRecord& r = m_host.HandleRange(kMagn);
    const double h = m_host.HandlePicture()->height();
    // Taken once per press, so they hold only while the magnitude range and picture height stay
    // the same.
    m_rowP100 = YToPixel(100, r, h);
    m_rowM100 = YToPixel(-100, r, h);
    m_held = true;
    drag.On = true;
}

// Index 1 moves the stop handle both ways; any other Index moves the start handle sideways only,
// since its level stays at 0 dB. Neither handle can pass the other.
void TargetSegmentHandles::Drag(qint16 Index, float X, float Y) {
    HandleDrag drag = m_host.Drag();
    if (!drag.On) return;
    const double h = m_halfWidth, ph = m_host.HandlePicture()->height();
    const RangeRecord& mr = m_host.HandleRange(kMagn);
    const double offset = m_host.HandleTransform().LabelOffsetY;
    const QPointF ppTw = m_host.HandlePixelsPerTwip();
    const float ppTwX = float(ppTw.x()), ppTwY = float(ppTw.y());
    const double xHi = m_host.FreqToPixelX(22000), xLo = m_host.FreqToPixelX(10);
    QPointF& p0 = m_pos[0];
    QPointF& p1 = m_pos[1];
    const auto levels = [&](double& L0, double& L1, double& f0, double& f1) {
        L0 = RoundHalfEven(LevelOfRow(p0.y() + h), 2);
        L1 = RoundHalfEven(LevelOfRow(p1.y() + h), 2);
        f0 = FreqOfColumn(p0.x() + h);
        f1 = FreqOfColumn(p1.x() + h);
        // The handle not in hand keeps the frequency last shown or reported for it: read back
        // from its pixel it would drift by the pixel's rounding.
        const double kept = Index == 1 ? (m_f0 == 0 ? 0.1 : m_f0) : m_f1;
        // Handles on one column share one frequency, so the octave span is exactly 0 and not a
        // tiny value that would blow up the slope.
        if (p0.x() == p1.x())
            f0 = f1 = kept;
        else
            (Index == 1 ? f0 : f1) = kept;
    };
    double L0 = 0, L1 = 0, f0 = 0, f1 = 0, slope = 0;
    if (Index == 1) {
        p1.rx() += (X - drag.PressX) * ppTwX;
        if (float(p1.x() + h) >= float(xHi)) p1.setX(xHi - h);
        if (float(p1.x() + h) <= float(xLo)) p1.setX(xLo - h);
        if (p1.x() < p0.x()) p1.setX(p0.x());
        p1.ry() += (Y - drag.PressY) * ppTwY;
        const double cy = p1.y() + h;
        if (m_rowP100 > cy) p1.setY(m_rowP100 - h);
        if (m_rowM100 < p1.y() + h) p1.setY(m_rowM100 - h);
        if (p1.y() + h < 0) p1.setY(0);
        if (p1.y() + h > ph - 4) p1.setY(ph - 4);
        levels(L0, L1, f0, f1);
        const double r = SafeLog2(f1 / f0);
        if (r == 0) {
            p1.setY(YToPixel(offset, mr, ph) - h);
        } else {
            slope = RoundHalfEven((L1 - L0) / r, 1);
            if (std::abs(slope) > 100) {
                slope = slope > 0 ? 100 : -100;
                // Keeps the dragged level and widens the span until the slope is 100. From 1000
                // Hz, 30 dB at 1100 Hz would be about 218 dB/Oct; 0.3 octave gives 1231 Hz, and
                // the level is then cut to 29 dB.
                f1 = std::floor(std::pow(2.0, (L1 - L0) / slope) * f0);
                const double end = std::trunc(slope * SafeLog2(f1 / f0));
                p1 = QPointF(m_host.FreqToPixelX(f1) - h, YToPixel(offset + end, mr, ph) - h);
            }
        }
    } else {
        p0.rx() += (X - drag.PressX) * ppTwX;
        if (float(p0.x() + h) >= float(xHi)) p0.setX(xHi - h);
        if (float(p0.x() + h) <= float(xLo)) p0.setX(xLo - h);
        if (p0.x() > p1.x()) p0.setX(p1.x());
        levels(L0, L1, f0, f1);
        const double r = SafeLog2(f1 / f0);
        if (r != 0) {
            slope = RoundHalfEven((L1 - L0) / r, 1);
            if (std::abs(slope) > 100) {
                slope = slope > 0 ? 100 : -100;
                // Here the stop handle is fixed, so the start moves down instead: 30 dB below a
                // 2000 Hz stop puts it at 1624 Hz.
                f0 = std::floor(f1 / std::pow(2.0, (L1 - L0) / slope));
                p0 = QPointF(m_host.FreqToPixelX(f0) - h, YToPixel(offset, mr, ph) - h);
            }
        }
    }
    UpdateLine();
    // The slope cap may have moved the handle, so the reported values are read again from where it
    // now stands.
    levels(L0, L1, f0, f1);
    const double r = SafeLog2(f1 / f0);
    m_oct = r;
    slope = r == 0 ? 0 : RoundHalfEven((L1 - L0) / r, 1);
    slope = std::clamp(slope, -100.0, 100.0);  // read back from pixels: never report more
    const QChar d = m_host.HandleDecimal();
    const auto ftext = [d](double v) { return FloatText(float(v), d); };
    m_host.ShowReadout("Start:" + ftext(f0) + "Hz; Stop:" + ftext(f1) + "Hz; " + ftext(slope) +
                       "dB/Oct");
    const DesignPageRows* rows = m_host.HandleRows();
    const eqwizard::GridRow* row = rows ? RowAt(rows->TargetSegRows, m_shown) : nullptr;
    const float rowSlope = row ? float(ParseNum(row->Col3, d).value_or(0)) : 0.0f;
    // Compared in single precision, the precision the texts are made from, so a move that changes
    // no reported value emits nothing.
    if (float(f0) == float(m_f0) && float(f1) == float(m_f1) && float(slope) == rowSlope) return;
    m_f0 = f0;
    m_f1 = f1;
    emit Changed(m_shown, ftext(f0), ftext(f1), ftext(slope));
}

// The state is cleared before the signal, so a receiver already sees Held() as false. Released
// comes even if nothing changed.
void TargetSegmentHandles::Up() {
    m_host.Drag().On = false;
    m_held = false;
    m_host.HideReadout();
    emit Released(m_shown);
}
