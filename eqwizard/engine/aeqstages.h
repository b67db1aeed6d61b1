// eqwizard/engine/aeqstages.h — the measured stages of an engine computation (the response,
// its cut window and the response seen through it, then its smoothing, and the excess phase a
// mixed-phase FIR reads), kept with the inputs they were made from; used by the computation
// and the verification only.
#pragma once
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "eqwizard/engine/aeqphase.h"
#include "eqwizard/engine/aeqpipeline.h"
#include "eqwizard/engine/aeqresponse.h"
#include "eqwizard/engine/aeqsmooth.h"
#include "eqwizard/engine/aeqwindow.h"

namespace Platform {

namespace AeqStages {
// The four curves of one spectrum.
struct Curves {
    std::vector<double> magn, phase, unwrap, grpDly;
};
Curves CurvesOf(const Aeq::Spectrum& s, const std::vector<double>& freqs);

// The typed window of the mode, or the automatic one; a typed window's start and stop are
// kept at least two samples either side of the peak.
Aeq::CutWindow WindowFor(const IrCutParam& p, qint32 mode, const Aeq::CutWindow& automatic);

// The response seen through the cut window: in the automatic room mode a
// frequency-dependent window from the automatic one's start and stop up to its longest stop.
struct WindowedResponse {
    Aeq::Spectrum spectrum;
    std::size_t n = 0;
    double resolvableHz = 0;
    std::vector<bool> noiseShortened;  // per bin: the noise shortened the frequency-dependent
                                       // window there; empty for a fixed window
};
WindowedResponse Windowed(const Aeq::ImpulseResponse& ir, const Aeq::CutIr& cut,
                          const Aeq::CutWindow& window, bool fdw, std::size_t minTransform);
}  // namespace AeqStages

// The measured stages: the response at a peak level of 0 dB, its cut window and the response
// seen through it (with their result families), then its smoothing. Each is kept with the
// inputs it was made from, so a later computation with the same ones takes it as it is.
struct AeqCutStage {
    std::shared_ptr<const AeqIrData> irData;
    IrCutParam irCut;
    qint32 mode = 0;
    int taps = 0;

    double levelDb = 0;
    Aeq::ImpulseResponse ir;
    Aeq::CutWindow window;
    Aeq::CutIr cut;
    bool fdw = false;
    AeqStages::WindowedResponse windowed;
    double noiseRms = 0;       // of the measurement's noise, 0 when none was found
    AeqEngineResults results;  // the IrC family (IrCMagn at the peak level), the window and the
                               // noise
    AeqEngineResults irFamily;  // the IR family alone: delivered when the measurement is new
    // The cut samples' transform of the length the last correction's convolution took; changed
    // by the computation that holds the stage (one at a time).
    mutable Aeq::Spectrum convolved;

    bool Matches(const AeqInputs& in, qint32 m, int t) const {
        return irData == in.ir && irCut == in.irCut && mode == m && taps == t;
    }
};

struct AeqSmoothStage {
    std::shared_ptr<const AeqCutStage> cut;
    SmoothParam smoothMagn, smoothPhase;

    std::optional<Aeq::NoiseAwareSmoother> smoother;
    std::vector<double> magn, phase, unwrap, grpDly;  // the IrCS family, at the peak level
    std::vector<double> octaveDb;                     // magn over one octave
    std::pair<double, double> plays;                  // the band the loudspeaker plays (Hz)
    std::pair<double, double> passband;               // its passband proper, roll-offs left out

    bool Matches(const AeqInputs& in, const std::shared_ptr<const AeqCutStage>& c) const {
        return cut == c && smoothMagn == in.smoothMagn && smoothPhase == in.smoothPhase;
    }
};

// What the mixed-phase FIR reads from the measurement: the direct sound's onset, the response
// judged from it and the excess phase through short windows; made from a smoothing stage (its
// measurement and phase smoothing) when a phase correction first needs it.
struct AeqPhaseStage {
    std::shared_ptr<const AeqSmoothStage> smooth;

    long onset = 0;
    Aeq::PreOnsetMeter check;  // on the windowed response from the onset
    std::optional<Aeq::ExcessPhase> excess;
    // What the mixed-phase design took from it last; changed by the computation that holds
    // the stage (one at a time).
    mutable Aeq::ExcessThrough excessKept;

    bool Matches(const std::shared_ptr<const AeqSmoothStage>& s) const { return smooth == s; }
};

namespace AeqStages {
// The cut stage, or null with the error in res when the response is too short.
std::shared_ptr<const AeqCutStage> MakeCutStage(const AeqInputs& in, qint32 mode, int taps,
                                                AeqEngineResults& res);
std::shared_ptr<const AeqSmoothStage> MakeSmoothStage(
    const AeqInputs& in, const std::shared_ptr<const AeqCutStage>& cut);
std::shared_ptr<const AeqPhaseStage> MakePhaseStage(
    const AeqInputs& in, const std::shared_ptr<const AeqSmoothStage>& smooth);
}  // namespace AeqStages

}  // namespace Platform
