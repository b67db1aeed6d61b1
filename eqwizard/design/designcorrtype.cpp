// eqwizard/design/designcorrtype.cpp — CorrTypePanel: correction type, MAGN/PHASE switches and
// the SHOW buttons.
#include "eqwizard/design/designcorrtype.h"

#include "eqwizard/design/designcontext.h"
#include "eqwizard/design/designfir.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/msgbox.h"

namespace eqwizard {

// Lets the user choose the correction type and switch magnitude and phase correction, and keeps
// the plots' correction points in step with both. The type and switch handlers check their index,
// change the parameter set, redraw the labels, pass the change on and finish with m_changed; the
// SHOW handler only flips a view flag and updates its button and the plots. Build has to run
// first, because the handlers use the label pointers without a null check. The FIR panel is
// redrawn from here as well, since it greys its phase switches while phase correction is enabled.
void CorrTypePanel::Build(QWidget* page) {
    const char* types[3] = {"FIR", "IIR", "FIR+IIR"};
    for (std::size_t i = 0; i < 3; ++i) {
        ShapeSelCorr[i] = NewClickLabel(page, QString(), QStringLiteral("ShapeSelCorr%1").arg(i));
        LabelSelCorr[i] = NewClickLabel(page, QString::fromLatin1(types[i]),
                                        QStringLiteral("LabelSelCorr%1").arg(i));
    }
    const char* options[2] = {"MAGN", "PHASE"};
    for (std::size_t i = 0; i < 2; ++i) {
        ImgOptionCorr[i] = NewClickLabel(page, QString(), QStringLiteral("ImgOptionCorr%1").arg(i));
        LabelOptionCorr[i] =
            HostOr(c.Host.LabelOptionCorr[i], page, QString::fromLatin1(options[i]),
                   QStringLiteral("LabelOptionCorr%1").arg(i));
    }
}

void CorrTypePanel::ShowChosenType() {
    for (int i = 0; i < 3; ++i)
        ShapeSelCorr[std::size_t(i)]->SetBox(i == c.P.CorrType ? kColorChosen : kColorBoxFill,
                                             i == c.P.CorrType ? kColorChosen : kColorBoxBorder);
}

// Index must be 0 or 1, as nothing is checked here; the callers pass a checked or fixed value. The
// window may have no SHOW button for the kind, hence the null test.
void CorrTypePanel::HideCorrPoints(int Index) {
    c.Views.ShowCorrPoints[std::size_t(Index)] = 0;
    if (c.Host.LabelShow[std::size_t(Index)])
        c.Host.LabelShow[std::size_t(Index)]->eStatus(0, c.T("StrSHOW"));
    c.ForPlots([](DesignPlot* p) { p->PlotEnabled(true); });
}

void CorrTypePanel::LabelSelCorr_Click(qint16 Index) {
    if (Index < 0 || Index > 2) return;
    const qint32 a = m_availability();
    struct Refusal {
        bool refused;
        const char* key;
        const char* title;
    };
    // With availability 0 (FIR only), a click on IIR or FIR+IIR is refused; with 1 (IIR only), FIR
    // and FIR+IIR are; with 2 nothing is.
    const Refusal r = Index == 0   ? Refusal{a == 1, "StrMsgBox_8", "FIR"}
                      : Index == 1 ? Refusal{a == 0, "StrMsgBox_9", "IIR"}
                                   : Refusal{a != 2, "StrMsgBox_10", "FIR"};
    if (r.refused) {
        Platform::MsgBox(c.T(r.key), Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         QString::fromLatin1(r.title));
        return;
    }
    // Tested after the refusal, so clicking a chosen type that the channel does not take still
    // brings the message.
    if (c.P.CorrType == Index) return;
    // Stored before the redraws below, because ShowCorrOption and ShowChosenType read the type
    // from the parameter set.
    c.P.CorrType = Index;
    if (Index == 1 && c.Views.ShowCorrPoints[1]) HideCorrPoints(1);
    ShowCorrOption(1);
    m_fir.ShowFirOptions();
    c.gAeq.SetCorrType(c.P.CorrType);
    ShowChosenType();
    m_changed();
}

void CorrTypePanel::ShowCorrOption(int Index) {
    const bool on = (Index == 1 ? c.P.PhaseCorr : c.P.MagnCorr)->Enabled;
    ClickLabel* img = ImgOptionCorr[std::size_t(Index)];
    ClickLabel* label = LabelOptionCorr[std::size_t(Index)];
    if (Index == 1 && c.P.CorrType == 1) {
        // No phase correction with IIR: shown off and not clickable, the flag kept.
        img->SetPicture(0);
        label->SetForeColor(kColorUnavailable);
        img->setEnabled(false);
        label->setEnabled(false);
        return;
    }
    // Undoes the disabling above when the type goes from IIR back to one with FIR.
    img->setEnabled(true);
    label->setEnabled(true);
    img->SetPicture(on ? 1 : 0);
    label->SetForeColor(on ? kColorChosen : (Index == 1 ? kColorUnavailable : kColorOff));
}

void CorrTypePanel::ToggleCorrOption(qint16 Index) {
    if (Index < 0 || Index > 1) return;
    Platform::CorrParam& k = Index == 1 ? *c.P.PhaseCorr : *c.P.MagnCorr;
    const bool E = !k.Enabled;
    k.Enabled = E;
    ImgOptionCorr[std::size_t(Index)]->SetPicture(E ? 1 : 0);
    LabelOptionCorr[std::size_t(Index)]->SetForeColor(E ? kColorChosen : kColorOff);
    // Switching a correction off also takes its points out of view; switching it on again does not
    // bring them back, the SHOW button does.
    if (!E && c.Views.ShowCorrPoints[std::size_t(Index)]) HideCorrPoints(Index);
    if (Index == 1) m_fir.ShowFirOptions();
    c.HandCorr(Index == 1);
    m_changed();
}

void CorrTypePanel::LabelShow_Click(qint16 Index) {
    if (Index < 0 || Index > 1) return;
    auto& flag = c.Views.ShowCorrPoints[std::size_t(Index)];
    // Shown is stored as -1 and hidden as 0, so test this flag against zero, not against 1.
    flag = flag ? 0 : -1;
    ShowCorrCursors(Index);
}

void CorrTypePanel::ShowCorrCursors(qint16 Index) {
    const bool on = c.Views.ShowCorrPoints[std::size_t(Index)] != 0;
    if (c.Host.LabelShow[std::size_t(Index)])
        c.Host.LabelShow[std::size_t(Index)]->eStatus(on ? 1 : 0, c.T("StrSHOW"));
    c.ForPlots([](DesignPlot* p) { p->PlotEnabled(true); });
    c.ForPlots([Index, on](DesignPlot* p) {
        p->PlotEnabled(true);
        if (Index == 0) {
            // Turning magnitude points off leaves the cursor alone in a plot that reports both its
            // post cursors and its cursors as shown; otherwise it is switched off.
            if (!on && (!p->PostCursorsShown() || !p->CursorsShown()))
                p->ShowCursor(false);
            else if (on)
                p->ShowCursor(true);
        } else {
            p->ShowCursor(on);
        }
    });
    if (on)
        c.ForPlots([Index](DesignPlot* p) {
            Index == 0 ? p->SetFocusCorrMagn() : p->SetFocusCorrPhase();
        });
    // Runs for on and off alike, after the cursor state and the focus have been set.
    c.ForPlots([Index](DesignPlot* p) {
        Index == 0 ? p->ShowCursorAeqCorrCur() : p->ShowCursorAeqCorrCurPhase();
    });
}

}  // namespace eqwizard
