/*
 * Takes the finished results of the correction engine into the plot's curve arrays and the latest
 * design, and derives axis ranges from them. TakeResults works through the stages in order, from
 * impulse response to finished correction; later stages use frequency axes stored by earlier ones.
 * While copying, it keeps the highest and lowest value of most traces in numbered slots, which the
 * unwrap and group delay range functions later turn into round axis limits. Pending flags are
 * raised to -1, and the returned actions tell the caller which texts, points and windows to
 * refresh. InitialFill supplies the state before any result exists.
 */
#include "eqwizard/results/aeqresults.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/plotengine/plotshared.h"

namespace eqwizard::AeqResults {

using PlotCore::RangeRecord;

namespace {

// The automatic correction bands kept: ten at most.
constexpr int kAutoBands = 10;

void Copy(const std::vector<double>& from, std::vector<double>& to) { to = from; }

// The engine delivers radians, the plots show degrees.
void CopyDeg(const std::vector<double>& from, std::vector<double>& to) {
    to.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) to[i] = from[i] * kRadToDeg;
}

// A slot pair of an extremes table.
struct Slot {
    double* Max;
    double* Min;
    // Start values written before the scan; a trace with no point in the counted band keeps them.
    double Max0, Min0;
};

// Copies (optionally in degrees) and keeps the slot's extremes over the points whose frequency
// on axis lies within the counted band. Values beyond the axis count nowhere.
void CopyWithExtremes(const std::vector<double>& from, std::vector<double>& to, bool deg,
                      const std::vector<double>& axis, const Slot& s) {
    if (deg) CopyDeg(from, to);
    else Copy(from, to);
    *s.Max = s.Max0;
    *s.Min = s.Min0;
    const std::size_t n = std::min(to.size(), axis.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (axis[i] < kExtremesLowHz || axis[i] > kExtremesHighHz) continue;
        // Both tests run for every point, as the first counted point may have to set both
        // extremes. Starting from -20 and 20, the values 3 and 5 end as maximum 5 and minimum 3.
        if (*s.Max < to[i]) *s.Max = to[i];
        if (*s.Min > to[i]) *s.Min = to[i];
    }
}

// Maximum starts below minimum, so ordinary levels replace both. A trace that stays above 20 dB
// still reports 20 as its minimum, and one below -20 dB reports -20 as its maximum.
Slot MagnSlot(PlotViewState& v, int i) {
    return {&v.TraceMaxDb[std::size_t(i)], &v.TraceMinDb[std::size_t(i)], -20, 20};
}
// Starting both at 0 means the extremes always enclose zero.
Slot UnwrapSlot(PlotViewState& v, int i) {
    return {&v.UnwrapTraceMax[std::size_t(i)], &v.UnwrapTraceMin[std::size_t(i)], 0, 0};
}
// Reversed start values, as for magnitude, but 30 either way.
Slot GrpDlySlot(PlotViewState& v, int i) {
    return {&v.GrpDlyTraceMax[std::size_t(i)], &v.GrpDlyTraceMin[std::size_t(i)], -30, 30};
}

// The point arrays hold bands 0..n (n at most 9).
void TakePoints(const Platform::CorrParam& result, CorrPoints& points) {
    // BandUpper is the last index, not a count. A value of -1 leaves all three arrays empty.
    const qint32 n = std::min(result.BandUpper(), kAutoBands - 1);
    std::vector<double>& freq = points.Freq;
    std::vector<double>& amount = points.Amount;
    std::vector<double>& width = points.Width;
    freq.assign(std::size_t(n + 1), 0.0);
    amount.assign(std::size_t(n + 1), 0.0);
    width.assign(std::size_t(n + 1), 0.0);
    for (qint32 i = 0; i <= n; ++i) {
        const auto p = result.Band(i);
        // A band without data keeps its zeros, so the array index still equals the band number.
        if (!p) continue;
        freq[std::size_t(i)] = p->Frequency;
        amount[std::size_t(i)] = p->Amount;
        width[std::size_t(i)] = p->Bandwidth;
    }
}

void ResetTimeRanges(std::array<RangeRecord, 3>& ranges, double t0, double t1) {
    for (RangeRecord& r : ranges) {
        r.XMin = t0;
        r.XMax = t1;
    }
}

void ResetMagnRanges(std::array<RangeRecord, 3>& ranges) {
    for (RangeRecord& r : ranges) {
        r.XMin = 10;
        r.XMax = 22000;
        r.YMin = -15;
        r.YMax = 15;
    }
}

}  // namespace

