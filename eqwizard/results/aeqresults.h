// eqwizard/results/aeqresults.h — AeqResults, the wizard's store of the latest engine results
// beyond the curves the plots draw (those live in PlotShared::AeqResultCurves), and
// the intake that copies a delivered computation into both.
#pragma once
#include <QtGlobal>
#include <array>
#include <vector>

#include "eqwizard/plotengine/plotaxes.h"
#include "eqwizard/widgets/gridrow.h"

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

// Phases as the engine delivered them (radians), kept for the stored AEQ.
extern std::vector<double> IrCPhaseRad, IrCSPhaseRad, AeqPhaseRad, IrCEqPhaseRad, IrCSEqPhaseRad;
extern std::vector<double> AeqFirTaps;
extern std::vector<qint32> AeqIirFreq, AeqIirGainCode, AeqIirQCode;
extern std::vector<double> MagnCorrPtFreq, MagnCorrPtAmount, MagnCorrPtWidth;
extern std::vector<double> PhaseCorrPtFreq, PhaseCorrPtAmount, PhaseCorrPtWidth;

extern qint32 IrPeakIndex;
extern double AutoCutStart0, AutoCutStop0, AutoCutStart1, AutoCutStop1, AutoTaperPercent;
extern double AeqLatencyMs, AeqLatencySamples;
// What the engine found: the measurement's noise (dB re its largest sample, -200 when none was
// found), how many samples it was read from and whether they were the decay's tail (else those
// before the direct sound); the band the loudspeaker plays (Hz), outside which nothing is
// lifted; up to which frequency the FIR corrects the phase (0: minimum phase); whether the IIR
// sections alone could not bring the response closer to the target.
extern double NoiseDb;
extern qint32 NoiseSamples;
extern bool NoiseFromTail;
extern double PlaysFromHz, PlaysToHz, PhaseCorrUpToHz;
extern bool IirNoHelp;
// True while the latest IIR result holds nothing that helps: the engine said so, or every
// section is 0 dB. Such a result is shown as such and uploads no filter.
bool IirCannotHelp();
// False while the latest AEQ result holds no taps (FIR) or no sections (IIR) for the current
// correction type; upload and store refuse such a family.
extern bool FirResultValid, IirResultValid;

// Extremes of the unwrapped-phase and group-delay traces, by trace number 0..5 (the magnitude
// ones are PlotShared::TraceMaxDb / TraceMinDb).
extern std::array<double, 6> UnwrapTraceMax, UnwrapTraceMin, GrpDlyTraceMax, GrpDlyTraceMin;

// Ranges of the measure plots (PlotIndex 0..2) and their start time range.
extern std::array<PlotCore::RangeRecord, 3> MeasTimeRange, MeasMagnRange, MeasUnwrapRange,
    MeasGroupDlyRange;
extern std::array<double, 2> MeasTimeOriginal;

// Rows the correction grids show while automatic points are on (10 rows each).
extern GridRows MagnCorrAutoRows, PhaseCorrAutoRows;
extern qint16 MagnCorrAutoRowsOn, PhaseCorrAutoRowsOn;

// Traces waiting for the deferred refresh; -1 set, 0 clear.
struct PendingTraceFlags {
    qint16 NewIr = 0, NewIrCut = 0, NewIrCutSm = 0, NewIrCutWin = 0, NewTarget = 0,
           NewPostEq = 0, NewTargetPostEq = 0, NewAeq = 0, NewIir = 0;
};
extern PendingTraceFlags Pending;
extern qint16 IrCutWindowDragged;  // set by a cut-window drag on a design plot
extern bool PlotsReadoutReady;
extern bool AeqStoredFlag;

// What the window still has to do for one intake.
struct IntakeActions {
    bool NewIr = false;             // reset histories of the design and measure plots
    bool ShowAutoCutWindow = false;  // taper display and window trace from the automatic window
    bool LatencyText = false;        // TextLatency may need AeqLatencyMs
    bool MagnRangeTexts = false;     // TextFreqMinMax 0/1 and the magnitude range lines
    bool PhaseRangeTexts = false;    // TextFreqMinMax 2/3 and the phase range lines
    bool MagnPoints = false;         // MagnCorrAutoRows were refilled
    bool PhasePoints = false;        // PhaseCorrAutoRows were refilled
};

// Copies every family the result reports ready into the store, in the fixed order, with the
// phase conversion, the extremes and the range resets; params is the wizard's parameter set,
// whose correction objects get the engine's automatic ranges.
IntakeActions TakeResults(const Platform::AeqEngineResults& r, Platform::AeqParamSet& params);

// Rebuilds the cut-window trace (PlotShared WinTime/WinShape) from start..stop seconds
// around the reference sample peakIndex (48 kHz) with taperPercent tapers: the one routine the
// result intake and the design page's IR window draw the window with. False (nothing changed)
// for a window whose stop lies before its start or that cannot be sized.
bool BuildCutWindow(float start, float stop, qint32 taperPercent, qint32 peakIndex);
// Shapes the all-ones window w in place: ends 0, raised-cosine edges over taper % of before and
// after samples.
void TukeyWin(std::vector<double>& w, qint32 before, qint32 after, qint32 taperPercent);

// Y ranges of the unwrapped-phase and group-delay views of the design and measure plots from the
// extremes (the Adapt button); the Range* forms also set the restore range.
void CheckMinMaxPlotUnWrap();
void RangeUnwrapMeas();
void CheckMinMaxPlotGroupDly();
void RangeGrpDlyMeas();
// The rounding rules: outward to multiples of 180 degrees or 10 ms.
void UnwrapRule(double hi, double lo, double& yMin, double& yMax);
void GroupDelayRule(double hi, double lo, double& yMin, double& yMax);

// The start-up fill of the store and the plot store: one zero per array, the IR-S slots.
void InitialFill();
void ResetState();

}  // namespace eqwizard::AeqResults
