// Response-curve costs beside plain scalar reference loops, in one run, with their ratios:
// a full output channel (22 PEQ bands + 8 crossover sections + FIR, 8193 points, dB and
// phase), one dragged band with the channel total updated, and the FIR response of 512 taps
// against a plain FFTW loop. Also the program's own paths (band curves included), a group, and
// the drag step with the channel plot's redraw after it.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <QApplication>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/fft.h"
#include "rackpilot/dspmath/channelresponse.h"
#include "rackpilot/dspmath/filtermath.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/dspmath/responsereference.h"
#include "rackpilot/dspmath/xoverslopes.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/firresponse.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/plots/responseplot.h"

namespace {

constexpr qint16 kDevice = 1;
constexpr qint16 kChannel = 5;  // output 1
constexpr int kOutput = kChannel - 4;
constexpr int kPoints = PlotCurves::kPoints;

// The curves the benchmarks compute, held as the main window holds them.
PlotCurves::CurveStore& Curves() {
    static PlotCurves::CurveStore store;
    return store;
}

// An output with 22 active bands of mixed types, a 48 dB/oct crossover and a FIR curve.
void PrepareOutput() {
    Curves().Reset();
    Curves().SizeDeviceCurves(kDevice, true);
    DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[kDevice];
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
    PlotCurves::CurvePair& fir = Curves().Fir(kDevice, kOutput);
    for (int k = 0; k < kPoints; ++k) {
        fir.Magnitude[k] = -0.001f * float(k % 100);
        fir.Phase[k] = -0.0005f * float(k);
    }
    Curves().ClearPeqCurveCache(kDevice);
}

void RecomputeOutput() {
    for (qint16 b = 0; b < 22; ++b) FilterMath::CalcPeqBandResponse(Curves(), kDevice, kChannel, b);
    FilterMath::CalcCrossoverResponse(Curves(), kDevice, kChannel, 0);
    FilterMath::CalcCrossoverResponse(Curves(), kDevice, kChannel, 1);
    PlotCurves::CalcChannelCurve(Curves(), kDevice, kChannel);
}

// The output's 30 sections as the designs give them: 22 bands, then 4 + 4 crossover sections.
std::vector<ResponseKernel::Section> OutputSections() {
    PrepareOutput();
    std::vector<ResponseKernel::Section> out;
    for (qint16 b = 0; b < 22; ++b) out.push_back(FilterMath::PeqBandSection(kDevice, kChannel, b));
    for (qint16 filter : {0, 1}) {
        const auto all = FilterMath::CrossoverSections(kDevice, kChannel, filter);
        out.insert(out.end(), all.begin(), all.end());
    }
    return out;
}

// The channel's single-precision total from a dB and phase sum and the FIR curve (phase gated
// from -60 dB up), phase folded and in degrees, as the plots get it.
void StoreTotal(std::span<const double> db, std::span<const double> rad,
                const PlotCurves::CurvePair& fir, std::vector<float>& m, std::vector<float>& p) {
    const float* fm = fir.Magnitude.data();
    const float* fp = fir.Phase.data();
    for (int k = 0; k < kPoints; ++k) {
        m[k] = float(db[k] + fm[k]);
        double r = rad[k] + (k == 0 || fm[k] >= -60.0f ? fp[k] : 0.0);
        r = std::remainder(r, 2.0 * M_PI);
        p[k] = float(r * 57.2957795130823);
    }
}

std::vector<ChannelResponse::Term> Terms(const std::vector<ResponseKernel::Section>& s) {
    std::vector<ChannelResponse::Term> t;
    for (const auto& x : s) t.push_back({x, false});
    return t;
}

// Full channel --------------------------------------------------------------------------------

void FullChannel_Plain(benchmark::State& state) {
    const auto sections = OutputSections();
    const PlotCurves::CurvePair& fir = Curves().Fir(kDevice, kOutput);
    std::vector<double> db(kPoints), rad(kPoints);
    std::vector<float> m(kPoints), p(kPoints);
    for (auto _ : state) {
        ResponseReference::SectionSum(sections, db, rad);
        StoreTotal(db, rad, fir, m, p);
        benchmark::DoNotOptimize(p.data());
    }
}
BENCHMARK(FullChannel_Plain)->Unit(benchmark::kMillisecond);

// A full build of the product every time (two sections differ between the two lists, so
// nothing is updated in place); the buffers stay alive, as the program keeps them.
void FullChannel_Fast(benchmark::State& state) {
    const auto sections = OutputSections();
    auto other = sections;
    other[2] = FilterMath::CalcBellCoefs(700, 1, -4);
    other[9] = FilterMath::CalcBellCoefs(9000, 3, 5);
    const auto termsA = Terms(sections), termsB = Terms(other);
    const PlotCurves::CurvePair& fir = Curves().Fir(kDevice, kOutput);
    std::vector<float> m(kPoints), p(kPoints);
    ChannelResponse::SectionProduct product;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        product.Update(flip ? termsA : termsB);
        StoreTotal(product.Db(), product.Rad(), fir, m, p);
        benchmark::DoNotOptimize(p.data());
    }
}
BENCHMARK(FullChannel_Fast)->Unit(benchmark::kMillisecond);

