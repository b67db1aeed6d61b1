// eqwizard/listen/listencurves.cpp — the empty listen and verify curves, the review time traces.
#include "eqwizard/listen/listencurves.h"

#include <initializer_list>

namespace ListenCurves {

// Addresses the members by pointer and gives each one zero, so a vector added to
// ListenResultArrays stays at length 0 until its address joins this list as well.
ListenResultArrays EmptyListenCurves() {
    ListenResultArrays l;
    for (std::vector<double>* v :
         {&l.IrcTimeLin,     &l.IrcTimeLog,       &l.IrcTimeAxis,    &l.FreqAxisLin,
          &l.FreqAxisLog,    &l.IrcMagn,          &l.IrcPhase,       &l.IrcGroupDly,
          &l.IrcPhaseUnWr,   &l.IrcsMagn,         &l.IrcsPhase,      &l.IrcsGroupDly,
          &l.IrcsPhaseUnWr,  &l.EqFreqAxisLin,    &l.EqFreqAxisLog,  &l.TargetMagn,
          &l.PostEqMagn,     &l.TargetPostEqMagn, &l.AeqTimeLin,     &l.AeqTimeLog,
          &l.AeqTimeAxis,    &l.IrcEqTimeLin,     &l.IrcEqTimeLog,   &l.IrcEqTimeAxis,
          &l.AeqMagn,        &l.IrcEqMagn,        &l.IrcsEqMagn,     &l.AeqPhase,
          &l.IrcEqPhase,     &l.IrcsEqPhase,      &l.AeqGroupDly,    &l.IrcEqGroupDly,
          &l.IrcsEqGroupDly, &l.AeqPhaseUnWr,     &l.IrcEqPhaseUnWr, &l.IrcsEqPhaseUnWr})
        v->assign(1, 0.0);
    return l;
}

// Same scheme for the thirteen "After" arrays; axes and levels all end up with equal length 1.
VerifyResultArrays EmptyVerifyCurves() {
    VerifyResultArrays r;
    for (std::vector<double>* v :
         {&r.VerFreqAxisLog, &r.VerFreqAxisLin, &r.IrcAfterMagn, &r.IrcsAfterMagn, &r.IrcAfterPhase,
          &r.IrcsAfterPhase, &r.IrcAfterPhaseUnWr, &r.IrcsAfterPhaseUnWr, &r.IrcAfterGroupDly,
          &r.IrcsAfterGroupDly, &r.IrcAfterTimeAxis, &r.IrcAfterTimeLin, &r.IrcAfterTimeLog})
        v->assign(1, 0.0);
    return r;
}

// x and y become views into the vectors of stored or second, so those must outlive the spans and
// must not be resized while the spans are in use. On false both spans keep what they held.
bool ReviewTimeTrace(const ListenResultArrays& stored, qint16 t, bool lin, const TimeTrace& second,
                     std::span<const double>& x, std::span<const double>& y) {
    const ListenResultArrays& c = stored;
    // TimeTrace holds references, so building the table copies no samples.
    const TimeTrace traces[3] = {{c.IrcTimeAxis, c.IrcTimeLin, c.IrcTimeLog},
                                 second,
                                 {c.IrcEqTimeAxis, c.IrcEqTimeLin, c.IrcEqTimeLog}};
    // Checked before the table is indexed; t = 3, for instance, would read past its end.
    if (t < 0 || t > 2) return false;
    const TimeTrace& tr = traces[t];
    x = tr.Axis;
    y = lin ? tr.Lin : tr.Log;
    return true;
}

}  // namespace ListenCurves
