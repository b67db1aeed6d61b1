// eqwizard/design/designiir.h — IirPanel: the design page's IIR options (filter count, the reset
// of unused filters) and the grid of the designed filters.
#pragma once
#include <QtGlobal>
#include <functional>

#include "eqwizard/results/aeqresults.h"
#include "eqwizard/widgets/gridrow.h"

class QLineEdit;
class QWidget;

namespace eqwizard {

class ClickLabel;
class DesignContext;
class GridTab;

class IirPanel {
public:
    // changed runs when the filter count changed what the correction panel shows.
    IirPanel(DesignContext& context, std::function<void()> changed)
        : c(context), m_changed(std::move(changed)) {}

    // The count box, the designed-filter grid and the reset option, each created on page (the
    // option labels taken from the window where it has them) at its place in the page's order.
    void BuildCountBox(QWidget* page);
    void BuildGrid(QWidget* page);
    void BuildResetOption(QWidget* page);

    void ToggleIirReset();
    void ShowIirResetOption();
    void UpDownIirCount_UpDownClick(qint16 DecrIncr, qint16 UpDownValue);
    void TextnFilterIIR_Enter();
    void SetLimitNrIIR();
    // Sets the IIR design's sample rate and gain limits (48000 Hz, +15 / -15 dB) and returns the
    // channel's filter limit.
    qint32 SetIirDesignLimits();
    // Holds the designed sections to the section limits (in place) and shows them in the grid.
    void ShowIirSections(AeqResults::IirSections& sections);

    qint16 IirResetUnused = 0;
    qint32 IirFilterLimit = 0;
    GridRows IirRows;  // rows of GridIIRAeq

    QLineEdit* TextnFilterIIR = nullptr;
    ClickLabel* ImgOptionIIR = nullptr;
    ClickLabel* LabelOptionIIR = nullptr;
    GridTab* GridIIRAeq = nullptr;

private:
    DesignContext& c;
    std::function<void()> m_changed;
};

}  // namespace eqwizard