// Each block runs only if its stage is ready, so curves of the other stages keep what an earlier
// call stored. params is also written to: automatic frequency limits found by the engine are put
// back into it. The function only raises pending flags and does not clear them.
IntakeActions TakeResults(const Platform::AeqEngineResults& r, Platform::AeqParamSet& params,
                          DesignResult& latest, PlotViewState& views, PendingTraceFlags& pending) {
    IntakeActions act;
    DesignResult& d = latest;
    auto& c = views.AeqResultCurves;
    const bool autoWindow = params.IrCut && params.IrCut->AutoWindow;

    if (r.IrReady) {
        pending.NewIr = -1;
        act.NewIr = true;
        d.NoiseDb = r.NoiseDb;
        d.NoiseSamples = r.NoiseSamples;
        d.NoiseFromTail = r.NoiseFromTail;
        Copy(r.IrTime, c.IrTime);
        // An empty response gives the range 0 to 0, which must not be read through front() or
        // back().
        const double t0 = c.IrTime.empty() ? 0 : c.IrTime.front();
        const double t1 = c.IrTime.empty() ? 0 : c.IrTime.back();
        views.IrFirstTime = t0;
        views.IrLastTime = t1;
        ResetTimeRanges(views.TimeRanges, t0, t1);
        views.MeasTimeOriginal = {t0, t1};
        ResetTimeRanges(views.MeasTimeRange, t0, t1);
        Copy(r.IrAmpLin, c.IrLin);
        Copy(r.IrAmpLog, c.IrDb);
        // The frequency axis has to be in place before the magnitude, unwrap and group delay
        // copies below, which use it to pick the points for their extremes.
        Copy(r.IrFreqLin, c.FreqIrLin);
        Copy(r.IrFreqLog, c.FreqIrLog);
        CopyWithExtremes(r.IrMagn, c.MagnIr, false, c.FreqIrLin, MagnSlot(views, 0));
        ResetMagnRanges(views.MagnRanges);
        ResetMagnRanges(views.MeasMagnRange);
        CopyDeg(r.IrPhase, c.PhaseIr);
        CopyWithExtremes(r.IrUnwrap, c.UnwrapIr, true, c.FreqIrLin, UnwrapSlot(views, 0));
        CopyWithExtremes(r.IrGrpDly, c.GroupDlyIr, false, c.FreqIrLin, GrpDlySlot(views, 0));
        const Platform::IrCutParam& w = r.CutWindowResult;
        // Stored even when the window is set by hand, because the peak index is needed for the
        // manual window further down, possibly in a later call.
        d.AutoCut = {w.AutoStart0, w.AutoStop0, w.AutoStart1, w.AutoStop1, double(w.AutoTaper),
                     r.IrPeakIndex};
        if (autoWindow) {
            // A nonzero mode uses the second pair of cut times, mode 0 the first.
            const bool mode1 = params.AeqMode != 0;
            views.IrCutStart = mode1 ? d.AutoCut.MagnPhaseStart : d.AutoCut.MagnStart;
            views.IrCutStop = mode1 ? d.AutoCut.MagnPhaseStop : d.AutoCut.MagnStop;
            // Sample index to seconds: at 48 kHz, index 4800 is 0.1 s.
            views.IrRefTime = d.AutoCut.PeakIndex / kSampleRate;
            act.ShowAutoCutWindow = true;
        }
    }

    if (r.IrCReady) {
        pending.NewIrCut = -1;
        pending.NewIrCutWin = -1;
        Copy(r.IrCTime, c.IrcTime);
        Copy(r.IrCAmpLin, c.IrcLin);
        Copy(r.IrCAmpLog, c.IrcDb);
        // The target, post-EQ and correction blocks below all take their axis from this array, so
        // this stage has to have been stored before them.
        Copy(r.ResultFreqLin, c.FreqEqLin);
        Copy(r.ResultFreqLog, c.FreqEqLog);
        Copy(r.IrCFreqLin, c.FreqIrcLin);
        Copy(r.IrCFreqLog, c.FreqIrcLog);
        CopyWithExtremes(r.IrCMagn, c.MagnIrc, false, c.FreqIrcLin, MagnSlot(views, 1));
        // The phase is kept twice, in radians with the design and in degrees for the plot.
        Copy(r.IrCPhase, d.IrCPhaseRad);
        CopyDeg(r.IrCPhase, c.PhaseIrc);
        CopyWithExtremes(r.IrCUnwrap, c.UnwrapIrc, true, c.FreqIrcLin, UnwrapSlot(views, 1));
        CopyWithExtremes(r.IrCGrpDly, c.GroupDlyIrc, false, c.FreqIrcLin, GrpDlySlot(views, 1));
    }

    if (r.IrCSReady) {
        pending.NewIrCutSm = -1;
        // The smoothed curves have no axis of their own and share that of the cut response. They
        // use slot 3; slot 2 is not filled by this function.
        CopyWithExtremes(r.IrCSMagn, c.MagnIrcs, false, c.FreqIrcLin, MagnSlot(views, 3));
        Copy(r.IrCSPhase, d.IrCSPhaseRad);
        CopyDeg(r.IrCSPhase, c.PhaseIrcs);
        CopyWithExtremes(r.IrCSUnwrap, c.UnwrapIrcs, true, c.FreqIrcLin, UnwrapSlot(views, 3));
        CopyWithExtremes(r.IrCSGrpDly, c.GroupDlyIrcs, false, c.FreqIrcLin, GrpDlySlot(views, 3));
    }

    // The flag may have been raised just above or still be pending from an earlier call. With an
    // automatic window this is skipped, since the times then come from the automatic cut.
    if (pending.NewIrCutWin && !autoWindow) {
        const Platform::IrCutParam& w = r.CutWindowResult;
        const bool mode1 = params.AeqMode != 0;
        views.IrCutStart = mode1 ? w.Start1 : w.Start0;
        views.IrCutStop = mode1 ? w.Stop1 : w.Stop0;
        views.IrRefTime = d.AutoCut.PeakIndex / kSampleRate;
        BuildCutWindow(views, float(views.IrCutStart), float(views.IrCutStop),
                       params.IrCut ? params.IrCut->Taper : 0, d.AutoCut.PeakIndex);
    }

    if (r.TargetReady) {
        pending.NewTarget = -1;
        CopyWithExtremes(r.TargetMagn, c.MagnTarget, false, c.FreqEqLin, MagnSlot(views, 4));
    }
    if (r.PostEqReady) {
        pending.NewPostEq = -1;
        CopyWithExtremes(r.PostEqMagn, c.MagnPostEq, false, c.FreqEqLin, MagnSlot(views, 7));
    }
    if (r.TargetPostEqReady) {
        pending.NewTargetPostEq = -1;
        CopyWithExtremes(r.TargetPostEqMagn, c.MagnTargetPostEq, false, c.FreqEqLin,
                         MagnSlot(views, 8));
    }

    if (r.AeqReady) {
        pending.NewAeq = -1;
        // 0 is FIR only, 1 IIR only and 2 both.
        const qint32 type = params.CorrType;
        const bool fir = type == 0 || type == 2;
        const bool iir = type == 1 || type == 2;
        if (fir) {
            d.AeqFirTaps = r.AeqFirTaps;
            d.FirResultValid = !d.AeqFirTaps.empty();
        } else {
            // Only the flag is cleared; the old taps stay, so readers must check the flag first.
            d.FirResultValid = false;
        }
        if (iir) {
            d.Iir = {r.AeqIirFreq, r.AeqIirGainCode, r.AeqIirQCode};
            // The three arrays are read side by side by band index, so unequal lengths make the
            // result invalid.
            d.IirResultValid = !d.Iir.Freq.empty() && d.Iir.GainCode.size() == d.Iir.Freq.size() &&
                               d.Iir.QCode.size() == d.Iir.Freq.size();
            pending.NewIir = -1;
        } else {
            d.IirResultValid = false;
        }
        d.AeqLatencyMs = r.AeqLatencyMs;
        d.AeqLatencySamples = r.AeqLatencySamples;
        d.PlaysFromHz = r.PlaysFromHz;
        d.PlaysToHz = r.PlaysToHz;
        d.PhaseCorrUpToHz = r.PhaseCorrUpToHz;
        d.IirNoHelp = r.IirNoHelp;
        const bool phaseOn = params.PhaseCorr && params.PhaseCorr->Enabled;
        // The latency text needs refreshing when the latency is automatic, or when phase
        // correction is off and the filter is minimum or linear phase.
        if (params.Fir && (params.Fir->AutoLatency ||
                           (!phaseOn && (params.Fir->MinimumPhase || params.Fir->LinearPhase))))
            act.LatencyText = true;

        const std::vector<double>& f = c.FreqEqLin;
        Copy(r.AeqTime, c.AeqTime);
        Copy(r.AeqAmpLin, c.AeqLin);
        Copy(r.AeqAmpLog, c.AeqDb);
        CopyWithExtremes(r.AeqMagn, c.MagnAeq, false, f, MagnSlot(views, 5));
        Copy(r.AeqPhase, d.AeqPhaseRad);
        CopyDeg(r.AeqPhase, c.PhaseAeq);
        // Slot numbers differ between the tables: the target occupies magnitude slot 4, so the
        // correction is slot 5 there but slot 4 for unwrap and group delay.
        CopyWithExtremes(r.AeqUnwrap, c.UnwrapAeq, true, f, UnwrapSlot(views, 4));
        CopyWithExtremes(r.AeqGrpDly, c.GroupDlyAeq, false, f, GrpDlySlot(views, 4));
        Copy(r.IrCEqTime, c.IrcEqTime);
        Copy(r.IrCEqAmpLin, c.IrcEqLin);
        Copy(r.IrCEqAmpLog, c.IrcEqDb);
        CopyWithExtremes(r.IrCEqMagn, c.MagnIrcEq, false, f, MagnSlot(views, 6));
        Copy(r.IrCEqPhase, d.IrCEqPhaseRad);
        CopyDeg(r.IrCEqPhase, c.PhaseIrcEq);
        CopyWithExtremes(r.IrCEqUnwrap, c.UnwrapIrcEq, true, f, UnwrapSlot(views, 5));
        CopyWithExtremes(r.IrCEqGrpDly, c.GroupDlyIrcEq, false, f, GrpDlySlot(views, 5));
        CopyWithExtremes(r.IrCSEqMagn, c.MagnIrcsEq, false, f, MagnSlot(views, 9));
        Copy(r.IrCSEqPhase, d.IrCSEqPhaseRad);
        CopyDeg(r.IrCSEqPhase, c.PhaseIrcsEq);
        // These two are copied without extremes, so they do not influence the unwrap and group
        // delay axes.
        CopyDeg(r.IrCSEqUnwrap, c.UnwrapIrcsEq);
        Copy(r.IrCSEqGrpDly, c.GroupDlyIrcsEq);

        // Automatic limits are written back only if automatic range is on; limits the user entered
        // are left alone.
        if (params.MagnCorr && params.MagnCorr->AutoRange) {
            params.MagnCorr->AutoMinFreq = r.MagnCorrResult.AutoMinFreq;
            params.MagnCorr->AutoMaxFreq = r.MagnCorrResult.AutoMaxFreq;
            act.MagnRangeTexts = true;
        }
        if (params.PhaseCorr && params.PhaseCorr->AutoRange) {
            params.PhaseCorr->AutoMinFreq = r.PhaseCorrResult.AutoMinFreq;
            params.PhaseCorr->AutoMaxFreq = r.PhaseCorrResult.AutoMaxFreq;
            act.PhaseRangeTexts = true;
        }
        // The curves have ready flags of their own; without them the previous curve stays.
        if (r.MagnCorrCurveReady) Copy(r.MagnCorrCurve, c.CorrMagnCurve);
        if (r.PhaseCorrCurveReady) Copy(r.PhaseCorrCurve, c.CorrPhaseCurve);
        if (params.MagnCorr && params.MagnCorr->AutoBands) {
            TakePoints(r.MagnCorrResult, d.MagnPoints);
            act.MagnPoints = true;
        }
        if (params.PhaseCorr && params.PhaseCorr->AutoBands) {
            TakePoints(r.PhaseCorrResult, d.PhasePoints);
            act.PhasePoints = true;
        }
    }
    return act;
}

