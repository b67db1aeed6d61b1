// Time from the last setter to EndProcessing for a 1 s impulse response at 48 kHz.
#include "platform/aeq/aeqengine.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace Platform;

namespace {
std::vector<double> OneSecondCapture() {
    std::vector<double> x(48000, 0.0);
    for (std::size_t i = 0; i < 4000; ++i) {
        const double t = double(i);
        x[200 + i] = std::exp(-t / 80) * std::cos(t * 0.2) + 0.3 * std::exp(-t / 400) * std::sin(t * 0.01);
    }
    for (std::size_t i = 0; i < 2000; ++i) x[200 + 576 + i] += 0.4 * x[200 + i];  // a reflection
    return x;
}

// kind 0: the last setter is SetFir; kind 1: SetIrResponse.
void SetterToEnd(benchmark::State& state, int kind) {
    int argc = 1;
    char name[] = "aeq_bench";
    char* argv[] = {name};
    QCoreApplication app(argc, argv);
    AeqEngine engine;
    std::vector<double> f, m, p;
    engine.IrToResponse(OneSecondCapture(), f, m, p, 48000);
    bool ended = false;
    QObject::connect(&engine, &AeqEngine::EndProcessing, [&] { ended = true; });
    FirParam fir;
    fir.Taps = int(state.range(0));
    engine.SetFir(fir);
    engine.SetIrResponse(f, m, p);
    while (!ended) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (auto _ : state) {
        ended = false;
        if (kind == 0) engine.SetFir(fir);
        else engine.SetIrResponse(f, m, p);
        while (!ended) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}
}  // namespace

BENCHMARK_CAPTURE(SetterToEnd, after_SetFir, 0)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SetterToEnd, after_SetIrResponse, 1)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
