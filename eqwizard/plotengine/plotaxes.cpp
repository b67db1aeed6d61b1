// eqwizard/plotengine/plotaxes.cpp — range guard, guarded logarithms and the transforms.
#include "eqwizard/plotengine/plotaxes.h"

#include <algorithm>
#include <cmath>

namespace PlotCore {

namespace {
// 1 / ln 10 and 1 / ln 2, which turn natural logarithms into base 10 and base 2.
constexpr double kLog10Factor = 0.434294481903252;
constexpr double kLog2Factor = 1.44269504088896;
}  // namespace

double& PlotShifts::Of(qint16 kind) {
    switch (kind) {
    case kTime: return Time;
    case kUnwrap: return Unwrap;
    case kGroupDly: return GroupDly;
    default: return Magn;
    }
}

double MinXWidth(qint16 kind) { return kind == kTime ? 0.0001 : 1.0; }

double MinYWidth(qint16 kind) {
    switch (kind) {
    case kMagn: return 0.01;
    case kUnwrap: return 0.01;
    case kGroupDly: return 0.001;
    default: return 0.01;
    }
}

bool SetRangeX(RangeRecord& r, qint16 kind, double lo, double hi) {
    // Infinite or NaN limits need their own test: a NaN width compares false with the least width
    // and would be stored.
    if (!std::isfinite(lo) || !std::isfinite(hi) || hi - lo < MinXWidth(kind)) return false;
    r.XMin = lo;
    r.XMax = hi;
    return true;
}

bool SetRangeY(RangeRecord& r, qint16 kind, double lo, double hi) {
    if (!std::isfinite(lo) || !std::isfinite(hi) || hi - lo < MinYWidth(kind)) return false;
    r.YMin = lo;
    r.YMax = hi;
    return true;
}

bool DrawableX(const RangeRecord& r, qint16 kind) { return r.XMax - r.XMin >= MinXWidth(kind); }
bool DrawableY(const RangeRecord& r, qint16 kind) { return r.YMax - r.YMin >= MinYWidth(kind); }

double SafeLog10(double x) {
    if (x == 0) return -10.0;
    // Works out to about -10, so zero and negative input land at practically the same place.
    if (x < 0) return std::log(1e-10) * kLog10Factor;
    return std::log(x) * kLog10Factor;
}

double SafeLog2(double x) {
    // Zero and negative input differ slightly here: -33 against about -33.22.
    if (x == 0) return -33.0;
    if (x < 0) return std::log(1e-10) * kLog2Factor;
    return std::log(x) * kLog2Factor;
}

bool PlotTransform::SetXRange(double xmin, double xmax) {
    const double a = SafeLog10(xmin), b = SafeLog10(xmax);
    // Tested before any term is written, as both spans are divided into 1 below. Bounds of -5 and
    // -1 differ linearly but share one guarded logarithm, so they are refused.
    if (b - a == 0 || xmax - xmin == 0) return false;
    XLogSpan = b - a;
    XLogSpanInv = 1 / XLogSpan;
    XLogMin = a;
    XLinSpan = xmax - xmin;
    XLinMin = xmin;
    XLinSpanInv = 1 / XLinSpan;
    return true;
}

double PlotTransform::FreqToX(double f, qint16 linLog, double w) const {
    // On 10..22000 Hz and 1000 pixels, 11005 Hz falls at 10995 * 1000 / 21990 = 500; on the log
    // scale 1000 Hz falls at about 598.
    if (linLog == 1) return (f - XLinMin) * w * XLinSpanInv;
    return (SafeLog10(f) - XLogMin) * w * XLogSpanInv;
}

double PlotTransform::XToFreq(double x, qint16 linLog, double w) const {
    if (linLog == 1) {
        const double k = w * XLinSpanInv;
        // Without width or span every x gives the lower bound instead of a division by zero.
        return k == 0 ? XLinMin : x / k + XLinMin;
    }
    const double k = w * XLogSpanInv;
    return k == 0 ? std::pow(10.0, XLogMin) : std::pow(10.0, x / k + XLogMin);
}

double PlotTransform::TimeToX(double t, double xmin, double xmax, double shiftMs, double w) {
    const double span = xmax - xmin;
    if (span <= 0) return 0;
    // A positive shift moves the trace right: on 0..0.01 s over 500 pixels with 2 ms, 0.003 s
    // lands at 0.005 * 50000 = 250.
    return (t - (xmin - shiftMs * 0.001)) * (w / span);
}

double PlotTransform::XToTime(double x, double xmin, double xmax, double shiftMs, double w) {
    const double span = xmax - xmin;
    if (w <= 0) return xmin - shiftMs * 0.001;
    return xmin - shiftMs * 0.001 + x * span / w;
}

double PlotTransform::PercentToPixelY(double p, double h) {
    // The full height spans 200 %: at h 200, 0 % is row 150 and 100 % is row 50.
    return 0.75 * h - p * double(float(h / 200));
}

double PlotTransform::PixelYToPercent(double y, double h) {
    return h == 0 ? 0 : (0.75 * h - y) / (h / 200);
}

std::optional<std::pair<double, double>> ZoomXBounds(qint16 kind, const RangeRecord& r, bool zoomIn,
                                                     double maxTimeSpan) {
    // Scaling about 0 keeps the limits' proportion: -40..10 dB becomes -20..5 when zooming in and
    // -80..20 when zooming out.
    const double f = zoomIn ? 0.5 : 2;
    if (kind == kTime) {
        const double a = r.XMin * f, b = r.XMax * f;
        if (b - a < 0.0001 || b - a > maxTimeSpan) return std::nullopt;
        return std::pair{a, b};
    }
    if (kind != kMagn && kind != kUnwrap && kind != kGroupDly) return std::nullopt;
    // Apart from time, it is the Y range that is zoomed.
    const double a = r.YMin * f, b = r.YMax * f, w = std::abs(b - a);
    const double lo = kind == kMagn ? 0.1 : (kind == kUnwrap ? 180 : 1);
    const double hi = kind == kMagn ? 1000 : (kind == kUnwrap ? 20000 : 5000);
    if (w < lo || w > hi) return std::nullopt;
    return std::pair{std::min(a, b), std::max(a, b)};
}

double YToPixel(double y, const RangeRecord& magn, double h) {
    if (!DrawableY(magn, kMagn)) return h / 2;
    // Rows count from the top, so YMax maps to 0 and YMin to h; values outside the range give rows
    // outside the picture.
    return (1 - (y - magn.YMin) / (magn.YMax - magn.YMin)) * h;
}

}  // namespace PlotCore
