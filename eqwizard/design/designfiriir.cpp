// eqwizard/design/designfiriir.cpp — the FIR options (boost, taps, latency, phase and latency
// switches, SHOW buttons) and the IIR options with the grid of designed filters.
#include <QLineEdit>

#include "eqwizard/design/designsides.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "eqwizard/widgets/wizardupdownstepper.h"
#include "platform/aeq/aeqengine.h"
#include "platform/vbnum.h"

namespace eqwizard {

// Handles the design page's FIR options, the SHOW buttons of the correction points, and the IIR
// options with their grid. Input goes one way: a handler reads a box, stepper or switch, limits
// the value, stores it in P, refreshes the widgets and hands the parameter block to gAeq. Limits
// come from the device and are fetched anew when a tap or filter count is entered. The SHOW part
// works on flags in PlotShared and touches the plots only, while RefreshIirGrid turns the designed
// filter codes into rows of text.
void DesignPage::HandFir() { gAeq.SetFir(*P.Fir); }

// ---- max boost

void DesignPage::UpDownBoost_UpDownClick(qint16, qint16 UpDownValue) {
    if (SuppressEvents) return;
    ApplyMaxBoost(UpDownValue);
}

void DesignPage::TextBoost_Enter() {
    const auto v = Value(TextBoost->text());
    if (!v) {
        WrongValue(T("StrMaxBoostlc"));
        // The text goes back to the last good boost: the stepper's if the window has one, else the
        // stored one.
        TextBoost->setText(
            QString::number(Host.UpDownBoost ? Host.UpDownBoost->Value() : qint16(P.MaxBoost)));
        return;
    }
    double b = *v;
    if (b > Platform::kMaxBoostHighDb) b = Platform::kMaxBoostHighDb;
    if (b < Platform::kMaxBoostLowDb) b = Platform::kMaxBoostLowDb;
    const qint16 n = qint16(Platform::RoundHalfEven(b));
    TextBoost->setText(QString::number(n));
    // Only a boost outside the range is reported. One such as 4.5 is rounded to 4 without a
    // message, since b is compared before rounding.
    if (b != *v) LimitedValue(T("StrMaxBoostlc"), TextBoost->text());
    SetStepper(Host.UpDownBoost, n);
    ApplyMaxBoost(n);
}

void DesignPage::ApplyMaxBoost(qint16 boost) {
    TextBoost->setText(QString::number(boost));
    P.MaxBoost = boost;
    gAeq.SetMaxBoostDb(boost);
}

// ---- taps and latency

void DesignPage::SetLimitFIRTap() {
    FirTapLimit = HandoverDevice::GetFirTaps();
    const auto v = Value(TextTaps->text());
    // Nothing is stored or handed over for unreadable text; TextTaps_Enter tests for that
    // beforehand to show its message.
    if (!v) return;
    if (*v > FirTapLimit) TextTaps->setText(QString::number(FirTapLimit));
    // Taps below 256 are raised to 256, after the device limit has been applied, so this floor has
    // the last word.
    if (Value(TextTaps->text()).value_or(256) < 256) TextTaps->setText(QStringLiteral("256"));
    P.Fir->Taps = qint32(Platform::RoundHalfEven(Value(TextTaps->text()).value_or(256)));
    // Must be worked out from the new taps before the latency check below. For 1024 taps, 976 / 48
    // = 20.33 gives a limit of 20.3.
    LatencyLimit = Platform::RoundHalfEven((P.Fir->Taps - 48) * 0.0208333333333333, 1);
    // Only a fixed latency is pulled down to the limit. The stored value is read back from the
    // box, so both agree.
    if (!P.Fir->AutoLatency && Value(TextLatency->text()).value_or(0) > LatencyLimit) {
        TextLatency->setText(Num(Platform::RoundHalfEven(LatencyLimit, 2)));
        P.Fir->Latency = Value(TextLatency->text()).value_or(LatencyLimit);
    }
    HandFir();
}

void DesignPage::TextTaps_Enter() {
    const auto typed = Value(TextTaps->text());
    if (!typed) {
        WrongValue(T("StrTapslc"), false);
        TextTaps->setText(QString::number(P.Fir->Taps));
        return;
    }
    SetLimitFIRTap();
    // Taps typed within range leave the box as it was, and no message appears.
    if (Value(TextTaps->text()) != typed) LimitedValue(T("StrTapslc"), TextTaps->text());
}

void DesignPage::TextLatency_Enter() {
    const auto v = Value(TextLatency->text());
    if (!v) {
        WrongValue(T("StrTapslc"), false);
        TextLatency->setText(Num(Platform::RoundHalfEven(P.Fir->Latency, 2)));
        return;
    }
    double l = *v;
    if (l > LatencyLimit) l = LatencyLimit;
    // Applied after the upper limit, so the latency never falls below 1.
    if (l < 1) l = 1;
    TextLatency->setText(Num(Platform::RoundHalfEven(l, 2)));
    if (l != *v) LimitedValue(T("StrLatencylc"), TextLatency->text());
    P.Fir->AutoLatency = false;
    // With phase correction on, the two phase flags have no say and are kept for later; with it
    // off, a fixed latency typed here replaces them.
    if (!P.PhaseCorr->Enabled) {
        P.Fir->MinimumPhase = false;
        P.Fir->LinearPhase = false;
    }
    // Takes the rounded text, not l, so that what is shown is what the engine gets.
    P.Fir->Latency = Value(TextLatency->text()).value_or(l);
    ShowAutoLatencyBox();
    ShowFirOptions();
    HandFir();
}

// ---- switches

void DesignPage::LabelAutoLatency_Click() {
    P.Fir->AutoLatency = !P.Fir->AutoLatency;
    // The phase flags are cleared here because each of them excludes automatic latency while phase
    // correction is off.
    if (P.Fir->AutoLatency && !P.PhaseCorr->Enabled) {
        P.Fir->LinearPhase = false;
        P.Fir->MinimumPhase = false;
    }
    ShowAutoLatencyBox();
    ShowFirOptions();
    HandFir();
}

void DesignPage::ToggleMinimumPhase() {
    // The flag cannot be changed while phase correction is enabled.
    if (P.PhaseCorr->Enabled) return;
    Platform::FirParam& f = *P.Fir;
    f.MinimumPhase = !f.MinimumPhase;
    // Choosing this mode drops the other two. Unchoosing it sets none of them, and the latency in
    // the box then counts as fixed.
    if (f.MinimumPhase) {
        f.LinearPhase = false;
        f.AutoLatency = false;
    }
    ShowOptionCheck(ImgCheckMinPhase, LabelCheckMinPhase, f.MinimumPhase);
    ShowFirOptions();
    HandFir();
}

void DesignPage::ToggleLinearPhase() {
    if (P.PhaseCorr->Enabled) return;
    Platform::FirParam& f = *P.Fir;
    f.LinearPhase = !f.LinearPhase;
    if (f.LinearPhase) {
        f.MinimumPhase = false;
        f.AutoLatency = false;
    }
    ShowOptionCheck(ImgCheckLinearPhase, LabelCheckLinearPhase, f.LinearPhase);
    ShowFirOptions();
    HandFir();
}

namespace {
// At least one of the two criteria stays set.
void ToggleCriterion(bool& clicked, bool& other) {
    // Example with clicked and other both set: a first click clears clicked, a second sets it
    // again. With only clicked set, the click moves the choice to other, so a click cannot leave
    // both clear.
    if (other) clicked = !clicked;
    else if (clicked) {
        clicked = false;
        other = true;
    } else {
        clicked = true;
    }
}
}  // namespace

void DesignPage::ToggleMinimizeLatency() {
    // The criteria matter only for automatic latency, so clicks are ignored without it.
    if (!P.Fir->AutoLatency) return;
    ToggleCriterion(P.Fir->MinimizeLatency, P.Fir->MinimizeError);
    ShowFirOptions();
    HandFir();
}

void DesignPage::ToggleMinimizeError() {
    if (!P.Fir->AutoLatency) return;
    ToggleCriterion(P.Fir->MinimizeError, P.Fir->MinimizeLatency);
    ShowFirOptions();
    HandFir();
}

void DesignPage::LabelShow_Click(qint16 Index) {
    if (Index < 0 || Index > 1) return;
    auto& flag = PlotShared::ShowCorrPoints[std::size_t(Index)];
    // The flag holds -1 for shown and 0 for hidden; ShowCorrCursors reads it, so it has to be
    // flipped first.
    flag = flag ? 0 : -1;
    ShowCorrCursors(Index);
}

void DesignPage::ShowCorrCursors(qint16 Index) {
    const bool on = PlotShared::ShowCorrPoints[std::size_t(Index)] != 0;
    if (Host.LabelShow[std::size_t(Index)])
        Host.LabelShow[std::size_t(Index)]->eStatus(on ? 1 : 0, T("StrSHOW"));
    ForPlots([](DesignPlot* p) { p->PlotEnabled(true); });
    ForPlots([Index, on](DesignPlot* p) {
        p->PlotEnabled(true);
        if (Index == 0) {
            // For magnitude, a plot with post cursors and cursors both shown keeps its cursor when
            // the points go off. Phase has no such exception.
            if (!on && (!p->PostCursorsShown() || !p->CursorsShown()))
                p->ShowCursor(false);
            else if (on)
                p->ShowCursor(true);
        } else {
            p->ShowCursor(on);
        }
    });
    // The focus moves to the correction points only when they appear; hiding them leaves it where
    // it is.
    if (on)
        ForPlots([Index](DesignPlot* p) {
            Index == 0 ? p->SetFocusCorrMagn() : p->SetFocusCorrPhase();
        });
    ForPlots([Index](DesignPlot* p) {
        Index == 0 ? p->ShowCursorAeqCorrCur() : p->ShowCursorAeqCorrCurPhase();
    });
}

// ---- IIR

void DesignPage::ToggleIirReset() {
    // Swaps 1 and 0, which relies on the member holding nothing else.
    IirResetUnused = qint16(1 - IirResetUnused);
    ShowIirResetOption();
}

void DesignPage::ShowIirResetOption() {
    ImgOptionIIR->SetPicture(IirResetUnused == 1 ? 1 : 0);
    LabelOptionIIR->SetForeColor(IirResetUnused == 1 ? kColorChosen : kColorOff);
}

// Besides returning the channel's filter count, this writes the fixed sample rate and gain range
// into P.Iir, so call it before SetIirParams.
qint32 DesignPage::SetIirDesignLimits() {
    P.Iir->SampleRate = 48000;
    P.Iir->MaxGain = 15;
    P.Iir->MinGain = -15;
    return HandoverDevice::GetPeqBandCount(HandoverDevice::DeviceSlot, HandoverDevice::AeqChannel);
}

void DesignPage::UpDownIirCount_UpDownClick(qint16, qint16) {
    if (SuppressEvents || !Host.UpDownIirCount) return;
    const qint32 limit = SetIirDesignLimits();
    // The stepper is brought down to the limit first, because the count is then read from it.
    if (Host.UpDownIirCount->Value() > limit) SetStepper(Host.UpDownIirCount, qint16(limit));
    P.Iir->FilterCount = Host.UpDownIirCount->Value();
    TextnFilterIIR->setText(QString::number(P.Iir->FilterCount));
    gAeq.SetIirParams(*P.Iir);
    emit CorrPanelChanged();
}

void DesignPage::TextnFilterIIR_Enter() {
    const auto typed = Value(TextnFilterIIR->text());
    if (!typed) {
        WrongValue(T("StrNumberFilters"));
        TextnFilterIIR->setText(QString::number(P.Iir->FilterCount));
        return;
    }
    SetLimitNrIIR();
    // Compares the typed number with the limit SetLimitNrIIR has just stored, so that call must
    // come first. A typed 3.5 becomes 4 without a message.
    if (*typed > IirFilterLimit || *typed < 1) LimitedValue(T("StrNumberFilters"), TextnFilterIIR->text());
}

void DesignPage::SetLimitNrIIR() {
    const qint32 limit = SetIirDesignLimits();
    IirFilterLimit = limit;
    double v = Value(TextnFilterIIR->text()).value_or(P.Iir->FilterCount);
    if (v > limit) v = limit;
    // Written as a negation so that a NaN also ends up as 1. Coming after the upper limit, it
    // keeps the count at 1 even if the channel reports 0.
    if (!(v >= 1)) v = 1;
    // The box shows the whole count the engine designs with.
    P.Iir->FilterCount = qint32(Platform::RoundHalfEven(v));
    TextnFilterIIR->setText(QString::number(P.Iir->FilterCount));
    SetStepper(Host.UpDownIirCount, qint16(P.Iir->FilterCount));
    gAeq.SetIirParams(*P.Iir);
    emit CorrPanelChanged();
}

void DesignPage::RefreshIirGrid() {
    const std::vector<double>& q = PlotShared::PeqQValues;
    // The grid shows at most its 50 rows and never more filters than the channel takes.
    const qint32 channelMax =
        HandoverDevice::GetPeqBandCount(HandoverDevice::DeviceSlot, HandoverDevice::AeqChannel);
    // The three lists may differ in length, and the shortest bounds the loop. A negative channel
    // count is raised to 0 first, as it would turn into a huge size_t.
    const std::size_t n = std::min({IirFreqs.size(), IirGainIndexes.size(), IirQIndexes.size(), std::size_t(50),
                                    std::size_t(std::max(0, channelMax))});
    IirRows.Rows.assign(50, GridRow{});
    IirRows.MaxRow = 49;
    // Stays -1 when there are no filters; otherwise the loop leaves the index of the last filled
    // row.
    IirRows.LastRow = -1;
    for (std::size_t c = 0; c < n; ++c) {
        // The clamped codes are written back to the members, so they change the lists and not just
        // the text shown.
        IirGainIndexes[c] = std::clamp(IirGainIndexes[c], 0, 60);
        IirQIndexes[c] = std::clamp(IirQIndexes[c], 0, 100);
        IirFreqs[c] = std::clamp(IirFreqs[c], 20, 20000);
        GridRow& r = IirRows.Rows[c];
        r.RowAdded = r.RowEnabled = -1;
        r.RowSelected = 0;
        r.Col1 = QString::number(IirFreqs[c]);
        // Gain codes count in half dB from -15: code 0 is -15, 30 is 0 and 60 is 15.
        r.Col2 = Num(IirGainIndexes[c] * 0.5 - 15);
        // A code past the end of the Q table leaves the cell empty.
        r.Col3 = std::size_t(IirQIndexes[c]) < q.size() ? Num(q[std::size_t(IirQIndexes[c])]) : QString();
        IirRows.LastRow = qint16(c);
    }
    // All 50 rows are passed, including the unused ones, so a shorter list replaces a longer one
    // shown before.
    for (int i = 0; i <= 49; ++i) {
        const GridRow& r = IirRows.Rows[std::size_t(i)];
        GridIIRAeq->AddAllRowUsed(qint16(i), r.Col1, r.Col2, r.Col3, r.RowAdded != 0, r.RowEnabled != 0, false);
    }
    GridIIRAeq->refreshGrid();
    IirRows.CurrentRow = -1;
}

}  // namespace eqwizard
