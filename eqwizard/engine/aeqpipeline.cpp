#include "eqwizard/engine/aeqpipeline.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <optional>
#include <tuple>

#include "eqwizard/engine/aeqcorrection.h"
#include "eqwizard/engine/aeqdevicecorrection.h"
#include "eqwizard/engine/aeqfir.h"
#include "eqwizard/engine/aeqiir.h"
#include "eqwizard/engine/aeqphase.h"
#include "eqwizard/engine/aeqresponse.h"
#include "eqwizard/engine/aeqstages.h"
#include "eqwizard/engine/aeqtarget.h"
#include "eqwizard/engine/aeqwindow.h"

namespace Platform {
using namespace Aeq;

namespace {
constexpr std::size_t kIirImpulse = 4096;  // samples shown of an IIR correction's impulse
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
// Bell sections alone: passes of the automatic level that keep their mean over the band from
// cutting by more than the tolerance (dB).
constexpr int kIirLevelPasses = 3;
constexpr double kIirLevelToleranceDb = 0.05;
// How much further a FIR's wanted correction cuts beyond the band at most (dB).
constexpr double kBeyondBandCutDb = 3;
constexpr double kBeyondBandRampOctaves = 1.0 / 6;  // reached this far beyond the band
constexpr double kBeyondBandLeastCutDb = 0.3;       // where the taps resolve the end
// How far the FIR's design lets its response pass the band's level beyond an end, within what
// the taps resolve of it (dB): nothing beyond the band rises more than 0.5 dB above it.
constexpr double kNearEndSpillDb = 0.3;

// Weighted (1/f, equal per octave, times weight) mean of values over the bins.
double WeightedMean(const std::vector<double>& values, const std::vector<double>& weight,
                    double df) {
    double sum = 0, total = 0;
    for (std::size_t k = 1; k < values.size(); ++k) {
        const double w = weight[k] / (double(k) * df);
        sum += w * values[k];
        total += w;
    }
    return total > 0 ? sum / total : 0.0;
}

// Values of a uniform-axis curve (step df) at arbitrary frequencies.
std::vector<double> Resample(const std::vector<double>& y, double df,
                             const std::vector<double>& f) {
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
        if (b && std::isfinite(b->Frequency) && std::isfinite(b->Amount) &&
            std::isfinite(b->Bandwidth))
            out.push_back(*b);
    return out;
}

void SetAutoResult(CorrParam& result, double lo, double hi,
                   const std::vector<CorrBandParam>& bands) {
    result.AutoMinFreq = lo;
    result.AutoMaxFreq = hi;
    result.ClearBands();
    for (const CorrBandParam& b : bands) result.AddBand(std::make_shared<CorrBandParam>(b));
}
}  // namespace

using namespace AeqStages;
using namespace AeqDeviceCorrection;

namespace {
// The bins of a transform of `bins` bins taken from one on a grid of a multiple of its points
// (of the same samples, which fit both); false when fine is not such a grid.
bool FromFinerGrid(const Spectrum& fine, std::size_t bins, Spectrum& out) {
    if (fine.empty() || bins < 2) return false;
    const std::size_t per = (fine.size() - 1) / (bins - 1);
    if (per == 0 || per * (bins - 1) != fine.size() - 1) return false;
    out.resize(bins);
    for (std::size_t k = 0; k < bins; ++k) out[k] = fine[k * per];
    return true;
}
}  // namespace

AeqEngineResults ComputeAeq(const AeqInputs& in, unsigned dirty,
                            const std::function<bool()>& cancelled, AeqStageCache* cache) {
    AeqEngineResults res;
    auto stop = [&] { return cancelled && cancelled(); };
    if (!in.ir || dirty == 0) return res;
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
        // The response a kept stage was made from was checked then.
        const QString bad = CheckResponse(in.ir->freq, in.ir->magnDb, in.ir->phaseDeg);
        if (!bad.isEmpty()) {
            res.ErrorReady = true;
            res.ErrorText = bad;
            return res;
        }
        kept.cut.reset();
        kept.smooth.reset();
        kept.phase.reset();
        std::shared_ptr<const AeqCutStage> made = MakeCutStage(in, mode, taps, res);
        if (!made) return res;
        kept.cut = std::move(made);
    }
    if (stop()) return {};
    if (!kept.smooth || !kept.smooth->Matches(in, kept.cut)) {
        kept.smooth.reset();
        kept.phase.reset();
        kept.smooth = MakeSmoothStage(in, kept.cut);
    }
    if (stop()) return {};
    const std::shared_ptr<const AeqCutStage> cutStage = kept.cut;
    const std::shared_ptr<const AeqSmoothStage> smoothStage = kept.smooth;
    res = cutStage->results;
    // The measurement's own curves only when it is new: the others have them already.
    if (dirty & DirtyIr) {
        const AeqEngineResults& ir = cutStage->irFamily;
        res.IrTime = ir.IrTime;
        res.IrAmpLin = ir.IrAmpLin;
        res.IrAmpLog = ir.IrAmpLog;
        res.IrFreqLin = ir.IrFreqLin;
        res.IrFreqLog = ir.IrFreqLog;
        res.IrMagn = ir.IrMagn;
        res.IrPhase = ir.IrPhase;
        res.IrUnwrap = ir.IrUnwrap;
        res.IrGrpDly = ir.IrGrpDly;
    }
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
    const CutIr& cut = cutStage->cut;
    const WindowedResponse& windowed = cutStage->windowed;
    const std::size_t nc = windowed.n;
    const double df = kSampleRate / double(nc);
    const std::vector<double>& freqs = res.ResultFreqLin;
    const NoiseAwareSmoother& smoother = *smoothStage->smoother;

