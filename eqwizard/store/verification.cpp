#include "eqwizard/store/verification.h"

#include <algorithm>
#include <cmath>

#include "eqwizard/plotengine/modaeqplotcalcolate.h"
#include "eqwizard/plotengine/plotaxes.h"
#include "eqwizard/shell/modlanguage.h"
#include "eqwizard/store/listenloader.h"
#include "platform/aeq/aeqengine.h"
#include "platform/msgbox.h"

namespace ModAEQListen {

std::vector<double> VerifyIr;

namespace {

constexpr double kDegrees = 57.2957795130823;
constexpr qint16 kTimeKind = 0, kMagnKind = 1, kUnwrapKind = 3, kGroupDlyKind = 4;

void Message(const QString& text) {
    Platform::MsgBox(text, Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                     eqwizard::ModLanguage::GetLangText(QStringLiteral("StrMainBtn_1")));
}

void ToDegrees(std::vector<double>& v) {
    for (double& d : v) d *= kDegrees;
}

// The extremes of the curves, widened outward to multiples of 180 degrees.
std::pair<double, double> UnwrapSpan(std::initializer_list<const std::vector<double>*> curves) {
    double lo = 0, hi = 0;
    bool any = false;
    for (const auto* c : curves)
        for (double v : *c) {
            if (!std::isfinite(v)) continue;
            lo = any ? std::min(lo, v) : v;
            hi = any ? std::max(hi, v) : v;
            any = true;
        }
    lo = 180.0 * std::floor(lo / 180.0);
    hi = 180.0 * std::ceil(hi / 180.0);
    if (hi - lo < 360.0) hi = lo + 360.0;
    return {lo, hi};
}

}  // namespace

bool ComputeVerify(Platform::AeqEngine& engine, const std::vector<double>& samples) {
    // Without a stored correction there is nothing to compare with.
    if (!ListenLoaded) {
        Message(eqwizard::ModLanguage::GetLangText(QStringLiteral("StrVerifyNoAeq")));
        return false;
    }
    Platform::IrCutParam cut = ListenIrCutParams;
    Platform::SmoothParam magn = ListenSmoothMagnParams, phase = ListenSmoothPhaseParams;
    VerifyResultArrays v;
    std::vector<double> smoothMagn, smoothPhase, smoothUnwrap, smoothGrpDly;
    if (engine.ComputeVerification(samples, ListenAeqMode, cut, magn, phase, v.IrcAfterTimeLin,
                                   v.IrcAfterTimeLog, v.VerFreqAxisLin, v.VerFreqAxisLog,
                                   v.IrcAfterMagn, v.IrcAfterPhase, v.IrcAfterPhaseUnWr,
                                   v.IrcAfterGroupDly, v.IrcsAfterMagn, v.IrcsAfterPhase,
                                   v.IrcsAfterPhaseUnWr, v.IrcsAfterGroupDly,
                                   48000) != Platform::kAeqOk) {
        Message(QStringLiteral("Error: 0 ") + engine.LastError());
        return false;
    }
    ListenIrCutParams = cut;
    ListenSmoothMagnParams = magn;
    ListenSmoothPhaseParams = phase;
    ToDegrees(v.IrcAfterPhase);
    ToDegrees(v.IrcAfterPhaseUnWr);
    ToDegrees(v.IrcsAfterPhase);
    ToDegrees(v.IrcsAfterPhaseUnWr);

    // The after IR is drawn on the stored cut time axis, later by the FIR's latency.
    const ListenResultArrays& l = ListenResults;
    v.IrcAfterTimeAxis = l.IrcTimeAxis;
    if (ListenCorrType == 0 || ListenCorrType == 2)
        for (double& t : v.IrcAfterTimeAxis) t += ListenFirLatency;

    double tMax = l.IrcTimeAxis.empty() ? 0 : l.IrcTimeAxis.back();
    double tMin = l.IrcTimeAxis.empty() ? 0 : l.IrcTimeAxis.front();
    const std::vector<double>& after = v.IrcAfterTimeAxis;
    for (const std::vector<double>* axis : {&l.IrcEqTimeAxis, &after}) {
        if (axis->empty()) continue;
        tMax = std::max(tMax, axis->back());
        tMin = std::min(tMin, axis->front());
    }
    namespace PC = ModAEQPlotCalcolate;
    const auto [uLo, uHi] = UnwrapSpan({&v.IrcAfterPhaseUnWr, &v.IrcsAfterPhaseUnWr,
                                        &l.IrcPhaseUnWr, &l.IrcsPhaseUnWr, &l.IrcEqPhaseUnWr,
                                        &l.IrcsEqPhaseUnWr});
    for (int r = 0; r < 3; ++r) {
        PlotCore::SetRangeX(PC::VerifyRangeTime[r], kTimeKind, tMin, tMax);
        PlotCore::SetRangeX(PC::VerifyRangeMagn[r], kMagnKind, 10, 22000);
        PlotCore::SetRangeY(PC::VerifyRangeMagn[r], kMagnKind, -15, 15);
        if (PlotCore::SetRangeY(PC::VerifyRangeUnwrap[r], kUnwrapKind, uLo, uHi)) {
            PC::VerifyRangeUnwrap[r].OrigYMin = uLo;
            PC::VerifyRangeUnwrap[r].OrigYMax = uHi;
        }
        PlotCore::SetRangeY(PC::VerifyRangeGroupDly[r], kGroupDlyKind, -10, 10);
        PC::VerifyRangeGroupDly[r].OrigYMin = -10;
        PC::VerifyRangeGroupDly[r].OrigYMax = 10;
    }
    VerifyResults = std::move(v);
    return true;
}

}  // namespace ModAEQListen
