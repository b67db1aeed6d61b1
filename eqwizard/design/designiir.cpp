// eqwizard/design/designiir.cpp — IirPanel: filter count, reset of unused filters, the grid of
// the designed filters.
#include "eqwizard/design/designiir.h"

#include <QLineEdit>

#include "eqwizard/design/designcontext.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/toolstartup.h"
#include "eqwizard/shell/wizardlanguagetexts.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/wizardupdownstepper.h"
#include "platform/vbnum.h"

namespace eqwizard {

// Manages the number of IIR filters to design, the switch for unused filters and the grid listing
// the designed ones. A count from the stepper or the box is limited to what the channel takes,
// stored in the parameter set, shown, handed to the engine and announced through m_changed.
// Results come in by another way: ShowIirSections receives the filter codes, brings them into
// range and fills the grid. The build methods create the widgets the other methods use without a
// null check, so they come first.
void IirPanel::BuildCountBox(QWidget* page) {
    TextnFilterIIR = NewBox(page, QStringLiteral("TextnFilterIIR"));
}

void IirPanel::BuildGrid(QWidget* page) {
    const LanguageTexts& S = c.Texts;  // the column tooltips
    GridIIRAeq = c.NewGrid(page, QStringLiteral("GridIIRAeq"));
    // The bounds 20000 to 20 and 15 to -15 match the frequency and gain ranges that
    // ShowIirSections clamps to.
    GridIIRAeq->InitGrid(49, c.T("StrFREQuc"), c.T("StrGAIN"), QStringLiteral("Q"), 0, 0, 0, 0,
                         20000, 20, 15, -15, 120, 0.4, 0, S.FilterFrequencyHzText,
                         S.FilterGainDbText, S.FilterText + QStringLiteral(" Q"), false);
}

void IirPanel::BuildResetOption(QWidget* page) {
    ImgOptionIIR = HostOr(c.Host.ImgOptionIIR, page, QString(), QStringLiteral("ImgOptionIIR"));
    LabelOptionIIR = HostOr(c.Host.LabelOptionIIR, page, QStringLiteral("Reset unused filters"),
                            QStringLiteral("LabelOptionIIR"));
}

void IirPanel::ToggleIirReset() {
    // Works only while the value is 0 or 1.
    IirResetUnused = qint16(1 - IirResetUnused);
    ShowIirResetOption();
}

void IirPanel::ShowIirResetOption() {
    ImgOptionIIR->SetPicture(IirResetUnused == 1 ? 1 : 0);
    LabelOptionIIR->SetForeColor(IirResetUnused == 1 ? kColorChosen : kColorOff);
}

// Writes the fixed design limits as a side effect, so both count handlers have them in place
// before SetIirParams.
qint32 IirPanel::SetIirDesignLimits() {
    c.P.Iir->SampleRate = 48000;
    c.P.Iir->MaxGain = 15;
    c.P.Iir->MinGain = -15;
    return c.Device.GetPeqBandCount(c.Device.AeqChannel);
}

void IirPanel::UpDownIirCount_UpDownClick(qint16, qint16) {
    // The stepper is optional in the window, and its value is read below.
    if (c.SuppressEvents || !c.Host.UpDownIirCount) return;
    const qint32 limit = SetIirDesignLimits();
    if (c.Host.UpDownIirCount->Value() > limit) c.SetStepper(c.Host.UpDownIirCount, qint16(limit));
    c.P.Iir->FilterCount = c.Host.UpDownIirCount->Value();
    TextnFilterIIR->setText(QString::number(c.P.Iir->FilterCount));
    c.gAeq.SetIirParams(*c.P.Iir);
    if (m_changed) m_changed();
}

void IirPanel::TextnFilterIIR_Enter() {
    const auto typed = c.Value(TextnFilterIIR->text());
    if (!typed) {
        c.WrongValue(c.T("StrNumberFilters"));
        TextnFilterIIR->setText(QString::number(c.P.Iir->FilterCount));
        return;
    }
    // Sets IirFilterLimit, which the next test needs, and rewrites the box that the message
    // quotes.
    SetLimitNrIIR();
    if (*typed > IirFilterLimit || *typed < 1)
        c.LimitedValue(c.T("StrNumberFilters"), TextnFilterIIR->text());
}

void IirPanel::SetLimitNrIIR() {
    const qint32 limit = SetIirDesignLimits();
    IirFilterLimit = limit;
    double v = c.Value(TextnFilterIIR->text()).value_or(c.P.Iir->FilterCount);
    if (v > limit) v = limit;
    // The negated test also catches NaN. It runs last, so a channel limit of 0 still gives a count
    // of 1.
    if (!(v >= 1)) v = 1;
    // The box shows the whole count the engine designs with.
    c.P.Iir->FilterCount = qint32(Platform::RoundHalfEven(v));
    TextnFilterIIR->setText(QString::number(c.P.Iir->FilterCount));
    c.SetStepper(c.Host.UpDownIirCount, qint16(c.P.Iir->FilterCount));
    c.gAeq.SetIirParams(*c.P.Iir);
    if (m_changed) m_changed();
}

void IirPanel::ShowIirSections(AeqResults::IirSections& sections) {
    std::vector<qint32>& freq = sections.Freq;
    std::vector<qint32>& gain = sections.GainCode;
    std::vector<qint32>& qCode = sections.QCode;
    const std::span<const double> q = PlotShared::PeqQValues();
    // The grid shows at most its 50 rows and never more filters than the channel takes.
    const qint32 channelMax = c.Device.GetPeqBandCount(c.Device.AeqChannel);
    // Bounded by the shortest list so that no index runs past an end; max keeps a negative count
    // from becoming a huge size_t.
    const std::size_t n = std::min({freq.size(), gain.size(), qCode.size(), std::size_t(50),
                                    std::size_t(std::max(0, channelMax))});
    IirRows.Rows.assign(50, GridRow{});
    IirRows.MaxRow = 49;
    IirRows.LastRow = -1;
    for (std::size_t k = 0; k < n; ++k) {
        // Clamps in place: the caller's sections are changed too.
        gain[k] = std::clamp(gain[k], 0, 60);
        qCode[k] = std::clamp(qCode[k], 0, 100);
        freq[k] = std::clamp(freq[k], 20, 20000);
        GridRow& r = IirRows.Rows[k];
        // Flags use -1 for set, and are tested against zero below.
        r.RowAdded = r.RowEnabled = -1;
        r.RowSelected = 0;
        r.Col1 = QString::number(freq[k]);
        // Half dB steps from -15, so code 36 gives 36 * 0.5 - 15 = 3.
        r.Col2 = c.Num(gain[k] * 0.5 - 15);
        r.Col3 = std::size_t(qCode[k]) < q.size() ? c.Num(q[std::size_t(qCode[k])]) : QString();
        // Ends as the last filled row, or stays -1 without filters.
        IirRows.LastRow = qint16(k);
    }
    // Unused rows are passed as well, replacing what an earlier, longer result left in the grid.
    for (int i = 0; i <= 49; ++i) {
        const GridRow& r = IirRows.Rows[std::size_t(i)];
        GridIIRAeq->AddAllRowUsed(qint16(i), r.Col1, r.Col2, r.Col3, r.RowAdded != 0,
                                  r.RowEnabled != 0, false);
    }
    GridIIRAeq->refreshGrid();
    IirRows.CurrentRow = -1;
}

}  // namespace eqwizard
