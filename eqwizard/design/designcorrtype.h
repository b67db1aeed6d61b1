// eqwizard/design/designcorrtype.h — CorrTypePanel: the design page's correction type (FIR, IIR,
// both) as the channel allows it, the MAGN and PHASE switches and the SHOW buttons of the
// correction points they turn off.
#pragma once
#include <QtGlobal>
#include <array>
#include <functional>

class QWidget;

namespace eqwizard {

class ClickLabel;
class DesignContext;
class FirPanel;

class CorrTypePanel {
public:
    // fir shows the FIR options each type and phase switch allows; availability gives the
    // channel's types (0 only FIR, 1 only IIR, 2 both); changed runs when what the correction
    // panel shows changed.
    CorrTypePanel(DesignContext& context, FirPanel& fir, std::function<qint32()> availability,
                  std::function<void()> changed)
        : c(context),
          m_fir(fir),
          m_availability(std::move(availability)),
          m_changed(std::move(changed)) {}

    // The type boxes and the MAGN/PHASE switches (the window's labels where it has them).
    void Build(QWidget* page);

    void LabelSelCorr_Click(qint16 Index);
    void ToggleCorrOption(qint16 Index);
    // The MAGN (0) or PHASE (1) switch as its flag and the type allow.
    void ShowCorrOption(int Index);
    // The chosen type's box is lit.
    void ShowChosenType();
    void LabelShow_Click(qint16 Index);
    void ShowCorrCursors(qint16 Index);

    std::array<ClickLabel*, 3> LabelSelCorr{};
    std::array<ClickLabel*, 3> ShapeSelCorr{};
    std::array<ClickLabel*, 2> ImgOptionCorr{};
    std::array<ClickLabel*, 2> LabelOptionCorr{};

private:
    // The points of a kind (0 magnitude, 1 phase) are no longer shown, with their SHOW button.
    void HideCorrPoints(int Index);

    DesignContext& c;
    FirPanel& m_fir;
    std::function<qint32()> m_availability;
    std::function<void()> m_changed;
};

}  // namespace eqwizard
