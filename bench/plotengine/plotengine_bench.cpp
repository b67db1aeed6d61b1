// Redraw of a design plot: grid pass, 12 traces of 16384 points mapped to picture points and
// painted on a 1038 x 296 picture. Budget: 2 ms per redraw. "cold" forgets the mapped X
// columns first (new engine results); the plain run is a redraw after a zoom, shift or legend
// change with the same result arrays.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotgrid.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "eqwizard/plotengine/plotpicture.h"
#include "eqwizard/plotengine/plotraster.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/plotengine/tracepointmapper.h"

namespace {
// The X axes and the curves share this length, so entry i of a curve pairs with entry i of its
// axis; the correction curve of the control run is filled to it as well.
constexpr int kPoints = 16384;
constexpr int kTraces = 12;

// Sine of amplitude 8 around seed - 6 that gets faster with the seed: seed 0 swings between about
// -14 and 2 in some 5 periods, seed 11 between -3 and 13 in some 63. All twelve stay between -15
// and 15, the values put into Magn.
std::vector<double> Curve(int seed) {
    std::vector<double> v(kPoints);
    for (int i = 0; i < kPoints; ++i) v[std::size_t(i)] = 8 * std::sin(i * 0.002 * (seed + 1)) + seed - 6;
    return v;
}

// Steps by a constant ratio, about 0.047 % a point. Dividing by kPoints - 1 makes the last
// exponent exactly 1, so the axis runs from 10 to 10 * 2200 = 22000.
std::vector<double> LogAxis() {
    std::vector<double> f(kPoints);
    for (int i = 0; i < kPoints; ++i) f[std::size_t(i)] = 10 * std::pow(2200.0, double(i) / (kPoints - 1));
    return f;
}

// The plot core on its own: what one redraw of a 12-trace plot does.
void RedrawCore(benchmark::State& state, bool cold) {
    // Three separate arrays with equal contents, each used by four traces (i % 3). They are built
    // once before the timed loop, so the plain run maps the same arrays in each iteration.
    const std::vector<double> axes[3] = {LogAxis(), LogAxis(), LogAxis()};
    std::vector<std::vector<double>> ys;
    for (int i = 0; i < kTraces; ++i) ys.push_back(Curve(i));
    TracePointMapper mapper;
    QImage img(1038, 296, QImage::Format_RGB32);
    PlotCore::GridInput in;
    in.Kind = PlotCore::kMagn;
    in.Magn = {10, 22000, 0, 0, -15, 15, 0};
    in.PicWidth = 1038;
    in.PicHeight = 296;
    for (auto _ : state) {
        // Clearing counts in the measured time. Without it the mapper, which outlives the
        // iterations, starts a redraw with what it kept from the one before.
        if (cold) mapper.ClearCache();
        PlotCore::PlotTransform t;
        // The traces below take their scales and origins from t, so the grid pass has to come
        // before the mapping.
        const PlotCore::GridPass g = PlotCore::BuildGrid(in, t);
        std::vector<QPolygon> scene;
        for (int i = 0; i < kTraces; ++i) {
            MapPointsArgs a;
            a.Mode = 1;
            a.X = axes[i % 3];
            a.XScale = t.PxPerUnitX;
            a.XLow = t.XLogMin;
            a.Width = 1038;
            a.Y = ys[std::size_t(i)];
            a.YScale = t.PxPerUnitY;
            a.YOrigin = t.ZeroPixelY;
            scene.push_back(mapper.MapPoints(a));
        }
        QPainter p(&img);
        p.fillRect(img.rect(), Qt::black);
        p.setPen(QColor(0x40, 0x40, 0x40));
        for (double y : g.HLines) p.drawLine(QLineF(1038, y, 0, y));
        for (double x : g.VLines) p.drawLine(QLineF(x, 295, x, 0));
        // RasterPolyline works on the image itself and not through the painter, so painting is
        // ended before the traces go on top of the grid.
        p.end();
        // Hues step by 30, from 0 to 330 for twelve traces; a thirteenth would ask for 360, past
        // the 359 that fromHsv accepts.
        for (int i = 0; i < kTraces; ++i)
            RasterPolyline(img, scene[std::size_t(i)], QColor::fromHsv(i * 30, 200, 250).rgb(),
                           i == kTraces - 1 ? 2 : 1);
        // No code reads the pixels, so this keeps the compiler from treating the drawing as dead
        // work.
        benchmark::DoNotOptimize(img.bits());
    }
    // Only printed beside the time; a redraw over the budget does not fail the run.
    state.counters["budget_ms"] = 2;
}

void BM_Redraw12Traces(benchmark::State& state) { RedrawCore(state, false); }
void BM_Redraw12TracesCold(benchmark::State& state) { RedrawCore(state, true); }

// The control itself: magnitude kind, every trace with data and the correction curve.
void BM_ControlRedrawMagnitude(benchmark::State& state) {
    PlotViewState views;
    for (auto& r : views.MagnRanges) r = {10, 22000, 0, 0, -15, 15, 0};
    auto& c = views.AeqResultCurves;
    c.FreqIrLog = c.FreqIrcLog = c.FreqEqLog = LogAxis();
    std::vector<double>* magn[] = {&c.MagnIr, &c.MagnIrc, &c.MagnIrcs, &c.MagnTarget, &c.MagnAeq,
                                   &c.MagnIrcEq, &c.MagnPostEq, &c.MagnTargetPostEq, &c.MagnIrcsEq};
    // Seeds 0 to 8 give the nine arrays different curves.
    int seed = 0;
    for (auto* v : magn) *v = Curve(seed++);
    c.CorrMagnCurve.assign(kPoints, 0.5);
    views.ShowCorrPoints = {-1, 0};
    PlotLanguage lang;
    TracePointMapper mapper;
    // Declared after lang, mapper and views, so it is destroyed before the objects handed to it.
    DesignPlot plot(lang, mapper, views);
    plot.InitCurve(4, 9, 6, 6, 6);
    plot.InitPlot(0, PlotCore::kMagn, false);
    // Indices 0 to 9 each pick a colour here, so DesignColorsMagn needs at least ten entries.
    for (qint16 i = 0; i <= 9; ++i) plot.AddCurve(i, PlotCore::kMagn, qint32(views.DesignColorsMagn[std::size_t(i)]));
    QImage img(plot.Pic()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        plot.PlotEnabled(true);  // one full redraw
        QPainter p(&img);
        plot.RenderPicture(p);
    }
    state.counters["budget_ms"] = 2;
}
}  // namespace

BENCHMARK(BM_Redraw12Traces)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redraw12TracesCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ControlRedrawMagnitude)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Qt chooses its platform plugin while QApplication is constructed, so the variable must be
    // set before that. A value already in the environment wins, which allows a run on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
