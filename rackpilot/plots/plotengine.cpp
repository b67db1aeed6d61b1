// Scales, labels, grid, trace points and the Y steps of a response plot.
#include "rackpilot/plots/plotengine.h"

#include <algorithm>
#include <cmath>

#include "platform/vbnum.h"
#include "rackpilot/dspmath/plotcurves.h"

namespace {
// Converts frequencies, levels and phases to pixels and back for a plot with a logarithmic
// frequency axis, and builds its grid bitmap and polylines. SetTables fixes the frequency axis;
// LayoutAxes then derives the pixel factors from the bitmap size, the plot type and the dB range,
// and the grid, trace and read-out code work from those factors. LayoutAxes therefore has to run
// after a change of any of these, before the others are used. The grid and the point columns are
// cached against the scale they were made for. The dB range lives in two variables owned outside,
// which zoom and reset write.
constexpr double kLog10e = 0.434294481903252;
constexpr double kSpanMin = 15, kSpanMax = 240;  // dB, zoom limits
constexpr double kShiftLimit = 240;              // dB, shift limit of either edge

long Nearest(double v) { return long(Platform::RoundHalfEven(v)); }

// Nearest pixel of a coordinate, halves away from zero; far-off values held at a million.
inline int Pixel(double v) {
    // The clamp keeps far-off values within what an int holds. Half a pixel with the value's own
    // sign is then added and the cast cuts towards zero, so 2.5 gives 3 and -2.5 gives -3.
    const double c = std::clamp(v, -1e6, 1e6);
    return int(c + std::copysign(0.5, c));  // no branch: the loops below vectorise
}

// The loops of a redraw, built for the vector units the CPU has.
#if defined(__x86_64__) && defined(__GNUC__)
#define PE_CLONES __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define PE_CLONES
#endif

// Row of each point of a curve: base - value x pixels per unit, to the nearest pixel.
PE_CLONES void PixelRows(const float* __restrict values, double base, double ppu,
                         int* __restrict rows, std::size_t n) {
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF  // the rows as the scalar code rounds them (GCC does not contract)
#endif
    // Rows count downwards, so a larger value gives a smaller row: base 150 with 5 px per unit
    // puts +6 at row 120.
    for (std::size_t i = 0; i < n; ++i) rows[i] = Pixel(base - double(values[i]) * ppu);
}

// Lowest and highest of rows [first, stop), stop > first.
PE_CLONES void RowExtremes(const int* rows, int first, int stop, int& low, int& high) {
    int lo = rows[first], hi = rows[first];
    for (int j = first + 1; j < stop; ++j) {
        lo = std::min(lo, rows[j]);
        hi = std::max(hi, rows[j]);
    }
    low = lo;
    high = hi;
}

// The low byte is red and the third byte blue, so 0xFF is red and 0xFF0000 is blue; qRgb makes the
// colour opaque.
QRgb RgbFromVb(quint32 c) { return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
}  // namespace

PlotEngine::Tables PlotEngine::ChannelTables() {
    Tables t;
    t.FMin = 10;
    t.FMax = 20000;
    // Nine lines for each of three decades, 10 Hz to 9 kHz. With the two entries after the loop
    // that makes 29; the order matters, because DrawGridLines treats the last entry as the right
    // edge.
    for (double decade : {10.0, 100.0, 1000.0})
        for (int k = 1; k <= 9; ++k) t.GridLogFreqs.push_back(std::log10(k * decade));
    t.GridLogFreqs.push_back(4.0);
    t.GridLogFreqs.push_back(std::log10(20000.0));
    const std::array<std::pair<double, const char*>, 9> labels = {
        {{10, "10Hz"}, {20, "20Hz"}, {50, "50Hz"}, {100, "100Hz"}, {500, "500Hz"},
         {1000, "1kHz"}, {5000, "5kHz"}, {10000, "10kHz"}, {20000, "20kHz"}}};
    for (const auto& [f, text] : labels) {
        t.AxisLabelLogFreqs.push_back(std::log10(f));
        t.AxisLabelTexts.push_back(QString::fromLatin1(text));
    }
    t.TraceColors = {0xFF,     0xFF0000, 0xFF00FF, 0xFFFF,   0xC0C000, 0xFF00,
                     0xC00000, 0x80FF,   0x8080FF, 0x80C0FF, 0x8000,   0xC000C0};
    return t;
}

// Only pointers to the two range variables are kept, so both must outlive the engine.
PlotEngine::PlotEngine(float& yMin, float& yMax) : m_yMin(&yMin), m_yMax(&yMax) {
    SetTables(ChannelTables());
}

void PlotEngine::SetTables(const Tables& t) {
    m_tables = t;
    SetFreqScale(t.FMin, t.FMax);
}

// LogScale is one over the number of decades shown, so fmin and fmax must differ. 10 Hz to 20 kHz
// is 3.301 decades, giving 0.303; on a picture 660 px wide LayoutAxes turns that into an XScale of
// about 200 px per decade.
void PlotEngine::SetFreqScale(double fmin, double fmax) {
    LogFMin = Log10(fmin);
    LogScale = 1.0 / (Log10(fmax) - Log10(fmin));
}

double PlotEngine::Log10(double x) { return x == 0 ? -200.0 : std::log(x) * kLog10e; }

// Counted from the picture's left edge and not limited to it: at 200 px per decade from 10 Hz,
// 1000 Hz lies at 400.
double PlotEngine::FreqToX(double f) const { return (Log10(f) - LogFMin) * XScale; }

float PlotEngine::PixelToFreq(float x) const {
    return float(std::pow(10.0, double(x) / XScale + LogFMin));
}

// Relies on YSpan from the last LayoutAxes. With a range of -30..+30 dB and a height of 300, 15 dB
// gives (1 - 45/60) x 300 = 75. For any other plot type the value is placed on a fixed -30..+30
// scale, whatever the current range.
double PlotEngine::ValueToY(double value) const {
    const double h = DibHeight;
    if (PlotType == 0) return (1.0 - (value - PlotYMin()) / YSpan) * h;
    return (1.0 - (value + 30.0) / 60.0) * h;
}

float PlotEngine::PixelToLevel(float y) const {
    const double h = DibHeight;
    if (PlotType == 0) {
        // The distance below the top edge is rounded to a tenth, not the level itself. At height
        // 300 and span 60, y 75 is 15 dB below a top of 30, so the level is 15, or 10 when YShift
        // is 5.
        const double r = Platform::RoundHalfEven(y * YSpan / h, 1);
        return float((PlotYMax() - YShift) - r);
    }
    return float(30.0 - Platform::RoundHalfEven(y * 60.0 / h, 1));
}

QString PlotEngine::LevelReadout(float x, float y) const {
    const float w = float(DibWidth), h = float(DibHeight);
    x = std::clamp(x, 0.0f, w);
    y = std::clamp(y, 0.0f, h);
    // Positions outside were clamped onto an edge, and an edge gives an empty text, so dragging
    // off the picture blanks the read-out. A picture without size also ends here, before the
    // division by h.
    if (x == 0 || x == w || y <= 0 || y >= h) return {};
    const double f = Platform::RoundHalfEven(PixelToFreq(x));
    // YShift is taken off because the trace is drawn that much higher than its values; the axis
    // labels subtract it too, so read-out and labels agree.
    const double level =
        Platform::RoundHalfEven((1.0 - y / h) * YSpan + PlotYMin() - YShift, 1);
    return Platform::NumberToText(level) + QStringLiteral("dB; ") + Platform::NumberToText(f) +
           QStringLiteral("Hz");
}

QString PlotEngine::PhaseReadout(float x, float y) const {
    const float w = float(DibWidth), h = float(DibHeight);
    x = std::clamp(x, 0.0f, w);
    y = std::clamp(y, 0.0f, h);
    if (x == 0 || x == w || y <= 0 || y >= h) return {};
    const double f = Platform::RoundHalfEven(PixelToFreq(x));
    // The top edge is +180 and the bottom -180 degrees, so a quarter of the way down reads 90.
    // Neither the dB range nor YShift plays a part.
    const double deg = Platform::RoundHalfEven(180.0 - y * 360.0 / h, 1);
    return Platform::NumberToText(deg) + QStringLiteral("Deg; ") + Platform::NumberToText(f) +
           QStringLiteral("Hz");
}

// Index 0 is the black background and index 1 the grey that DrawGridLines writes. Trace colours
// start at 10, and those that would pass index 255 are dropped.
void PlotEngine::BuildPalette() {
    Palette = QList<QRgb>(256, qRgb(0, 0, 0));
    Palette[1] = qRgb(64, 64, 64);
    Palette[2] = qRgb(192, 192, 192);
    for (std::size_t i = 0; i < m_tables.TraceColors.size() && 10 + i < 256; ++i)
        Palette[qsizetype(10 + i)] = RgbFromVb(m_tables.TraceColors[i]);
}

QString PlotEngine::LevelLabelText(double value) {
    const double r = Platform::RoundHalfEven(value, 1);
    QString text = Platform::NumberToText(r);
    // The floor test holds for negative values too: -30 becomes -30.0, while -7.5 is left as it
    // is.
    if (r == std::floor(r)) text += QStringLiteral(".0");
    return text;
}

std::optional<PlotEngine::AxisLabels> PlotEngine::LayoutAxes(int picLeft, int picTop,
                                                             int xLabelHeight) {
    const float h = float(DibHeight);
    if (PlotType == 0) {
        // YSpan has to be set before ValueToY is called for YZero, since ValueToY divides by it.
        // The range must not be empty.
        YSpan = PlotYMax() - PlotYMin();
        PixelsPerUnit = h / YSpan;
        YZero = float(ValueToY(0));
    } else {
        // Phase has a fixed scale: 360 degrees over the full height with zero in the middle.
        YSpan = 360;
        PixelsPerUnit = h / 360.0f;
        YZero = h * 0.5f;
    }
    XScale = float(DibWidth * LogScale);
    // The factors above are refreshed on each call; only the label work depends on the flag.
    if (!AxisLabelsDirty) return std::nullopt;
    AxisLabels out;
    for (int i = 0; i < kYLabels; ++i) {
        // Label 0 is the bottom one. A range of -30..+30 steps by 5 dB, and with a YShift of 5 the
        // bottom label reads -35.0.
        out.YText[std::size_t(i)] =
            PlotType == 0 ? LevelLabelText(PlotYMin() + i * (YSpan / 12.0) - YShift)
                          : QString::number(30 * i - 180);
        out.YTop[std::size_t(i)] = picTop + h * float(12 - i) / 12.0f - LabelHalfHeight;
    }
    out.YRightLeft = float(picLeft + DibWidth + 2);
    const std::size_t n = std::min<std::size_t>(m_tables.AxisLabelLogFreqs.size(), kXLabels);
    // A table must hold a text for each label frequency, as both are read at the same index.
    // Labels beyond the table stay invisible.
    for (std::size_t i = 0; i < n; ++i) {
        out.XVisible[i] = true;
        out.XText[i] = m_tables.AxisLabelTexts[i];
        out.XLeft[i] =
            float(picLeft + (m_tables.AxisLabelLogFreqs[i] - LogFMin) * XScale - LabelHalfWidth);
    }
    out.XTop = float(picTop + DibHeight + xLabelHeight - 4);
    AxisLabelsDirty = false;
    return out;
}

void PlotEngine::PaintGrid() {
    const GridKey key{DibWidth, DibHeight, XScale, LogFMin, Initialised};
    const std::size_t size = std::size_t(std::max(0, DibWidth + 1)) * std::size_t(std::max(0, DibHeight));
    // Redraws that change only the curves end here and keep the bitmap and its version, by which
    // ResponsePlot::Redraw knows that its grid picture is still current.
    if (key == m_gridKey && PixelBuffer.size() == size) return;
    m_gridKey = key;
    ++m_gridVersion;
    PixelBuffer.assign(size, 0);
    if (Initialised) DrawGridLines();
}

void PlotEngine::DrawGridLines() {
    const int w = DibWidth, h = DibHeight;
    for (int j = 0; j <= 12; ++j) {
        // Dividing h - 1, not h, puts the thirteenth line on the last row instead of one past it:
        // at height 301 the lines are 25 rows apart, from 0 to 300.
        const int row = int(Nearest(j * (h - 1) / 12.0));
        for (int x = 0; x <= w; ++x) SetGridPixel(x, row, 1);
    }
    const auto& grid = m_tables.GridLogFreqs;
    for (std::size_t k = 0; k < grid.size(); ++k) {
        // The last line is pinned to w - 1, because its computed place would be column w, which
        // GridImage does not copy.
        const int x = k + 1 == grid.size() ? w - 1 : int(Nearest((grid[k] - LogFMin) * XScale));
        for (int y = 0; y <= h; ++y) SetGridPixel(x, y, 1);
    }
}

void PlotEngine::SetGridPixel(int x, int y, quint8 index) {
    // Column DibWidth is allowed because a row holds DibWidth + 1 entries. The line loops run one
    // row past the bitmap and count on this test to drop it.
    if (x < 0 || x > DibWidth || y < 0 || y > DibHeight - 1) return;
    PixelBuffer[std::size_t(y) * std::size_t(DibWidth + 1) + std::size_t(x)] = index;
}

QImage PlotEngine::GridImage() const {
    const int w = DibWidth, h = DibHeight;
    if (w <= 0 || h <= 0 || PixelBuffer.size() < std::size_t(w + 1) * std::size_t(h)) return {};
    QImage img(w, h, QImage::Format_Indexed8);
    img.setColorTable(Palette.isEmpty() ? QList<QRgb>(256, qRgb(0, 0, 0)) : Palette);
    for (int y = 0; y < h; ++y) {
        // The buffer starts with the bottom row and the image with the top one, so rows are read
        // from the end; the extra column of each row is left out.
        const quint8* src = PixelBuffer.data() + std::size_t(h - 1 - y) * std::size_t(w + 1);
        std::copy(src, src + w, img.scanLine(y));
    }
    return img;
}

std::optional<std::vector<QPoint>> PlotEngine::BuildTracePoints(qint16 kind,
                                                                std::span<const float> curve,
                                                                float shift, float y0) const {
    constexpr std::size_t n = PlotCurves::kPoints;
    if (curve.size() < n) return std::nullopt;
    const std::vector<int>& columns = PointColumns();
    std::vector<QPoint> pts(n);
    // y0 is the row of value 0. A positive shift raises a magnitude curve, 5 dB at 5 px per dB by
    // 25 px; phase ignores it. PixelsPerUnit belongs to the plot type laid out last, so kind
    // should match that type.
    const double base = kind == 0 ? y0 - double(shift) * PixelsPerUnit : double(y0);
    const double ppu = PixelsPerUnit;
    for (std::size_t i = 0; i < n; ++i) {
        const double y = base - double(curve[i]) * ppu;
        pts[i] = QPoint(columns[i], Pixel(y));
    }
    return pts;
}

const std::vector<int>& PlotEngine::PointColumns() const {
    constexpr std::size_t n = PlotCurves::kPoints;
    // Columns depend only on the scale and the axis start, so all curves share them. The cache is
    // filled inside a const method, so one engine must not be used from two threads at once.
    if (m_columns.size() == n && m_columnsScale == XScale && m_columnsStart == LogFMin)
        return m_columns;
    // The point list counts decades from 10 Hz; an axis starting elsewhere moves it.
    const double offset = LogFMin - 1.0;
    const auto& logFreq = PlotCurves::LogFreqAxis();
    m_columns.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // For an axis starting at 20 Hz the offset is 0.301, which moves the 20 Hz point to x 0
        // and lower ones to negative x.
        const double x = (double(logFreq[i]) - offset) * XScale;
        m_columns[i] = Pixel(x);
    }
    m_runStarts.clear();
    // Point 0 is left out because TracePolyline adds it by itself, and the closing n gives the
    // last run its end. Columns 0, 0, 0, 1, 1, 2 give starts 1, 3, 5 and 6.
    for (std::size_t i = 1; i < n; ++i)
        if (i == 1 || m_columns[i] != m_columns[i - 1]) m_runStarts.push_back(int(i));
    m_runStarts.push_back(int(n));
    m_columnsScale = XScale;
    m_columnsStart = LogFMin;
    return m_columns;
}

