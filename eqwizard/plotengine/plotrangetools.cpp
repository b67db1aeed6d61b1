// eqwizard/plotengine/plotrangetools.cpp — the range tools every plot control shares.
#include "eqwizard/plotengine/plotrangetools.h"

#include "eqwizard/plotengine/plotreadout.h"
#include "platform/vbnum.h"

namespace PlotCore {

namespace {
// Changes a plot's visible range by zoom, pan, undo and reset, with time acting on the X bounds
// and the other adjustable kinds on Y. Each tool works on the caller's RangeRecord and writes
// through the shared range setters. KindHistories keeps a separate undo history per kind; the zoom
// and pan tools do not record anything, so the caller pushes the new range itself. Entries store
// floats, so a restored bound has single precision.
ZoomEntry EntryOf(qint16 kind, const RangeRecord& r) {
    if (kind == kTime) return {float(r.XMin), float(r.XMax), 0, 0};
    return {0, 0, float(r.YMin), float(r.YMax)};
}
}  // namespace

bool AdjustableKind(qint16 kind) {
    return kind == kTime || kind == kMagn || kind == kUnwrap || kind == kGroupDly;
}

bool SetKindRange(RangeRecord& r, qint16 kind, double lo, double hi) {
    return kind == kTime ? SetRangeX(r, kind, lo, hi) : SetRangeY(r, kind, lo, hi);
}

const ZoomHistory& KindHistories::Of(qint16 kind) const {
    // Limits the kind to 0 to 4 for reading. Reset and Push index directly and need a valid kind.
    return m_hist[std::size_t(qBound(0, int(kind), 4))];
}

void KindHistories::ClearAll() {
    for (ZoomHistory& h : m_hist) h.Reset({});
}

void KindHistories::Reset(qint16 kind, const RangeRecord& r) {
    m_hist[std::size_t(kind)].Reset(EntryOf(kind, r));
}

void KindHistories::Push(qint16 kind, const RangeRecord& r) {
    m_hist[std::size_t(kind)].Push(EntryOf(kind, r));
}

bool KindHistories::Step(qint16 kind, bool undo, RangeRecord& r) {
    if (!AdjustableKind(kind)) return false;
    ZoomHistory& h = m_hist[std::size_t(kind)];
    const auto e = undo ? h.Undo() : h.Redo();
    // Nothing left to undo or redo: r stays as it is.
    if (!e) return false;
    if (kind == kTime) SetRangeX(r, kind, double(e->XMin), double(e->XMax));
    else SetRangeY(r, kind, double(e->YMin), double(e->YMax));
    return true;
}

bool ZoomKindRange(qint16 kind, RangeRecord& r, bool zoomIn, double maxTimeSpan) {
    if (!AdjustableKind(kind)) return false;
    const auto b = ZoomXBounds(kind, r, zoomIn, maxTimeSpan);
    return b && SetKindRange(r, kind, b->first, b->second);
}

void ToOriginalRange(qint16 kind, RangeRecord& r, double timeMin, double timeMax) {
    // Time returns to the bounds the caller gives, magnitude to a fixed -15 to 15, and the other
    // adjustable kinds to the originals stored in the record.
    if (kind == kTime) SetRangeX(r, kind, timeMin, timeMax);
    else if (kind == kMagn) SetRangeY(r, kind, -15, 15);
    else if (AdjustableKind(kind)) SetRangeY(r, kind, r.OrigYMin, r.OrigYMax);
}

std::optional<double> PanStep(qint16 kind, const RangeRecord& r, double from, double to,
                              double picHeight, PlotTransform& t) {
    using Platform::RoundHalfEven;
    if (kind == kTime) {
        if (t.PicWidth <= 0) return std::nullopt;
        // Range seconds become a step in milliseconds: 50 px of a 500 px picture spanning 0.02 s
        // gives 2.
        return RoundHalfEven((to - from) / t.PicWidth * (r.XMax - r.XMin) * 1000, 2);
    }
    if (!DrawableY(r, kind) || picHeight <= 0) return std::nullopt;
    const double kk = picHeight / (r.YMax - r.YMin);
    t.PxPerUnitY = kk;
    // Pixel y grows downwards, so the sign is turned: dragging from 100 to 80 at 20 px per unit
    // gives +1.
    return RoundHalfEven(-(to - from) / kk, kind == kMagn ? 2 : 1);
}

bool ZoomToArea(qint16 kind, RangeRecord& r, double a, double b, QSize pic, double& shift,
                PlotTransform& t) {
    // The offset must be read before the resets below, because the selection was made on the
    // shifted picture.
    const double off = kind == kMagn ? t.LabelOffsetY : shift;
    const auto z = AreaZoomRange(kind, r, a, b, pic.width(), pic.height(), off, t);
    if (kind != kTime) {
        if (kind == kMagn) t.LabelOffsetY = 0;
        // Both offsets are cleared even when no zoom range results, so a false return can still
        // have changed shift.
        shift = 0;  // the magnitude's too: the new range is what the selection showed
    }
    return z && SetKindRange(r, kind, z->first, z->second);
}

}  // namespace PlotCore
