#include "platform/aeq/aeqpipeline.h"

#include "platform/aeq/aeqcorrection.h"
#include "platform/aeq/aeqfir.h"
#include "platform/aeq/aeqiir.h"
#include "platform/aeq/aeqphase.h"
#include "platform/aeq/aeqresponse.h"
#include "platform/aeq/aeqsmooth.h"
#include "platform/aeq/aeqtarget.h"
#include "platform/aeq/aeqwindow.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <optional>
#include <tuple>

namespace Platform {
using namespace Aeq;

namespace {
constexpr std::size_t kMinTransform = 16384;  // 2.93 Hz resolution at least
constexpr std::size_t kIirImpulse = 4096;     // samples shown of an IIR correction's impulse
// The shortest response the engine corrects: the shortest automatic cut window's stop.
constexpr std::size_t kMinSamplesAfterPeak = 96;  // 2 ms
// Frequency-dependent window of the automatic room mode: stops between these (s).
constexpr double kFdwMinStop = 0.001, kFdwMaxStop = 0.5;
// Periods of a frequency its window holds: enough that every frequency above 2 Hz sees the
// longest window the noise allows, so the correction follows the response as it is heard
// (the room included), not only its first milliseconds.
constexpr double kFdwCycles = 1000;
// Periods of a frequency the FIR must hold for that frequency to be corrected (the
// least-squares fit makes the best of the rest).
constexpr double kFirResolvablePeriods = 0.5;
constexpr double kResolvedFadeLow = 0.75, kResolvedFadeHigh = 1.5;
// Refinements of the magnitude correction against the smoothed corrected response. Two: more
// follow the measurement's noise and the detail of its windowed response, and the response
// as heard comes out less flat (the quality set's largest deviation grows with each one).
constexpr int kRefinePasses = 2;
constexpr double kRefineStep = 0.6;  // of the remaining error per pass
// Periods of its lowest frequency the FIR holds where it corrects the phase.
constexpr double kPhaseFirPeriods = 4;

// The four curves of one spectrum.
struct Curves {
    std::vector<double> magn, phase, unwrap, grpDly;
};
Curves CurvesOf(const Spectrum& s, const std::vector<double>& freqs) {
    Curves c;
    c.magn = MagnitudeDb(s);
    c.phase = PhaseRad(s);
    c.unwrap = UnwrapPhase(c.phase);
    c.grpDly = GroupDelayMs(freqs, c.unwrap);
    return c;
}

CutWindow WindowFor(const IrCutParam& p, qint32 mode, const CutWindow& automatic) {
    if (p.AutoWindow) return automatic;
    CutWindow w;
    w.start = mode != 0 ? p.Start1 : p.Start0;
    w.stop = mode != 0 ? p.Stop1 : p.Stop0;
    w.taperPercent = p.Taper;
    if (!std::isfinite(w.start) || w.start > -2 / kSampleRate) w.start = -2 / kSampleRate;
    if (!std::isfinite(w.stop) || w.stop < 2 / kSampleRate) w.stop = 2 / kSampleRate;
    return w;
}

// The response seen through the cut window: in the automatic room mode a
// frequency-dependent window from the automatic one's start and stop up to kFdwMaxStop.
struct WindowedResponse {
    Spectrum spectrum;
    std::size_t n = 0;
    double resolvableHz = 0;
};
WindowedResponse Windowed(const ImpulseResponse& ir, const CutIr& cut, const CutWindow& window, bool fdw,
                          std::size_t minTransform) {
    WindowedResponse w;
    const std::size_t fdwLength = fdw ? std::size_t((kFdwMaxStop - window.start) * kSampleRate) + 4 : 0;
    w.n = NextPowerOfTwo(std::max({cut.samples.size(), fdwLength, kMinTransform, minTransform}));
    if (fdw) {
        FdwSettings s;
        s.start = window.start;
        s.minStop = std::max(window.stop, kFdwMinStop);
        s.maxStop = kFdwMaxStop;
        s.cycles = kFdwCycles;
        FdwResult r = FrequencyDependentWindow(ir, s, w.n);
        w.spectrum = std::move(r.spectrum);
        w.resolvableHz = r.resolvableHz;
    } else {
        w.spectrum = SpectrumAt(cut.samples, cut.reference, w.n);
        w.resolvableHz = 3 / (window.stop - window.start);
    }
    return w;
}

// Weighted (1/f, equal per octave, times weight) mean of values over the bins.
double WeightedMean(const std::vector<double>& values, const std::vector<double>& weight, double df) {
    double sum = 0, total = 0;
    for (std::size_t k = 1; k < values.size(); ++k) {
        const double w = weight[k] / (double(k) * df);
        sum += w * values[k];
        total += w;
    }
    return total > 0 ? sum / total : 0.0;
}

// Values of a uniform-axis curve (step df) at arbitrary frequencies.
std::vector<double> Resample(const std::vector<double>& y, double df, const std::vector<double>& f) {
    std::vector<double> out(f.size());
    for (std::size_t i = 0; i < f.size(); ++i) {
        const double x = f[i] / df;
        const std::size_t k = std::min(std::size_t(x), y.size() - 2);
        const double a = std::clamp(x - double(k), 0.0, 1.0);
        out[i] = y[k] + a * (y[k + 1] - y[k]);
    }
    return out;
}

std::pair<double, double> UserRange(const CorrParam& c) {
    double lo = std::isfinite(c.MinFreq) ? std::clamp(c.MinFreq, 20.0, 20000.0) : 20.0;
    double hi = std::isfinite(c.MaxFreq) ? std::clamp(c.MaxFreq, 20.0, 20000.0) : 20000.0;
    if (hi < lo) std::swap(lo, hi);
    return {lo, hi};
}

std::vector<CorrBandParam> UserBands(const CorrParam& c) {
    std::vector<CorrBandParam> out;
    for (const auto& b : c.Bands())
        if (b && std::isfinite(b->Frequency) && std::isfinite(b->Amount) && std::isfinite(b->Bandwidth))
            out.push_back(*b);
    return out;
}

// How far a smoothed response lies from its target over the correction range, its level
// aside (a broadband level change is no error): the RMS (weighted as the range, equal per
// octave) and the largest (where the weight is at least half).
struct Deviation {
    double rmsDb = 0, maxDb = 0;
};
Deviation DeviationOf(const std::vector<double>& smoothedDb, const std::vector<double>& targetDb,
                      const std::vector<double>& weight, double df) {
    double mean = 0, total = 0;
    for (std::size_t k = 1; k < smoothedDb.size(); ++k) {
        const double w = weight[k] / (double(k) * df);
        mean += w * (smoothedDb[k] - targetDb[k]);
        total += w;
    }
    Deviation d;
    if (!(total > 0)) return d;
    mean /= total;
    double sum = 0;
    for (std::size_t k = 1; k < smoothedDb.size(); ++k) {
        const double e = smoothedDb[k] - targetDb[k] - mean;
        sum += weight[k] / (double(k) * df) * e * e;
        if (weight[k] >= 0.5) d.maxDb = std::max(d.maxDb, std::abs(e));
    }
    d.rmsDb = std::sqrt(sum / total);
    return d;
}

// The sections that help: sections are taken out one at a time, each time the one whose
// removal leaves the response best (held to the limits by hold), while that is better or the
// response is worse than without any section: a higher RMS, or a largest deviation more than
// kLargestSlackDb higher (where the loudspeaker's roll-off starts, the tail of a cut next to it
// moves the largest deviation by a few hundredths). Empty when no set of them is better than
// none.
constexpr double kLargestSlackDb = 0.1;
std::vector<IirSection> KeepSectionsThatHelp(
    std::vector<IirSection> kept,
    const std::function<Deviation(const std::vector<IirSection>&)>& deviation,
    const std::function<void(std::vector<IirSection>&)>& hold) {
    const Deviation none = deviation({});
    // How much worse than no correction (0 when not), then the RMS: lower is better.
    const auto rank = [&none](const Deviation& d) {
        return std::pair{std::max(0.0, d.rmsDb - none.rmsDb) +
                             std::max(0.0, d.maxDb - none.maxDb - kLargestSlackDb),
                         d.rmsDb};
    };
    Deviation current = deviation(kept);
    while (!kept.empty()) {
        std::vector<IirSection> best;
        Deviation bestDeviation;
        bool found = false;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            std::vector<IirSection> fewer = kept;
            fewer.erase(fewer.begin() + long(i));
            const Deviation d = deviation(fewer);
            if (!found || rank(d) < rank(bestDeviation)) {
                best = std::move(fewer);
                bestDeviation = d;
                found = true;
            }
        }
        // Taking a cut out may let a neighbour's lift pass a limit: the one chosen is held to
        // them, and judged as held.
        const std::vector<IirSection> unheld = best;
        hold(best);
        if (best != unheld) bestDeviation = deviation(best);
        if (!(rank(bestDeviation) < rank(current))) break;
        kept = std::move(best);
        current = bestDeviation;
    }
    const bool better = current.rmsDb < none.rmsDb && current.maxDb <= none.maxDb + kLargestSlackDb;
    return better ? kept : std::vector<IirSection>{};
}

// The FIR's taps as the device holds them (24-bit codes back to coefficients), scaled down
// where needed so that their magnitude in series with the sections stays at or below limitDb
// at every point of a grid of 2^16 points at least, and 16 a tap.
std::vector<double> DeviceTapsWithinLimits(std::vector<double> taps,
                                           const std::vector<IirSection>& sections,
                                           const std::function<double(double)>& limitDb) {
    const std::size_t n =
        NextPowerOfTwo(std::max<std::size_t>(std::size_t(1) << 16, 16 * taps.size()));
    const std::size_t bins = n / 2 + 1;
    std::vector<double> allowed(bins);
    for (std::size_t k = 0; k < bins; ++k)
        allowed[k] = limitDb(double(k) * kSampleRate / double(n));
    if (!sections.empty()) {
        std::vector<double> f(bins);
        for (std::size_t k = 0; k < bins; ++k) f[k] = double(k) * kSampleRate / double(n);
        const std::vector<double> fixed = SectionsDb(sections, f);
        for (std::size_t k = 0; k < bins; ++k) allowed[k] -= fixed[k];
    }
    for (double& a : allowed) a = std::pow(10.0, a / 10);  // as power
    std::vector<double> device(taps.size());
    for (int round = 0; round < 8; ++round) {
        const std::vector<qint32> codes = FirTapsToDevice(taps);
        for (std::size_t i = 0; i < taps.size(); ++i) device[i] = double(codes[i]) / 2097152.0;
        Spectrum s;
        ThreadFftPlan(n).Forward(device, s);
        double ratio = 0;
        for (std::size_t k = 0; k < bins; ++k)
            ratio = std::max(ratio, std::norm(s[k]) / allowed[k]);
        const double worst = 10 * std::log10(std::max(ratio, 1e-30));
        if (worst <= 1e-9) return device;  // rounding of the level, not a lift
        // A little more than the excess: the codes round again.
        const double scale = std::pow(10.0, -(worst + 1e-4) / 20);
        for (double& t : taps) t *= scale;
    }
    return device;
}

void SetAutoResult(CorrParam& result, double lo, double hi, const std::vector<CorrBandParam>& bands) {
    result.AutoMinFreq = lo;
    result.AutoMaxFreq = hi;
    result.ClearBands();
    for (const CorrBandParam& b : bands) result.AddBand(std::make_shared<CorrBandParam>(b));
}
}  // namespace