// The program's path: every band and crossover curve for the PEQ plots, then the total.
void FullChannel_ProgramWithBandCurves(benchmark::State& state) {
    PrepareOutput();
    for (auto _ : state) {
        Curves().ClearPeqCurveCache(kDevice);
        RecomputeOutput();
        benchmark::DoNotOptimize(Curves().Channel(kDevice, kChannel).Magnitude[1]);
    }
}
BENCHMARK(FullChannel_ProgramWithBandCurves)->Unit(benchmark::kMillisecond);

// Dragged band -----------------------------------------------------------------------------

// One band's new value: the plain loop rebuilds the whole sum.
void Drag_Plain(benchmark::State& state) {
    auto sections = OutputSections();
    const PlotCurves::CurvePair& fir = Curves().Fir(kDevice, kOutput);
    std::vector<double> db(kPoints), rad(kPoints);
    std::vector<float> m(kPoints), p(kPoints);
    double gain = 1.0;
    for (auto _ : state) {
        gain = gain > 8.0 ? 1.0 : gain + 0.5;
        sections[6] = FilterMath::CalcBellCoefs(2000, 2, gain);
        ResponseReference::SectionSum(sections, db, rad);
        StoreTotal(db, rad, fir, m, p);
        benchmark::DoNotOptimize(p.data());
    }
}
BENCHMARK(Drag_Plain)->Unit(benchmark::kMillisecond);

// The program's drag: the band's own curve for the PEQ plot and the channel total in place.
void Drag_Program(benchmark::State& state) {
    PrepareOutput();
    RecomputeOutput();
    DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[kDevice];
    const int gainAt = 879 + kOutput + 4 * 6;  // band 6
    quint8 gain = 10;
    for (auto _ : state) {
        gain = quint8(gain == 50 ? 10 : gain + 1);  // every step is a new value
        image[gainAt] = gain;
        FilterMath::CalcPeqBandResponse(Curves(), kDevice, kChannel, 6);
        PlotCurves::CalcChannelCurve(Curves(), kDevice, kChannel);
        benchmark::DoNotOptimize(Curves().Channel(kDevice, kChannel).Magnitude[1]);
    }
}
BENCHMARK(Drag_Program)->Unit(benchmark::kMillisecond);

// The drag step as the plot shows it: the band's curve, the channel total in place, then the
// channel plot's redraw (trace points and their reduction; the grid is kept while the size and
// scale stay). Painting the cached points happens later, in the window system's paint.
void Drag_ProgramWithRedraw(benchmark::State& state) {
    PrepareOutput();
    RecomputeOutput();
    float yMin = -30, yMax = 30;
    const LanguageTexts texts;
    const MainWindowState::DialogHooks dialogs;
    ResponsePlot plot(yMin, yMax, dialogs, texts);
    plot.SetPictureSize(1019, 270);
    plot.Engine().Initialised = true;
    plot.SetHooks({[] {
                       const PlotCurves::CurvePair& total = Curves().Channel(kDevice, kChannel);
                       return std::vector<ResponsePlot::TraceSource>{
                           {{total.Magnitude.cdata(), total.Magnitude.size()},
                            {total.Phase.cdata(), total.Phase.size()},
                            Qt::red}};
                   },
                   {},
                   {},
                   {}});
    plot.Redraw();
    DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[kDevice];
    const int gainAt = 879 + kOutput + 4 * 6;
    quint8 gain = 10;
    for (auto _ : state) {
        gain = quint8(gain == 50 ? 10 : gain + 1);
        image[gainAt] = gain;
        FilterMath::CalcPeqBandResponse(Curves(), kDevice, kChannel, 6);
        PlotCurves::CalcChannelCurve(Curves(), kDevice, kChannel);
        plot.Redraw();
        benchmark::DoNotOptimize(plot.Pic->Traces().data());
    }
}
BENCHMARK(Drag_ProgramWithRedraw)->Unit(benchmark::kMillisecond);

// FIR response -----------------------------------------------------------------------------

std::array<double, 512> Taps() {
    DeviceTables::FirTapRecord record;
    for (int i = 0; i < DeviceTables::kFirTapCount; ++i) record.Taps[i] = (i * 7919) % 16777216;
    return DeviceSlots::FirCoefficients(record);
}

