// eqwizard/results/aeqresults.h — AeqResults: the latest computation's kept values as one
// object (DesignResult, beyond the curves the plots draw, which live in the window's
// PlotViewState), the intake that copies a delivered computation into both, and the
// range state of the phase views.
#pragma once
#include <QtGlobal>
#include <array>
#include <vector>

#include "eqwizard/plotengine/plotaxes.h"
#include "eqwizard/widgets/gridrow.h"

struct PlotViewState;

namespace Platform {
struct AeqEngineResults;
class AeqParamSet;
}  // namespace Platform

namespace eqwizard::AeqResults {

inline constexpr double kRadToDeg = 57.29577951308230155;
inline constexpr double kSampleRate = 48000;
// Points outside this band (Hz, both ends counted) change no extremes slot.
inline constexpr double kExtremesLowHz = 10;
inline constexpr double kExtremesHighHz = 22000;

// The automatic cut window the engine found for a response: its edges (s) for the magnitude
// correction (AEQ mode 0) and for the magnitude and phase correction (mode 1), its taper (%) and
// the reference sample (48 kHz) the edges are measured from.
struct AutoCutWindow {
    double MagnStart = 0, MagnStop = 0, MagnPhaseStart = 0, MagnPhaseStop = 0, TaperPercent = 0;
    qint32 PeakIndex = 0;
};

// Designed IIR sections, one entry per section: frequency (Hz), gain code and Q code.
struct IirSections {
    std::vector<qint32> Freq, GainCode, QCode;
};

// The automatic correction points of one kind: frequency (Hz), amount (0..1), width (octaves).
struct CorrPoints {
    std::vector<double> Freq, Amount, Width;
};

// What the wizard keeps of the latest computation beyond the curves the plots draw. One object,
// held by the window that takes the engine's results; TakeResults updates it family by family.
struct DesignResult {
    // Phases as the engine delivered them (radians), kept for the stored AEQ.
    std::vector<double> IrCPhaseRad, IrCSPhaseRad, AeqPhaseRad, IrCEqPhaseRad, IrCSEqPhaseRad;
    std::vector<double> AeqFirTaps{0.0};
    IirSections Iir;
    CorrPoints MagnPoints, PhasePoints;
    AutoCutWindow AutoCut;
    double AeqLatencyMs = 0, AeqLatencySamples = 0;
    // What the engine found: the measurement's noise (dB re its largest sample, -200 when none
    // was found), how many samples it was read from and whether they were the decay's tail (else
    // those before the direct sound); the band the loudspeaker plays (Hz), outside which nothing
    // is lifted; up to which frequency the FIR corrects the phase (0: minimum phase); whether
    // the IIR sections alone could not bring the response closer to the target.
    double NoiseDb = -200;
    qint32 NoiseSamples = 0;
    bool NoiseFromTail = false;
    double PlaysFromHz = 20, PlaysToHz = 20000, PhaseCorrUpToHz = 0;
    bool IirNoHelp = false;
    // False while the result holds no taps (FIR) or no sections (IIR) for the current
    // correction type; upload and store refuse such a family.
    bool FirResultValid = false, IirResultValid = false;

    // True while the IIR result holds nothing that helps: the engine said so, or every section
    // is 0 dB. Such a result is shown as such and uploads no filter.
    bool IirCannotHelp() const;
};

// Traces waiting for the deferred refresh; -1 set, 0 clear.
struct PendingTraceFlags {
    qint16 NewIr = 0, NewIrCut = 0, NewIrCutSm = 0, NewIrCutWin = 0, NewTarget = 0,
           NewPostEq = 0, NewTargetPostEq = 0, NewAeq = 0, NewIir = 0;
};

// What the window still has to do for one intake.
struct IntakeActions {
    bool NewIr = false;             // reset histories of the design and measure plots
    bool ShowAutoCutWindow = false;  // taper display and window trace from the automatic window
    bool LatencyText = false;        // TextLatency may need the result's AeqLatencyMs
    bool MagnRangeTexts = false;     // TextFreqMinMax 0/1 and the magnitude range lines
    bool PhaseRangeTexts = false;    // TextFreqMinMax 2/3 and the phase range lines
    bool MagnPoints = false;         // the magnitude points were refilled
    bool PhasePoints = false;        // the phase points were refilled
};

// Copies every family the result reports ready into latest and the plots' curve store, in the
// fixed order, with the phase conversion, the extremes and the range resets, and marks its traces
// in pending; a family not ready keeps what latest held. params is the wizard's parameter set,
// whose correction objects get the engine's automatic ranges.
IntakeActions TakeResults(const Platform::AeqEngineResults& r, Platform::AeqParamSet& params,
                          DesignResult& latest, PlotViewState& views, PendingTraceFlags& pending);

// Rebuilds the cut-window trace (WinTime/WinShape of views' curves) from start..stop seconds
// around the reference sample peakIndex (48 kHz) with taperPercent tapers: the one routine the
// result intake and the design page's IR window draw the window with. False (nothing changed)
// for a window whose stop lies before its start or that cannot be sized.
bool BuildCutWindow(PlotViewState& views, float start, float stop, qint32 taperPercent,
                    qint32 peakIndex);
// Shapes the all-ones window w in place: ends 0, raised-cosine edges over taper % of before and
// after samples.
void TukeyWin(std::vector<double>& w, qint32 before, qint32 after, qint32 taperPercent);

// Y ranges of the unwrapped-phase and group-delay views of the design and measure plots from the
// extremes (the Adapt button); the Range* forms also set the restore range.
void CheckMinMaxPlotUnWrap(PlotViewState& views);
void RangeUnwrapMeas(PlotViewState& views);
void CheckMinMaxPlotGroupDly(PlotViewState& views);
void RangeGrpDlyMeas(PlotViewState& views);
// The rounding rules: outward to multiples of 180 degrees or 10 ms.
void UnwrapRule(double hi, double lo, double& yMin, double& yMax);
void GroupDelayRule(double hi, double lo, double& yMin, double& yMax);

// The start-up fill of the plot store: one zero per array, the IR-S slots.
void InitialFill(PlotViewState& views);

}  // namespace eqwizard::AeqResults
