/*
 * Runs new samples through the engine with the cut and smoothing of the loaded correction, then
 * prepares the result for drawing. Engine output goes into a local result and local copies of the
 * parameters first, so both refusals return before listen or views is touched. After that the
 * order matters: phases become degrees, the after time axis is shifted, and only then are the
 * spans over stored and new curves taken and written to the verify ranges.
 */
#include "eqwizard/store/verification.h"

#include <algorithm>
#include <cmath>

#include "eqwizard/plotengine/plotaxes.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/results/aeqresults.h"
#include "eqwizard/shell/wizardlanguagetable.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/engine/aeqengine.h"
#include "platform/msgbox.h"

namespace ListenCurves {

namespace {

// 180 divided by pi: a phase of pi radians becomes 180 degrees.
constexpr double kDegrees = 57.2957795130823;
// Kind 2, the wrapped phase, is absent because the verify ranges hold no adjustable range for it.
constexpr qint16 kTimeKind = 0, kMagnKind = 1, kUnwrapKind = 3, kGroupDlyKind = 4;

void Message(const eqwizard::LanguageTable& language, const QString& text) {
    Platform::MsgBox(text, Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                     language.GetLangText(QStringLiteral("StrMainBtn_1")));
}

void ToDegrees(std::vector<double>& v) {
    for (double& d : v) d *= kDegrees;
}

// The unwrapped-phase view of the six verify curves: the extremes of every point, from 0
// outward, rounded out to whole 180-degree steps. Points that are not numbers are left out.
std::pair<double, double> UnwrapSpan(std::initializer_list<const std::vector<double>*> curves) {
    // Starting both at 0 keeps 0 inside the span: curves running from 10 to 400 give lo 0 and hi
    // 400.
    double lo = 0, hi = 0;
    for (const auto* c : curves)
        for (double v : *c) {
            // NaN would fail both comparisons anyway; the test matters for infinities, which would
            // otherwise become an extreme.
            if (!std::isfinite(v)) continue;
            if (hi < v) hi = v;
            if (lo > v) lo = v;
        }
    double yMin = 0, yMax = 0;
    // The upper extreme is passed first, but the lower limit comes back first.
    eqwizard::AeqResults::UnwrapRule(hi, lo, yMin, yMax);
    return {yMin, yMax};
}

}  // namespace

std::optional<VerifyResultArrays> ComputeVerify(Platform::AeqEngine& engine, PlotViewState& views,
                                                ListenState& listen,
                                                const std::vector<double>& samples,
                                                const eqwizard::LanguageTable& language) {
    // Without a stored correction there is nothing to compare with.
    if (!listen.ListenLoaded) {
        Message(language, language.GetLangText(QStringLiteral("StrVerifyNoAeq")));
        return std::nullopt;
    }
    // Copies, because the engine may adjust them; listen receives them only after the call
    // succeeds.
    Platform::IrCutParam cut = listen.ListenIrCutParams;
    Platform::SmoothParam magn = listen.ListenSmoothMagnParams,
                          phase = listen.ListenSmoothPhaseParams;
    VerifyResultArrays v;
    std::vector<double> smoothMagn, smoothPhase, smoothUnwrap, smoothGrpDly;
    if (engine.ComputeVerification(
            samples, listen.ListenAeqMode, cut, magn, phase, v.IrcAfterTimeLin, v.IrcAfterTimeLog,
            v.VerFreqAxisLin, v.VerFreqAxisLog, v.IrcAfterMagn, v.IrcAfterPhase,
            v.IrcAfterPhaseUnWr, v.IrcAfterGroupDly, v.IrcsAfterMagn, v.IrcsAfterPhase,
            v.IrcsAfterPhaseUnWr, v.IrcsAfterGroupDly, 48000) != Platform::kAeqOk) {
        Message(language, QStringLiteral("Error: 0 ") + engine.LastError());
        return std::nullopt;
    }
    listen.ListenIrCutParams = cut;
    listen.ListenSmoothMagnParams = magn;
    listen.ListenSmoothPhaseParams = phase;
    // Must run exactly once per array and before UnwrapSpan, whose 180-degree steps assume degrees
    // for stored and new curves alike.
    ToDegrees(v.IrcAfterPhase);
    ToDegrees(v.IrcAfterPhaseUnWr);
    ToDegrees(v.IrcsAfterPhase);
    ToDegrees(v.IrcsAfterPhaseUnWr);

    // The after IR is drawn on the stored cut time axis, later by the FIR's latency.
    const ListenResultArrays& l = listen.ListenResults;
    // Copied before shifting so that the stored axis keeps its own times.
    v.IrcAfterTimeAxis = l.IrcTimeAxis;
    if (listen.ListenCorrType == 0 || listen.ListenCorrType == 2)
        for (double& t : v.IrcAfterTimeAxis) t += listen.ListenFirLatency;

    // The front and back of an axis serve as its minimum and maximum, which holds only while time
    // axes ascend. An empty stored axis starts both at 0.
    double tMax = l.IrcTimeAxis.empty() ? 0 : l.IrcTimeAxis.back();
    double tMin = l.IrcTimeAxis.empty() ? 0 : l.IrcTimeAxis.front();
    const std::vector<double>& after = v.IrcAfterTimeAxis;
    // Widens the span to all three time axes. With a stored axis of -0.1 to 0.1 and a latency of
    // 0.02, the after axis ends at 0.12, so tMax becomes 0.12 while tMin stays -0.1.
    for (const std::vector<double>* axis : {&l.IrcEqTimeAxis, &after}) {
        if (axis->empty()) continue;
        tMax = std::max(tMax, axis->back());
        tMin = std::min(tMin, axis->front());
    }
    const auto [uLo, uHi] = UnwrapSpan({&l.IrcPhaseUnWr, &v.IrcAfterPhaseUnWr, &l.IrcsPhaseUnWr,
                                        &v.IrcsAfterPhaseUnWr, &l.IrcEqPhaseUnWr,
                                        &l.IrcsEqPhaseUnWr});
    // What "X to original" and the time kind's automatic range return to (a span too short to
    // draw leaves the one before).
    if (tMax - tMin >= PlotCore::MinXWidth(kTimeKind)) views.VerifyOriginalRanges = {tMin, tMax};
    // One pass for each of the three verify plots, which all start from the same ranges.
    for (int r = 0; r < 3; ++r) {
        PlotCore::SetRangeX(views.VerifyRangeTime[r], kTimeKind, tMin, tMax);
        PlotCore::SetRangeX(views.VerifyRangeMagn[r], kMagnKind, 10, 22000);
        PlotCore::SetRangeY(views.VerifyRangeMagn[r], kMagnKind, -15, 15);
        // The original limits follow only when SetRangeY reports success, so they stay paired with
        // a range that was really set.
        if (PlotCore::SetRangeY(views.VerifyRangeUnwrap[r], kUnwrapKind, uLo, uHi)) {
            views.VerifyRangeUnwrap[r].OrigYMin = uLo;
            views.VerifyRangeUnwrap[r].OrigYMax = uHi;
        }
        PlotCore::SetRangeY(views.VerifyRangeGroupDly[r], kGroupDlyKind, -10, 10);
        views.VerifyRangeGroupDly[r].OrigYMin = -10;
        views.VerifyRangeGroupDly[r].OrigYMax = 10;
    }
    return v;
}

}  // namespace ListenCurves
