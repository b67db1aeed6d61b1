// Time from the last setter to EndProcessing for a 1 s impulse response at 48 kHz, and the
// FIR design alone.
#include "drcrun.h"
#include "platform/aeq/aeqengine.h"
#include "platform/aeq/aeqfir.h"
#include "platform/aeq/aeqpipeline.h"
#include "platform/aeq/aeqresponse.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>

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
// One FIR design from a wanted correction on the engine's 32768-point transform: ripples of
// +-6 dB and a boost limit that binds, correction range 60 Hz..16 kHz.
void FirDesign(benchmark::State& state, bool minimumPhase) {
    Aeq::FirRequest r;
    r.n = 32768;
    const std::size_t bins = r.n / 2 + 1;
    r.magnitudeDb.resize(bins);
    r.weight.resize(bins);
    for (std::size_t k = 0; k < bins; ++k) {
        const double f = double(k) * 48000 / double(r.n);
        const double octaves = std::log2(std::max(f, 1.0) / 60);
        r.magnitudeDb[k] = 6 * std::sin(3 * octaves) + 2 * std::cos(11 * octaves);
        r.weight[k] = f >= 60 && f <= 16000 ? 1.0 : 0.0;
    }
    r.taps = int(state.range(0));
    r.autoLatency = !minimumPhase;
    r.minimumPhase = minimumPhase;
    r.maxBoostDb = 6;
    for (auto _ : state) benchmark::DoNotOptimize(Aeq::DesignFir(r));
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The engine's whole minimum-phase design (measurement to taps) against one run of the open
// reference drc on the same capture and length, both CPU time in the same run; skipped when
// drc is not installed. Counters: engine_ms, drc_ms and ratio (drc / engine); engine_mixed_ms
// and ratio_mixed for a mixed-phase design (drc makes both kinds in its one run).
void EngineAgainstDrc(benchmark::State& state) {
    if (!AeqQuality::DrcAvailable()) {
        state.SkipWithError("drc is not installed");
        return;
    }
    const std::vector<double> capture = OneSecondCapture();
    AeqInputs in;
    auto ir = std::make_shared<AeqIrData>();
    Aeq::SamplesToResponse(capture, ir->freq, ir->magnDb, ir->phaseDeg);
    in.ir = ir;
    in.target.Mode = 1;
    in.smoothMagn.SetBandOctave({1.0 / 6});
    in.fir.Taps = int(state.range(0));
    in.fir.AutoLatency = false;
    in.fir.MinimumPhase = true;
    in.phaseCorr.Enabled = false;
    in.maxBoostDb = 6;
    double engine = 0, drc = 0;
    int runs = 0;
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        benchmark::DoNotOptimize(ComputeAeq(in, DirtyAll));
        engine += ThreadCpuSeconds() - start;
        ++runs;
    }
    QTemporaryDir work;
    QString error;
    const auto filters = AeqQuality::RunDrc(capture, int(state.range(0)), 6, work.path(), error);
    if (!filters) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    drc = filters->seconds;
    // The mixed-phase design (phase correction, automatic latency), mean of a few runs.
    in.fir.AutoLatency = true;
    in.fir.MinimumPhase = false;
    in.phaseCorr.Enabled = true;
    constexpr int kMixedRuns = 3;
    const double start = ThreadCpuSeconds();
    for (int i = 0; i < kMixedRuns; ++i) benchmark::DoNotOptimize(ComputeAeq(in, DirtyAll));
    const double mixed = (ThreadCpuSeconds() - start) / kMixedRuns;
    state.counters["engine_mixed_ms"] = mixed * 1000;
    state.counters["ratio_mixed"] = drc / mixed;
    state.counters["engine_ms"] = engine / runs * 1000;
    state.counters["drc_ms"] = drc * 1000;
    state.counters["ratio"] = drc / (engine / runs);
}

// A change of the correction alone (the boost limit, as a drag of a correction handle changes
// it) against a design from nothing, on the 1 s capture with the automatic window, magnitude
// only (automatic latency) or mixed phase: CPU time per computation. Counters: full_ms,
// correction_ms and share (correction / full).
void CorrectionOnlyAgainstFullDesign(benchmark::State& state, bool mixed) {
    AeqInputs in;
    auto ir = std::make_shared<AeqIrData>();
    Aeq::SamplesToResponse(OneSecondCapture(), ir->freq, ir->magnDb, ir->phaseDeg);
    in.ir = ir;
    in.target.Mode = 1;
    in.smoothMagn.SetBandOctave({1.0 / 6});
    in.fir.Taps = int(state.range(0));
    in.phaseCorr.Enabled = mixed;
    double full = 0, correction = 0;
    int runs = 0;
    for (auto _ : state) {
        AeqStageCache cache;
        in.maxBoostDb = 6;
        double start = ThreadCpuSeconds();
        benchmark::DoNotOptimize(ComputeAeq(in, DirtyAll, {}, &cache));
        full += ThreadCpuSeconds() - start;
        in.maxBoostDb = 5;
        start = ThreadCpuSeconds();
        benchmark::DoNotOptimize(ComputeAeq(in, DirtyCorrection, {}, &cache));
        correction += ThreadCpuSeconds() - start;
        ++runs;
    }
    state.counters["full_ms"] = full / runs * 1000;
    state.counters["correction_ms"] = correction / runs * 1000;
    state.counters["share"] = correction / full;
}
}  // namespace

BENCHMARK_CAPTURE(CorrectionOnlyAgainstFullDesign, magnitude, false)
    ->Arg(512)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(CorrectionOnlyAgainstFullDesign, mixed_phase, true)
    ->Arg(512)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(EngineAgainstDrc)->Arg(4096)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(FirDesign, minimum_phase, true)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirDesign, automatic_latency, false)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SetterToEnd, after_SetFir, 0)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SetterToEnd, after_SetIrResponse, 1)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
