// eqwizard/design/designircut.h — IrCutPanel: the design page's IR window panel (the cut
// window's edges typed or dragged, its taper, the automatic switch, the window trace and texts).
#pragma once
#include <array>

#include "eqwizard/results/aeqresults.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace eqwizard {

class DesignContext;

class IrCutPanel {
public:
    explicit IrCutPanel(DesignContext& context) : c(context) {}

    // Takes the window's boxes or creates them on page.
    void Build(QWidget* page);

    void ApplyManualIrCutWindow(float xstart, float xstop);
    void SetIrCutTaper(qint16 taper);
    void RefreshIrCutWindow();
    void LabelAutoIrCutWin_Click();
    void TextIrCutWin_Enter(int Index);
    void UpdateIrCutWindow(qint16 plotIndex, float xstart, float xstop);
    void UpDownTaper_UpDownClick(qint16 DecrIncr, qint16 UpDownValue);
    void TextTaper_Enter();
    // The taper box and stepper, the window trace and the window texts from the automatic
    // window (automatic) or the manual one of the AEQ mode.
    void ShowIrCutWindow(bool automatic);

    // The engine's automatic window of the latest response (the defaults until one arrives).
    AeqResults::AutoCutWindow AutoCut{-0.02, 0.1, -0.005, 0.005, 25, 0};
    bool IrWindowDragged = false;

    std::array<QLineEdit*, 2> TextIrCutWin{};
    QLabel* LabelIrCutWin = nullptr;
    QLineEdit* TextTaper = nullptr;

private:
    void DrawWindowCurve(float xstart, float xstop);
    void ShowWindowTexts(double start, double stop);
    double& CutStart();
    double& CutStop();

    DesignContext& c;
};

}  // namespace eqwizard
