// Figures of the measurement numerics: how long a measurement computes after the sweep, and how
// much of one core the simulated interface needs for a long loudspeaker response.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/audio/partitionedconvolver.h"
#include "platform/audio/sweepmath.h"

using namespace Platform;

namespace {

// A 5 s sweep recorded with 1 s of tail, deconvolved into a 1 s impulse response.
void BM_DeconvolveFiveSecondSweep(benchmark::State& state) {
    SweepParams p;
    p.Seconds = 5.0;
    const auto sweep = ExpSweep(p);
    const auto inverse = InverseSweep(sweep, p);
    std::vector<double> recording(sweep.size() + kAudioSampleRate, 0.0);
    std::copy(sweep.begin(), sweep.end(), recording.begin());
    for (auto _ : state)
        benchmark::DoNotOptimize(Deconvolve(recording, inverse, 0, 0, kAudioSampleRate));
}
BENCHMARK(BM_DeconvolveFiveSecondSweep)->Unit(benchmark::kMillisecond);

// Streaming convolution in the simulator's 64-frame blocks; "realtime" is how many times
// faster than real time one core runs it.
void BM_SimulatedResponse(benchmark::State& state) {
    const std::size_t taps = std::size_t(state.range(0));
    std::mt19937 rng(1);
    std::normal_distribution<double> nd;
    std::vector<double> h(taps), in(64), out(64);
    for (double& v : h) v = nd(rng);
    for (double& v : in) v = nd(rng);
    PartitionedConvolver conv(h, 64);
    for (auto _ : state) conv.Process(in, out);
    state.SetItemsProcessed(state.iterations() * 64);
    state.counters["realtime"] = benchmark::Counter(
        double(state.iterations()) * 64.0 / kAudioSampleRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulatedResponse)->Arg(8192)->Arg(48000);

}  // namespace

BENCHMARK_MAIN();
