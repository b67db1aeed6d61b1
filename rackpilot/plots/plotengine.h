// rackpilot/plots/plotengine.h — PlotEngine: the state and arithmetic of a response plot with a
// logarithmic frequency axis: scales and their pixel conversions, axis label texts and places,
// the grid bitmap, trace points reduced per pixel column, Y zoom and Y shift steps, read-outs.
// No widget: ResponsePlot shows what it computes.
#pragma once
#include <QColor>
#include <QImage>
#include <QPolygon>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <span>
#include <vector>

class PlotEngine {
public:
    static constexpr int kYLabels = 13;  // per side; LabelY 0..12 left, 13..25 right
    static constexpr int kXLabels = 21;  // LabelX 0..20

    // The fixed tables of one plot kind.
    struct Tables {
        double FMin = 10, FMax = 20000;
        std::vector<double> GridLogFreqs;       // Log10 of each vertical grid line
        std::vector<double> AxisLabelLogFreqs;  // Log10 of each frequency label
        std::vector<QString> AxisLabelTexts;
        std::vector<quint32> TraceColors;  // &HBBGGRR
        bool SkipLeftOfAxis = false;       // the polyline also drops points with x below -20
    };
    // The channel window's tables (10 Hz..20 kHz, 29 grid lines, 9 labels, 12 colours).
    static Tables ChannelTables();

    // yMin and yMax are the program-wide range variables this plot zooms (dB).
    PlotEngine(float& yMin, float& yMax);

    void SetTables(const Tables& t);
    const Tables& GetTables() const { return m_tables; }
    float& PlotYMin() { return *m_yMin; }
    float& PlotYMax() { return *m_yMax; }
    float PlotYMin() const { return *m_yMin; }
    float PlotYMax() const { return *m_yMax; }

    // Engine state, named as the hosts know it.
    qint16 PlotType = 0;  // 0 magnitude, 1 phase; other values draw nothing
    float YShift = 0;     // dB
    float YSpan = 60;
    float PixelsPerUnit = 1;
    float YZero = 0;
    double LogFMin = 1;
    double LogScale = 1;
    float XScale = 1;  // pixels per decade
    float LabelHalfHeight = 0;
    float LabelHalfWidth = 0;
    bool Initialised = false;
    bool AxisLabelsDirty = true;
    qint16 PressedButton = 0;
    bool ZoomRepeat = false;
    bool ShiftRepeat = false;
    qint16 RepeatTicks = 0;
    qint16 StepMultiplier = 1;
    double ShiftStep = 0;
    std::vector<quint8> PixelBuffer;  // palette indices, H rows of W + 1, bottom row first
    qint32 DibWidth = 0, DibHeight = 0;
    QList<QRgb> Palette;  // 256 entries, built by BuildPalette

    void SetFreqScale(double fmin, double fmax);
    static double Log10(double x);  // 0 gives -200
    double FreqToX(double f) const;
    float PixelToFreq(float x) const;
    double ValueToY(double value) const;  // YShift not applied
    float PixelToLevel(float y) const;
    QString LevelReadout(float x, float y) const;
    QString PhaseReadout(float x, float y) const;
    void BuildPalette();

    // Scale factors of the plot type; when AxisLabelsDirty also the labels below, then clears it.
    // picLeft/picTop place the picture in the host; xLabelHeight is LabelX's own height.
    struct AxisLabels {
        std::array<QString, kYLabels> YText;
        std::array<float, kYLabels> YTop{};      // same top on both sides
        float YRightLeft = 0;                    // left of LabelY 13..25
        std::array<bool, kXLabels> XVisible{};
        std::array<QString, kXLabels> XText;
        std::array<float, kXLabels> XLeft{};
        float XTop = 0;
    };
    // Returns the labels to write when AxisLabelsDirty was set, else nothing.
    std::optional<AxisLabels> LayoutAxes(int picLeft, int picTop, int xLabelHeight);

    // The grid bitmap of the current size and scale; the grid lines only when Initialised. The
    // buffer is made anew only when one of those changed (GridVersion then counts up).
    // GridImage is the buffer as a W x H picture (top row first).
    void PaintGrid();
    quint64 GridVersion() const { return m_gridVersion; }
    void SetGridPixel(int x, int y, quint8 index);
    QImage GridImage() const;

    // Pixel points of a curve over the plot points (8193 values): nothing when the curve holds
    // fewer points. kind 0 magnitude (dB), 1 phase (degrees).
    std::optional<std::vector<QPoint>> BuildTracePoints(qint16 kind, std::span<const float> curve,
                                                        float shift, float y0) const;
    // At most two points per pixel column (the lowest and the highest of each run).
    QPolygon CompressPolyline(const std::vector<QPoint>& points, int width) const;
    // BuildTracePoints and CompressPolyline for the current plot type; empty when not drawn.
    QPolygon TracePolyline(std::span<const float> magnitude, std::span<const float> phase) const;

    // One zoom step: false when the span limits refuse it (nothing changed).
    bool ZoomYStep(bool zoomIn);
    // One shift step: false when refused (the acceleration is reset, nothing else changes).
    bool ShiftYStep(bool up);
    // The Y reset: -30..+30 dB, no shift.
    void ResetY();
    // The texts of the magnitude-view labels as the label column shows them (-30.0, -7.5).
    static QString LevelLabelText(double value);

private:
    void DrawGridLines();
    // x of every plot point for one scale, kept until the scale or the axis start changes.
    const std::vector<int>& PointColumns() const;
    template <class PointAt>
    QPolygon CompressRuns(std::size_t n, PointAt&& at, int width) const;
    struct GridKey {
        qint32 W = -1, H = -1;
        float XScale = 0;
        double LogFMin = 0;
        bool Initialised = false;
        bool operator==(const GridKey&) const = default;
    };
    GridKey m_gridKey;
    quint64 m_gridVersion = 0;
    mutable std::vector<int> m_columns;
    // With the columns: the first point of each run of equal columns from point 1 on, then kPoints.
    mutable std::vector<int> m_runStarts;
    mutable std::vector<int> m_rows;  // scratch of TracePolyline: the row of every point
    mutable float m_columnsScale = 0;
    mutable double m_columnsStart = 0;

    float* m_yMin;
    float* m_yMax;
    Tables m_tables;
};