    // Correction ranges: automatic ones start where the window and the FIR resolve the
    // response (three periods inside either).
    double resolvable = windowed.resolvableHz;
    if (useFir) resolvable = std::max(resolvable, kFirResolvablePeriods * kSampleRate / taps);
    res.ResolvableHz = resolvable;
    const double firLimit = std::isfinite(in.fir.FixedSetting)
                                ? std::clamp(in.fir.FixedSetting, 1000.0, 24000.0)
                                : 18000;
    // The correction fades in over an octave around that limit, from nothing at
    // kResolvedFadeLow x resolvable to all of it at kResolvedFadeHigh x resolvable: a little
    // more noise, which shortens the window a little, then moves it a little.
    const double fadeLo = std::min(kResolvedFadeLow * resolvable, 20000.0),
                 fadeHi = kResolvedFadeHigh * resolvable;
    const auto resolvedFade = [&](std::vector<double> w) {
        for (std::size_t k = 0; k < w.size(); ++k) {
            const double f = double(k) * df;
            if (f <= fadeLo)
                w[k] = 0;
            else if (f < fadeHi)
                w[k] *=
                    0.5 * (1 - std::cos(kPi * std::log(f / fadeLo) / std::log(fadeHi / fadeLo)));
        }
        return w;
    };
    // One band: the automatic range, the automatic level and the lift limit all take the band
    // the loudspeaker plays. Outside it the correction lifts nothing, whatever the range.
    std::tie(res.PlaysFromHz, res.PlaysToHz) = smoothStage->plays;
    auto [autoLo, autoHi] = AutoRange(smoothStage->plays, fadeLo);
    // The automatic level is not pulled down by a roll-off outside the band before the FIR's
    // limit.
    const double levelLo = autoLo, levelHi = autoHi;
    if (useFir) autoHi = std::max(autoLo, std::min(autoHi, firLimit));  // the FIR stops there
    // The automatic phase range: from the magnitude's low end, or where the FIR holds
    // kPhaseFirPeriods periods (a phase correction rings ahead of its impulse about that long),
    // up to the top of the band: a correction that ends below it leaves the band above it out
    // of step with the corrected one. A driver whose band ends below the FIR's limit plays
    // nothing above it to keep in step, and its phase there is the noise's: the range ends with
    // the band.
    const double phaseLoAuto =
        std::min(std::max(autoLo, useFir ? kPhaseFirPeriods * kSampleRate / taps : 0.0), autoHi);
    const double phaseHi =
        res.PlaysToHz < firLimit ? std::max(phaseLoAuto, res.PlaysToHz) : 20000.0;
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
    res.MagnCorrCurve = magnOn
                            ? resolvedFade(WeightCurve(
                                  freqs, magnLo, magnHi,
                                  in.magnCorr.AutoBands ? autoMagnBands : UserBands(in.magnCorr)))
                            : std::vector<double>(bins, 0.0);
    const std::vector<CorrBandParam> phaseBands =
        in.phaseCorr.AutoBands ? autoPhaseBands : UserBands(in.phaseCorr);
    res.PhaseCorrCurve = phaseOn ? resolvedFade(WeightCurve(freqs, phaseLo, phaseHi2, phaseBands))
                                 : std::vector<double>(bins, 0.0);
    // A range up to the top of the band corrects the phase up to the top of the transform.
    if (phaseOn && phaseHi2 >= 20000) {
        const std::size_t top = std::size_t(std::ceil(20000 / df));
        for (std::size_t k = top; k < bins; ++k)
            res.PhaseCorrCurve[k] = res.PhaseCorrCurve[top - 1];
    }

