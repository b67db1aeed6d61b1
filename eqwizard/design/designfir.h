// eqwizard/design/designfir.h — FirPanel: the design page's FIR options (maximum boost, taps,
// latency with its automatic switch, the phase and latency criteria switches).
#pragma once
#include <QtGlobal>

class QLineEdit;
class QWidget;

namespace eqwizard {

class ClickLabel;
class DesignContext;

class FirPanel {
public:
    explicit FirPanel(DesignContext& context) : c(context) {}

    // The boost, taps and latency boxes, and the switches (the window's labels where it has
    // them), each created on page at its place in the page's order.
    void BuildBoxes(QWidget* page);
    void BuildSwitches(QWidget* page);
    // The boxes and the boost stepper from the parameter set.
    void ShowValues();
    // The switches as the FIR flags and the phase correction allow them.
    void ShowFirOptions();

    void UpDownBoost_UpDownClick(qint16 DecrIncr, qint16 UpDownValue);
    void TextBoost_Enter();
    void ApplyMaxBoost(qint16 boost);
    void SetLimitFIRTap();
    void TextTaps_Enter();
    void TextLatency_Enter();
    void LabelAutoLatency_Click();
    void ToggleMinimumPhase();
    void ToggleLinearPhase();
    void ToggleMinimizeLatency();
    void ToggleMinimizeError();

    double LatencyLimit = 9.7;
    qint32 FirTapLimit = 512;

    QLineEdit* TextBoost = nullptr;
    QLineEdit* TextTaps = nullptr;
    QLineEdit* TextLatency = nullptr;
    ClickLabel* LabelAutoLatency = nullptr;
    ClickLabel* ShapeAutoLatency = nullptr;
    ClickLabel *ImgCheckMinPhase = nullptr, *LabelCheckMinPhase = nullptr;
    ClickLabel *ImgCheckLinearPhase = nullptr, *LabelCheckLinearPhase = nullptr;
    ClickLabel *ImgCheckMinLatency = nullptr, *LabelCheckMinLatency = nullptr;
    ClickLabel *ImgCheckMinError = nullptr, *LabelCheckMinError = nullptr;

private:
    void ShowOptionCheck(ClickLabel* img, ClickLabel* label, bool on);
    void ShowAutoLatencyBox();
    // The latency limit of the tap count.
    void SetLatencyLimit();
    void HandFir();

    DesignContext& c;
};

}  // namespace eqwizard
