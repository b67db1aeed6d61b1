// eqwizard/app/sidepaneltabs.h — SidePanelTabs: the rotated tab strips beside the design, measure
// and listen panel stacks; a tab's highlight follows its panel, and a click on a design or listen
// tab opens its panel and scrolls it to the top of the view.
#pragma once
#include <QObject>
#include <array>

class PaintedScrollBar;

namespace eqwizard {

struct WizardNavigation;
class RotatedTab;
class PanelStack;
class SidePanelStacks;
struct LanguageTexts;

class SidePanelTabs : public QObject {
    Q_OBJECT
public:
    // Tabs beside the panel stacks of stacks; the highlighted ones are kept in navigation.
    SidePanelTabs(SidePanelStacks& stacks, WizardNavigation& navigation);

    // Builds the three strips once the panel stacks exist.
    void BuildTabStrips(const LanguageTexts& texts);

    // Tab i of a strip stands for panel i of its page's stack.
    std::array<RotatedTab*, 6> PictureVertical{};
    std::array<RotatedTab*, 3> PictureVerticalMeasure{};
    std::array<RotatedTab*, 2> PictureVerticalListen{};
    // Highlights tab Index of the strip and unhighlights its others (255: none).
    void LoadPictureVertical(qint16 Index);
    void LoadPictureVerticalMeasure(qint16 Index);
    void LoadPictureVerticalListen(qint16 Index);
    // Tab clicks: the design and listen tabs also open their panel and scroll it into view.
    void PictureVertical_SelectedPic(int Index);
    void PictureVerticalMeasure_SelectedPic(int Index);
    void PictureVerticalListen_SelectedPic(int Index);
    // Opens design (listen) panel Index when closed and scrolls the stack so that its title row
    // is at the top of the view.
    void ScrollToDesignPanel(qint16 Index);
    void ScrollToListenPanel(qint16 Index);

private:
    void ScrollToPanel(PanelStack& stack, PaintedScrollBar* scroll, QWidget* mobile, qint16 Index);

    SidePanelStacks& m_stacks;
    WizardNavigation& m_navigation;
};

}  // namespace eqwizard
