// Time of the per-block work of the device state: packing and unpacking one slot, and the
// response curves of one output's FIR.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/blockcodec.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/factorydefaults.h"
#include "rackpilot/link/firresponse.h"

namespace {
// Slot 1 is filled from the factory preset and default settings before timing starts. Each pass
// writes the unpacked result back into the same tables, so the next pass packs what the last one
// unpacked.
void PackAndUnpackOneSlot(benchmark::State& state) {
    DeviceSlots::LoadFactoryPreset(1, 0);
    DeviceSlots::LoadDefaultSettings(1, 0);
    for (auto _ : state) {
        const auto settings = DeviceTables::PackSettings(DeviceTables::DeviceSettings[1]);
        DeviceTables::DeviceSettings[1] = DeviceTables::UnpackSettings(settings);
        const auto program = DeviceTables::PackProgram(DeviceTables::ProgramImages[1]);
        DeviceTables::UnpackProgram(program, DeviceTables::ProgramImages[1]);
        benchmark::DoNotOptimize(DeviceTables::ProgramImages[1].data());
    }
}
BENCHMARK(PackAndUnpackOneSlot);

// Times the overload that takes no plan. The conversion from tap record to coefficients sits
// inside the loop, so it counts towards the result; the output buffers are allocated once outside
// it.
void ComputeOneFirResponse(benchmark::State& state) {
    DeviceTables::FirTapRecord record;
    // Repeatable taps without a random source: 0, 7919, 15838 and so on. The remainder first takes
    // effect at i = 2119, where 16780361 becomes 3145.
    for (int i = 0; i < DeviceTables::kFirTapCount; ++i) record.Taps[i] = (i * 7919) % 16777216;
    std::vector<float> magnitude(DeviceSlots::kFirResponsePoints);
    std::vector<float> phase(DeviceSlots::kFirResponsePoints);
    for (auto _ : state) {
        const auto c = DeviceSlots::FirCoefficients(record);
        DeviceSlots::ComputeFirResponse(c, 0, magnitude, phase);
        benchmark::DoNotOptimize(phase.data());
    }
}
BENCHMARK(ComputeOneFirResponse)->Unit(benchmark::kMicrosecond);

void ComputeOneFirResponseOnAKeptPlan(benchmark::State& state) {
    DeviceTables::FirTapRecord record;
    for (int i = 0; i < DeviceTables::kFirTapCount; ++i) record.Taps[i] = (i * 7919) % 16777216;
    std::vector<float> magnitude(DeviceSlots::kFirResponsePoints);
    std::vector<float> phase(DeviceSlots::kFirResponsePoints);
    // Built before the loop, so plan set-up stays out of the timing. The remaining steps match
    // ComputeOneFirResponse, which keeps the two figures comparable.
    Platform::RealFftPlan plan(DeviceSlots::kFirResponseLength);
    for (auto _ : state) {
        const auto c = DeviceSlots::FirCoefficients(record);
        DeviceSlots::ComputeFirResponse(plan, c, 0, magnitude, phase);
        benchmark::DoNotOptimize(phase.data());
    }
}
BENCHMARK(ComputeOneFirResponseOnAKeptPlan)->Unit(benchmark::kMicrosecond);

void EncodeAndDecodeFileBlock(benchmark::State& state) {
    std::vector<quint8> raw(8192);
    // Values stay within 0..96 and the pattern repeats every 97 bytes (i = 4 gives 124 % 97 = 27),
    // so the time holds for regular data, not for noise.
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = quint8((i * 31) % 97);
    const Platform::BlockCodec codec;
    for (auto _ : state) {
        const auto encoded = codec.Encode(raw);
        benchmark::DoNotOptimize(codec.Decode(*encoded, raw.size()));
    }
}
BENCHMARK(EncodeAndDecodeFileBlock)->Unit(benchmark::kMicrosecond);
}  // namespace
