// Response-curve costs: a full output channel from scratch and with a warm band cache, a group
// total, and the drag case (one band and one channel sum), which must fit well inside one
// 60 Hz frame (16.7 ms).
#include <benchmark/benchmark.h>

#include <array>

#include "rackpilot/dspmath/modfilter.h"
#include "rackpilot/dspmath/modgraph.h"
#include "rackpilot/dspmath/peqcurvecache.h"
#include "rackpilot/link/modvar.h"

namespace {

constexpr qint16 kDevice = 1;
constexpr qint16 kChannel = 5;  // output 1
constexpr int kOutput = kChannel - 4;

// An output with 22 active bands of mixed types, a 48 dB/oct crossover and a FIR curve.
void PrepareOutput() {
    ModGraph::InitGraphArrays();
    ModGraph::SizeDeviceCurves(kDevice, true);
    ModVar::ProgramImage& image = ModVar::ProgramImages[kDevice];
    image.fill(0);
    image[357 + kOutput] = 2, image[361 + kOutput] = 88;  // 0 dB
    for (int b = 0; b < 22; ++b) {
        const int element = kOutput + 4 * b;
        const int hz = 30 + 900 * b;
        image[527 + element] = quint8(b % 15);  // Bell .. Notch
        image[615 + element] = quint8(hz >> 8);
        image[703 + element] = quint8(hz & 0xFF);
        image[791 + element] = 20;
        image[879 + element] = quint8(10 + b);
    }
    image[378 + kOutput] = 0;                              // IIR + FIR
    image[382 + kOutput] = 11, image[394 + kOutput] = 12;  // 48 dB/oct BW and LR
    image[386 + kOutput] = 0, image[390 + kOutput] = 80;
    image[398 + kOutput] = 0x3E, image[402 + kOutput] = 0x80;
    ModGraph::CurvePair& fir = ModGraph::FirCurveArrays[kDevice + 33 * kOutput];
    for (int k = 0; k < ModGraph::kPoints; ++k) {
        fir.Magnitude[k] = -0.001f * float(k % 100);
        fir.Phase[k] = -0.0005f * float(k);
    }
    ModVar::ClearPeqCurveCache(kDevice);
}

void RecomputeOutput() {
    for (qint16 b = 0; b < 22; ++b) ModFilter::CalcPeqBandResponse(kDevice, kChannel, b);
    ModFilter::CalcCrossoverResponse(kDevice, kChannel, 0);
    ModFilter::CalcCrossoverResponse(kDevice, kChannel, 1);
    ModGraph::CalcChannelCurve(kDevice, kChannel);
}

void BM_OutputChannelFromScratch(benchmark::State& state) {
    PrepareOutput();
    for (auto _ : state) {
        ModVar::ClearPeqCurveCache(kDevice);
        RecomputeOutput();
        benchmark::DoNotOptimize(
            ModGraph::ChannelCurveArrays[kDevice + 33 * kChannel].Magnitude[1]);
    }
}
BENCHMARK(BM_OutputChannelFromScratch)->Unit(benchmark::kMillisecond);

void BM_OutputChannelWarmCache(benchmark::State& state) {
    PrepareOutput();
    RecomputeOutput();
    for (auto _ : state) {
        RecomputeOutput();  // bands skipped; crossovers are always recomputed
        benchmark::DoNotOptimize(
            ModGraph::ChannelCurveArrays[kDevice + 33 * kChannel].Magnitude[1]);
    }
}
BENCHMARK(BM_OutputChannelWarmCache)->Unit(benchmark::kMillisecond);

void BM_DragOneBandAndChannelSum(benchmark::State& state) {
    PrepareOutput();
    RecomputeOutput();
    ModVar::ProgramImage& image = ModVar::ProgramImages[kDevice];
    const int gainAt = 879 + kOutput + 4 * 6;  // band 6
    quint8 gain = 10;
    for (auto _ : state) {
        gain = quint8(gain == 50 ? 10 : gain + 1);  // every step is a new value
        image[gainAt] = gain;
        ModFilter::CalcPeqBandResponse(kDevice, kChannel, 6);
        ModGraph::CalcChannelCurve(kDevice, kChannel);
        benchmark::DoNotOptimize(
            ModGraph::ChannelCurveArrays[kDevice + 33 * kChannel].Magnitude[1]);
    }
}
BENCHMARK(BM_DragOneBandAndChannelSum)->Unit(benchmark::kMillisecond);

void BM_GroupTotal(benchmark::State& state) {
    ModGraph::InitGraphArrays();
    ModGraph::Services.GroupPeqBand = [](qint16, qint16 band) {
        const int hz = 40 + 1500 * band;
        return std::array<quint8, 5>{quint8(band % 13), quint8(hz >> 8), quint8(hz & 0xFF), 30,
                                     quint8(20 + band)};
    };
    ModGraph::Services.GroupPeqBypass = [](qint16) { return quint8(0); };
    for (auto _ : state) {
        for (qint16 b = 0; b < 12; ++b) ModGraph::CalcGroupPeqBandResponse(0, b);
        ModGraph::SumGroupCurve(0);
        benchmark::DoNotOptimize(ModGraph::GroupCurveArrays[0].Magnitude[1]);
    }
    ModGraph::Services = {};
}
BENCHMARK(BM_GroupTotal)->Unit(benchmark::kMillisecond);

}  // namespace