// Writes only the two ends and the tapered flanks, so the caller must fill w with 1 beforehand.
// before and after are the sample counts on either side of the peak, and the taper is a percentage
// of each. With before = 100 and 50 percent, the rise takes 50 samples: sample 25 becomes 0.5 and
// sample 50 becomes 1. A taper of 0 leaves a rectangle with zero end points.
void TukeyWin(std::vector<double>& w, qint32 before, qint32 after, qint32 taperPercent) {
    if (w.size() < 2) return;
    const std::size_t n = w.size() - 1;
    w.front() = 0;
    w[n] = 0;
    if (taperPercent <= 0) return;
    const double c = taperPercent * 0.01;
    const double rise = c * before, fall = c * after;
    // A flank shorter than one sample gives a count of 0, so its loop does not run and never
    // divides by a zero length.
    const qint64 riseN = qint64(std::floor(rise)), fallN = qint64(std::floor(fall));
    for (qint64 i = 1; i <= riseN && std::size_t(i) < n; ++i)
        w[std::size_t(i)] = (std::cos(i * M_PI / rise - M_PI) + 1) / 2;
    for (qint64 j = 0; j < fallN && std::size_t(j) + 1 < n; ++j)
        w[n - 1 - std::size_t(j)] = (std::cos((j + 1) * M_PI / fall - M_PI) + 1) / 2;
}

