// eqwizard/plotengine/plotreadout.cpp — pointer read-out and rubber-band ranges.
#include "eqwizard/plotengine/plotreadout.h"

#include "eqwizard/plotengine/plotnumber.h"
#include "platform/vbnum.h"

namespace PlotCore {

// Each kind sets kk, the pixels per unit, and zero, the row of value 0. Rows grow downward, so the
// value is (zero - Y) / kk less the offset, which is held in units and therefore scaled by kk
// first.
std::optional<QString> PointerReadout(const PointerInput& in, PlotTransform& t) {
    using Platform::RoundHalfEven;
    const qint16 k = in.Kind;
    const double w = in.PicWidth, h = in.PicHeight;
    const RangeRecord& r = in.Range;
    QString xText;
    if (k == kTime) {
        if (!(r.XMax - r.XMin > 0) || w <= 0) return std::nullopt;
        // The record holds seconds and the read-out shows ms: -0.1..0.1 s over 400 pixels is 2
        // pixels per ms, so X = 100 reads -50 ms without a shift.
        const double pxPerMs = w / ((r.XMax - r.XMin) * 1000);
        xText = NumText(r.XMin * 1000 - in.TimeShift + in.X / pxPerMs, 3, in.Dec);
    } else if (k >= kMagn && k <= kGroupDly) {
        if (k == kMagn && !(r.YMax - r.YMin > 0)) return std::nullopt;
        xText = NumText(t.XToFreq(in.X, in.LinLog, w), 0, in.Dec);
    } else {
        return std::nullopt;
    }
    double kk = 0, zero = t.ZeroPixelY, v = 0;
    QString unit;
    int dec = 1;
    switch (k) {
    case kTime:
        dec = 2;
        if (in.LinLog == 1) {
            // With h = 200, kk is 1 pixel per hundredth and zero is row 100, so Y = 50 reads 0.5.
            kk = 0.005 * h;  // +-1 over the picture height
            zero = kk * 100;
            v = ((zero - in.Y - t.LabelOffsetY * kk) / kk) * 0.01;
        } else {
            kk = in.LogTimePxPerDb * h;
            // On the dB scale row 0 stands for 0 dB and levels fall downward: with h = 200 there
            // are 1.66 pixels per dB and row 83 reads -50 dB.
            v = -in.Y / kk - t.LabelOffsetY;
            unit = "dB";
        }
        break;
    case kMagn:
        kk = h / (r.YMax - r.YMin);
        zero = YToPixel(0, r, h);
        v = (zero - in.Y - t.LabelOffsetY * kk) / kk;
        unit = "dB";
        dec = 2;
        break;
    case kPhase:
        kk = h / 360;
        zero = h / 2;
        v = (zero - in.Y - t.LabelOffsetY * kk) / kk;
        unit = "'";
        break;
    default:
        // Only unwrapped phase and group delay get here. Their height comes from t, not from the
        // input, so t.PicHeight must be set before the call.
        if (!DrawableY(r, k) || t.PicHeight <= 0) return std::nullopt;
        kk = t.PicHeight / (r.YMax - r.YMin);
        zero = r.YMax * kk;
        v = (zero - in.Y - in.KindShift * kk) / kk;
        unit = k == kUnwrap ? "'" : "ms";
    }
    t.PxPerUnitY = kk;
    // The dB time scale computes no zero row, so t keeps the one it had.
    if (!(k == kTime && in.LinLog == 0)) t.ZeroPixelY = zero;
    // The level is a single, written as its shortest text (-59.48).
    const QString yText = FloatText(float(RoundHalfEven(v, dec)), in.Dec);
    return "y:" + yText + unit + "; x:" + xText + (k == kTime ? "ms" : "Hz");
}

PointerInput PlotPointerInput(qint16 kind, const std::array<qint16, 6>& linLog, float X, float Y,
                              QSize pic, const RangeRecord& r, double timeShift, double kindShift,
                              QChar dec) {
    PointerInput in;
    in.Kind = kind;
    in.LinLog = kind >= 0 && kind <= 5 ? linLog[std::size_t(kind)] : 0;
    in.X = X;
    in.Y = Y;
    in.PicWidth = pic.width();
    in.PicHeight = pic.height();
    in.Range = r;
    in.TimeShift = timeShift;
    in.KindShift = kindShift;
    in.Dec = dec;
    return in;
}

QString AxisUnit(qint16 kind) { return kind == kMagn ? "dB" : (kind == kUnwrap ? "Deg" : "ms"); }

std::optional<std::pair<double, double>> AreaZoomRange(qint16 kind, const RangeRecord& r, double a,
                                                       double b, double w, double h, double offset,
                                                       PlotTransform& t) {
    if (kind == kTime) {
        if (!DrawableX(r, kind) || w <= 0) return std::nullopt;
        // p is in pixels per ms, hence the factor 1000 on the way back to seconds. With -0.1..0.1
        // s over 400 pixels, p is 2 and a band from 100 to 300 selects -0.05..0.05 s.
        const double p = w / ((r.XMax - r.XMin) * 1000);
        t.PxPerUnitX = p;
        const double lo = a / (p * 1000) + r.XMin, hi = b / (p * 1000) + r.XMin;
        // Written as a negated test so that a NaN span is refused too. t.PxPerUnitX has already
        // been updated by then.
        if (!(hi - lo >= 0.0001)) return std::nullopt;
        return std::pair{lo, hi};
    }
    if (!DrawableY(r, kind) || h <= 0) return std::nullopt;
    const double kk = h / (r.YMax - r.YMin);
    const double zero = kind == kMagn ? YToPixel(0, r, h) : r.YMax * kk;
    t.PxPerUnitY = kk;
    t.ZeroPixelY = zero;
    // a is the upper row and so gives the higher value. For -180..180 over 360 pixels, kk is 1 and
    // zero is row 180: rows 90 and 270 give 90 and -90, or 80 and -100 with an offset of 10.
    const double top = (zero - a - offset * kk) / kk, bottom = (zero - b - offset * kk) / kk;
    if (top - bottom == 0) return std::nullopt;
    return std::pair{bottom, top};
}

}  // namespace PlotCore
