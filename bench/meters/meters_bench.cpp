// One meter tick with 32 connected devices, each on its own loopback link to one simulator.
// The tick has a budget of 100 ms: the figure shows how much of it the polls take.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "rackpilot/blockcmd/editviews.h"
#include "rackpilot/dspmath/curvestore.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/mainwin/meterpoll.h"
#include "tools/ampsim/simulator.h"

namespace {

constexpr double kBudgetMs = MeterPoll::kMeterIntervalMs;

void BM_MeterTick32Devices(benchmark::State& state) {
    AmpSim::Simulator sim;
    if (!sim.Start(0, "127.0.0.1")) {
        state.SkipWithError("simulator did not start");
        return;
    }
    DeviceLink::TcpLink.Init(DeviceTables::kSlotCount);
    for (qint16 slot = 1; slot < DeviceTables::kSlotCount; ++slot) {
        if (DeviceLink::TcpLink.Connect(slot, "127.0.0.1", sim.Port(), 2000) != 0) {
            state.SkipWithError("link did not connect");
            return;
        }
        DeviceEntry& e = DeviceTables::DeviceTable[slot];
        e.Connected = e.Listed = -1;
        e.Link = 2;
        e.BusId = 1;
    }
    const auto curves = std::make_unique<PlotCurves::CurveStore>();  // the main window's
    const BlockCommands::ServiceHooks blockServices;  // none filled: no plot editor, no groups
    AutoUpdates::LiveViews none;                      // no windows
    for (auto _ : state) MeterPoll::TimerVuMeter_Timer(*curves, blockServices, none);
    int connected = 0;
    for (qint16 slot = 1; slot < DeviceTables::kSlotCount; ++slot)
        connected += DeviceTables::DeviceTable[slot].Connected == -1;
    state.counters["connected"] = connected;
    state.counters["budget_ms"] = kBudgetMs;
    for (qint16 slot = 1; slot < DeviceTables::kSlotCount; ++slot) DeviceLink::TcpLink.Close(slot);
}
BENCHMARK(BM_MeterTick32Devices)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