QString CheckCorrection(const AeqEngineResults& r) {
    const auto finite = [](const std::vector<double>& v) {
        return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
    };
    if (!finite(r.AeqFirTaps) || !std::isfinite(r.AeqLatencySamples) || !std::isfinite(r.AeqLatencyMs))
        return QStringLiteral("The correction could not be computed: its FIR holds invalid numbers.");
    const std::size_t n = r.AeqIirFreq.size();
    if (r.AeqIirGainCode.size() != n || r.AeqIirQCode.size() != n)
        return QStringLiteral("The correction could not be computed: its IIR sections are incomplete.");
    for (std::size_t i = 0; i < n; ++i) {
        if (r.AeqIirFreq[i] < 20 || r.AeqIirFreq[i] > 20000 || r.AeqIirGainCode[i] < 0 ||
            r.AeqIirGainCode[i] > 60 || r.AeqIirQCode[i] < 0 || r.AeqIirQCode[i] > 105)
            return QStringLiteral("The correction could not be computed: an IIR section is out of range.");
    }
    return {};
}

// The measured stages: the response at a peak level of 0 dB, its cut window and the response
// seen through it (with their result families), then its smoothing. Each is kept with the
// inputs it was made from, so a later computation with the same ones takes it as it is.
struct AeqCutStage {
    std::shared_ptr<const AeqIrData> irData;
    IrCutParam irCut;
    qint32 mode = 0;
    int taps = 0;

