#include "eqwizard/engine/aeqstages.h"

#include "eqwizard/engine/aeqcorrection.h"

#include <algorithm>
#include <cmath>

namespace Platform {
using namespace Aeq;

namespace AeqStages {
namespace {
constexpr std::size_t kMinTransform = 16384;  // 2.93 Hz resolution at least
// The shortest response the engine corrects: the shortest automatic cut window's stop.
constexpr std::size_t kMinSamplesAfterPeak = 96;  // 2 ms
// Frequency-dependent window of the automatic room mode: stops between these (s).
constexpr double kFdwMinStop = 0.001, kFdwMaxStop = 0.5;
// Periods of a frequency its window holds: enough that every frequency above 2 Hz sees the
// longest window the noise allows, so the correction follows the response as it is heard
// (the room included), not only its first milliseconds.
constexpr double kFdwCycles = 1000;
}  // namespace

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

WindowedResponse Windowed(const ImpulseResponse& ir, const CutIr& cut, const CutWindow& window,
                          bool fdw, std::size_t minTransform) {
    WindowedResponse w;
    const std::size_t fdwLength =
        fdw ? std::size_t((kFdwMaxStop - window.start) * kSampleRate) + 4 : 0;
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
        w.noiseShortened = std::move(r.shortened);
    } else {
        w.spectrum = SpectrumAt(cut.samples, cut.reference, w.n);
        w.resolvableHz = 3 / (window.stop - window.start);
    }
    return w;
}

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
        res.ErrorText = QStringLiteral(
                            "The impulse response is too short: it must hold at least "
                            "%1 ms after its peak.")
                            .arg(double(kMinSamplesAfterPeak) * 1000 / kSampleRate);
        return nullptr;
    }
    const std::size_t n = ir.samples.size();
    AeqEngineResults& irOut = s.irFamily;
    irOut.IrTime = MakeTimeAxis(n, ir.FirstTime());
    irOut.IrAmpLin = ir.samples;
    withGain(irOut.IrAmpLin);
    irOut.IrAmpLog = AmpToLog(ir.samples);
    withLevel(irOut.IrAmpLog);
    {
        const Spectrum sp = SpectrumAt(ir.samples, ir.reference, n);
        MakeFreqAxes(sp.size(), irOut.IrFreqLin, irOut.IrFreqLog);
        Curves c = CurvesOf(sp, irOut.IrFreqLin);
        withLevel(c.magn);
        irOut.IrMagn = std::move(c.magn);
        irOut.IrPhase = std::move(c.phase);
        irOut.IrUnwrap = std::move(c.unwrap);
        irOut.IrGrpDly = std::move(c.grpDly);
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
    s.passband = PlayingBand(s.magn, df, kPassbandDistanceDb);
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
std::shared_ptr<const AeqPhaseStage> MakePhaseStage(
    const AeqInputs& in, const std::shared_ptr<const AeqSmoothStage>& smooth) {
    auto stage = std::make_shared<AeqPhaseStage>();
    AeqPhaseStage& s = *stage;
    s.smooth = smooth;
    const AeqCutStage& cut = *smooth->cut;
    // The phase correction is judged on the windowed response from the direct sound's onset:
    // what lies ahead of it is measurement noise, which any filter passes.
    s.onset = DirectSoundOnset(cut.ir, cut.noiseRms);
    s.check = Aeq::PreOnsetMeter(FromOnset(cut.windowed.spectrum, cut.windowed.n, s.onset),
                                 cut.windowed.n, s.onset);
    s.excess.emplace(cut.ir, cut.window.start, s.onset, cut.noiseRms, cut.windowed.n,
                     MakeSmoothBands(in.smoothPhase.BandStart(), in.smoothPhase.BandStop(),
                                     in.smoothPhase.BandOctave()));
    return stage;
}
}  // namespace AeqStages

using namespace AeqStages;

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
    const WindowedResponse windowed =
        Windowed(ir, cut, window, cutParam.AutoWindow && mode == 0, 0);
    const std::size_t nc = windowed.n;
    const double df = kSampleRate / double(nc);
    const Spectrum& s = windowed.spectrum;
    out.irLin = cut.samples;
    out.irLog = AmpToLog(cut.samples);
    MakeFreqAxes(s.size(), out.freqLin, out.freqLog);
    Curves c = CurvesOf(s, out.freqLin);
    out.smoothMagn = SmoothMagnitudeDb(
        c.magn, df, MakeSmoothBands(magn.BandStart(), magn.BandStop(), magn.BandOctave()));
    out.smoothUnwrap = SmoothLinear(
        c.unwrap, df, MakeSmoothBands(phase.BandStart(), phase.BandStop(), phase.BandOctave()));
    out.smoothPhase = WrapPhase(out.smoothUnwrap);
    out.smoothGrpDly = GroupDelayMs(out.freqLin, out.smoothUnwrap);
    out.magn = std::move(c.magn);
    out.phase = std::move(c.phase);
    out.unwrap = std::move(c.unwrap);
    out.grpDly = std::move(c.grpDly);
    return true;
}

}  // namespace Platform