// The reduction of CompressPolyline over n points given by at(i), which the x values of never
// decrease: the first point, then per run of equal x its first point, or its lowest and highest.
template <class PointAt>
QPolygon PlotEngine::CompressRuns(std::size_t n, PointAt&& at, int width) const {
    QPolygon out;
    if (n == 0) return out;
    out.reserve(4 * width + 8);
    out.append(at(0));
    const double cutoff = double(XScale) * width + 10;
    std::size_t i = 1;
    while (i < n) {
        const QPoint p = at(i);
        if (p.x() > cutoff || (m_tables.SkipLeftOfAxis && p.x() < -20)) {
            ++i;
            continue;
        }
        out.append(p);
        QPoint low = p, high = p;
        bool newLow = false, newHigh = false;
        std::size_t j = i + 1;
        for (; j < n; ++j) {
            const QPoint q = at(j);
            if (q.x() != p.x()) break;
            if (q.y() < low.y()) low = q, newLow = true;
            if (q.y() > high.y()) high = q, newHigh = true;
        }
        // The first point is replaced only when the run goes both above and below it, as it then
        // lies on the line between the two. Rows 50, 40, 60 become 40, 60; rows 50, 60, 55 become
        // 50, 60.
        if (newLow && newHigh) {
            out.last() = low;
            out.append(high);
        } else if (newLow) {
            out.append(low);
        } else if (newHigh) {
            out.append(high);
        }
        i = j;
    }
    return out;
}

