// eqwizard/plotengine/plotrangetools.h — the range tools every plot control shares: which kinds
// have an adjustable range, the zoom histories by kind, the button and rubber-band zoom and
// back-to-start of a kind's range. The controls keep the widgets; this keeps the range logic.
#pragma once
#include "eqwizard/plotengine/plotaxes.h"
#include "eqwizard/plotengine/zoomhistory.h"

#include <QSize>
#include <array>
#include <optional>

namespace PlotCore {

// Time, magnitude, unwrapped phase and group delay; phase and kNone have no adjustable range.
bool AdjustableKind(qint16 kind);

// The adjustable limits of the kind: X on the time kind, Y on the others, through the guarded
// setters (false: the record stays as it was).
bool SetKindRange(RangeRecord& r, qint16 kind, double lo, double hi);

// The undo/redo histories of one plot, by kind; the phase entry stays unused.
class KindHistories {
public:
    const ZoomHistory& Of(qint16 kind) const;  // kind clamped to 0..4
    // Every kind: one entry of zeros.
    void ClearAll();
    // One entry holding the record's adjustable range (kind 0..4).
    void Reset(qint16 kind, const RangeRecord& r);
    // Appends the record's adjustable range (kind 0..4).
    void Push(qint16 kind, const RangeRecord& r);
    // Undo (or redo) into r; false for a kind without a range or at either end of the history,
    // and then r is untouched.
    bool Step(qint16 kind, bool undo, RangeRecord& r);

private:
    std::array<ZoomHistory, 5> m_hist;
};

// The button zoom of an adjustable kind (see ZoomXBounds); true when the record changed.
bool ZoomKindRange(qint16 kind, RangeRecord& r, bool zoomIn, double maxTimeSpan);

// Back to the start range of an adjustable kind: time timeMin..timeMax, magnitude -15..15 dB,
// the others their original Y limits.
void ToOriginalRange(qint16 kind, RangeRecord& r, double timeMin, double timeMax);

// The pan step of a drag along the kind's axis from picture position from to to: the time kind in
// ms of the record's X span over t.PicWidth (two decimals), the others in their unit over
// picHeight (magnitude two decimals, else one), with t.PxPerUnitY set to that scale. nullopt when
// the axis has no width to scale by.
std::optional<double> PanStep(qint16 kind, const RangeRecord& r, double from, double to,
                              double picHeight, PlotTransform& t);

// The rubber band between picture positions a <= b released on kind k of a picture pic (see
// AreaZoomRange; shift is the kind's pan offset): a kind other than time drops shift, and the
// magnitude its label offset, whatever the outcome. True when the record took the new range.
bool ZoomToArea(qint16 kind, RangeRecord& r, double a, double b, QSize pic, double& shift,
                PlotTransform& t);

}  // namespace PlotCore
