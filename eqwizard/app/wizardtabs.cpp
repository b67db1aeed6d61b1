// eqwizard/app/wizardtabs.cpp — WizardWindow's side-panel tab strips: the rotated tabs beside the
// design, measure and listen panel stacks, their highlight and their clicks.
#include "common/widgets/uilayout.h"
#include "eqwizard/app/wizardwindow.h"
#include "eqwizard/shell/wizardlanguagetexts.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/widgets/kitgeom.h"
#include "eqwizard/widgets/panelstack.h"
#include "eqwizard/widgets/rotatedtab.h"

namespace eqwizard {

namespace {

// The tabs fill the 210-twip strip (see the panel stacks' layout) with a small margin.
constexpr double kTabLeft = 15, kTabWidth = 195, kTabHeight = 1455, kTabPitch = 1470;

// Tab k selected when k is Index, the others not; Index is stored first.
template <std::size_t N>
void Highlight(std::array<RotatedTab*, N>& tabs, qint16& selected, qint16 Index) {
    // An index outside the strip matches no tab: 255 clears the highlight of all of them and is
    // stored as the selection. Empty slots are skipped, so this may run before the strip is built.
    selected = Index;
    for (std::size_t k = 0; k < N; ++k)
        if (tabs[k]) tabs[k]->SelectPic(qint16(k) == Index);
}

}  // namespace

void WizardWindow::BuildTabStrips() {
    namespace S = LanguageTexts;
    // Builds a strip of any size: the array's length sets the number of tabs, and a caption list
    // that is too short leaves the rest blank.
    const auto build = [this](auto& tabs, PanelStack& stack, const QStringList& captions,
                              auto onClick) {
        QWidget* strip = stack.Controls().TabStrip;
        KitGeom::SetHeight(strip, kTabPitch * double(tabs.size()));
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            auto* tab = new RotatedTab(strip);
            // Tab 2 starts at 2940 twips and ends at 4395, which leaves 15 twips before tab 3 at
            // 4410.
            UiLayout::Place(tab, kTabLeft, kTabPitch * double(i), kTabWidth, kTabHeight);
            tab->InitPic(captions.value(qsizetype(i)), false);
            // The lambda needs its own copy of the position, since the signal carries only a bool,
            // which is ignored.
            const int index = int(i);
            connect(tab, &RotatedTab::SelectedPic, this,
                    [this, onClick, index](bool) { (this->*onClick)(index); });
            tabs[i] = tab;
        }
    };
    // The caption order is the tab order, and the tab's position is what the click handler passes
    // on as the panel index.
    build(PictureVertical, *DesignPanels,
          {S::DeviceText, S::IrWinUpperText, S::SmoothUpperText, S::PanelTitleTexts.value(7),
           S::MainButtonTexts.value(2), S::PanelTitleTexts.value(9)},
          &WizardWindow::PictureVertical_SelectedPic);
    build(PictureVerticalMeasure, *MeasurePanels,
          {S::AsioFrameTexts.value(0), S::PanelTitleTexts.value(1), S::ImportIrUpperText},
          &WizardWindow::PictureVerticalMeasure_SelectedPic);
    build(PictureVerticalListen, *ListenPanels,
          {S::AsioFrameTexts.value(0), S::PanelTitleTexts.value(3)},
          &WizardWindow::PictureVerticalListen_SelectedPic);
    // The stacks call these back to move the highlight. They use the Load methods and not the
    // click handlers, which would ask for another scroll from inside the stack's own work.
    DesignPanels->HighlightTab = [this](int i) { LoadPictureVertical(qint16(i)); };
    MeasurePanels->HighlightTab = [this](int i) { LoadPictureVerticalMeasure(qint16(i)); };
    ListenPanels->HighlightTab = [this](int i) { LoadPictureVerticalListen(qint16(i)); };
    LoadPictureVertical(255);
}

void WizardWindow::LoadPictureVertical(qint16 Index) {
    Highlight(PictureVertical, WizardNavigation::SelectedTab, Index);
}

void WizardWindow::LoadPictureVerticalMeasure(qint16 Index) {
    Highlight(PictureVerticalMeasure, WizardNavigation::SelectedTabMeasure, Index);
}

void WizardWindow::LoadPictureVerticalListen(qint16 Index) {
    Highlight(PictureVerticalListen, WizardNavigation::SelectedTabListen, Index);
}

// The second highlight: opening the panel re-stacks, which may highlight another panel's tab.
void WizardWindow::PictureVertical_SelectedPic(int Index) {
    LoadPictureVertical(qint16(Index));
    ScrollToDesignPanel(qint16(Index));
    LoadPictureVertical(qint16(Index));
}

// This click moves the highlight and nothing else; there is no scroll to a panel as in the other
// two strips.
void WizardWindow::PictureVerticalMeasure_SelectedPic(int Index) {
    LoadPictureVerticalMeasure(qint16(Index));
}

void WizardWindow::PictureVerticalListen_SelectedPic(int Index) {
    LoadPictureVerticalListen(qint16(Index));
    ScrollToListenPanel(qint16(Index));
    LoadPictureVerticalListen(qint16(Index));
}

}  // namespace eqwizard
