// eqwizard/plotengine/plotraster.cpp — clipped Bresenham polylines on a 32-bit image.
#include "eqwizard/plotengine/plotraster.h"

#include "platform/vbnum.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Liang-Barsky clip of the segment to [0, w-1] x [0, h-1]; false when nothing is left.
bool Clip(double& x0, double& y0, double& x1, double& y1, double w, double h) {
    // t0..t1 is the part of the segment still kept, as fractions of its length. An edge the
    // segment enters through raises t0, one it leaves through lowers t1, and once they cross
    // nothing is left. From (-10,5) to (10,5) the left edge gives r = -10 / -20 = 0.5, so the line
    // starts at x = 0.
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0, w - 1 - x0, y0, h - 1 - y0};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: there is no crossing to divide for, so the segment is either
        // wholly outside it or not limited by it.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            if (r > t1) return false;
            if (r > t0) t0 = r;
        } else {
            if (r < t0) return false;
            if (r < t1) t1 = r;
        }
    }
    // The new start waits in temporaries because the new end is still computed from the old x0 and
    // y0.
    const double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy;
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 = nx0;
    y0 = ny0;
    return true;
}
}  // namespace

void RasterPolyline(QImage& image, const QPolygon& points, QRgb colour, int width) {
    const int w = image.width(), h = image.height();
    if (points.size() < 1 || w <= 0 || h <= 0) return;
    auto* bits = reinterpret_cast<QRgb*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / 4;
    auto plot = [&](int x, int y) {
        // A negative coordinate turns into a huge unsigned value, so one comparison checks both
        // borders.
        if (unsigned(x) < unsigned(w) && unsigned(y) < unsigned(h)) bits[y * stride + x] = colour;
    };
    const int n = int(points.size());
    const QPoint* pts = points.constData();
    for (int i = 0; i < n; ++i) {
        // The last point is paired with itself, so a polyline of one point still draws.
        const QPoint a = pts[i], b = i + 1 < n ? pts[i + 1] : a;
        // Fast path: a vertical run inside the picture (most segments of a thinned trace).
        if (a.x() == b.x() && unsigned(a.x()) < unsigned(w) - (width > 1 ? 1u : 0u)) {
            // A run wholly above or below the picture ends up with y0 > y1 and draws nothing.
            int y0 = std::max(0, std::min(a.y(), b.y())), y1 = std::min(h - 1, std::max(a.y(), b.y()));
            QRgb* px = bits + qsizetype(y0) * stride + a.x();
            for (int y = y0; y <= y1; ++y, px += stride) {
                px[0] = colour;
                if (width > 1) px[1] = colour;
            }
            if (width > 1 && a.y() == b.y() && y0 == y1 && y0 + 1 < h) bits[qsizetype(y0 + 1) * stride + a.x()] = colour;
            continue;
        }
        int ax = a.x(), ay = a.y(), bx = b.x(), by = b.y();
        const auto inside = [w, h](QPoint p) { return unsigned(p.x()) < unsigned(w) && unsigned(p.y()) < unsigned(h); };
        // Ends inside the picture keep their exact pixels; clipping the others also bounds the
        // number of steps below.
        if (!inside(a) || !inside(b)) {
            double x0 = ax, y0 = ay, x1 = bx, y1 = by;
            if (!Clip(x0, y0, x1, y1, w, h)) continue;
            ax = int(std::lround(x0));
            ay = int(std::lround(y0));
            bx = int(std::lround(x1));
            by = int(std::lround(y1));
        }
        const int dx = std::abs(bx - ax), dy = -std::abs(by - ay);
        const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
        const bool steep = -dy > dx;
        // dy is kept negative, so err balances both axes in integers: (0,0) to (3,1) starts at err
        // 2 and plots (0,0), (1,0), (2,1), (3,1).
        int err = dx + dy;
        for (;;) {
            plot(ax, ay);
            if (width > 1) steep ? plot(ax + 1, ay) : plot(ax, ay + 1);
            if (ax == bx && ay == by) break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                ax += sx;
            }
            if (e2 <= dx) {
                err += dx;
                ay += sy;
            }
        }
    }
}

// Works byte by byte and puts each result back in its place: &HFF8040 becomes &HCC6633 (204, 102,
// 51).
quint32 DarkenColor(quint32 c) {
    const auto comp = [c](int shift) {
        return quint32(Platform::RoundHalfEven(double((c >> shift) & 0xFF) * 0.8)) & 0xFF;
    };
    return comp(16) * 65536 + comp(8) * 256 + comp(0);
}
