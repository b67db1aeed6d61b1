// eqwizard/design/designfir.cpp — FirPanel: the FIR options (boost, taps, latency, phase and
// latency switches).
#include "eqwizard/design/designfir.h"

#include <QLineEdit>

#include "eqwizard/design/designcontext.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/widgets/wizardupdownstepper.h"
#include "platform/vbnum.h"

namespace eqwizard {

// Keeps three things in agreement: the FIR settings in the parameter set, the boxes and switches
// that show them, and the engine. The text handlers read a box, bring the number into range, write
// it back and store it; the switch handlers flip flags and let ShowFirOptions settle conflicts and
// redraw. Changes to taps, latency or switches end in HandFir, while boost reaches the engine
// through ApplyMaxBoost. The tap count sets LatencyLimit, so it has to be settled before a latency
// is checked. Both build methods must run before the rest, as the widget pointers start out null.
void FirPanel::BuildBoxes(QWidget* page) {
    TextBoost = NewBox(page, QStringLiteral("TextBoost"));
    TextTaps = NewBox(page, QStringLiteral("TextTaps"));
    TextLatency =
        c.Host.TextLatency ? c.Host.TextLatency : NewBox(page, QStringLiteral("TextLatency"));
}

void FirPanel::BuildSwitches(QWidget* page) {
    LabelAutoLatency =
        NewClickLabel(page, QStringLiteral("ENABLE"), QStringLiteral("LabelAutoLatency"));
    ShapeAutoLatency = NewClickLabel(page, QString(), QStringLiteral("ShapeAutoLatency"));
    ImgCheckMinPhase = NewClickLabel(page, QString(), QStringLiteral("ImgCheckMinPhase"));
    LabelCheckMinPhase = HostOr(c.Host.LabelCheckMinPhase, page, c.T("StrLabelFIRAEQ_0"),
                                QStringLiteral("LabelCheckMinPhase"));
    ImgCheckLinearPhase = NewClickLabel(page, QString(), QStringLiteral("ImgCheckLinearPhase"));
    LabelCheckLinearPhase = HostOr(c.Host.LabelCheckLinearPhase, page, c.T("StrLabelFIRAEQ_1"),
                                   QStringLiteral("LabelCheckLinearPhase"));
    ImgCheckMinLatency = NewClickLabel(page, QString(), QStringLiteral("ImgCheckMinLatency"));
    LabelCheckMinLatency = HostOr(c.Host.LabelCheckMinLatency, page, c.T("StrLabelFIRAEQ_3"),
                                  QStringLiteral("LabelCheckMinLatency"));
    ImgCheckMinError = NewClickLabel(page, QString(), QStringLiteral("ImgCheckMinError"));
    LabelCheckMinError = HostOr(c.Host.LabelCheckMinError, page, c.T("StrLabelFIRAEQ_4"),
                                QStringLiteral("LabelCheckMinError"));
}

void FirPanel::ShowValues() {
    TextBoost->setText(c.Num(c.P.MaxBoost));
    c.SetStepper(c.Host.UpDownBoost, qint16(c.P.MaxBoost));
    TextTaps->setText(QString::number(c.P.Fir->Taps));
    TextLatency->setText(c.Num(c.P.Fir->Latency));
    // The limit has to follow the taps just shown, or TextLatency_Enter would check against the
    // limit of the previous tap count.
    SetLatencyLimit();
}

void FirPanel::SetLatencyLimit() {
    // The factor is 1/48. For 512 taps, 464 / 48 = 9.67 gives a limit of 9.7; for 256 taps, 208 /
    // 48 = 4.33 gives 4.3.
    LatencyLimit = Platform::RoundHalfEven((c.P.Fir->Taps - 48) * 0.0208333333333333, 1);
}

void FirPanel::HandFir() { c.gAeq.SetFir(*c.P.Fir); }

// ---- max boost

void FirPanel::UpDownBoost_UpDownClick(qint16, qint16 UpDownValue) {
    // While SuppressEvents is set, a stepper event changes neither the parameter set nor the
    // engine.
    if (c.SuppressEvents) return;
    ApplyMaxBoost(UpDownValue);
}

void FirPanel::TextBoost_Enter() {
    const auto v = c.Value(TextBoost->text());
    if (!v) {
        c.WrongValue(c.T("StrMaxBoostlc"));
        // Unreadable text is replaced by the stepper's value, or by the stored boost when the
        // window has no stepper.
        TextBoost->setText(QString::number(c.Host.UpDownBoost ? c.Host.UpDownBoost->Value()
                                                              : qint16(c.P.MaxBoost)));
        return;
    }
    double b = *v;
    if (b > Platform::kMaxBoostHighDb) b = Platform::kMaxBoostHighDb;
    if (b < Platform::kMaxBoostLowDb) b = Platform::kMaxBoostLowDb;
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    const qint16 n = qint16(Platform::RoundHalfEven(b));
    TextBoost->setText(QString::number(n));
    // Compares the value before rounding, so only a boost cut to the range is reported, not one
    // merely rounded.
    if (b != *v) c.LimitedValue(c.T("StrMaxBoostlc"), TextBoost->text());
    c.SetStepper(c.Host.UpDownBoost, n);
    ApplyMaxBoost(n);
}

void FirPanel::ApplyMaxBoost(qint16 boost) {
    TextBoost->setText(QString::number(boost));
    c.P.MaxBoost = boost;
    c.gAeq.SetMaxBoostDb(boost);
}

// ---- taps and latency

void FirPanel::SetLimitFIRTap() {
    FirTapLimit = c.Device.GetFirTaps();
    const auto v = c.Value(TextTaps->text());
    // Unreadable text leaves the taps, the latency limit and the engine as they were; only
    // FirTapLimit has been refreshed.
    if (!v) return;
    if (*v > FirTapLimit) TextTaps->setText(QString::number(FirTapLimit));
    // The box is read again because the line above may have changed it. This floor comes last, so
    // 256 wins over a smaller device limit.
    if (c.Value(TextTaps->text()).value_or(256) < 256) TextTaps->setText(QStringLiteral("256"));
    c.P.Fir->Taps = qint32(Platform::RoundHalfEven(c.Value(TextTaps->text()).value_or(256)));
    SetLatencyLimit();
    // Fewer taps can push a fixed latency over the new limit: going from 512 to 256 taps turns a
    // latency of 8 into 4.3. An automatic latency is left alone.
    if (!c.P.Fir->AutoLatency && c.Value(TextLatency->text()).value_or(0) > LatencyLimit) {
        TextLatency->setText(c.Num(Platform::RoundHalfEven(LatencyLimit, 2)));
        c.P.Fir->Latency = c.Value(TextLatency->text()).value_or(LatencyLimit);
    }
    HandFir();
}

void FirPanel::TextTaps_Enter() {
    const auto typed = c.Value(TextTaps->text());
    if (!typed) {
        c.WrongValue(c.T("StrTapslc"), false);
        TextTaps->setText(QString::number(c.P.Fir->Taps));
        return;
    }
    SetLimitFIRTap();
    // SetLimitFIRTap rewrites the box only when it limits, so a difference from the typed number
    // means it was limited, as when 100 becomes 256.
    if (c.Value(TextTaps->text()) != typed) c.LimitedValue(c.T("StrTapslc"), TextTaps->text());
}

void FirPanel::TextLatency_Enter() {
    const auto v = c.Value(TextLatency->text());
    if (!v) {
        c.WrongValue(c.T("StrTapslc"), false);
        TextLatency->setText(c.Num(Platform::RoundHalfEven(c.P.Fir->Latency, 2)));
        return;
    }
    double l = *v;
    if (l > LatencyLimit) l = LatencyLimit;
    if (l < 1) l = 1;
    TextLatency->setText(c.Num(Platform::RoundHalfEven(l, 2)));
    if (l != *v) c.LimitedValue(c.T("StrLatencylc"), TextLatency->text());
    // A typed latency is a fixed one, so the automatic switch goes off. This must precede
    // ShowFirOptions, which enables or greys the criteria by this flag.
    c.P.Fir->AutoLatency = false;
    if (!c.P.PhaseCorr->Enabled) {
        c.P.Fir->MinimumPhase = false;
        c.P.Fir->LinearPhase = false;
    }
    // Read back from the box so that the stored latency equals the two decimals shown: 5.678 is
    // kept as 5.68.
    c.P.Fir->Latency = c.Value(TextLatency->text()).value_or(l);
    ShowAutoLatencyBox();
    ShowFirOptions();
    HandFir();
}

// ---- switches

void FirPanel::LabelAutoLatency_Click() {
    c.P.Fir->AutoLatency = !c.P.Fir->AutoLatency;
    // Without phase correction, automatic latency excludes both phase modes. If either flag stayed
    // set, ShowFirOptions would switch the automatic latency straight off again.
    if (c.P.Fir->AutoLatency && !c.P.PhaseCorr->Enabled) {
        c.P.Fir->LinearPhase = false;
        c.P.Fir->MinimumPhase = false;
    }
    ShowAutoLatencyBox();
    ShowFirOptions();
    HandFir();
}

void FirPanel::ToggleMinimumPhase() {
    if (c.P.PhaseCorr->Enabled) return;
    Platform::FirParam& f = *c.P.Fir;
    f.MinimumPhase = !f.MinimumPhase;
    // Only switching on clears the other two; switching off leaves all three off, which means a
    // fixed latency.
    if (f.MinimumPhase) {
        f.LinearPhase = false;
        f.AutoLatency = false;
    }
    ShowOptionCheck(ImgCheckMinPhase, LabelCheckMinPhase, f.MinimumPhase);
    ShowFirOptions();
    HandFir();
}

void FirPanel::ToggleLinearPhase() {
    if (c.P.PhaseCorr->Enabled) return;
    Platform::FirParam& f = *c.P.Fir;
    f.LinearPhase = !f.LinearPhase;
    if (f.LinearPhase) {
        // Needed before ShowFirOptions, where minimum phase takes precedence and would clear the
        // linear phase just chosen.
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
    // With the other criterion set, the clicked one flips freely. If only the clicked one is set,
    // the click passes the choice to the other; if neither is set, it sets the clicked one.
    if (other)
        clicked = !clicked;
    else if (clicked) {
        clicked = false;
        other = true;
    } else {
        clicked = true;
    }
}
}  // namespace

void FirPanel::ToggleMinimizeLatency() {
    if (!c.P.Fir->AutoLatency) return;
    ToggleCriterion(c.P.Fir->MinimizeLatency, c.P.Fir->MinimizeError);
    ShowFirOptions();
    HandFir();
}

void FirPanel::ToggleMinimizeError() {
    if (!c.P.Fir->AutoLatency) return;
    ToggleCriterion(c.P.Fir->MinimizeError, c.P.Fir->MinimizeLatency);
    ShowFirOptions();
    HandFir();
}

void FirPanel::ShowOptionCheck(ClickLabel* img, ClickLabel* label, bool on) {
    img->SetPicture(on ? 1 : 0);
    label->SetForeColor(on ? kColorChosen : kColorOff);
}

void FirPanel::ShowAutoLatencyBox() {
    const bool on = c.P.Fir->AutoLatency;
    ShapeAutoLatency->SetBox(on ? kColorChosen : kColorBoxFill,
                             on ? kColorChosen : kColorBoxBorder);
}

void FirPanel::ShowFirOptions() {
    // This also corrects the flags, not just the display, which is why the handlers here call
    // HandFir after it and not before.
    Platform::FirParam& f = *c.P.Fir;
    if (c.P.PhaseCorr->Enabled) {
        for (ClickLabel* img : {ImgCheckMinPhase, ImgCheckLinearPhase}) {
            // The switches are shown off and disabled, but MinimumPhase and LinearPhase keep their
            // values and reappear once phase correction is off.
            img->SetPicture(0);
            img->setEnabled(false);
        }
        LabelCheckMinPhase->SetForeColor(kColorUnavailable);
        LabelCheckLinearPhase->SetForeColor(kColorUnavailable);
    } else {
        // Without phase correction at most one of the three modes may be set; minimum phase wins
        // over linear phase, and linear phase over automatic latency.
        if (f.MinimumPhase) {
            f.LinearPhase = false;
            f.AutoLatency = false;
        } else if (f.LinearPhase) {
            f.MinimumPhase = false;
            f.AutoLatency = false;
        } else if (f.AutoLatency) {
            f.MinimumPhase = false;
            f.LinearPhase = false;
        }
        ImgCheckMinPhase->setEnabled(true);
        ImgCheckLinearPhase->setEnabled(true);
        ShowOptionCheck(ImgCheckMinPhase, LabelCheckMinPhase, f.MinimumPhase);
        ShowOptionCheck(ImgCheckLinearPhase, LabelCheckLinearPhase, f.LinearPhase);
    }
    ShowAutoLatencyBox();
    if (f.AutoLatency) {
        ImgCheckMinLatency->setEnabled(true);
        ImgCheckMinError->setEnabled(true);
        ShowOptionCheck(ImgCheckMinLatency, LabelCheckMinLatency, f.MinimizeLatency);
        ShowOptionCheck(ImgCheckMinError, LabelCheckMinError, f.MinimizeError);
    } else {
        for (ClickLabel* img : {ImgCheckMinLatency, ImgCheckMinError}) {
            img->SetPicture(0);
            img->setEnabled(false);
        }
        LabelCheckMinLatency->SetForeColor(kColorUnavailable);
        LabelCheckMinError->SetForeColor(kColorUnavailable);
        // Only a fixed latency is written to the box; in automatic mode the box keeps its text.
        TextLatency->setText(c.Num(Platform::RoundHalfEven(f.Latency, 2)));
    }
}
}  // namespace eqwizard