// Plain FFTW: a kept plan, the taps in, the transform, dB and phase per bin.
void Fir_PlainFftw(benchmark::State& state) {
    const auto taps = Taps();
    constexpr int n = DeviceSlots::kFirResponseLength;
    double* in = fftw_alloc_real(n);
    fftw_complex* out = fftw_alloc_complex(n / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
    std::vector<float> m(n / 2 + 1), p(n / 2 + 1);
    for (auto _ : state) {
        std::copy(taps.begin(), taps.end(), in);
        std::fill(in + taps.size(), in + n, 0.0);
        fftw_execute(plan);
        for (int k = 0; k <= n / 2; ++k) {
            m[k] = float(10.0 * std::log10(out[k][0] * out[k][0] + out[k][1] * out[k][1]));
            p[k] = float(std::atan2(out[k][1], out[k][0]));
        }
        benchmark::DoNotOptimize(p.data());
    }
    fftw_destroy_plan(plan);
    fftw_free(in);
    fftw_free(out);
}
BENCHMARK(Fir_PlainFftw)->Unit(benchmark::kMicrosecond);

// The program's FIR curves (unwrapped, delay removed) on the kept plan.
void Fir_Program(benchmark::State& state) {
    const auto taps = Taps();
    std::vector<float> m(DeviceSlots::kFirResponsePoints), p(DeviceSlots::kFirResponsePoints);
    Platform::RealFftPlan plan(DeviceSlots::kFirResponseLength);
    for (auto _ : state) {
        DeviceSlots::ComputeFirResponse(plan, taps, 0, m, p);
        benchmark::DoNotOptimize(p.data());
    }
}
BENCHMARK(Fir_Program)->Unit(benchmark::kMicrosecond);

void GroupTotal(benchmark::State& state) {
    Curves().Reset();
    Curves().Services.GroupPeqBand = [](qint16, qint16 band) {
        const int hz = 40 + 1500 * band;
        return std::array<quint8, 5>{quint8(band % 13), quint8(hz >> 8), quint8(hz & 0xFF), 30,
                                     quint8(20 + band)};
    };
    Curves().Services.GroupPeqBypass = [](qint16) { return quint8(0); };
    for (auto _ : state) {
        for (qint16 b = 0; b < 12; ++b) PlotCurves::CalcGroupPeqBandResponse(Curves(), 0, b);
        PlotCurves::SumGroupCurve(Curves(), 0);
        benchmark::DoNotOptimize(Curves().Group(0).Magnitude[1]);
    }
    Curves().Services = {};
}
BENCHMARK(GroupTotal)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration for the ratios printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                times[r.benchmark_name()] = r.GetAdjustedCPUTime() /
                                            benchmark::GetTimeUnitMultiplier(r.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
    // CPU seconds per iteration: on a shared machine wall time mostly measures the others.
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);  // the plot of the redraw case is a widget
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& t = reporter.times;
    const auto ms = [&t](const char* name) { return t.count(name) ? t.at(name) * 1e3 : 0.0; };
    const auto line = [&](const char* what, const char* fast, const char* plain, const char* goal) {
        if (!t.count(fast) || !t.count(plain)) return;
        std::printf("%-44s %8.3f ms  plain %8.3f ms  plain/fast %6.2fx   goal %s\n", what,
                    ms(fast), ms(plain), ms(plain) / ms(fast), goal);
    };
    std::printf("\nCPU time per call; ratios from the same run.\n");
    std::printf("Kernel build: %s\n", ResponseKernel::BuildName(ResponseKernel::ActiveBuild()));
    std::printf("sections in the full channel: %zu\n", OutputSections().size());
    line("full channel (30 sections + FIR, dB+phase)", "FullChannel_Fast", "FullChannel_Plain",
         "<= 0.6 ms");
    line("full channel incl. 24 band/crossover curves", "FullChannel_ProgramWithBandCurves",
         "FullChannel_Plain", "-");
    line("dragged band (band curve + total in place)", "Drag_Program", "Drag_Plain", "<= 0.1 ms");
    line("dragged band + channel plot redraw", "Drag_ProgramWithRedraw", "Drag_Plain", "<= 0.1 ms");
    if (t.count("Fir_Program") && t.count("Fir_PlainFftw"))
        std::printf("%-44s %8.3f ms  plain FFTW %6.3f ms  fast/plain %6.2fx   goal <= 1.2x\n",
                    "FIR 512 taps, 16384-point FFT, dB+phase", ms("Fir_Program"),
                    ms("Fir_PlainFftw"), ms("Fir_Program") / ms("Fir_PlainFftw"));
    benchmark::Shutdown();
    return 0;
}