QPolygon PlotEngine::CompressPolyline(const std::vector<QPoint>& points, int width) const {
    return CompressRuns(points.size(), [&points](std::size_t i) { return points[i]; }, width);
}

QPolygon PlotEngine::TracePolyline(std::span<const float> magnitude,
                                   std::span<const float> phase) const {
    if (PlotType != 0 && PlotType != 1) return {};
    // BuildTracePoints and CompressPolyline in one: the rows of all points first, then per run
    // of equal columns its first row, or its lowest and highest.
    const std::span<const float> curve = PlotType == 0 ? magnitude : phase;
    constexpr std::size_t n = PlotCurves::kPoints;
    if (curve.size() < n) return {};
    const std::vector<int>& columns = PointColumns();
    // Must stay the same formula as in BuildTracePoints, and the run rules below the same as in
    // CompressRuns, or the two ways to a polyline drift apart.
    const double base = PlotType == 0 ? double(YZero) - double(YShift) * PixelsPerUnit : double(YZero);
    const double ppu = PixelsPerUnit;
    const float* v = curve.data();
    m_rows.resize(n);
    int* rows = m_rows.data();
    PixelRows(v, base, ppu, rows, n);

    QPolygon out;
    out.reserve(4 * DibWidth + 8);
    out.append(QPoint(columns[0], rows[0]));
    const double cutoff = double(XScale) * DibWidth + 10;
    const bool skipLeft = m_tables.SkipLeftOfAxis;
    // The last entry of m_runStarts only closes the final run, so the loop stops one short of it.
    for (std::size_t r = 0; r + 1 < m_runStarts.size(); ++r) {
        const int first = m_runStarts[r], stop = m_runStarts[r + 1];
        const int x = columns[std::size_t(first)];
        if (x > cutoff || (skipLeft && x < -20)) continue;
        const int y = rows[first];
        int low = y, high = y;
        if (stop - first > 1) RowExtremes(rows, first, stop, low, high);
        if (low < y && high > y) {
            out.append(QPoint(x, low));
            out.append(QPoint(x, high));
            continue;
        }
        out.append(QPoint(x, y));
        if (low < y) out.append(QPoint(x, low));
        if (high > y) out.append(QPoint(x, high));
    }
    return out;
}

