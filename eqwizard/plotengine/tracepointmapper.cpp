// eqwizard/plotengine/tracepointmapper.cpp — samples to picture points.
#include "eqwizard/plotengine/tracepointmapper.h"

#include "eqwizard/plotengine/plotaxes.h"

#include <algorithm>
#include <cmath>

namespace {
// Turns sample arrays into a polyline with few points per pixel column. TraceMapArgs picks the
// scales and offsets for a plot kind, and MapPoints applies them. Columns groups neighbouring
// samples that fall on the same pixel column into runs and caches the grouping, since traces share
// X arrays. MapPoints then needs just the Y values of each run.
constexpr double kClamp = 1e6;
// When full, the entry added first is dropped; a hit does not move an entry back in the line.
constexpr std::size_t kCacheSize = 8;

// Nearest pixel (halves away from zero), clamped; NaN goes to the lower clamp.
inline int ToPixel(double v) {
    // Written as a negated comparison because any comparison with NaN is false. Converting NaN or
    // a value beyond int's range to int is undefined, so both ends are cut before the casts.
    if (!(v > -kClamp)) return int(-kClamp);
    if (v > kClamp) return int(kClamp);
    // The cast cuts towards zero, so 2.5 gives 3 and -2.5 gives -3.
    return int(v >= 0 ? v + 0.5 : v - 0.5);
}
}  // namespace

// The returned reference points into m_cache and holds until the next call or ClearCache. The
// cheap scalar terms are compared before the sample values.
const TracePointMapper::XColumns& TracePointMapper::Columns(const MapPointsArgs& a, std::size_t n) {
    const bool time = a.Mode == 0;
    const std::span<const double> x = a.X.first(n);
    for (const XColumns& c : m_cache)
        if (c.mode == (time ? 0 : 1) && c.scaleFlag == a.ScaleFlag && c.scale == a.XScale &&
            c.origin == a.XOrigin && c.offset == a.XOffset && c.low == a.XLow &&
            std::equal(c.x.begin(), c.x.end(), x.begin(), x.end()))
            return c;
    if (m_cache.size() >= kCacheSize) m_cache.erase(m_cache.begin());
    XColumns c{{x.begin(), x.end()},
               time ? 0 : 1,
               a.ScaleFlag,
               a.XScale,
               a.XOrigin,
               a.XOffset,
               a.XLow,
               {},
               {}};
    // With XMin 0 and an offset of 0.002 s the picture starts at -0.002, so at 10000 px per second
    // the sample at time 0 lands in column 20.
    const double start = a.XOrigin - a.XOffset;
    int prev = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double x;
        if (time) x = (a.X[i] - start) * a.XScale;
        else if (a.ScaleFlag == 1) x = (a.X[i] - a.XLow) * a.XScale;
        else x = (PlotCore::SafeLog10(a.X[i]) - a.XLow) * a.XScale;
        const int col = ToPixel(x);
        // The test for i == 0 is needed because prev starts at 0, which is a valid column. A run
        // covers neighbours only: X values that return to an earlier column open a new one.
        if (i == 0 || col != prev) {
            c.runX.push_back(col);
            c.runStart.push_back(int(i));
            prev = col;
        }
    }
    // The closing entry lets the last run read its end from r + 1 like the others.
    c.runStart.push_back(int(n));
    m_cache.push_back(std::move(c));
    return m_cache.back();
}

