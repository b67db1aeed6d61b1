// eqwizard/design/designfir.cpp — the FIR options (boost, taps, latency, phase and latency
// switches, SHOW buttons).
#include <QLineEdit>

#include "eqwizard/design/designsides.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "eqwizard/widgets/wizardupdownstepper.h"
#include "eqwizard/engine/aeqengine.h"
#include "platform/vbnum.h"

namespace eqwizard {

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
        TextBoost->setText(
            QString::number(Host.UpDownBoost ? Host.UpDownBoost->Value() : qint16(P.MaxBoost)));
        return;
    }
    double b = *v;
    if (b > Platform::kMaxBoostHighDb) b = Platform::kMaxBoostHighDb;
    if (b < Platform::kMaxBoostLowDb) b = Platform::kMaxBoostLowDb;
    const qint16 n = qint16(Platform::RoundHalfEven(b));
    TextBoost->setText(QString::number(n));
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
    FirTapLimit = ToolChannel::GetFirTaps();
    const auto v = Value(TextTaps->text());
    if (!v) return;
    if (*v > FirTapLimit) TextTaps->setText(QString::number(FirTapLimit));
    if (Value(TextTaps->text()).value_or(256) < 256) TextTaps->setText(QStringLiteral("256"));
    P.Fir->Taps = qint32(Platform::RoundHalfEven(Value(TextTaps->text()).value_or(256)));
    LatencyLimit = Platform::RoundHalfEven((P.Fir->Taps - 48) * 0.0208333333333333, 1);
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
    if (l < 1) l = 1;
    TextLatency->setText(Num(Platform::RoundHalfEven(l, 2)));
    if (l != *v) LimitedValue(T("StrLatencylc"), TextLatency->text());
    P.Fir->AutoLatency = false;
    if (!P.PhaseCorr->Enabled) {
        P.Fir->MinimumPhase = false;
        P.Fir->LinearPhase = false;
    }
    P.Fir->Latency = Value(TextLatency->text()).value_or(l);
    ShowAutoLatencyBox();
    ShowFirOptions();
    HandFir();
}

// ---- switches

void DesignPage::LabelAutoLatency_Click() {
    P.Fir->AutoLatency = !P.Fir->AutoLatency;
    if (P.Fir->AutoLatency && !P.PhaseCorr->Enabled) {
        P.Fir->LinearPhase = false;
        P.Fir->MinimumPhase = false;
    }
    ShowAutoLatencyBox();
    ShowFirOptions();
    HandFir();
}

void DesignPage::ToggleMinimumPhase() {
    if (P.PhaseCorr->Enabled) return;
    Platform::FirParam& f = *P.Fir;
    f.MinimumPhase = !f.MinimumPhase;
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
            if (!on && (!p->PostCursorsShown() || !p->CursorsShown()))
                p->ShowCursor(false);
            else if (on)
                p->ShowCursor(true);
        } else {
            p->ShowCursor(on);
        }
    });
    if (on)
        ForPlots([Index](DesignPlot* p) {
            Index == 0 ? p->SetFocusCorrMagn() : p->SetFocusCorrPhase();
        });
    ForPlots([Index](DesignPlot* p) {
        Index == 0 ? p->ShowCursorAeqCorrCur() : p->ShowCursorAeqCorrCurPhase();
    });
}

}  // namespace eqwizard