// Both edges are scaled about 0 dB. From -30..+30, zooming in gives -15..+15 and then -7.5..+7.5,
// whose span of 15 is still allowed; the next step is refused. Zooming out ends at -120..+120.
bool PlotEngine::ZoomYStep(bool zoomIn) {
    const double k = zoomIn ? 0.5 : 2.0;
    const double a = PlotYMin() * k, b = PlotYMax() * k;
    if (std::abs(b - a) < kSpanMin || std::abs(b - a) > kSpanMax) return false;
    PlotYMin() = float(a);
    PlotYMax() = float(b);
    AxisLabelsDirty = true;
    return true;
}

bool PlotEngine::ShiftYStep(bool up) {
    ShiftStep = StepMultiplier * 2.5;
    // With a range of -30..+30 the shift can reach 210 dB either way. A refusal drops the step
    // back to 2.5 dB, so a held button can still cover a remainder that was too small for the
    // accelerated step.
    const bool refused = up ? PlotYMax() + YShift + ShiftStep > kShiftLimit
                            : PlotYMin() + YShift - ShiftStep < -kShiftLimit;
    if (refused) {
        RepeatTicks = 0;
        StepMultiplier = 1;
        return false;
    }
    YShift = float(up ? YShift + ShiftStep : YShift - ShiftStep);
    AxisLabelsDirty = true;
    return true;
}

// The range is written through to the outside variables; the scale factors follow at the next
// LayoutAxes.
void PlotEngine::ResetY() {
    PlotYMin() = -30;
    PlotYMax() = 30;
    YShift = 0;
    AxisLabelsDirty = true;
}