    // Target and post EQ.
    // The target at the measured level; the correction works at the normalised one. The
    // automatic level lets the correction cut rather than boost; Bell sections alone cannot
    // cut broadband, so for them it is the median level. It is read in the passband proper
    // (within kPassbandDistanceDb of its level, dips inside included) where the correction may
    // lift fully: the roll-offs at the band's ends do not pull the passband's level down.
    const double riseHz = useFir ? 2 * kSampleRate / taps : 0.0;
    // Bell sections alone rise over half an octave: a Bell that rises faster at a band's end
    // lifts beyond it with its skirt, and the fit would spend its sections on the end.
    const double riseOctaves = useFir ? 0.0 : kMaxLiftRiseOctaves;
    // An end the noise does not move may take a lift that rises as fast as the taps follow it,
    // where they hold kSettledEndPeriods periods of it or more: a filter that holds fewer rings
    // across a fast rise, beyond the end. A mixed-phase filter rings on both sides of its
    // impulse, and holds at most half its taps on either side.
    const auto settledEnd = [&](double endHz) {
        const double held = phaseOn ? 0.5 * taps : double(taps);
        return useFir && endHz * held / kSampleRate >= kSettledEndPeriods &&
               SettledEnd(windowed.noiseShortened, df, endHz);
    };
    const SettledEnds settled{settledEnd(res.PlaysFromHz), settledEnd(res.PlaysToHz)};
    const LiftLimit reach{res.PlaysFromHz, res.PlaysToHz, maxBoost, riseHz, 0.0,
                          riseOctaves,     settled};
    double levelFrom = std::max({magnLo, levelLo, reach.FullFrom(), smoothStage->passband.first}),
           levelTo = std::min({magnHi, levelHi, reach.FullTo(), smoothStage->passband.second});
    if (!(levelFrom < levelTo))
        levelFrom = std::max(magnLo, levelLo),
        levelTo = std::max(levelFrom, std::min(magnHi, levelHi));
    const double autoLevel =
        (useFir ? CutLevelDb(res.IrCSMagn, res.MagnCorrCurve, df, levelFrom, levelTo, maxBoost)
                : MedianLevelDb(res.IrCSMagn, df, levelFrom, levelTo)) +
        levelDb;
    std::vector<double> normalisedTarget, capDb, corrDb;
    double restDb = 0;
    // Bell sections keep 0 dB beyond the band, so they must not cut the band as a whole: the
    // automatic level rises by what the limited correction would cut on average.
    double levelShift = 0;
    for (int pass = 0;; ++pass) {
        res.TargetMagn = TargetCurveDb(in.target, freqs, autoLevel + levelShift);
        res.PostEqMagn = PostEqCurveDb(in.postEq, freqs);
        res.TargetPostEqMagn = res.TargetMagn;
        for (std::size_t k = 0; k < freqs.size(); ++k) res.TargetPostEqMagn[k] += res.PostEqMagn[k];
        normalisedTarget = res.TargetPostEqMagn;
        for (double& v : normalisedTarget) v -= levelDb;

        // Correction. Outside its range it keeps its mean level change when that is a cut (a
        // FIR only), so nothing is lifted where the loudspeaker is not corrected.
        if (magnOn && useFir) {
            std::vector<double> change(bins);
            for (std::size_t k = 0; k < bins; ++k)
                change[k] = normalisedTarget[k] - res.IrCSMagn[k];
            restDb = std::min(0.0, WeightedMean(change, res.MagnCorrCurve, df));
        }
        capDb = LiftLimit{res.PlaysFromHz, res.PlaysToHz, maxBoost, riseHz,
                          restDb,          riseOctaves,   settled}
                    .OnGrid(bins, df);
        for (std::size_t k = 0; k < bins; ++k)
            capDb[k] = std::min(BoostCapDb(res.MagnCorrCurve[k], maxBoost, restDb), capDb[k]);
        corrDb = MagnitudeCorrectionDb(normalisedTarget, res.IrCSMagn, res.MagnCorrCurve, maxBoost,
                                       restDb);
        for (std::size_t k = 0; k < bins; ++k) corrDb[k] = std::min(corrDb[k], capDb[k]);
        if (useFir || !magnOn || in.target.Mode != 1 || pass == kIirLevelPasses) break;
        const double cut = MeanLevelDb(corrDb, df, res.PlaysFromHz, res.PlaysToHz);
        if (cut >= -kIirLevelToleranceDb) break;
        levelShift -= cut;
    }
    // The FIR's lift rises over twice what it resolves at either end of the band. Beyond the
    // band nothing rises above the correction's level in it either: a FIR that cuts the band
    // holds the cut there (Bell sections cannot cut broadband, and keep 0 dB; their fit is
    // held to the lift at the FIR's level change).
    const LiftLimit liftAtRest{res.PlaysFromHz, res.PlaysToHz, maxBoost, riseHz,
                               restDb,          riseOctaves,   settled};
    const double bandLevelDb =
        useFir ? MeanLevelDb(corrDb, df, res.PlaysFromHz, res.PlaysToHz) : 0.0;
    const double outsideDb = std::min({0.0, maxBoost, restDb, bandLevelDb});
    const LiftLimit lift{res.PlaysFromHz, res.PlaysToHz, maxBoost, riseHz,
                         outsideDb,       riseOctaves,   settled};
    // Beyond the band a FIR cuts a little more, by kBeyondBandLeastCutDb, and beyond an end its
    // taps do not resolve by up to what it lifts the band above the band's level: the taps
    // smear that lift over what they resolve, and the band's end would otherwise rise above
    // the band. A correction that lifts nothing cuts nothing there.
    double beyondCutDb = 0;
    if (useFir) {
        capDb = lift.OnGrid(bins, df);
        for (std::size_t k = 0; k < bins; ++k) {
            capDb[k] = std::min(BoostCapDb(res.MagnCorrCurve[k], maxBoost, restDb), capDb[k]);
            corrDb[k] = std::min(corrDb[k], capDb[k]);
            if (freqs[k] >= res.PlaysFromHz && freqs[k] <= res.PlaysToHz)
                beyondCutDb = std::max(beyondCutDb, corrDb[k] - outsideDb);
        }
        beyondCutDb = std::min(beyondCutDb, kBeyondBandCutDb);
        // All of it where the taps resolve no finer than 1.4 times the end's own frequency, none
        // where they resolve 0.7 times it.
        const auto unresolved = [&](double endHz) {
            return std::clamp(std::log2(riseHz / endHz) + 0.5, 0.0, 1.0);
        };
        const double least = std::min(beyondCutDb, kBeyondBandLeastCutDb);
        const double lowCutDb = std::max(least, beyondCutDb * unresolved(res.PlaysFromHz)),
                     highCutDb = std::max(least, beyondCutDb * unresolved(res.PlaysToHz));
        for (std::size_t k = 0; k < bins; ++k) {
            const double f = std::max(freqs[k], df / 2);
            const double below = std::log2(res.PlaysFromHz / f),
                         above = std::log2(f / res.PlaysToHz);
            double cut = 0;
            if (below > 0) cut = lowCutDb * std::min(1.0, below / kBeyondBandRampOctaves);
            if (above > 0) cut = highCutDb * std::min(1.0, above / kBeyondBandRampOctaves);
            capDb[k] -= cut;
            corrDb[k] = std::min(corrDb[k], capDb[k]);
        }
    }
    const std::vector<SmoothBand> smoothBands = MakeSmoothBands(
        in.smoothMagn.BandStart(), in.smoothMagn.BandStop(), in.smoothMagn.BandOctave());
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
        r.ceilingAt = [&liftAtRest, restDb, lo = magnLo, hi = magnHi, maxBoost](double f) {
            const bool inside = f >= lo && f <= hi;
            return std::min(liftAtRest.At(f) - restDb, inside ? maxBoost : std::min(maxBoost, 0.5));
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
            // sections may not lift, and the response is out of their reach. The largest
            // deviation counts where they may lift fully: at the band's ends the loudspeaker
            // lies 10 dB down by the band's definition, and the lift rises from nothing there.
            std::vector<double> playedWeight = res.MagnCorrCurve;
            for (std::size_t k = 0; k < bins; ++k)
                if (freqs[k] < res.PlaysFromHz || freqs[k] > res.PlaysToHz) playedWeight[k] = 0;
            // The sections' broadband level: their median over the band, equal weight per
            // octave (a cut of a peak lowers their mean, not their level).
            std::vector<std::size_t> levelBins;
            for (double f = res.PlaysFromHz; f <= res.PlaysToHz; f *= std::exp2(1.0 / 48)) {
                const std::size_t k = std::size_t(std::lround(f / df));
                if (k > 0 && k < bins) levelBins.push_back(k);
            }
            std::vector<double> levels(levelBins.size());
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
                Deviation d = DeviationOf(smoother.Apply(db), normalisedTarget, playedWeight, df,
                                          reach.FullFrom(), reach.FullTo());
                for (std::size_t i = 0; i < levelBins.size(); ++i)
                    levels[i] = db[levelBins[i]] - res.IrCMagn[levelBins[i]];
                if (!levels.empty()) {
                    std::nth_element(levels.begin(), levels.begin() + long(levels.size() / 2),
                                     levels.end());
                    d.levelDb = levels[levels.size() / 2];
                }
                return d;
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
    Spectrum fine;  // the uploaded taps' transform on the limit's grid
    if (useFir) {
        FirRequest r;
        r.n = nc;
        r.magnitudeDb = corrDb;
        if (useIir) {
            r.fixedDb = MagnitudeDb(correction);
            for (std::size_t k = 0; k < bins; ++k) r.magnitudeDb[k] -= r.fixedDb[k];
        }
        r.weight = res.MagnCorrCurve;
        // The fit follows the wanted correction across the whole range, where it is partial
        // or nothing too: a band that moves leaves it alone.
        if (magnOn) r.fitWeight = resolvedFade(WeightCurve(freqs, magnLo, magnHi, {}));
        r.taps = taps;
        r.latencyMs = std::isfinite(in.fir.Latency) ? in.fir.Latency : 5;
        r.autoLatency = in.fir.AutoLatency;
        r.minimizeLatency = in.fir.MinimizeLatency;
        r.minimizeError = in.fir.MinimizeError;
        r.minimumPhase = in.fir.MinimumPhase;
        r.linearPhase = in.fir.LinearPhase;
        r.maxBoostDb = maxBoost;
        // Held to the lift limit beyond the band in the design (a short mixed-phase filter
        // lifts near the top of the transform, the taps smear the band's lift across an end
        // they do not resolve): the check of the device's taps would otherwise scale the whole
        // filter down by the spill, band and all, and the spill would stay as high above the
        // band. Within what the taps resolve of an end, a little above it: lowered there, the
        // fit gives way in the band too.
        r.ceilingDb = lift.OnGrid(bins, df);
        for (std::size_t k = 0; k < bins; ++k)
            if (freqs[k] > res.PlaysFromHz - riseHz && freqs[k] < res.PlaysToHz + riseHz)
                r.ceilingDb[k] += kNearEndSpillDb;
        r.freqLimitHz = firLimit;
        // Above its limit the FIR keeps the band's level.
        r.restDb = std::min(restDb, bandLevelDb);
        if (!kept.fit) kept.fit = std::make_shared<FirFitCache>();
        r.fitCache = kept.fit.get();
        FirDesign fir;
        if (!phaseOn) {
            fir = DesignFir(r);
        } else {
            if (!kept.phase || !kept.phase->Matches(smoothStage))
                kept.phase = MakePhaseStage(in, smoothStage);
            const std::shared_ptr<const AeqPhaseStage> phaseStage = kept.phase;
            MixedPhaseRequest m;
            m.check = &phaseStage->check;
            m.excess = &*phaseStage->excess;
            m.excessKept = &phaseStage->excessKept;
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
        fir.taps = DeviceTapsWithinLimits(fir.taps, sections, lift, &fine);
        res.AeqFirTaps = fir.taps;
        res.AeqLatencySamples = fir.latencySamples;
        RealFftPlan& plan = ThreadFftPlan(nc);
        Spectrum firSpectrum;
        if (!FromFinerGrid(fine, bins, firSpectrum)) plan.Forward(fir.taps, firSpectrum);
        for (std::size_t k = 0; k < bins; ++k) correction[k] *= firSpectrum[k];
        // How far up the phase is corrected, measured on what is uploaded.
        if (phaseOn && res.PhaseCorrUpToHz > 0)
            res.PhaseCorrUpToHz = MeasurePhaseReach(kept.phase->excess->Judged(), correction, nc,
                                                    fir.latencySamples, phaseLo, phaseHi2)
                                      .upToHz;
        if (useIir) {
            plan.Inverse(correction, impulse);
            impulse.resize(std::min(nc, fir.taps.size() + kIirImpulse));
        } else {
            impulse = fir.taps;  // the correction is the FIR alone
        }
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
    // In series the magnitudes in dB, the unwrapped phases and the group delays add.
    const auto inSeries = [&](const std::vector<double>& magn, const std::vector<double>& unwrap,
                              const std::vector<double>& grpDly, std::vector<double>& outMagn,
                              std::vector<double>& outPhase, std::vector<double>& outUnwrap,
                              std::vector<double>& outGrpDly) {
        outMagn.resize(bins);
        outUnwrap.resize(bins);
        outGrpDly.resize(bins);
        for (std::size_t k = 0; k < bins; ++k) {
            outMagn[k] = std::max(magn[k] + res.AeqMagn[k], kFloorDb);
            outUnwrap[k] = unwrap[k] + res.AeqUnwrap[k];
            outGrpDly[k] = grpDly[k] + res.AeqGrpDly[k];
        }
        outPhase = WrapPhase(outUnwrap);
    };
    inSeries(res.IrCMagn, res.IrCUnwrap, res.IrCGrpDly, res.IrCEqMagn, res.IrCEqPhase,
             res.IrCEqUnwrap, res.IrCEqGrpDly);
    {
        // Linear convolution of the cut response with the correction's impulse.
        const std::size_t len = cut.samples.size() + impulse.size() - 1;
        const std::size_t ne = NextPowerOfTwo(len);
        RealFftPlan& plan = ThreadFftPlan(ne);
        // The cut response's transform stays with its stage while the length does.
        if (cutStage->convolved.size() != ne / 2 + 1)
            plan.Forward(cut.samples, cutStage->convolved);
        Spectrum a = cutStage->convolved, b;
        // The FIR alone: its transform is on the limit's grid.
        if (useIir || !FromFinerGrid(fine, a.size(), b)) plan.Forward(impulse, b);
        for (std::size_t k = 0; k < a.size(); ++k) a[k] *= b[k];
        plan.Inverse(a, res.IrCEqAmpLin);
        res.IrCEqAmpLin.resize(len);
        res.IrCEqAmpLog = AmpToLog(res.IrCEqAmpLin);
        withLevel(res.IrCEqAmpLog);
        withGain(res.IrCEqAmpLin);
        res.IrCEqTime = MakeTimeAxis(len, cut.FirstTime());
    }
    inSeries(res.IrCSMagn, res.IrCSUnwrap, res.IrCSGrpDly, res.IrCSEqMagn, res.IrCSEqPhase,
             res.IrCSEqUnwrap, res.IrCSEqGrpDly);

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

}  // namespace Platform