// Returns false before touching the views, so a rejected window leaves the previous one in place.
bool BuildCutWindow(PlotViewState& views, float start, float stop, qint32 taperPercent,
                    qint32 peakIndex) {
    // Written as a negation so that a NaN time is rejected as well.
    if (!(stop > start)) return false;
    // Samples from the start to the peak, and below from the peak to the stop. With a start of
    // 0.09 s, a stop of 0.15 s and the peak at 4800, h is 480 and t is 2400.
    const double h = std::nearbyint(peakIndex - double(start) * kSampleRate);
    const double t = std::nearbyint(double(stop) * kSampleRate - peakIndex);
    // At most ten seconds of window at 48 kHz.
    constexpr double kMaxSamples = 10 * kSampleRate;
    // A negative count means the peak lies outside the window.
    if (h < 0 || t < 0 || h + t > kMaxSamples) return false;
    const std::size_t n = std::size_t(h + t + 1);
    auto& c = views.AeqResultCurves;
    // The arrays have h + t + 2 points, 2882 in the example. They begin one sample before the
    // start, where the shape is 0, and end at the stop, where it is 0 again.
    c.WinTime.assign(n + 1, 0.0);
    c.WinShape.assign(n + 1, 1.0);
    for (std::size_t i = 0; i <= n; ++i)
        c.WinTime[i] = double(start) - 1 / kSampleRate + double(i) / kSampleRate;
    TukeyWin(c.WinShape, qint32(h), qint32(t), taperPercent);
    return true;
}

