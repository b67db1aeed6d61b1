// eqwizard/design/designcorrrange.h — CorrRangePanel: the design page's magnitude and phase
// correction frequency ranges (typed, dragged on a plot, or the engine's automatic range).
#pragma once
#include <QtGlobal>
#include <array>

class QLineEdit;
class QWidget;

namespace eqwizard {

class DesignContext;

class CorrRangePanel {
public:
    explicit CorrRangePanel(DesignContext& context) : c(context) {}

    // Takes the window's four boxes or creates them on page.
    void Build(QWidget* page);
    // The range of a kind (phase: true for the phase kind) from the parameter set.
    void Show(bool phase);

    void LabelAutoFreq_Click(qint16 k);
    void CorrRange_Dragged(bool phase, qint16 plotIndex, double myF, double myG);
    void TextFreqMinMax_Enter(qint16 i);
    void ShowCorrRangeOnPlots(bool isPhase);

    // Magnitude low, high, phase low, high (Hz).
    std::array<QLineEdit*, 4> TextFreqMinMax{};

private:
    // The plots read the two boxes of a kind.
    void KeepRangeTexts(bool phase);
    // A typed or dragged range turns the automatic range off.
    void AutoRangeOff(bool phase);

    DesignContext& c;
};

}  // namespace eqwizard