    double levelDb = 0;
    ImpulseResponse ir;
    CutWindow window;
    CutIr cut;
    bool fdw = false;
    WindowedResponse windowed;
    double noiseRms = 0;       // of the measurement's noise, 0 when none was found
    AeqEngineResults results;  // the IR and IrC families (IrCMagn at the peak level), the window
                               // and the noise

    bool Matches(const AeqInputs& in, qint32 m, int t) const {
        return irData == in.ir && irCut == in.irCut && mode == m && taps == t;
    }
};

struct AeqSmoothStage {
    std::shared_ptr<const AeqCutStage> cut;
    SmoothParam smoothMagn, smoothPhase;

    std::optional<NoiseAwareSmoother> smoother;
    std::vector<double> magn, phase, unwrap, grpDly;  // the IrCS family, at the peak level
    std::vector<double> octaveDb;                     // magn over one octave
    std::pair<double, double> plays;                  // the band the loudspeaker plays (Hz)

    bool Matches(const AeqInputs& in, const std::shared_ptr<const AeqCutStage>& c) const {
        return cut == c && smoothMagn == in.smoothMagn && smoothPhase == in.smoothPhase;
    }
};

namespace {
// The cut stage, or a result with the error when the response is too short.
std::shared_ptr<const AeqCutStage> MakeCutStage(const AeqInputs& in, qint32 mode, int taps,
                                                AeqEngineResults& res) {
    auto stage = std::make_shared<AeqCutStage>();
    AeqCutStage& s = *stage;
    s.irData = in.ir;
    s.irCut = in.irCut;
    s.mode = mode;
    s.taps = taps;
    AeqEngineResults& out = s.results;
    // The impulse response, t = 0 at its main peak. It is computed at a peak level of 0 dB,
    // so no level is lost to the dB floor or the conversion's limits; the measured level is
    // put back on every curve shown.
    s.levelDb = *std::max_element(in.ir->magnDb.begin(), in.ir->magnDb.end());
    const double levelDb = s.levelDb;
    const double levelGain = std::pow(10.0, levelDb / 20.0);
    const auto withLevel = [levelDb](std::vector<double>& db) {
        for (double& v : db) v += levelDb;
    };
    const auto withGain = [levelGain](std::vector<double>& lin) {
        for (double& v : lin) v *= levelGain;
    };
    std::vector<double> normalisedDb = in.ir->magnDb;
    for (double& v : normalisedDb) v -= levelDb;
    s.ir = ResponseToIr(in.ir->freq, normalisedDb, in.ir->phaseDeg);
    const ImpulseResponse& ir = s.ir;
    if (ir.samples.size() < ir.reference + kMinSamplesAfterPeak) {
        res.ErrorReady = true;
        res.ErrorText = QStringLiteral("The impulse response is too short: it must hold at least "
                                       "%1 ms after its peak.")
                            .arg(double(kMinSamplesAfterPeak) * 1000 / kSampleRate);
        return nullptr;
    }
    const std::size_t n = ir.samples.size();
    out.IrTime = MakeTimeAxis(n, ir.FirstTime());
    out.IrAmpLin = ir.samples;
    withGain(out.IrAmpLin);
    out.IrAmpLog = AmpToLog(ir.samples);
    withLevel(out.IrAmpLog);
    {
        const Spectrum sp = SpectrumAt(ir.samples, ir.reference, n);
        MakeFreqAxes(sp.size(), out.IrFreqLin, out.IrFreqLog);
        Curves c = CurvesOf(sp, out.IrFreqLin);
        withLevel(c.magn);
        out.IrMagn = std::move(c.magn);
        out.IrPhase = std::move(c.phase);
        out.IrUnwrap = std::move(c.unwrap);
        out.IrGrpDly = std::move(c.grpDly);
    }
    {
        const NoiseEstimate noise = EstimateNoise(ir);
        s.noiseRms = noise.rms;
        double largest = 0;
        for (double v : ir.samples) largest = std::max(largest, std::abs(v));
        out.NoiseDb =
            noise.rms > 0 ? std::max(20 * std::log10(noise.rms / largest), kFloorDb) : kFloorDb;
        out.NoiseSamples = qint32(noise.samples);
        out.NoiseFromTail = noise.fromTail;
    }

    // The cut response.
    const CutWindow auto0 = AutoCutWindow(ir, 0), auto1 = AutoCutWindow(ir, 1);
    out.CutWindowResult = in.irCut;
    out.CutWindowResult.AutoStart0 = auto0.start;
    out.CutWindowResult.AutoStop0 = auto0.stop;
    out.CutWindowResult.AutoStart1 = auto1.start;
    out.CutWindowResult.AutoStop1 = auto1.stop;
    out.CutWindowResult.AutoTaper = (mode != 0 ? auto1 : auto0).taperPercent;
    s.window = WindowFor(in.irCut, mode, mode != 0 ? auto1 : auto0);
    s.cut = CutImpulseResponse(ir, s.window);
    // The automatic room window depends on frequency: long at low frequencies (reflections
    // and room included), as short as the first reflection allows at high ones.
    s.fdw = in.irCut.AutoWindow && mode == 0;
    // Room for the longest FIR's impulse anywhere in its taps.
    s.windowed = Windowed(ir, s.cut, s.window, s.fdw, 2 * std::size_t(taps));
    const Spectrum& cutSpectrum = s.windowed.spectrum;
    out.IrCTime = MakeTimeAxis(s.cut.samples.size(), s.cut.FirstTime());
    out.IrCAmpLin = s.cut.samples;
    withGain(out.IrCAmpLin);
    out.IrCAmpLog = AmpToLog(s.cut.samples);
    withLevel(out.IrCAmpLog);
    MakeFreqAxes(cutSpectrum.size(), out.IrCFreqLin, out.IrCFreqLog);
    out.ResultFreqLin = out.IrCFreqLin;
    out.ResultFreqLog = out.IrCFreqLog;
    Curves c = CurvesOf(cutSpectrum, out.ResultFreqLin);
    out.IrCMagn = std::move(c.magn);
    out.IrCPhase = std::move(c.phase);
    out.IrCUnwrap = std::move(c.unwrap);
    out.IrCGrpDly = std::move(c.grpDly);
    return stage;
}

std::shared_ptr<const AeqSmoothStage> MakeSmoothStage(
    const AeqInputs& in, const std::shared_ptr<const AeqCutStage>& cut) {
    auto stage = std::make_shared<AeqSmoothStage>();
    AeqSmoothStage& s = *stage;
    s.cut = cut;
    s.smoothMagn = in.smoothMagn;
    s.smoothPhase = in.smoothPhase;
    const AeqEngineResults& c = cut->results;
    const double df = kSampleRate / double(cut->windowed.n);
    s.smoother.emplace(c.IrCMagn, df, cut->windowed.n, cut->noiseRms,
                       MakeSmoothBands(in.smoothMagn.BandStart(), in.smoothMagn.BandStop(),
                                       in.smoothMagn.BandOctave()));
    s.magn = s.smoother->Apply(c.IrCMagn);
    s.octaveDb = OctaveTrendDb(s.magn, df);
    s.plays = PlayingBand(s.magn, df);
    s.unwrap = SmoothLinear(c.IrCUnwrap, df,
                            MakeSmoothBands(in.smoothPhase.BandStart(), in.smoothPhase.BandStop(),
                                            in.smoothPhase.BandOctave()));
    // The phase is as noisy as the magnitude where the magnitude's smoothing widens: it is
    // fitted again over the same windows, so a little more noise moves the excess phase, and
    // with it a phase correction, no more than it moves the magnitude.
    s.unwrap = s.smoother->Widen(s.unwrap);
    s.phase = WrapPhase(s.unwrap);
    s.grpDly = GroupDelayMs(c.ResultFreqLin, s.unwrap);
    return stage;
}
}  // namespace

