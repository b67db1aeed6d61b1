// eqwizard/plotengine/plotgrid.cpp — the grid pass of every plot kind.
#include "eqwizard/plotengine/plotgrid.h"

#include "eqwizard/plotengine/plotnumber.h"
#include "platform/vbnum.h"

#include <cmath>

namespace PlotCore {

namespace {
using Platform::RoundHalfEven;

// Turns a plot's kind, ranges and picture size into grid lines and tick labels as plain data.
// BuildGrid sets the default label visibility, lets SetupKindTransform fill the transform and then
// places the value lines of the kind. The builders read scales and zero pixel from that transform,
// so it has to succeed first; otherwise the pass returns with Drawn false and no lines. Time
// builds its own columns, while the other kinds finish with the shared frequency axis.
constexpr std::array<double, 28> kFreqTicks = {
    20,   30,   40,   50,   60,   70,   80,   90,   100,  200,  300,  400,  500,  600,
    700,  800,  900,  1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 20000};
// Indices into kFreqTicks, paired by position with kFreqLabels: index 8 holds 100, 17 holds 1000.
// A change to the tick table has to move these along.
constexpr std::array<int, 5> kLabelledTicks = {0, 8, 17, 26, 27};
const char* const kFreqLabels[5] = {"20", "100", "1K", "10K", "20K"};
const char* const kPhaseLabels[7] = {"-180", "-120", "-60", "0", "+60", "+120", "+180"};

// Defaults for the fixed layouts: seven value labels and five frequency labels. The time, unwrap
// and group-delay grids overwrite the flag of each slot on their own axis.
void Prologue(GridPass& g) {
    for (int k = 0; k < 16; ++k) g.Y[k].Visible = k <= 6;
    for (int i = 0; i < 21; ++i) g.X[i].Visible = i <= 4;
}

void Place(GridLabel& l, const QString& text, double pos) {
    l.Visible = true;
    l.Placed = true;
    l.Text = text;
    l.Pos = pos;
}

// 13 lines at the twelfths, seven labels with values[6] on top.
void Twelfths(GridPass& g, float h, const std::array<QString, 7>& values) {
    // Lines scale with h - 1 so that the twelfth one lands on the last pixel row: h = 241 gives 20
    // px steps ending at 240. Labels scale with h and sit on every second line.
    for (int f = 0; f <= 12; ++f) g.HLines.push_back(double(float(f / 12.0)) * (h - 1));
    for (int k = 0; k <= 6; ++k) Place(g.Y[k], values[6 - k], k * 0.166666666666666 * h);
}

void FrequencyAxis(GridPass& g, const GridInput& in, const PlotTransform& t) {
    const bool lin = in.LinLog[in.Kind] == 1;
    int j = -1;
    for (int i = 0; i < 28; ++i) {
        // A linear axis drops 30 to 90, which would crowd together at the left end.
        if (lin && i >= 1 && i <= 7) continue;
        const double u = lin ? kFreqTicks[i] - t.XLinMin : std::log10(kFreqTicks[i]) - t.XLogMin;
        double x = RoundHalfEven(u * t.PxPerUnitX);
        // With an axis ending at 20000 this tick falls on x = width, one past the last column, so
        // it is pulled back to stay visible.
        if (i == 27) x -= 1;
        g.VLines.push_back(x);
        for (int n = 0; n < 5; ++n)
            if (kLabelledTicks[n] == i) {
                ++j;
                Place(g.X[j], kFreqLabels[n], x);
                // On a linear axis "100" would lie almost on top of "20". It is hidden but still
                // takes its slot, so the later labels keep their places.
                if (i == 8) g.X[j].Visible = !lin;
            }
    }
}

// Takes milliseconds and returns seconds. Each bounded range needs at most 20 steps, so its ticks
// fit the 21 X labels: 100 ms at 0.005 s is 20 steps.
double TimeStep(double spanMs) {
    if (spanMs <= 20) return 0.001;
    if (spanMs <= 100) return 0.005;
    if (spanMs <= 200) return 0.010;
    if (spanMs <= 500) return 0.025;
    if (spanMs <= 1000) return 0.050;
    if (spanMs <= 2000) return 0.100;
    if (spanMs <= 4000) return 0.200;
    return 0.400;
}

// Steps are chosen to fit the 16 Y labels: a span of 2700 at 180 makes 15 steps, thus 16 lines.
double UnwrapStep(double s) {
    if (s <= 360) return 45;
    if (s <= 720) return 60;
    if (s <= 2700) return 180;
    if (s <= 5400) return 360;
    if (s <= 10800) return 720;
    return 1440;
}

void TimeGrid(GridPass& g, const GridInput& in, const PlotTransform& t) {
    std::array<QString, 7> values;
    // Index 0 is the bottom label. Linear runs from -1 to 1 in thirds; logarithmic runs from
    // -LogTimeFloorDb to 0, so a floor of 120 gives -60 at v = 3.
    for (int v = 0; v <= 6; ++v)
        values[v] = in.LinLog[kTime] == 1
                        ? NumText(v / 3.0 - 1, 2, in.Dec)
                        : NumText(v / 6.0 * in.LogTimeFloorDb - in.LogTimeFloorDb, 0, in.Dec);
    Twelfths(g, t.PicHeight, values);
    const RangeRecord& r = in.Time;
    const double step = TimeStep((r.XMax - r.XMin) * 1000);
    // The range is in seconds, the X scale in pixels per millisecond. TimeShift, in milliseconds,
    // changes only the text: a tick at 0.010 s with a shift of 2 reads 8 but stays in its column.
    auto tick = [&](int i, double tt) {
        const double x = (tt - r.XMin) * 1000 * t.PxPerUnitX;
        g.VLines.push_back(x);
        Place(g.X[i], NumText((tt - in.TimeShift * 0.001) * 1000, 3, in.Dec), x);
    };
    if (in.TicksInRange && (r.XMin > 0 || r.XMax < 0)) {
        // First multiple of the step inside the range: 0.0231 s at step 0.001 gives 24. The small
        // tolerance keeps a range that starts on a multiple from losing that tick to rounding.
        const double first = std::ceil(r.XMin / step - 1e-9);
        for (int i = 0; i <= 20; ++i) {
            const double tt = (first + i) * step;
            if (tt > r.XMax + step * 1e-9) g.X[i].Visible = false;
            else tick(i, tt);
        }
        return;
    }
    // Slots fill from zero upwards, and the negative ticks take those left over. For -0.0035 to
    // 0.0105 s at step 0.001, slots 0 to 10 hold 0 to 10 ms, n becomes 11, slots 11 to 13 hold -1
    // to -3 ms and the rest are hidden. Without a break n stays 21 and the second loop does not
    // run.
    int n = 21;
    for (int i = 0; i <= 20; ++i) {
        const double tt = i * step;
        if (tt > r.XMax) {
            n = i;
            break;
        }
        if (tt < r.XMin) g.X[i].Visible = false;  // left of the picture
        else tick(i, tt);
    }
    for (int i = n; i <= 20; ++i) {
        const double tt = -(i - n + 1) * step;
        if (tt >= r.XMin) tick(i, tt);
        else g.X[i].Visible = false;
    }
}

void ValueStepGrid(GridPass& g, const PlotTransform& t, const GridInput& in, double v, int k) {
    // Pixel y grows downwards, hence the minus. The line stays at the unshifted value; only its
    // text has the offset taken off.
    const double y = t.ZeroPixelY - v * t.PxPerUnitY;
    g.HLines.push_back(y);
    Place(g.Y[k], NumText(v - t.LabelOffsetY, 1, in.Dec), y);
}
}  // namespace

GridInput PlotGridInput(qint16 kind, const std::array<qint16, 6>& linLog, const RangeRecord& time,
                        const RangeRecord& magn, const RangeRecord& unwrap,
                        const RangeRecord& groupDly, const PlotShifts& shifts, float picWidth,
                        float picHeight, QChar dec) {
    GridInput in;
    in.Kind = kind;
    in.LinLog = linLog;
    in.Time = time;
    in.Magn = magn;
    in.Unwrap = unwrap;
    in.GroupDly = groupDly;
    in.TimeShift = shifts.Time;
    in.MagnShift = shifts.Magn;
    in.UnwrapShift = shifts.Unwrap;
    in.GroupDlyShift = shifts.GroupDly;
    in.PicWidth = picWidth;
    in.PicHeight = picHeight;
    in.Dec = dec;
    return in;
}

bool SetupKindTransform(const GridInput& in, PlotTransform& t) {
    const float w = in.PicWidth, h = in.PicHeight;
    // The size is stored before the range checks, so after a false result t can hold the new size
    // beside older scales.
    t.PicWidth = w;
    t.PicHeight = h;
    // A kind outside 0 to 5 reads slot 5 merely to keep the index valid; the switch returns false
    // for kinds it does not list.
    const bool lin = in.LinLog[std::size_t(in.Kind < 0 || in.Kind > 5 ? 5 : in.Kind)] == 1;
    switch (in.Kind) {
    case kTime:
        if (!DrawableX(in.Time, kTime)) return false;
        t.PxPerUnitX = w / ((in.Time.XMax - in.Time.XMin) * 1000);
        t.LabelOffsetY = 0;
        if (in.LinLog[kTime] == 1) {
            // The full height covers 200 units with zero in the middle: h = 400 gives 2 px per
            // unit and zero at 200.
            t.PxPerUnitY = h * 0.005;
            t.ZeroPixelY = t.PxPerUnitY * 100;
        } else {
            t.PxPerUnitY = h * in.LogTimePxPerDb;
            // On the logarithmic scale 0 dB is the top edge, and levels run downwards from it.
            t.ZeroPixelY = 0;
        }
        return true;
    case kMagn:
        // Only this kind sets the frequency range in t. Phase, unwrap and group delay use the
        // range t already carries, so the same transform must be kept between passes.
        if (!t.SetXRange(in.Magn.XMin, in.Magn.XMax) || !DrawableY(in.Magn, kMagn)) return false;
        t.PxPerUnitY = h / (in.Magn.YMax - in.Magn.YMin);
        t.ZeroPixelY = YToPixel(0, in.Magn, h);
        t.LabelOffsetY = in.MagnShift;
        t.EqScaleY = h / 600.0;
        t.EqZeroPixelY = h / 2.0;
        break;
    case kPhase:
        t.PxPerUnitY = h / 360.0;
        t.ZeroPixelY = t.PxPerUnitY * 180;
        t.LabelOffsetY = 0;
        break;
    case kUnwrap:
    case kGroupDly: {
        const RangeRecord& r = in.Kind == kUnwrap ? in.Unwrap : in.GroupDly;
        if (!DrawableY(r, in.Kind)) return false;
        t.PxPerUnitY = h / (r.YMax - r.YMin);
        // Zero can lie outside the picture when the range does not hold it. For -300 to 100 at h =
        // 400 the scale is 1 px per unit and zero sits at 100.
        t.ZeroPixelY = r.YMax * t.PxPerUnitY;
        t.LabelOffsetY = RoundHalfEven(in.Kind == kUnwrap ? in.UnwrapShift : in.GroupDlyShift, 1);
        break;
    }
    default: return false;
    }
    if (t.XLogSpanInv == 0 && t.XLinSpanInv == 0) return false;  // no frequency axis yet
    t.PxPerUnitX = w * (lin ? t.XLinSpanInv : t.XLogSpanInv);
    return true;
}

GridPass BuildGrid(const GridInput& in, PlotTransform& t) {
    GridPass g;
    Prologue(g);
    if (!SetupKindTransform(in, t)) return g;
    g.Drawn = true;
    switch (in.Kind) {
    case kTime: TimeGrid(g, in, t); return g;
    case kMagn: {
        const double s = in.Magn.YMax - in.Magn.YMin;
        std::array<QString, 7> values;
        for (int v = 0; v <= 6; ++v) {
            // Rounding removes the error of the shortened sixth: -15 to 15 gives exactly -10 at v
            // = 1. This happens before the shift is subtracted.
            const double val = RoundHalfEven(in.Magn.YMin + s * v * 0.166666666666666, 2);
            values[v] = NumText(val - in.MagnShift, s < 20 ? 2 : 1, in.Dec);
        }
        Twelfths(g, t.PicHeight, values);
        break;
    }
    case kPhase: {
        std::array<QString, 7> values;
        for (int v = 0; v <= 6; ++v) values[v] = kPhaseLabels[v];
        Twelfths(g, t.PicHeight, values);
        break;
    }
    case kUnwrap: {
        const RangeRecord& r = in.Unwrap;
        const double step = UnwrapStep(r.YMax - r.YMin);
        // Lines count down from the top of the range, not from multiples of the step: 500 to -100
        // has step 60 and gives 500, 440 and so on to -100.
        for (int k = 0; k <= 15; ++k) {
            const double v = r.YMax - k * step;
            if (v < r.YMin) g.Y[k].Visible = false;
            else ValueStepGrid(g, t, in, v, k);
        }
        break;
    }
    case kGroupDly: {
        const RangeRecord& r = in.GroupDly;
        // A tenth of the span cut to a whole number, at least 1 so that the divisions and loops
        // below have a real step: span 25 gives 2, span 6 gives 1.
        double step = std::trunc(0.1 * (r.YMax - r.YMin));
        if (step == 0) step = 1;
        if (in.TicksInRange && (r.YMin > 0 || r.YMax < 0)) {
            const double first = std::ceil(r.YMin / step - 1e-9);
            for (int k = 0; k <= 15; ++k) {
                const double v = (first + k) * step;
                if (v > r.YMax + step * 1e-9) g.Y[k].Visible = false;
                else ValueStepGrid(g, t, in, v, k);
            }
            break;
        }
        // Same slot order as the time axis: zero and up first, then the negative values from slot
        // n. For -5 to 10 at step 1, slots 0 to 10 hold 0 to 10 and slots 11 to 15 hold -1 to -5.
        int n = 16;
        for (int k = 0; k <= 15; ++k) {
            const double v = k * step;
            if (v > r.YMax) {
                n = k;
                break;
            }
            if (v < r.YMin) g.Y[k].Visible = false;  // below the picture
            else ValueStepGrid(g, t, in, v, k);
        }
        for (int k = n; k <= 15; ++k) {
            const double v = -(k - n + 1) * step;
            if (v >= r.YMin) ValueStepGrid(g, t, in, v, k);
            else g.Y[k].Visible = false;
        }
        break;
    }
    default: return g;
    }
    FrequencyAxis(g, in, t);
    return g;
}

}  // namespace PlotCore