// Goes to the next multiple of 180 strictly beyond the value, so a trace never touches the edge:
// 200 gives 360, and exactly 180 also gives 360. lo is expected to be 0 or negative, as its sign
// is dropped.
void UnwrapRule(double hi, double lo, double& yMin, double& yMax) {
    yMax = 180.0 * (std::floor(hi / 180) + 1);
    yMin = -180.0 * (std::floor(std::fabs(lo) / 180) + 1);
}

// The same idea in steps of 10, but lo may be positive: -3 gives -10, 25 gives 10 and 3 gives -10.
void GroupDelayRule(double hi, double lo, double& yMin, double& yMax) {
    yMax = 10.0 * (std::floor(hi / 10) + 1);
    yMin = lo < 0 ? -10.0 * (std::floor(std::fabs(lo) / 10) + 1) : 10.0 * (std::floor(lo / 10) - 1);
}

namespace {
void SetY(std::array<RangeRecord, 3>& rows, double yMin, double yMax, bool orig) {
    for (RangeRecord& r : rows) {
        r.YMin = yMin;
        r.YMax = yMax;
        // Otherwise the original limits stay as they were, and only the current view changes.
        if (orig) {
            r.OrigYMin = yMin;
            r.OrigYMax = yMax;
        }
    }
}

void UnwrapRanges(PlotViewState& views, bool orig) {
    // Starting at 0 keeps zero inside the axis whatever the traces hold.
    double hi = 0, lo = 0;
    for (std::size_t s = 0; s < 6; ++s) {
        hi = std::max(hi, views.UnwrapTraceMax[s]);
        lo = std::min(lo, views.UnwrapTraceMin[s]);
    }
    double yMin, yMax;
    UnwrapRule(hi, lo, yMin, yMax);
    SetY(views.UnwrapRanges, yMin, yMax, orig);
    // The measurement's own range depends on slot 0 alone, the uncut response.
    UnwrapRule(views.UnwrapTraceMax[0], views.UnwrapTraceMin[0], yMin, yMax);
    SetY(views.MeasUnwrapRange, yMin, yMax, orig);
}
}  // namespace