AeqEngineResults ComputeAeq(const AeqInputs& in, unsigned dirty,
                            const std::function<bool()>& cancelled, AeqStageCache* cache) {
    AeqEngineResults res;
    auto stop = [&] { return cancelled && cancelled(); };
    if (!in.ir || dirty == 0) return res;
    const QString bad = CheckResponse(in.ir->freq, in.ir->magnDb, in.ir->phaseDeg);
    if (!bad.isEmpty()) {
        res.ErrorReady = true;
        res.ErrorText = bad;
        return res;
    }
    const qint32 mode = in.aeqMode != 0 ? 1 : 0;
    const int corrType = std::clamp(in.corrType, 0, 2);
    const double maxBoost =
        std::isfinite(in.maxBoostDb) ? std::clamp(in.maxBoostDb, 0.0, 40.0) : 0.0;
    const bool useFir = corrType != 1, useIir = corrType != 0;
    const int taps = std::clamp(in.fir.Taps, kMinFirTaps, kMaxFirTaps);

    // The measured stages, from the cache when they were made from the same inputs.
    AeqStageCache unkept;
    AeqStageCache& kept = cache ? *cache : unkept;
    if (!kept.cut || !kept.cut->Matches(in, mode, taps)) {
        kept.cut.reset();
        kept.smooth.reset();
        std::shared_ptr<const AeqCutStage> made = MakeCutStage(in, mode, taps, res);
        if (!made) return res;
        kept.cut = std::move(made);
    }
    if (stop()) return {};
    if (!kept.smooth || !kept.smooth->Matches(in, kept.cut)) {
        kept.smooth.reset();
        kept.smooth = MakeSmoothStage(in, kept.cut);
    }
    if (stop()) return {};
    const std::shared_ptr<const AeqCutStage> cutStage = kept.cut;
    const std::shared_ptr<const AeqSmoothStage> smoothStage = kept.smooth;
    res = cutStage->results;
    res.IrCSMagn = smoothStage->magn;
    res.IrCSPhase = smoothStage->phase;
    res.IrCSUnwrap = smoothStage->unwrap;
    res.IrCSGrpDly = smoothStage->grpDly;

    const double levelDb = cutStage->levelDb;
    const double levelGain = std::pow(10.0, levelDb / 20.0);
    const auto withLevel = [levelDb](std::vector<double>& db) {
        for (double& v : db) v += levelDb;
    };
    const auto withGain = [levelGain](std::vector<double>& lin) {
        for (double& v : lin) v *= levelGain;
    };
    const ImpulseResponse& ir = cutStage->ir;
    const CutWindow& window = cutStage->window;
    const CutIr& cut = cutStage->cut;
    const WindowedResponse& windowed = cutStage->windowed;
    const double noiseRms = cutStage->noiseRms;
    const std::size_t nc = windowed.n;
    const double df = kSampleRate / double(nc);
    const Spectrum& cutSpectrum = windowed.spectrum;
    const std::vector<double>& freqs = res.ResultFreqLin;
    const NoiseAwareSmoother& smoother = *smoothStage->smoother;

    // Correction ranges: automatic ones start where the window and the FIR resolve the
    // response (three periods inside either).
    double resolvable = windowed.resolvableHz;
    if (useFir) resolvable = std::max(resolvable, kFirResolvablePeriods * kSampleRate / taps);
    res.ResolvableHz = resolvable;
    const double firLimit = std::isfinite(in.fir.FixedSetting) ? std::clamp(in.fir.FixedSetting, 1000.0, 24000.0) : 18000;
    // The correction fades in over an octave around that limit, from nothing at
    // kResolvedFadeLow x resolvable to all of it at kResolvedFadeHigh x resolvable: a little
    // more noise, which shortens the window a little, then moves it a little.
    const double fadeLo = std::min(kResolvedFadeLow * resolvable, 20000.0), fadeHi = kResolvedFadeHigh * resolvable;
    const auto resolvedFade = [&](std::vector<double> w) {
        for (std::size_t k = 0; k < w.size(); ++k) {
            const double f = double(k) * df;
            if (f <= fadeLo) w[k] = 0;
            else if (f < fadeHi) w[k] *= 0.5 * (1 - std::cos(kPi * std::log(f / fadeLo) / std::log(fadeHi / fadeLo)));
        }
        return w;
    };
    auto [autoLo, autoHi] = AutoRange(res.IrCSMagn, df, fadeLo, smoothStage->octaveDb);
    // The automatic level is not pulled down by a roll-off outside the automatic range before
    // the FIR's limit.
    const double levelLo = autoLo, levelHi = autoHi;
    // Outside the band the loudspeaker plays the correction lifts nothing, whatever the range.
    std::tie(res.PlaysFromHz, res.PlaysToHz) = smoothStage->plays;
    if (useFir) autoHi = std::max(autoLo, std::min(autoHi, firLimit));  // the FIR stops there
    // The automatic phase range: from the magnitude's low end, or where the FIR holds
    // kPhaseFirPeriods periods (a phase correction rings ahead of its impulse about that long),
    // up to the top of the band: a correction that ends below it leaves the band above it out
    // of step with the corrected one.
    const double phaseLoAuto =
        std::min(std::max(autoLo, useFir ? kPhaseFirPeriods * kSampleRate / taps : 0.0), autoHi);
    const double phaseHi = 20000;
    // Below what the window resolves there is nothing to correct, in a typed range as well.
    const auto resolved = [fadeLo](std::pair<double, double> r) {
        r.first = std::max(r.first, fadeLo);
        r.second = std::max(r.second, r.first);
        return r;
    };
    const auto [magnLo, magnHi] =
        in.magnCorr.AutoRange ? std::pair{autoLo, autoHi} : resolved(UserRange(in.magnCorr));
    const auto [phaseLo, phaseHi2] = in.phaseCorr.AutoRange ? std::pair{phaseLoAuto, phaseHi}
                                                            : resolved(UserRange(in.phaseCorr));
    const std::vector<CorrBandParam> autoMagnBands =
        AutoBands(res.IrCSMagn, df, magnLo, magnHi, smoothStage->octaveDb);
    const std::vector<CorrBandParam> autoPhaseBands{CorrBandParam{}};
    res.MagnCorrResult = in.magnCorr.Detached();
    SetAutoResult(res.MagnCorrResult, autoLo, autoHi, autoMagnBands);
    res.PhaseCorrResult = in.phaseCorr.Detached();
    SetAutoResult(res.PhaseCorrResult, phaseLoAuto, phaseHi, autoPhaseBands);

    const std::size_t bins = freqs.size();
    const bool magnOn = in.magnCorr.Enabled;
    const bool phaseOn = in.phaseCorr.Enabled && corrType != 1;
    res.MagnCorrCurve = magnOn ? resolvedFade(WeightCurve(freqs, magnLo, magnHi,
                                                          in.magnCorr.AutoBands ? autoMagnBands : UserBands(in.magnCorr)))
                               : std::vector<double>(bins, 0.0);
    const std::vector<CorrBandParam> phaseBands = in.phaseCorr.AutoBands ? autoPhaseBands : UserBands(in.phaseCorr);
    res.PhaseCorrCurve = phaseOn ? resolvedFade(WeightCurve(freqs, phaseLo, phaseHi2, phaseBands)) : std::vector<double>(bins, 0.0);
    // A range up to the top of the band corrects the phase up to the top of the transform.
    if (phaseOn && phaseHi2 >= 20000) {
        const std::size_t top = std::size_t(std::ceil(20000 / df));
        for (std::size_t k = top; k < bins; ++k) res.PhaseCorrCurve[k] = res.PhaseCorrCurve[top - 1];
    }

    // Target and post EQ.
    // The target at the measured level; the correction works at the normalised one. The
    // automatic level lets the correction cut rather than boost; Bell sections alone cannot
    // cut broadband, so for them it is the mean level.
    const double autoLevel =
        (useFir ? CutLevelDb(res.IrCSMagn, res.MagnCorrCurve, df, std::max(magnLo, levelLo),
                             std::min(magnHi, levelHi), maxBoost)
                : MeanLevelDb(res.IrCSMagn, df, std::max(magnLo, levelLo),
                              std::max(magnLo, std::min(magnHi, levelHi)))) +
        levelDb;
    res.TargetMagn = TargetCurveDb(in.target, freqs, autoLevel);
    res.PostEqMagn = PostEqCurveDb(in.postEq, freqs);
    res.TargetPostEqMagn = res.TargetMagn;
    for (std::size_t k = 0; k < freqs.size(); ++k) res.TargetPostEqMagn[k] += res.PostEqMagn[k];
    std::vector<double> normalisedTarget = res.TargetPostEqMagn;
    for (double& v : normalisedTarget) v -= levelDb;

    // Correction. Outside its range it keeps its mean level change when that is a cut (a
    // FIR only), so nothing is lifted where the loudspeaker is not corrected.
    double restDb = 0;
    if (magnOn && useFir) {
        std::vector<double> change(bins);
        for (std::size_t k = 0; k < bins; ++k) change[k] = normalisedTarget[k] - res.IrCSMagn[k];
        restDb = std::min(0.0, WeightedMean(change, res.MagnCorrCurve, df));
    }
    const LiftLimit lift{res.PlaysFromHz, res.PlaysToHz, maxBoost};
    std::vector<double> capDb(bins);
    for (std::size_t k = 0; k < bins; ++k)
        capDb[k] = std::min(BoostCapDb(res.MagnCorrCurve[k], maxBoost, restDb), lift.At(freqs[k]));
    std::vector<double> corrDb = MagnitudeCorrectionDb(normalisedTarget, res.IrCSMagn, res.MagnCorrCurve, maxBoost, restDb);
    for (std::size_t k = 0; k < bins; ++k) corrDb[k] = std::min(corrDb[k], capDb[k]);
    const std::vector<SmoothBand> smoothBands =
        MakeSmoothBands(in.smoothMagn.BandStart(), in.smoothMagn.BandStop(), in.smoothMagn.BandOctave());
    if (magnOn) {
        // What is heard is the corrected response smoothed, not the smoothed response
        // corrected: on slopes and around narrow dips the two differ, so the correction is
        // refined until the smoothed corrected response meets the target.
        std::vector<double> corrected(bins);
        for (int pass = 0; pass < kRefinePasses; ++pass) {
            for (std::size_t k = 0; k < bins; ++k) corrected[k] = res.IrCMagn[k] + corrDb[k];
            corrected = smoother.Apply(corrected);
            for (std::size_t k = 0; k < bins; ++k)
                corrDb[k] = std::min(corrDb[k] + kRefineStep * res.MagnCorrCurve[k] *
                                                     (normalisedTarget[k] - corrected[k]),
                                     capDb[k]);
        }
    }
    if (stop()) return {};

    Spectrum correction(bins, 1.0);
    std::vector<double> impulse;
    std::vector<IirSection> sections;
    if (useIir) {
        IirFitRequest r;
        r.freqs = LogGrid(24);
        r.wantedDb = Resample(corrDb, df, r.freqs);
        for (double& v : r.wantedDb) v -= restDb;  // the FIR makes the broadband level change
        r.weight = Resample(res.MagnCorrCurve, df, r.freqs);
        // The fit follows the curve where it corrects, and keeps near 0 dB elsewhere. Sections
        // sit inside the range only; outside it they lift 0.5 dB at most, and where the
        // loudspeaker does not play nothing.
        for (double& w : r.weight) w = w > 0.01 ? 1.0 : 0.2;
        r.ceilingAt = [&lift, restDb, magnLo, magnHi, maxBoost](double f) {
            const bool inside = f >= magnLo && f <= magnHi;
            return std::min(lift.At(f) - restDb, inside ? maxBoost : std::min(maxBoost, 0.5));
        };
        r.minFreqHz = magnLo;
        r.maxFreqHz = magnHi;
        r.count = in.iir.FilterCount;
        r.minGainDb = std::isfinite(in.iir.MinGain) ? in.iir.MinGain : -15;
        r.maxGainDb = std::isfinite(in.iir.MaxGain) ? in.iir.MaxGain : 15;
        r.maxBoostDb = maxBoost;
        IirFit fit = FitIir(r);
        if (!useFir && magnOn) {
            // Alone, the sections are the whole correction: only those that bring the heard
            // response closer to the target stay, and none when no set of them does.
            // Judged where the correction works and the loudspeaker plays: elsewhere the
            // sections may not lift, and the response is out of their reach.
            std::vector<double> playedWeight = res.MagnCorrCurve;
            for (std::size_t k = 0; k < bins; ++k)
                if (freqs[k] < res.PlaysFromHz || freqs[k] > res.PlaysToHz) playedWeight[k] = 0;
            std::vector<std::complex<double>> z(bins);
            for (std::size_t k = 0; k < bins; ++k)
                z[k] = std::polar(1.0, -2 * kPi * freqs[k] / kSampleRate);
            std::map<std::tuple<int, int, int>, std::vector<double>> sectionDb;  // each section met
            const auto deviation = [&](const std::vector<IirSection>& s) {
                std::vector<double> db = res.IrCMagn;
                for (const IirSection& x : s) {
                    std::vector<double>& own = sectionDb[{x.freq, x.gainCode, x.qCode}];
                    if (own.empty()) {
                        const Biquad b = BellSection(x.freq, BellQ(x.qCode), GainDb(x.gainCode));
                        own.resize(bins);
                        for (std::size_t k = 0; k < bins; ++k) {
                            const std::complex<double> z2 = z[k] * z[k];
                            own[k] = 10 * std::log10(
                                              std::max(std::norm((b.b0 + b.b1 * z[k] + b.b2 * z2) /
                                                                 (1.0 + b.a1 * z[k] + b.a2 * z2)),
                                                       1e-20));
                        }
                    }
                    for (std::size_t k = 0; k < bins; ++k) db[k] += own[k];
                }
                return DeviationOf(smoother.Apply(db), normalisedTarget, playedWeight, df);
            };
            fit.sections = KeepSectionsThatHelp(
                fit.sections, deviation, [&](std::vector<IirSection>& s) { HoldIirLimits(s, r); });
            res.IirNoHelp = std::all_of(fit.sections.begin(), fit.sections.end(),
                                        [](const IirSection& x) { return x.gainCode == 30; });
        }
        // Sections the limits brought down to 0 dB do nothing; one stays when none is left.
        std::erase_if(fit.sections, [](const IirSection& x) { return x.gainCode == 30; });
        if (fit.sections.empty()) fit.sections.push_back(IirSection{});
        if (!useFir && magnOn) {
            const std::vector<double> got = SectionsDb(fit.sections, r.freqs);
            double sum = 0, total = 0;
            for (std::size_t k = 0; k < got.size(); ++k) {
                sum += r.weight[k] * (r.wantedDb[k] - got[k]) * (r.wantedDb[k] - got[k]);
                total += r.weight[k];
            }
            fit.rmsAfterDb = total > 0 ? std::sqrt(sum / total) : 0.0;
        }
        res.IirRmsBeforeDb = fit.rmsBeforeDb;
        res.IirRmsAfterDb = fit.rmsAfterDb;
        for (const IirSection& s : fit.sections) {
            res.AeqIirFreq.push_back(s.freq);
            res.AeqIirGainCode.push_back(s.gainCode);
            res.AeqIirQCode.push_back(s.qCode);
        }
        sections = fit.sections;
        correction = SectionsResponse(fit.sections, freqs);
        if (!useFir) {
            impulse = SpectrumToSamples(correction, nc);
            impulse.resize(std::min(kIirImpulse, nc));
        }
    }
    if (stop()) return {};
    if (useFir) {
        FirRequest r;
        r.n = nc;
        r.magnitudeDb = corrDb;
        if (useIir) {
            r.fixedDb = MagnitudeDb(correction);
            for (std::size_t k = 0; k < bins; ++k) r.magnitudeDb[k] -= r.fixedDb[k];
        }
        r.weight = res.MagnCorrCurve;
        r.taps = taps;
        r.latencyMs = std::isfinite(in.fir.Latency) ? in.fir.Latency : 5;
        r.autoLatency = in.fir.AutoLatency;
        r.minimizeLatency = in.fir.MinimizeLatency;
        r.minimizeError = in.fir.MinimizeError;
        r.minimumPhase = in.fir.MinimumPhase;
        r.linearPhase = in.fir.LinearPhase;
        r.maxBoostDb = maxBoost;
        r.freqLimitHz = firLimit;
        r.restDb = restDb;
        FirDesign fir;
        if (!phaseOn) {
            fir = DesignFir(r);
        } else {
            // The phase correction is judged on the windowed response from the direct sound's
            // onset: what lies ahead of it is measurement noise, which any filter passes.
            MixedPhaseRequest m;
            m.onset = DirectSoundOnset(ir, noiseRms);
            m.check = FromOnset(cutSpectrum, nc, m.onset);
            const ExcessPhase excess(
                ir, window.start, m.onset, noiseRms, nc,
                MakeSmoothBands(in.smoothPhase.BandStart(), in.smoothPhase.BandStop(),
                                in.smoothPhase.BandOctave()));
            m.excess = &excess;
            m.fir = std::move(r);
            m.magnWeight = res.MagnCorrCurve;
            m.phaseWeight = res.PhaseCorrCurve;
            if (useIir) {
                m.fixedPhase.resize(bins);
                for (std::size_t k = 0; k < bins; ++k) m.fixedPhase[k] = std::arg(correction[k]);
            }
            m.upToHz = phaseHi2;
            m.wantedDb = corrDb;
            m.fixed = correction;
            m.smoothBands = smoothBands;
            m.cancelled = cancelled;
            MixedPhaseFir mixed = DesignMixedPhase(m);
            if (mixed.cancelled) return {};
            fir = std::move(mixed.design);
            res.PhaseCorrCurve = std::move(mixed.phaseWeight);
            res.PhaseCorrUpToHz = mixed.upToHz;
        }
        fir.taps =
            DeviceTapsWithinLimits(fir.taps, sections, [&lift](double f) { return lift.At(f); });
        res.AeqFirTaps = fir.taps;
        res.AeqLatencySamples = fir.latencySamples;
        const Spectrum firSpectrum = SpectrumAt(fir.taps, 0, nc);
        for (std::size_t k = 0; k < bins; ++k) correction[k] *= firSpectrum[k];
        impulse = SpectrumToSamples(correction, nc);
        impulse.resize(useIir ? std::min(nc, fir.taps.size() + kIirImpulse) : fir.taps.size());
    }
    if (stop()) return {};
    res.AeqLatencyMs = res.AeqLatencySamples * 1000 / kSampleRate;

    // The correction and the equalized responses.
    res.AeqTime = MakeTimeAxis(impulse.size(), 0.0);
    res.AeqAmpLin = impulse;
    res.AeqAmpLog = AmpToLog(impulse);
    {
        Curves c = CurvesOf(correction, freqs);
        res.AeqMagn = std::move(c.magn);
        res.AeqPhase = std::move(c.phase);
        res.AeqUnwrap = std::move(c.unwrap);
        res.AeqGrpDly = std::move(c.grpDly);
    }
    Spectrum equalized = cutSpectrum;
    for (std::size_t k = 0; k < bins; ++k) equalized[k] *= correction[k];
    {
        Curves c = CurvesOf(equalized, freqs);
        res.IrCEqMagn = std::move(c.magn);
        res.IrCEqPhase = std::move(c.phase);
        res.IrCEqUnwrap = std::move(c.unwrap);
        res.IrCEqGrpDly = std::move(c.grpDly);
    }
    {
        // Linear convolution of the cut response with the correction's impulse.
        const std::size_t len = cut.samples.size() + impulse.size() - 1;
        const std::size_t ne = NextPowerOfTwo(len);
        Spectrum a = SpectrumAt(cut.samples, 0, ne);
        const Spectrum b = SpectrumAt(impulse, 0, ne);
        for (std::size_t k = 0; k < a.size(); ++k) a[k] *= b[k];
        res.IrCEqAmpLin = SpectrumToSamples(a, ne);
        res.IrCEqAmpLin.resize(len);
        res.IrCEqAmpLog = AmpToLog(res.IrCEqAmpLin);
        withLevel(res.IrCEqAmpLog);
        withGain(res.IrCEqAmpLin);
        res.IrCEqTime = MakeTimeAxis(len, cut.FirstTime());
    }
    res.IrCSEqMagn.resize(bins);
    res.IrCSEqUnwrap.resize(bins);
    res.IrCSEqGrpDly.resize(bins);
    for (std::size_t k = 0; k < bins; ++k) {
        res.IrCSEqMagn[k] = std::max(res.IrCSMagn[k] + res.AeqMagn[k], kFloorDb);
        res.IrCSEqUnwrap[k] = res.IrCSUnwrap[k] + res.AeqUnwrap[k];
        res.IrCSEqGrpDly[k] = res.IrCSGrpDly[k] + res.AeqGrpDly[k];
    }
    res.IrCSEqPhase = WrapPhase(res.IrCSEqUnwrap);

    for (std::vector<double>* db : {&res.IrCMagn, &res.IrCSMagn, &res.IrCEqMagn, &res.IrCSEqMagn})
        withLevel(*db);

    if (const QString bad = CheckCorrection(res); !bad.isEmpty()) {
        AeqEngineResults refused;
        refused.ErrorReady = true;
        refused.ErrorText = bad;
        return refused;
    }

    const unsigned measured = DirtyIr | DirtyCut | DirtySmooth;
    res.IrReady = dirty & DirtyIr;
    res.IrCReady = dirty & (DirtyIr | DirtyCut);
    res.IrCSReady = dirty & measured;
    res.TargetReady = dirty & (measured | DirtyTarget | DirtyCorrection);
    res.PostEqReady = dirty & (DirtyIr | DirtyCut | DirtyPostEq);
    res.TargetPostEqReady = res.TargetReady || res.PostEqReady;
    res.AeqReady = true;
    res.MagnCorrCurveReady = true;
    res.PhaseCorrCurveReady = true;
    return res;
}

