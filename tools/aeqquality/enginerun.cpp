/*
 * Produces correction filters from the engine and from drc for the same samples, and measures how
 * far two filters differ. Engine inputs are built in layers: common settings first, then length
 * and frequency range, then the choices of a single run, each layer overriding the one before. The
 * small functions at the end return altered copies of a signal and leave their argument untouched.
 */
#include "enginerun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>

#include "eqwizard/engine/aeqresponse.h"
#include "platform/fft.h"

using namespace Platform;

namespace AeqQuality {
namespace {
// Counts only the calling thread, so time spent waiting or in other threads is left out.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
}  // namespace

AeqInputs BaseInputs(const std::vector<double>& samples, double maxBoostDb) {
    AeqInputs in;
    auto ir = std::make_shared<AeqIrData>();
    Aeq::SamplesToResponse(samples, ir->freq, ir->magnDb, ir->phaseDeg);
    in.ir = ir;
    in.irCut.AutoWindow = true;
    in.smoothMagn.SetBandOctave({1.0 / 6});
    in.smoothPhase.SetBandOctave({1.0 / 3});
    in.target.Mode = 1;  // automatic level, flat
    in.magnCorr.AutoRange = true;
    in.phaseCorr.Enabled = false;
    in.maxBoostDb = maxBoostDb;
    return in;
}

AeqInputs TypedRangeInputs(const std::vector<double>& samples, int taps, double maxBoostDb) {
    AeqInputs in = BaseInputs(samples, maxBoostDb);
    in.corrType = 0;
    in.fir.Taps = taps;
    in.magnCorr.AutoRange = false;
    in.magnCorr.MinFreq = kLo;
    in.magnCorr.MaxFreq = kHi;
    return in;
}

EngineRun RunEngine(const std::vector<double>& samples, int taps, bool mixed, double maxBoostDb,
                    RangeMode rangeMode) {
    // The typed limits stay in the inputs even when the next line switches the automatic range on.
    AeqInputs in = TypedRangeInputs(samples, taps, maxBoostDb);
    in.magnCorr.AutoRange = rangeMode == RangeMode::Automatic;
    in.fir.AutoLatency = mixed;
    in.fir.MinimumPhase = !mixed;
    in.phaseCorr.Enabled = mixed;
    // The inputs are complete before the clock is read, so converting the samples to a response
    // isn't part of the time.
    const double start = ThreadCpuSeconds();
    AeqEngineResults r = ComputeAeq(in, DirtyAll);
    const double seconds = ThreadCpuSeconds() - start;
    // Copied rather than moved, so the results returned beside it keep their own taps.
    std::vector<double> t = r.AeqFirTaps;
    return {std::move(t), seconds, std::move(r)};
}

std::optional<DrcFilters> DrcFor(const std::vector<double>& samples, const QString& job, int taps,
                                 const QString& workDir) {
    // Each job and length gets its own folder, such as room-4096, so runs of different lengths
    // don't replace each other's files.
    const QString dir = QStringLiteral("%1/%2-%3").arg(workDir, job).arg(taps);
    QString error;
    const auto drc = RunDrc(samples, taps, kDrcBoost, dir, error);
    if (!drc) std::fprintf(stderr, "aeqquality: %s: %s\n", qPrintable(job), qPrintable(error));
    return drc;
}

double MagnitudeDifferenceDb(const std::vector<double>& a, const std::vector<double>& b, bool shape,
                             double* worstHz) {
    const std::size_t n = 65536;
    const auto fa = RealFft(a, n), fb = RealFft(b, n);
    std::vector<double> d;
    // Steps of 1/48 octave weigh each octave equally. The small margin on the upper limit keeps
    // rounding in the repeated product from dropping the last point.
    for (double f = kLo; f <= kHi * 1.0001; f *= std::exp2(1.0 / 48)) {
        const std::size_t k = std::size_t(std::lround(f * double(n) / Aeq::kSampleRate));
        // The floor of 1e-12 avoids a division by zero and the logarithm of zero.
        d.push_back(
            20 * std::log10(std::max(std::abs(fa[k]), 1e-12) / std::max(std::abs(fb[k]), 1e-12)));
    }
    double mean = 0;
    // With shape set, a constant level offset doesn't count: differences of 3, 3 and 4.5 dB have a
    // mean of 3.5, so the worst is 1 dB instead of 4.5.
    if (shape) {
        for (double v : d) mean += v;
        mean /= double(d.size());
    }
    // f must advance exactly as in the loop that filled d, or worstHz would name the wrong
    // frequency. When no point deviates, worstHz is left unset.
    double worst = 0, f = kLo;
    for (double v : d) {
        if (std::abs(v - mean) > worst) {
            worst = std::abs(v - mean);
            if (worstHz) *worstHz = f;
        }
        f *= std::exp2(1.0 / 48);
    }
    return worst;
}

std::vector<double> Inverted(const std::vector<double>& x) {
    std::vector<double> y = x;
    for (double& v : y) v = -v;
    return y;
}
std::vector<double> Quieter(const std::vector<double>& x) {
    std::vector<double> y = x;
    // A factor of 1e-3 is 60 dB down; Louder goes 60 dB up.
    for (double& v : y) v *= 1e-3;
    return y;
}
std::vector<double> Louder(const std::vector<double>& x) {
    std::vector<double> y = x;
    for (double& v : y) v *= 1e3;
    return y;
}
std::vector<double> Delayed(const std::vector<double>& x) {
    // The result is 1000 samples longer than the input, as nothing is cut from the end.
    std::vector<double> y(1000, 0.0);
    y.insert(y.end(), x.begin(), x.end());
    return y;
}
std::vector<double> Noisier(const std::vector<double>& x) {
    double peak = 0;
    for (double v : x) peak = std::max(peak, std::abs(v));
    // The fixed seed gives the same noise on every call, so results can be repeated.
    std::mt19937 rng(77);
    // The noise follows the signal's level: a peak of 0.5 gives a standard deviation of 0.0005.
    std::normal_distribution<double> noise(0.0, 1e-3 * peak);
    std::vector<double> y = x;
    for (double& v : y) v += noise(rng);
    return y;
}

}  // namespace AeqQuality
