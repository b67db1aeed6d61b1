// Time from the last setter to EndProcessing for a 1 s impulse response at 48 kHz, the FIR
// design alone, and the engine's whole design against drc on every IR of the quality set.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "drcrun.h"
#include "enginerun.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/engine/aeqfir.h"
#include "eqwizard/engine/aeqpipeline.h"
#include "eqwizard/engine/aeqresponse.h"
#include "roomir.h"
#include "synthspeaker.h"

using namespace Platform;

namespace {
std::vector<double> OneSecondCapture() {
    std::vector<double> x(48000, 0.0);
    for (std::size_t i = 0; i < 4000; ++i) {
        const double t = double(i);
        x[200 + i] =
            std::exp(-t / 80) * std::cos(t * 0.2) + 0.3 * std::exp(-t / 400) * std::sin(t * 0.01);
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
        if (kind == 0)
            engine.SetFir(fir);
        else
            engine.SetIrResponse(f, m, p);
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

// The quality set: six synthetic loudspeakers and the shared room measurement.
std::vector<AeqQuality::Speaker> QualitySet() {
    std::vector<AeqQuality::Speaker> set = AeqQuality::MakeSpeakers();
    QString error;
    if (auto room = AeqQuality::LoadRoom(AeqQuality::DefaultRoomPath(), error))
        set.push_back(std::move(*room));
    return set;
}

// The engine's inputs as the quality tool designs: automatic window, 1/6-octave magnitude and
// 1/3-octave phase smoothing, flat target at the automatic level, range 60 Hz..16 kHz typed,
// drc's boost limit (6 dB).
AeqInputs QualityInputs(const AeqQuality::Speaker& sp, int taps) {
    return AeqQuality::TypedRangeInputs(sp.samples, taps, AeqQuality::kDrcBoost);
}

// The engine's whole 4096-tap design (measurement to taps) as the quality tool asks for it,
// minimum and mixed phase, against one run of the open reference drc on the same measurement
// and length, all CPU time in the same run; skipped when drc is not installed. Argument: the
// quality set's IR. Counters: engine_min_ms, engine_mixed_ms, drc_ms, ratio_min and
// ratio_mixed (drc / engine; drc makes both kinds in its one run).
void EngineAgainstDrc(benchmark::State& state) {
    if (!AeqQuality::DrcAvailable()) {
        state.SkipWithError("drc is not installed");
        return;
    }
    const std::vector<AeqQuality::Speaker> set = QualitySet();
    if (std::size_t(state.range(0)) >= set.size()) {
        state.SkipWithError("the room measurement is missing");
        return;
    }
    const AeqQuality::Speaker& sp = set[std::size_t(state.range(0))];
    state.SetLabel(sp.name);
    constexpr int kTaps = 4096;
    AeqInputs in = QualityInputs(sp, kTaps);
    const auto designed = [&in](bool mixed) {
        in.fir.AutoLatency = mixed;
        in.fir.MinimumPhase = !mixed;
        in.phaseCorr.Enabled = mixed;
        const double start = ThreadCpuSeconds();
        benchmark::DoNotOptimize(ComputeAeq(in, DirtyAll));
        return ThreadCpuSeconds() - start;
    };
    double minimum = 0, mixed = 0;
    int runs = 0;
    for (auto _ : state) {
        minimum += designed(false);
        mixed += designed(true);
        ++runs;
    }
    QTemporaryDir work;
    QString error;
    const auto filters = AeqQuality::RunDrc(sp.samples, kTaps, 6, work.path(), error);
    if (!filters) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    minimum /= runs;
    mixed /= runs;
    state.counters["engine_min_ms"] = minimum * 1000;
    state.counters["engine_mixed_ms"] = mixed * 1000;
    state.counters["drc_ms"] = filters->seconds * 1000;
    state.counters["ratio_min"] = filters->seconds / minimum;
    state.counters["ratio_mixed"] = filters->seconds / mixed;
}

// Times a design from nothing, then a change of the correction alone (the boost limit from 6
// to 5 dB, or a hold-back band of amount 0.5 moved from 1 kHz to 1.1 kHz) with the measured
// stages kept: counters full_ms, correction_ms and share (correction / full). Returns how far
// the changed design corrected the phase.
double TimeCorrectionOnly(benchmark::State& state, AeqInputs in, bool band) {
    auto held = std::make_shared<CorrBandParam>();
    held->Amount = 0.5;
    if (band) in.magnCorr.AddBand(held);
    double full = 0, correction = 0, upTo = 0;
    int runs = 0;
    for (auto _ : state) {
        AeqStageCache cache;
        in.maxBoostDb = 6;
        held->Frequency = 1000;
        double start = ThreadCpuSeconds();
        benchmark::DoNotOptimize(ComputeAeq(in, DirtyAll, {}, &cache));
        full += ThreadCpuSeconds() - start;
        (band ? held->Frequency : in.maxBoostDb) = band ? 1100 : 5;
        start = ThreadCpuSeconds();
        const AeqEngineResults changed = ComputeAeq(in, DirtyCorrection, {}, &cache);
        correction += ThreadCpuSeconds() - start;
        upTo = changed.PhaseCorrUpToHz;
        ++runs;
    }
    state.counters["full_ms"] = full / runs * 1000;
    state.counters["correction_ms"] = correction / runs * 1000;
    state.counters["share"] = correction / full;
    return upTo;
}

// A change of the correction alone against a design from nothing, on the 1 s capture with the
// automatic window, magnitude only (automatic latency) or mixed phase: CPU time per
// computation. The change: the boost limit, or a hold-back band moved (a drag of either design
// handle). Counters: full_ms, correction_ms and share (correction / full).
void CorrectionOnlyAgainstFullDesign(benchmark::State& state, bool mixed, bool band) {
    AeqInputs in;
    auto ir = std::make_shared<AeqIrData>();
    Aeq::SamplesToResponse(OneSecondCapture(), ir->freq, ir->magnDb, ir->phaseDeg);
    in.ir = ir;
    in.target.Mode = 1;
    in.smoothMagn.SetBandOctave({1.0 / 6});
    in.fir.Taps = int(state.range(0));
    in.phaseCorr.Enabled = mixed;
    TimeCorrectionOnly(state, in, band);
}

// The inputs of a design on the quality set as the quality tool makes it (automatic window, range
// 60 Hz..16 kHz typed), or on the 1 s capture when the IR argument is -1; minimum phase, or
// mixed phase with the automatic latency. False (the run skipped) when the IR is missing.
bool DesignInputs(benchmark::State& state, bool mixed, AeqInputs& in) {
    static const std::vector<AeqQuality::Speaker> set = QualitySet();
    if (state.range(0) < 0) {
        auto ir = std::make_shared<AeqIrData>();
        Aeq::SamplesToResponse(OneSecondCapture(), ir->freq, ir->magnDb, ir->phaseDeg);
        in.ir = ir;
        in.target.Mode = 1;
        in.smoothMagn.SetBandOctave({1.0 / 6});
        in.fir.Taps = int(state.range(1));
        state.SetLabel("1 s capture");
    } else if (std::size_t(state.range(0)) < set.size()) {
        const AeqQuality::Speaker& sp = set[std::size_t(state.range(0))];
        state.SetLabel(sp.name);
        in = QualityInputs(sp, int(state.range(1)));
    } else {
        state.SkipWithError("the room measurement is missing");
        return false;
    }
    in.fir.AutoLatency = mixed;
    in.fir.MinimumPhase = !mixed;
    in.phaseCorr.Enabled = mixed;
    return true;
}

// The same on every IR of the quality set, as the quality tool designs it (automatic window,
// range 60 Hz..16 kHz typed; minimum phase, or mixed phase with the automatic latency).
// Arguments: the IR, the taps. Counters as above, and phase_up_to_hz: how far the mixed-phase
// design corrected the phase after the change (0: it fell back to minimum phase).
void CorrectionOnlyOnTheQualitySet(benchmark::State& state, bool mixed, bool band) {
    AeqInputs in;
    if (!DesignInputs(state, mixed, in)) return;
    const double upTo = TimeCorrectionOnly(state, in, band);
    if (mixed) state.counters["phase_up_to_hz"] = upTo;
}

// As the program holds its results: the engine keeps the last delivered result while it computes
// the next one, so neither design finds the previous one's memory freed. A design from nothing
// (the last result held) against a change of the boost limit (the design's result held), each
// run on a worker thread as the engine's are. Arguments: the IR of the quality set (-1: the 1 s
// capture), the taps.
// The allocator is set as the engine sets it (AEQ_BENCH_FRESH_MEMORY set: left as it is).
// Counters: full_ms, correction_ms, share.
void CorrectionOnlyWhileTheLastResultIsHeld(benchmark::State& state, bool mixed) {
    AeqInputs in;
    if (!DesignInputs(state, mixed, in)) return;
    if (std::getenv("AEQ_BENCH_FRESH_MEMORY") == nullptr) AeqEngine::KeepDesignMemory();
    double full = 0, correction = 0;
    int runs = 0;
    for (auto _ : state) {
        std::thread worker([&] {
            AeqStageCache first, cache;
            in.maxBoostDb = 6;
            AeqEngineResults last = ComputeAeq(in, DirtyAll, {}, &first);
            in.maxBoostDb = 5;
            double start = ThreadCpuSeconds();
            AeqEngineResults next = ComputeAeq(in, DirtyAll, {}, &cache);
            full += ThreadCpuSeconds() - start;
            last = std::move(next);
            in.maxBoostDb = 6;
            start = ThreadCpuSeconds();
            next = ComputeAeq(in, DirtyCorrection, {}, &cache);
            correction += ThreadCpuSeconds() - start;
            benchmark::DoNotOptimize(last);
            benchmark::DoNotOptimize(next);
        });
        worker.join();
        ++runs;
    }
    state.counters["full_ms"] = full / runs * 1000;
    state.counters["correction_ms"] = correction / runs * 1000;
    state.counters["share"] = correction / full;
}
}  // namespace

BENCHMARK_CAPTURE(CorrectionOnlyAgainstFullDesign, magnitude, false, false)
    ->Arg(512)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(CorrectionOnlyAgainstFullDesign, mixed_phase, true, false)
    ->Arg(512)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(CorrectionOnlyAgainstFullDesign, magnitude_band, false, true)
    ->Arg(512)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(CorrectionOnlyAgainstFullDesign, mixed_phase_band, true, true)
    ->Arg(512)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(CorrectionOnlyOnTheQualitySet, minimum_phase, false, false)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 6, 1), {512, 4096}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(CorrectionOnlyOnTheQualitySet, mixed_phase, true, false)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 6, 1), {512, 4096}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(CorrectionOnlyOnTheQualitySet, minimum_phase_band, false, true)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 6, 1), {512, 4096}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(CorrectionOnlyOnTheQualitySet, mixed_phase_band, true, true)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 6, 1), {512, 4096}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(CorrectionOnlyWhileTheLastResultIsHeld, minimum_phase, false)
    ->ArgsProduct({benchmark::CreateDenseRange(-1, 6, 1), {512, 4096}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(CorrectionOnlyWhileTheLastResultIsHeld, mixed_phase, true)
    ->ArgsProduct({benchmark::CreateDenseRange(-1, 6, 1), {512, 4096}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(EngineAgainstDrc)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(FirDesign, minimum_phase, true)
    ->Arg(512)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirDesign, automatic_latency, false)
    ->Arg(512)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SetterToEnd, after_SetFir, 0)
    ->Arg(512)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(SetterToEnd, after_SetIrResponse, 1)
    ->Arg(512)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