bool ComputeVerificationResult(const std::vector<double>& samples, qint32 aeqMode,
                               const IrCutParam& cutParam, const SmoothParam& magn,
                               const SmoothParam& phase, AeqVerification& out, QString& error) {
    out = {};
    std::vector<double> freq, magDb, phaseDeg;
    if (!SamplesToResponse(samples, freq, magDb, phaseDeg, &error)) return false;
    const ImpulseResponse ir = ResponseToIr(freq, magDb, phaseDeg);
    const qint32 mode = aeqMode != 0 ? 1 : 0;
    // The stored automatic window when there is one, so the cut matches the stored design.
    CutWindow automatic;
    automatic.start = mode != 0 ? cutParam.AutoStart1 : cutParam.AutoStart0;
    automatic.stop = mode != 0 ? cutParam.AutoStop1 : cutParam.AutoStop0;
    automatic.taperPercent = cutParam.AutoTaper;
    if (!(automatic.start < 0) || !(automatic.stop > 0)) automatic = AutoCutWindow(ir, mode);
    const CutWindow window = WindowFor(cutParam, mode, automatic);
    const CutIr cut = CutImpulseResponse(ir, window);
    const WindowedResponse windowed = Windowed(ir, cut, window, cutParam.AutoWindow && mode == 0, 0);
    const std::size_t nc = windowed.n;
    const double df = kSampleRate / double(nc);
    const Spectrum& s = windowed.spectrum;
    out.irLin = cut.samples;
    out.irLog = AmpToLog(cut.samples);
    MakeFreqAxes(s.size(), out.freqLin, out.freqLog);
    Curves c = CurvesOf(s, out.freqLin);
    out.smoothMagn = SmoothMagnitudeDb(c.magn, df,
        MakeSmoothBands(magn.BandStart(), magn.BandStop(), magn.BandOctave()));
    out.smoothUnwrap = SmoothLinear(c.unwrap, df,
        MakeSmoothBands(phase.BandStart(), phase.BandStop(), phase.BandOctave()));
    out.smoothPhase = WrapPhase(out.smoothUnwrap);
    out.smoothGrpDly = GroupDelayMs(out.freqLin, out.smoothUnwrap);
    out.magn = std::move(c.magn);
    out.phase = std::move(c.phase);
    out.unwrap = std::move(c.unwrap);
    out.grpDly = std::move(c.grpDly);
    return true;
}

}  // namespace Platform
