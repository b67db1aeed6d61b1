// eqwizard/plotengine/tracepointmapper.cpp — samples to picture points.
#include "eqwizard/plotengine/tracepointmapper.h"

#include "eqwizard/plotengine/plotaxes.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kClamp = 1e6;
constexpr std::size_t kCacheSize = 8;

int ToPixel(double v) {
    if (!(v > -kClamp)) return int(-kClamp);  // NaN lands here too
    if (v > kClamp) return int(kClamp);
    return int(std::lround(v));
}
}  // namespace

const std::vector<int>& TracePointMapper::Columns(const MapPointsArgs& a, std::size_t n) {
    const bool time = a.Mode == 0;
    for (XColumns& c : m_cache)
        if (c.data == a.X.data() && c.size == n && c.mode == (time ? 0 : 1) &&
            c.scaleFlag == a.ScaleFlag && c.scale == a.XScale && c.origin == a.XOrigin &&
            c.offset == a.XOffset && c.low == a.XLow)
            return c.cols;
    if (m_cache.size() >= kCacheSize) m_cache.erase(m_cache.begin());
    XColumns c{a.X.data(), n, time ? 0 : 1, a.ScaleFlag, a.XScale, a.XOrigin, a.XOffset, a.XLow, {}};
    c.cols.resize(n);
    const double start = a.XOrigin - a.XOffset;
    for (std::size_t i = 0; i < n; ++i) {
        double x;
        if (time) x = (a.X[i] - start) * a.XScale;
        else if (a.ScaleFlag == 1) x = (a.X[i] - a.XLow) * a.XScale;
        else x = (PlotCore::SafeLog10(a.X[i]) - a.XLow) * a.XScale;
        c.cols[i] = ToPixel(x);
    }
    m_cache.push_back(std::move(c));
    return m_cache.back().cols;
}

QPolygon TracePointMapper::MapPoints(const MapPointsArgs& a) {
    const std::size_t n = std::min(a.X.size(), a.Y.size());
    QPolygon out;
    if (n == 0) return out;
    const std::vector<int>& cols = Columns(a, n);
    out.reserve(int(std::min<std::size_t>(n, std::size_t(std::max(a.Width, 1)) * 4 + 8)));
    std::size_t i = 0;
    while (i < n) {
        const int x = cols[i];
        const int first = ToPixel(a.YOrigin - (a.Y[i] + a.YOffset) * a.YScale);
        int lo = first, hi = first, last = first;
        std::size_t loAt = i, hiAt = i;
        std::size_t j = i + 1;
        for (; j < n && cols[j] == x; ++j) {
            last = ToPixel(a.YOrigin - (a.Y[j] + a.YOffset) * a.YScale);
            if (last < lo) lo = last, loAt = j;
            if (last > hi) hi = last, hiAt = j;
        }
        out.append(QPoint(x, first));
        if (j - i > 1) {
            // extremes in the order they occur, then the last sample of the column
            const bool loFirst = loAt <= hiAt;
            const int a1 = loFirst ? lo : hi, a2 = loFirst ? hi : lo;
            if (a1 != first) out.append(QPoint(x, a1));
            if (a2 != a1) out.append(QPoint(x, a2));
            if (last != a2) out.append(QPoint(x, last));
        }
        i = j;
    }
    return out;
}
