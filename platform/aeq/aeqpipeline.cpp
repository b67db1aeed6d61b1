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

AeqEngineResults ComputeAeq(const AeqInputs& in, unsigned dirty,
                            const std::function<bool()>& cancelled) {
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
    const double maxBoost = std::isfinite(in.maxBoostDb) ? std::clamp(in.maxBoostDb, 0.0, 40.0) : 0.0;
    const bool useFir = corrType != 1, useIir = corrType != 0;

    // The impulse response, t = 0 at its main peak. It is computed at a peak level of 0 dB,
    // so no level is lost to the dB floor or the conversion's limits; the measured level is
    // put back on every curve shown.
    const double levelDb = *std::max_element(in.ir->magnDb.begin(), in.ir->magnDb.end());
    const double levelGain = std::pow(10.0, levelDb / 20.0);
    const auto withLevel = [levelDb](std::vector<double>& db) {
        for (double& v : db) v += levelDb;
    };
    const auto withGain = [levelGain](std::vector<double>& lin) {
        for (double& v : lin) v *= levelGain;
    };
    std::vector<double> normalisedDb = in.ir->magnDb;
    for (double& v : normalisedDb) v -= levelDb;
    const ImpulseResponse ir = ResponseToIr(in.ir->freq, normalisedDb, in.ir->phaseDeg);
    if (ir.samples.size() < ir.reference + kMinSamplesAfterPeak) {
        res.ErrorReady = true;
        res.ErrorText = QStringLiteral("The impulse response is too short: it must hold at least "
                                       "%1 ms after its peak.")
                            .arg(double(kMinSamplesAfterPeak) * 1000 / kSampleRate);
        return res;
    }
    const std::size_t n = ir.samples.size();
    res.IrTime = MakeTimeAxis(n, ir.FirstTime());
    res.IrAmpLin = ir.samples;
    withGain(res.IrAmpLin);
    res.IrAmpLog = AmpToLog(ir.samples);
    withLevel(res.IrAmpLog);
    {
        const Spectrum s = SpectrumAt(ir.samples, ir.reference, n);
        MakeFreqAxes(s.size(), res.IrFreqLin, res.IrFreqLog);
        Curves c = CurvesOf(s, res.IrFreqLin);
        withLevel(c.magn);
        res.IrMagn = std::move(c.magn);
        res.IrPhase = std::move(c.phase);
        res.IrUnwrap = std::move(c.unwrap);
        res.IrGrpDly = std::move(c.grpDly);
    }
    const NoiseEstimate noise = EstimateNoise(ir);
    const double noiseRms = noise.rms;
    {
        double largest = 0;
        for (double v : ir.samples) largest = std::max(largest, std::abs(v));
        res.NoiseDb = noise.rms > 0 ? std::max(20 * std::log10(noise.rms / largest), kFloorDb) : kFloorDb;
        res.NoiseSamples = qint32(noise.samples);
        res.NoiseFromTail = noise.fromTail;
    }
    if (stop()) return {};

    // The cut response.
    const CutWindow auto0 = AutoCutWindow(ir, 0), auto1 = AutoCutWindow(ir, 1);
    res.CutWindowResult = in.irCut;
    res.CutWindowResult.AutoStart0 = auto0.start;
    res.CutWindowResult.AutoStop0 = auto0.stop;
    res.CutWindowResult.AutoStart1 = auto1.start;
    res.CutWindowResult.AutoStop1 = auto1.stop;
    res.CutWindowResult.AutoTaper = (mode != 0 ? auto1 : auto0).taperPercent;
    const CutWindow window = WindowFor(in.irCut, mode, mode != 0 ? auto1 : auto0);
    const CutIr cut = CutImpulseResponse(ir, window);
    // The automatic room window depends on frequency: long at low frequencies (reflections
    // and room included), as short as the first reflection allows at high ones.
    const bool fdw = in.irCut.AutoWindow && mode == 0;
    // Room for the longest FIR's impulse anywhere in its taps.
    const int taps = std::clamp(in.fir.Taps, kMinFirTaps, kMaxFirTaps);
    const WindowedResponse windowed = Windowed(ir, cut, window, fdw, 2 * std::size_t(taps));
    const std::size_t nc = windowed.n;
    const double df = kSampleRate / double(nc);
    const Spectrum& cutSpectrum = windowed.spectrum;
    res.IrCTime = MakeTimeAxis(cut.samples.size(), cut.FirstTime());
    res.IrCAmpLin = cut.samples;
    withGain(res.IrCAmpLin);
    res.IrCAmpLog = AmpToLog(cut.samples);
    withLevel(res.IrCAmpLog);
    MakeFreqAxes(cutSpectrum.size(), res.IrCFreqLin, res.IrCFreqLog);
    res.ResultFreqLin = res.IrCFreqLin;
    res.ResultFreqLog = res.IrCFreqLog;
    const std::vector<double>& freqs = res.ResultFreqLin;
    {
        Curves c = CurvesOf(cutSpectrum, freqs);
        res.IrCMagn = std::move(c.magn);
        res.IrCPhase = std::move(c.phase);
        res.IrCUnwrap = std::move(c.unwrap);
        res.IrCGrpDly = std::move(c.grpDly);
    }

    // Smoothed.
    const NoiseAwareSmoother smoother(
        res.IrCMagn, df, nc, noiseRms,
        MakeSmoothBands(in.smoothMagn.BandStart(), in.smoothMagn.BandStop(), in.smoothMagn.BandOctave()));
    res.IrCSMagn = smoother.Apply(res.IrCMagn);
    res.IrCSUnwrap = SmoothLinear(res.IrCUnwrap, df,
        MakeSmoothBands(in.smoothPhase.BandStart(), in.smoothPhase.BandStop(), in.smoothPhase.BandOctave()));
    // The phase is as noisy as the magnitude where the magnitude's smoothing widens: it is
    // fitted again over the same windows, so a little more noise moves the excess phase, and
    // with it a phase correction, no more than it moves the magnitude.
    res.IrCSUnwrap = smoother.Widen(res.IrCSUnwrap);
    res.IrCSPhase = WrapPhase(res.IrCSUnwrap);
    res.IrCSGrpDly = GroupDelayMs(freqs, res.IrCSUnwrap);
    if (stop()) return {};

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
    auto [autoLo, autoHi] = AutoRange(res.IrCSMagn, df, fadeLo);
    // Where the loudspeaker plays (the automatic range before the FIR's limit): the automatic
    // level is not pulled down by a roll-off outside it.
    const double playsLo = autoLo, playsHi = autoHi;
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
    const std::vector<CorrBandParam> autoMagnBands = AutoBands(res.IrCSMagn, df, magnLo, magnHi);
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
    const double autoLevel = (useFir ? CutLevelDb(res.IrCSMagn, res.MagnCorrCurve, df, std::max(magnLo, playsLo),
                                                  std::min(magnHi, playsHi), maxBoost)
                                     : MeanLevelDb(res.IrCSMagn, df, magnLo, magnHi)) +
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
    std::vector<double> corrDb = MagnitudeCorrectionDb(normalisedTarget, res.IrCSMagn, res.MagnCorrCurve, maxBoost, restDb);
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
                corrDb[k] = std::min(corrDb[k] + kRefineStep * res.MagnCorrCurve[k] * (normalisedTarget[k] - corrected[k]),
                                     BoostCapDb(res.MagnCorrCurve[k], maxBoost, restDb));
        }
    }
    if (stop()) return {};

    Spectrum correction(bins, 1.0);
    std::vector<double> impulse;
    if (useIir) {
        IirFitRequest r;
        r.freqs = LogGrid(24);
        r.wantedDb = Resample(corrDb, df, r.freqs);
        for (double& v : r.wantedDb) v -= restDb;  // the FIR makes the broadband level change
        r.weight = Resample(res.MagnCorrCurve, df, r.freqs);
        // The fit follows the curve where it corrects, and keeps near 0 dB elsewhere: below
        // the range (what the measurement resolves and the loudspeaker plays) and above it,
        // where no section may lift.
        r.ceilingDb.resize(r.weight.size());
        for (std::size_t k = 0; k < r.weight.size(); ++k) {
            const bool inside = r.freqs[k] >= magnLo && r.freqs[k] <= magnHi;
            r.ceilingDb[k] = inside ? maxBoost : std::min(maxBoost, 0.5);
            r.weight[k] = r.weight[k] > 0.01 ? 1.0 : 0.2;
        }
        r.count = in.iir.FilterCount;
        r.minGainDb = std::isfinite(in.iir.MinGain) ? in.iir.MinGain : -15;
        r.maxGainDb = std::isfinite(in.iir.MaxGain) ? in.iir.MaxGain : 15;
        r.maxBoostDb = maxBoost;
        const IirFit fit = FitIir(r);
        res.IirRmsBeforeDb = fit.rmsBeforeDb;
        res.IirRmsAfterDb = fit.rmsAfterDb;
        for (const IirSection& s : fit.sections) {
            res.AeqIirFreq.push_back(s.freq);
            res.AeqIirGainCode.push_back(s.gainCode);
            res.AeqIirQCode.push_back(s.qCode);
        }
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
