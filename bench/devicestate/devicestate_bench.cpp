// Time of the per-block work of the device state: packing and unpacking one slot, and the
// response curves of one output's FIR.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/blockcodec.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/factorydefaults.h"
#include "rackpilot/link/firresponse.h"
#include "rackpilot/link/modvar.h"

namespace {
void PackAndUnpackOneSlot(benchmark::State& state) {
    ModDevice::LoadFactoryPreset(1, 0, 0);
    ModDevice::LoadDefaultSettings(1, 0, 0);
    for (auto _ : state) {
        ModVar::PackSettings(1, 0);
        ModVar::UnpackSettings(1, 0);
        ModVar::PackProgram(1, 0);
        ModVar::UnpackProgram(1, 0);
        benchmark::DoNotOptimize(ModVar::ProgramImages[1].data());
    }
}
BENCHMARK(PackAndUnpackOneSlot);

void ComputeOneFirResponse(benchmark::State& state) {
    ModVar::FirTapRecord record;
    for (int i = 0; i < ModVar::kFirTapCount; ++i) record.Taps[i] = (i * 7919) % 16777216;
    std::vector<float> magnitude(ModDevice::kFirResponsePoints);
    std::vector<float> phase(ModDevice::kFirResponsePoints);
    for (auto _ : state) {
        const auto c = ModDevice::FirCoefficients(record);
        ModDevice::ComputeFirResponse(c, 0, magnitude, phase);
        benchmark::DoNotOptimize(phase.data());
    }
}
BENCHMARK(ComputeOneFirResponse)->Unit(benchmark::kMicrosecond);

void ComputeOneFirResponseOnAKeptPlan(benchmark::State& state) {
    ModVar::FirTapRecord record;
    for (int i = 0; i < ModVar::kFirTapCount; ++i) record.Taps[i] = (i * 7919) % 16777216;
    std::vector<float> magnitude(ModDevice::kFirResponsePoints);
    std::vector<float> phase(ModDevice::kFirResponsePoints);
    Platform::RealFftPlan plan(ModDevice::kFirResponseLength);
    for (auto _ : state) {
        const auto c = ModDevice::FirCoefficients(record);
        ModDevice::ComputeFirResponse(plan, c, 0, magnitude, phase);
        benchmark::DoNotOptimize(phase.data());
    }
}
BENCHMARK(ComputeOneFirResponseOnAKeptPlan)->Unit(benchmark::kMicrosecond);

void EncodeAndDecodeFileBlock(benchmark::State& state) {
    std::vector<quint8> raw(8192);
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = quint8((i * 31) % 97);
    const Platform::BlockCodec codec;
    for (auto _ : state) {
        const auto encoded = codec.Encode(raw);
        benchmark::DoNotOptimize(codec.Decode(*encoded, raw.size()));
    }
}
BENCHMARK(EncodeAndDecodeFileBlock)->Unit(benchmark::kMicrosecond);
}  // namespace
