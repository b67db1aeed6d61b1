// eqwizard/design/designcorrrange.cpp — CorrRangePanel: the two correction frequency ranges.
#include "eqwizard/design/designcorrrange.h"

#include <QLineEdit>

#include "eqwizard/design/designcontext.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/vbnum.h"

namespace eqwizard {

// Fills the four boxes that every other method here uses without a null check, so it must run
// first.
void CorrRangePanel::Build(QWidget* page) {
    for (std::size_t i = 0; i < 4; ++i)
        TextFreqMinMax[i] = c.Host.TextFreqMinMax[i]
                                ? c.Host.TextFreqMinMax[i]
                                : NewBox(page, QStringLiteral("TextFreqMinMax%1").arg(i));
}

void CorrRangePanel::Show(bool phase) {
    const Platform::CorrParam& k = phase ? *c.P.PhaseCorr : *c.P.MagnCorr;
    // The boxes lie in pairs, low then high: the magnitude pair starts at 0 and the phase pair at
    // 2.
    const std::size_t i = phase ? 2 : 0;
    TextFreqMinMax[i]->setText(c.Num(k.MinFreq));
    TextFreqMinMax[i + 1]->setText(c.Num(k.MaxFreq));
    // Reads the texts back from the boxes, so it has to follow both setText calls.
    KeepRangeTexts(phase);
    if (FlatPushButton* b = c.Host.LabelAutoFreq[phase ? 1 : 0])
        b->eStatus(k.AutoRange ? 1 : 0, c.T("StrENABLE"));
}

void CorrRangePanel::KeepRangeTexts(bool phase) {
    const std::size_t i = phase ? 2 : 0;
    c.Rows.TextFreqMinMax[i] = TextFreqMinMax[i]->text();
    c.Rows.TextFreqMinMax[i + 1] = TextFreqMinMax[i + 1]->text();
}

void CorrRangePanel::AutoRangeOff(bool phase) {
    Platform::CorrParam& k = phase ? *c.P.PhaseCorr : *c.P.MagnCorr;
    // Nothing to do when the range is already manual; otherwise the flag and the button, if the
    // window has one, change together.
    if (!k.AutoRange) return;
    k.AutoRange = false;
    if (FlatPushButton* b = c.Host.LabelAutoFreq[phase ? 1 : 0]) b->eStatus(0, c.T("StrENABLE"));
}

void CorrRangePanel::ShowCorrRangeOnPlots(bool isPhase) {
    c.ForPlots(
        [isPhase](DesignPlot* p) { isPhase ? p->SetFocusCorrPhase() : p->SetFocusCorrMagn(); });
}

// Switches one kind between its automatic and its manual range; k is 0 for magnitude and 1 for
// phase, and other values are ignored.
void CorrRangePanel::LabelAutoFreq_Click(qint16 k) {
    if (k < 0 || k > 1) return;
    const bool phase = k == 1;
    Platform::CorrParam& r = phase ? *c.P.PhaseCorr : *c.P.MagnCorr;
    QLineEdit* L = TextFreqMinMax[phase ? 2 : 0];
    QLineEdit* U = TextFreqMinMax[phase ? 3 : 1];
    r.AutoRange = !r.AutoRange;
    if (c.Host.LabelAutoFreq[std::size_t(k)])
        c.Host.LabelAutoFreq[std::size_t(k)]->eStatus(r.AutoRange ? 1 : 0, c.T("StrENABLE"));
    if (r.AutoRange) {
        // Only the boxes take the rounded automatic limits. MinFreq and MaxFreq are left alone, so
        // switching off again brings back the manual range.
        L->setText(c.Num(Platform::RoundHalfEven(r.AutoMinFreq)));
        U->setText(c.Num(Platform::RoundHalfEven(r.AutoMaxFreq)));
    } else {
        L->setText(c.Num(r.MinFreq));
        U->setText(c.Num(r.MaxFreq));
    }
    KeepRangeTexts(phase);
    ShowCorrRangeOnPlots(phase);
    c.HandCorr(phase);
}

void CorrRangePanel::CorrRange_Dragged(bool phase, qint16 plotIndex, double myF, double myG) {
    Platform::CorrParam& r = phase ? *c.P.PhaseCorr : *c.P.MagnCorr;
    QLineEdit* L = TextFreqMinMax[phase ? 2 : 0];
    QLineEdit* U = TextFreqMinMax[phase ? 3 : 1];
    L->setText(c.Num(myF));
    U->setText(c.Num(myG));
    // If the high end is dragged below the low end, the low end joins it: 500 and 300 become 300
    // and 300.
    if (myG < myF) L->setText(U->text());
    // The limits are read back from the boxes, so the parameter set holds the value as displayed,
    // with the formatting already applied.
    r.MinFreq = c.Value(L->text()).value_or(r.MinFreq);
    r.MaxFreq = c.Value(U->text()).value_or(r.MaxFreq);
    KeepRangeTexts(phase);
    AutoRangeOff(phase);
    c.HandCorr(phase);
    for (int i = 0; i < 3; ++i) {
        DesignPlot* p = c.Plots[std::size_t(i)];
        // The plot being dragged is skipped; only the others need to be told.
        if (p && i != plotIndex) phase ? p->SetFocusCorrPhase() : p->SetFocusCorrMagn();
    }
}

// Takes over a typed limit. Box i is a low limit when even and belongs to phase from 2 up, so 3 is
// the high phase limit.
void CorrRangePanel::TextFreqMinMax_Enter(qint16 i) {
    if (i < 0 || i > 3) return;
    const bool phase = i >= 2;
    Platform::CorrParam& r = phase ? *c.P.PhaseCorr : *c.P.MagnCorr;
    QLineEdit* L = TextFreqMinMax[phase ? 2 : 0];
    QLineEdit* U = TextFreqMinMax[phase ? 3 : 1];
    QLineEdit* box = TextFreqMinMax[std::size_t(i)];
    const bool lower = i % 2 == 0;
    const auto own = c.Value(box->text());
    const auto other = c.Value((lower ? U : L)->text());
    // Both boxes of the pair must hold numbers, since the checks below compare them. If not, the
    // edited box returns to the stored limit and nothing else changes.
    if (!own || !other) {
        c.WrongValue(c.T("StrFrequencylc"));
        box->setText(c.Num(lower ? r.MinFreq : r.MaxFreq));
        return;
    }
    if (lower) {
        // Only the edited box gives way. Typing 500 as the low limit with 300 as the high one sets
        // low to 300.
        if (*other < *own) L->setText(U->text());
        if (c.Value(L->text()).value_or(20) < 20) L->setText(QStringLiteral("20"));
    } else {
        if (*other > *own) U->setText(L->text());
        // The high limit stops at 20000, as the low one stops at 20, so a typed 25000 becomes
        // 20000.
        if (c.Value(U->text()).value_or(20000) > 20000) U->setText(QStringLiteral("20000"));
    }
    // own still holds the typed number, so a difference means one of the limits above changed the
    // box, and the user is told the value now in it.
    if (c.Value(box->text()) != own) c.LimitedValue(c.T("StrFrequencylc"), box->text());
    r.MinFreq = c.Value(L->text()).value_or(r.MinFreq);
    r.MaxFreq = c.Value(U->text()).value_or(r.MaxFreq);
    KeepRangeTexts(phase);
    AutoRangeOff(phase);
    ShowCorrRangeOnPlots(phase);
    c.HandCorr(phase);
}

}  // namespace eqwizard