QPolygon TracePointMapper::MapPoints(const MapPointsArgs& a) {
    const std::size_t n = std::min(a.X.size(), a.Y.size());
    QPolygon out;
    if (n == 0) return out;
    const XColumns& cols = Columns(a, n);
    const std::size_t runs = cols.runX.size();
    // Room for the most points a run can give, as the loop writes through a raw pointer. The
    // unused rest is cut off at the end.
    out.resize(qsizetype(runs * 4));
    QPoint* o = out.data();
    // y = YOrigin - (v + YOffset) * YScale, folded into one multiply-add
    const double k = -a.YScale, c = a.YOrigin - a.YOffset * a.YScale;
    const double* ys = a.Y.data();
    for (std::size_t r = 0; r < runs; ++r) {
        const int x = cols.runX[r];
        const int s = cols.runStart[r], e = cols.runStart[r + 1];
        const int first = ToPixel(c + ys[s] * k);
        *o++ = QPoint(x, first);
        if (e - s == 1) continue;
        // extremes of the raw values; the mapping is monotonic
        int loAt = s, hiAt = s;
        // A NaN after the first sample fails both comparisons and so cannot become an extreme.
        double lo = ys[s], hi = ys[s];
        for (int j = s + 1; j < e; ++j) {
            const double v = ys[j];
            if (v < lo) lo = v, loAt = j;
            if (v > hi) hi = v, hiAt = j;
        }
        const int last = ToPixel(c + ys[e - 1] * k);
        // The extremes go out in sample order, so the line runs as the signal does: 2, 9, 1, 5
        // gives those four points in turn. A point on the same row as the one before it is
        // dropped.
        const int a1 = ToPixel(c + ys[std::min(loAt, hiAt)] * k);
        const int a2 = ToPixel(c + ys[std::max(loAt, hiAt)] * k);
        if (a1 != first) *o++ = QPoint(x, a1);
        if (a2 != a1) *o++ = QPoint(x, a2);
        if (last != a2) *o++ = QPoint(x, last);
    }
    out.resize(qsizetype(o - out.data()));
    return out;
}

// Magnitude and phase take PxPerUnitY from t as it stands, and time takes ZeroPixelY too, so the
// grid pass must have set them before. Fields of a that a kind does not use keep the caller's
// values.
bool TraceMapArgs(qint16 k, qint16 linLog, const PlotCore::RangeRecord& time,
                  const PlotCore::RangeRecord& range, const PlotCore::PlotShifts& shifts,
                  std::span<const double> x, std::span<const double> y, PlotCore::PlotTransform& t,
                  MapPointsArgs& a) {
    using namespace PlotCore;
    switch (k) {
    case kTime:
        // Pixels per millisecond: 1000 px over 0.1 s gives 10. The mapper works in seconds, hence
        // the factor of 1000 on XScale below.
        t.PxPerUnitX = t.PicWidth / ((time.XMax - time.XMin) * 1000);
        t.LabelOffsetY = 0;
        break;
    case kMagn: t.ZeroPixelY = YToPixel(0, range, t.PicHeight); break;
    case kPhase: t.ZeroPixelY = t.PicHeight / 2.0; break;
    case kUnwrap:
    case kGroupDly:
        t.PxPerUnitY = t.PicHeight / (range.YMax - range.YMin);  // the grid pass checked the width
        // Taken from the scale before it is clamped. For -10..30 over 300 px the scale is 7.5 and
        // the zero row 225.
        t.ZeroPixelY = range.YMax * t.PxPerUnitY;
        t.PxPerUnitY = std::clamp(t.PxPerUnitY, -500000.0, 500000.0);
        if (k == kGroupDly) t.LabelOffsetY = shifts.GroupDly;
        break;
    default: return false;
    }
    a.Mode = k;
    a.ScaleFlag = linLog;
    a.Width = int(std::lround(t.PicWidth));
    a.X = x;
    if (k == kTime) {
        a.XScale = float(t.PxPerUnitX * 1000);
        a.XOrigin = time.XMin;
        a.XOffset = shifts.Time * 0.001;
    } else {
        a.XScale = float(t.PxPerUnitX);
        a.XLow = a.ScaleFlag == 1 ? t.XLinMin : t.XLogMin;
        a.YOffset = t.LabelOffsetY;
    }
    a.Y = y;
    a.YScale = float(t.PxPerUnitY);
    a.YOrigin = float(t.ZeroPixelY);
    return true;
}
