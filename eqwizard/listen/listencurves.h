// eqwizard/listen/listencurves.h — module ListenCurves: the curves of the listen and verify
// page. ListenResultArrays holds a stored correction of a session (the listen traces, and the
// verify plot's "Before" and "Equalized" traces); VerifyResultArrays the verification measurement
// (the verify plot's "After" traces). Time axes in seconds, magnitudes in dB, phases in degrees,
// group delays in ms, frequencies in Hz. "Lin"/"Log": the array drawn on the linear or the
// logarithmic scale of the kind (amplitude on the time kind, the frequency axis otherwise).
#pragma once
#include <QtGlobal>
#include <span>
#include <vector>

struct ListenResultArrays {
    std::vector<double> IrcTimeLin, IrcTimeLog, IrcTimeAxis;
    std::vector<double> FreqAxisLin, FreqAxisLog;
    std::vector<double> IrcMagn, IrcPhase, IrcGroupDly, IrcPhaseUnWr;
    std::vector<double> IrcsMagn, IrcsPhase, IrcsGroupDly, IrcsPhaseUnWr;
    std::vector<double> EqFreqAxisLin, EqFreqAxisLog;
    std::vector<double> TargetMagn, PostEqMagn, TargetPostEqMagn;
    std::vector<double> AeqTimeLin, AeqTimeLog, AeqTimeAxis;
    std::vector<double> IrcEqTimeLin, IrcEqTimeLog, IrcEqTimeAxis;
    std::vector<double> AeqMagn, IrcEqMagn, IrcsEqMagn;
    std::vector<double> AeqPhase, IrcEqPhase, IrcsEqPhase;
    std::vector<double> AeqGroupDly, IrcEqGroupDly, IrcsEqGroupDly;
    std::vector<double> AeqPhaseUnWr, IrcEqPhaseUnWr, IrcsEqPhaseUnWr;
};

struct VerifyResultArrays {
    std::vector<double> VerFreqAxisLog, VerFreqAxisLin;
    std::vector<double> IrcAfterMagn, IrcsAfterMagn;
    std::vector<double> IrcAfterPhase, IrcsAfterPhase;
    std::vector<double> IrcAfterPhaseUnWr, IrcsAfterPhaseUnWr;
    std::vector<double> IrcAfterGroupDly, IrcsAfterGroupDly;
    std::vector<double> IrcAfterTimeAxis, IrcAfterTimeLin, IrcAfterTimeLog;
};

namespace ListenCurves {

// No curves: every array one element of value 0 (no trace has two X values), as at start-up and
// after the page's reset.
ListenResultArrays EmptyListenCurves();
VerifyResultArrays EmptyVerifyCurves();

// One time trace: its axis and its levels on the linear and the logarithmic scale.
struct TimeTrace {
    const std::vector<double>& Axis;
    const std::vector<double>& Lin;
    const std::vector<double>& Log;
};
// Time trace t of a review plot: 0 the stored cut response of `stored`, 1 `second` (the plot's
// own), 2 the stored equalized response, at the scale lin picks; false for any other t.
bool ReviewTimeTrace(const ListenResultArrays& stored, qint16 t, bool lin, const TimeTrace& second,
                     std::span<const double>& x, std::span<const double>& y);

}  // namespace ListenCurves