void CheckMinMaxPlotUnWrap(PlotViewState& views) { UnwrapRanges(views, false); }
void RangeUnwrapMeas(PlotViewState& views) { UnwrapRanges(views, true); }

void CheckMinMaxPlotGroupDly(PlotViewState& views) {
    // Reversed start values let the first real slot decide both ends. After InitialFill the zero
    // slots give hi = lo = 0, and so an axis of -10 to 10.
    double hi = -30, lo = 30;
    for (std::size_t s = 0; s < 6; ++s) {
        hi = std::max(hi, views.GrpDlyTraceMax[s]);
        lo = std::min(lo, views.GrpDlyTraceMin[s]);
    }
    double yMin, yMax;
    GroupDelayRule(hi, lo, yMin, yMax);
    SetY(views.GroupDlyRanges, yMin, yMax, false);
    GroupDelayRule(views.GrpDlyTraceMax[0], views.GrpDlyTraceMin[0], yMin, yMax);
    SetY(views.MeasGroupDlyRange, yMin, yMax, false);
}

// Unlike RangeUnwrapMeas this does not look at the extremes: it sets a fixed range and stores it
// as the original one.
void RangeGrpDlyMeas(PlotViewState& views) {
    SetY(views.GroupDlyRanges, -10, 10, true);
    SetY(views.MeasGroupDlyRange, -10, 10, true);
}

// Each listed curve gets a single zero point, so none of them is empty before the first result.
void InitialFill(PlotViewState& views) {
    auto& c = views.AeqResultCurves;
    for (std::vector<double>* v :
         {&c.IrTime, &c.IrLin, &c.IrDb, &c.IrcTime, &c.IrcLin, &c.IrcDb, &c.WinTime, &c.WinShape,
          &c.AeqTime, &c.AeqLin, &c.AeqDb, &c.IrcEqTime, &c.IrcEqLin, &c.IrcEqDb, &c.FreqIrLin,
          &c.FreqIrLog, &c.FreqIrcLin, &c.FreqIrcLog, &c.FreqEqLin, &c.FreqEqLog, &c.MagnIr,
          &c.MagnIrc, &c.MagnIrcs, &c.MagnTarget, &c.MagnAeq, &c.MagnIrcEq, &c.MagnPostEq,
          &c.MagnTargetPostEq, &c.MagnIrcsEq, &c.PhaseIr, &c.PhaseIrc, &c.PhaseIrcs,
          &c.PhaseAeq, &c.PhaseIrcEq, &c.PhaseIrcsEq, &c.UnwrapIr, &c.UnwrapIrc, &c.UnwrapIrcs,
          &c.UnwrapAeq, &c.UnwrapIrcEq, &c.UnwrapIrcsEq, &c.GroupDlyIr, &c.GroupDlyIrc,
          &c.GroupDlyIrcs, &c.GroupDlyAeq, &c.GroupDlyIrcEq, &c.GroupDlyIrcsEq,
          &c.CorrMagnCurve, &c.CorrPhaseCurve})
        v->assign(1, 0.0);
    views.TraceMaxDb.fill(0);
    views.TraceMinDb.fill(0);
    views.UnwrapTraceMax.fill(0);
    views.UnwrapTraceMin.fill(0);
    views.GrpDlyTraceMax.fill(0);
    views.GrpDlyTraceMin.fill(0);
    // Slot 2 gets reversed extremes, so in a search for the highest and lowest value it does not
    // widen the result, while the zeros of the other slots do count.
    views.TraceMaxDb[2] = -20;
    views.TraceMinDb[2] = 20;
    views.UnwrapTraceMax[2] = -180;
    views.UnwrapTraceMin[2] = 180;
    views.GrpDlyTraceMax[2] = -30;
    views.GrpDlyTraceMin[2] = 30;
}

bool DesignResult::IirCannotHelp() const {
    // A valid result has at least one band, so the test below cannot come out true merely because
    // the list is empty.
    if (!IirResultValid) return false;
    return IirNoHelp ||
           std::all_of(Iir.GainCode.begin(), Iir.GainCode.end(), [](qint32 g) { return g == 30; });
}

}  // namespace eqwizard::AeqResults
