// eqwizard/engine/aeqpipeline.h — one whole engine computation as a plain function: the
// engine runs it on its worker thread; tests and tools call it directly.
#pragma once
#include "eqwizard/engine/aeqparams.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace Platform {

// Everything an engine computation reads: snapshots of the parameter objects.
struct AeqIrData {
    std::vector<double> freq, magnDb, phaseDeg;  // as in the impulse-response file
};
struct AeqInputs {
    std::shared_ptr<const AeqIrData> ir;  // shared: a schedule never copies the arrays
    IrCutParam irCut;
    SmoothParam smoothMagn, smoothPhase;
    TargetParam target;
    PostEqParam postEq;
    CorrParam magnCorr, phaseCorr;
    FirParam fir;
    IirParam iir;
    qint32 aeqMode = 0;
    qint32 corrType = 0;
    double maxBoostDb = kMaxBoostDefaultDb;
};

// Which inputs changed since the last delivered result; decides the ready flags.
enum AeqDirty : unsigned {
    DirtyIr = 1u << 0,
    DirtyCut = 1u << 1,  // window, AEQ mode
    DirtySmooth = 1u << 2,
    DirtyTarget = 1u << 3,
    DirtyPostEq = 1u << 4,
    DirtyCorrection = 1u << 5,  // correction ranges and bands, FIR, IIR, type, boost
    DirtyAll = 0x3f,
};

// Results of one computation. Names follow the engine's result properties; time axes in s
// (t = 0 at the reference sample), frequency axes in Hz, magnitudes in dB, phases and
// unwrapped phases in radians, group delays in ms. A family's arrays are meaningful only
// when its ready flag is set; the IR family's are empty unless it is.
struct AeqEngineResults {
    bool IrReady = false, IrCReady = false, IrCSReady = false;
    bool TargetReady = false, PostEqReady = false, TargetPostEqReady = false;
    bool AeqReady = false, MagnCorrCurveReady = false, PhaseCorrCurveReady = false;
    bool ErrorReady = false;
    QString ErrorText;

    std::vector<double> IrTime, IrAmpLin, IrAmpLog, IrFreqLin, IrFreqLog;
    std::vector<double> IrMagn, IrPhase, IrUnwrap, IrGrpDly;

    std::vector<double> IrCTime, IrCAmpLin, IrCAmpLog;
    std::vector<double> ResultFreqLin, ResultFreqLog, IrCFreqLin, IrCFreqLog;
    std::vector<double> IrCMagn, IrCPhase, IrCUnwrap, IrCGrpDly;

    std::vector<double> IrCSMagn, IrCSPhase, IrCSUnwrap, IrCSGrpDly;

    std::vector<double> TargetMagn, PostEqMagn, TargetPostEqMagn;

    std::vector<double> AeqFirTaps;
    std::vector<qint32> AeqIirFreq, AeqIirGainCode, AeqIirQCode;
    std::vector<double> AeqTime, AeqAmpLin, AeqAmpLog, AeqMagn, AeqPhase, AeqUnwrap, AeqGrpDly;
    std::vector<double> IrCEqTime, IrCEqAmpLin, IrCEqAmpLog;
    std::vector<double> IrCEqMagn, IrCEqPhase, IrCEqUnwrap, IrCEqGrpDly;
    std::vector<double> IrCSEqMagn, IrCSEqPhase, IrCSEqUnwrap, IrCSEqGrpDly;
    std::vector<double> MagnCorrCurve, PhaseCorrCurve;  // weight of the correction, 0..1

    // Position of the reference sample on the time axes, in samples: 0, since every time
    // axis counts from it.
    qint32 IrPeakIndex = 0;
    double AeqLatencyMs = 0, AeqLatencySamples = 0;
    // Lowest frequency the window and the FIR resolve: below it nothing is corrected.
    double ResolvableHz = 0;
    // IIR fit quality: weighted RMS (dB) of the wanted correction before and after the fit.
    double IirRmsBeforeDb = 0, IirRmsAfterDb = 0;
    // The IIR design alone found no sections that bring the response closer to its target: it
    // is one neutral section.
    bool IirNoHelp = false;
    // The band the loudspeaker plays (Hz): where its response comes within 10 dB of its level.
    // Outside it the correction lifts nothing, whatever its range.
    double PlaysFromHz = 20, PlaysToHz = 20000;
    // The measurement noise the window was shortened for (dB re the impulse response's
    // largest sample; kFloorDb when none was found), how many measured samples it was taken
    // from (0: none) and whether they were the tail (else those before the direct sound).
    double NoiseDb = -200;
    qint32 NoiseSamples = 0;
    bool NoiseFromTail = false;
    // Highest frequency the FIR's excess-phase correction reaches, measured band by band on
    // what is uploaded; 0 when the phase correction is off, the FIR fell back to minimum phase
    // (PhaseCorrCurve all zero) or the mixed-phase design corrects no band.
    double PhaseCorrUpToHz = 0;

    IrCutParam CutWindowResult;
    CorrParam MagnCorrResult, PhaseCorrResult;
};

// Empty when a result's correction can go to a device: finite FIR taps and latency, IIR
// sections on the device's codes (20..20000 Hz, gain code 0..60, Q code 0..105); otherwise
// why not. ComputeAeq reports no correction ready that fails it.
QString CheckCorrection(const AeqEngineResults& r);

// The measured stages of a computation (the response, its cut window and the response seen
// through it, then its smoothing), kept for the next one: a computation whose measurement, cut
// window, AEQ mode, FIR length and smoothing are those of the kept stages takes them as they
// are, so a change of the target or the correction alone costs the correction stage; the
// measurement's excess phase is kept with them once a phase correction asked for it, with what
// the mixed-phase design took from it for the last phase weight. The FIR fit's factorisations
// are kept too: a correction whose fit weight stays (the boost limit, the target) solves without
// factoring again. Used by one computation at a time.
struct AeqCutStage;
struct AeqSmoothStage;
struct AeqPhaseStage;
namespace Aeq {
struct FirFitCache;
}
struct AeqStageCache {
    std::shared_ptr<const AeqCutStage> cut;
    std::shared_ptr<const AeqSmoothStage> smooth;
    std::shared_ptr<const AeqPhaseStage> phase;  // made when a phase correction needs it
    std::shared_ptr<Aeq::FirFitCache> fit;
};

// Runs the computation. dirty selects the ready flags. cancelled is polled between stages;
// when it returns true the function gives up and returns results with nothing ready. cache
// (may be null) gives the measured stages of an earlier computation and takes this one's.
AeqEngineResults ComputeAeq(const AeqInputs& in, unsigned dirty,
                            const std::function<bool()>& cancelled = {},
                            AeqStageCache* cache = nullptr);

// The verification of a new measurement with a stored cut window and smoothing: see
// AeqEngine::ComputeVerification. Returns false (outputs emptied, error filled) when the
// samples are refused.
struct AeqVerification {
    std::vector<double> irLin, irLog, freqLin, freqLog, magn, phase, unwrap, grpDly;
    std::vector<double> smoothMagn, smoothPhase, smoothUnwrap, smoothGrpDly;
};
bool ComputeVerificationResult(const std::vector<double>& samples, qint32 aeqMode,
                               const IrCutParam& cut, const SmoothParam& magn,
                               const SmoothParam& phase, AeqVerification& out, QString& error);

}  // namespace Platform
