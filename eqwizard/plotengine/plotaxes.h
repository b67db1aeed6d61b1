// eqwizard/plotengine/plotaxes.h — the plot core shared by every AEQ plot: range records with
// their one guarded setter, the guarded logarithms and the value<->pixel transforms that the
// grid, the traces, the read-out and the drag handles all use.
#pragma once
#include <QtGlobal>
#include <optional>
#include <utility>

namespace PlotCore {

// Plot kinds (PlotTypeIndex).
enum PlotKind : qint16 { kTime = 0, kMagn = 1, kPhase = 2, kUnwrap = 3, kGroupDly = 4, kNone = 5 };

// One axis range of one plot for one kind. X in seconds (time) or Hz; Y in the kind's unit.
struct RangeRecord {
    double XMin = 0, XMax = 0, OrigYMin = 0, OrigYMax = 0, YMin = 0, YMax = 0, Spare = 0;
};

// A plot's pan offsets: time ms, magnitude dB, unwrapped phase degrees, group delay ms.
struct PlotShifts {
    double Time = 0, Magn = 0, Unwrap = 0, GroupDly = 0;
    // The offset of an adjustable kind; any other kind gives the magnitude's.
    double& Of(qint16 kind);
};

// Least width a range of each axis may have: time X in seconds, frequency X in Hz, Y in dB,
// degrees or ms. No writer stores a narrower (or reversed) range.
double MinXWidth(qint16 kind);
double MinYWidth(qint16 kind);

// The one guard every writer of a range goes through: stores lo..hi and returns true only when
// hi - lo is at least the kind's least width; otherwise the record stays as it was.
bool SetRangeX(RangeRecord& r, qint16 kind, double lo, double hi);
bool SetRangeY(RangeRecord& r, qint16 kind, double lo, double hi);
// True when the record's axis is wide enough to be drawn.
bool DrawableX(const RangeRecord& r, qint16 kind);
bool DrawableY(const RangeRecord& r, qint16 kind);

// log10 / log2 that never fail: 0 gives exactly -10 / -33, a negative x the log of 1e-10.
double SafeLog10(double x);
double SafeLog2(double x);

// Transform state of one plot; every mapping of values to picture pixels lives here.
struct PlotTransform {
    double XLogMin = 0, XLogSpan = 0, XLogSpanInv = 0;
    double XLinMin = 0, XLinSpan = 0, XLinSpanInv = 0;
    float PicHeight = 0, PicWidth = 0;
    double PxPerUnitX = 0, PxPerUnitY = 0, ZeroPixelY = 0, LabelOffsetY = 0;
    double EqScaleY = 0, EqZeroPixelY = 0;

    // Frequency axis terms. A zero span (equal bounds, or both at or below 0 on the log axis)
    // is refused: returns false and keeps every term.
    bool SetXRange(double xmin, double xmax);

    // Frequency <-> picture X on the last SetXRange, for the picture width w (unrounded).
    double FreqToX(double f, qint16 linLog, double w) const;
    double XToFreq(double x, qint16 linLog, double w) const;
    // Time (s) <-> picture X: the axis starts at xmin - shiftMs/1000, w pixels span xmax - xmin.
    static double TimeToX(double t, double xmin, double xmax, double shiftMs, double w);
    static double XToTime(double x, double xmin, double xmax, double shiftMs, double w);
    // Y of every kind with the current ZeroPixelY / PxPerUnitY.
    double ValueToY(double v) const { return ZeroPixelY - v * PxPerUnitY; }
    double YToValue(double y) const { return PxPerUnitY == 0 ? 0 : (ZeroPixelY - y) / PxPerUnitY; }

    // Inner EQ scale (0 dB at mid-height, H/60 px per dB) and percent scale (0 % at 3H/4).
    double GainToPixelY(double g) const { return EqZeroPixelY - g * 10 * EqScaleY; }
    double PixelYToGain(double y) const { return EqScaleY == 0 ? 0 : (EqZeroPixelY - y) / EqScaleY * 0.1; }
    static double PercentToPixelY(double p, double h);
    static double PixelYToPercent(double y, double h);
};

// The button zoom of a kind's adjustable range: both limits x 0.5 (zoomIn) or x 2, about 0.
// nullopt when the new span leaves the kind's limits (time: at least 0.0001 s and at most
// maxTimeSpan; magnitude 0.1..1000 dB; unwrapped phase 180..20000 degrees; group delay 1..5000
// ms) or the kind has no range. first/second: the new lower and upper limit.
std::optional<std::pair<double, double>> ZoomXBounds(qint16 kind, const RangeRecord& r, bool zoomIn,
                                                     double maxTimeSpan);

// Magnitude dB to picture Y on the record's Y range for a picture h pixels high. A record
// narrower than its least width maps everything to mid-height.
double YToPixel(double y, const RangeRecord& magn, double h);

}  // namespace PlotCore
