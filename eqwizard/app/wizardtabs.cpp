// eqwizard/app/wizardtabs.cpp — FrmWizard's side-panel tab strips: the rotated tabs beside the
// design, measure and listen panel stacks, their highlight and their clicks.
#include "common/widgets/uilayout.h"
#include "eqwizard/app/frmwizard.h"
#include "eqwizard/shell/modlanguagestrings.h"
#include "eqwizard/widgets/kitgeom.h"
#include "eqwizard/widgets/modaeqcommon.h"
#include "eqwizard/widgets/panelstack.h"
#include "eqwizard/widgets/ucverticalpic.h"

namespace eqwizard {

namespace {

// The tabs fill the 210-twip strip (see the panel stacks' layout) with a small margin.
constexpr double kTabLeft = 15, kTabWidth = 195, kTabHeight = 1455, kTabPitch = 1470;

// Tab k selected when k is Index, the others not; Index is stored first.
template <std::size_t N>
void Highlight(std::array<UCVerticalPic*, N>& tabs, qint16& selected, qint16 Index) {
    selected = Index;
    for (std::size_t k = 0; k < N; ++k)
        if (tabs[k]) tabs[k]->SelectPic(qint16(k) == Index);
}

}  // namespace

void FrmWizard::BuildTabStrips() {
    namespace S = ModLanguageStrings;
    const auto build = [this](auto& tabs, PanelStack& stack, const QStringList& captions,
                              auto onClick) {
        QWidget* strip = stack.Controls().TabStrip;
        KitGeom::SetHeight(strip, kTabPitch * double(tabs.size()));
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            auto* tab = new UCVerticalPic(strip);
            UiLayout::Place(tab, kTabLeft, kTabPitch * double(i), kTabWidth, kTabHeight);
            tab->InitPic(captions.value(qsizetype(i)), false);
            const int index = int(i);
            connect(tab, &UCVerticalPic::SelectedPic, this,
                    [this, onClick, index](bool) { (this->*onClick)(index); });
            tabs[i] = tab;
        }
    };
    build(UCPictureVertical, *DesignPanels,
          {S::DeviceText, S::IrWinUpperText, S::SmoothUpperText, S::PanelTitleTexts.value(7),
           S::MainButtonTexts.value(2), S::PanelTitleTexts.value(9)},
          &FrmWizard::UCPictureVertical_SelectedPic);
    build(UCPictureVerticalMis, *MeasurePanels,
          {S::AsioFrameTexts.value(0), S::PanelTitleTexts.value(1), S::ImportIrUpperText},
          &FrmWizard::UCPictureVerticalMis_SelectedPic);
    build(UCPictureVerticalListen, *ListenPanels,
          {S::AsioFrameTexts.value(0), S::PanelTitleTexts.value(3)},
          &FrmWizard::UCPictureVerticalListen_SelectedPic);
    DesignPanels->HighlightTab = [this](int i) { LoadPictureVertical(qint16(i)); };
    MeasurePanels->HighlightTab = [this](int i) { LoadPictureVerticalMis(qint16(i)); };
    ListenPanels->HighlightTab = [this](int i) { LoadPictureVerticalListen(qint16(i)); };
    LoadPictureVertical(255);
}

void FrmWizard::LoadPictureVertical(qint16 Index) {
    Highlight(UCPictureVertical, ModAEQCommon::SelectedTab, Index);
}

void FrmWizard::LoadPictureVerticalMis(qint16 Index) {
    Highlight(UCPictureVerticalMis, ModAEQCommon::SelectedTabMis, Index);
}

void FrmWizard::LoadPictureVerticalListen(qint16 Index) {
    Highlight(UCPictureVerticalListen, ModAEQCommon::SelectedTabListen, Index);
}

// The second highlight: opening the panel re-stacks, which may highlight another panel's tab.
void FrmWizard::UCPictureVertical_SelectedPic(int Index) {
    LoadPictureVertical(qint16(Index));
    ScrollToDesignPanel(qint16(Index));
    LoadPictureVertical(qint16(Index));
}

void FrmWizard::UCPictureVerticalMis_SelectedPic(int Index) {
    LoadPictureVerticalMis(qint16(Index));
}

void FrmWizard::UCPictureVerticalListen_SelectedPic(int Index) {
    LoadPictureVerticalListen(qint16(Index));
    ScrollToListenPanel(qint16(Index));
    LoadPictureVerticalListen(qint16(Index));
}

}  // namespace eqwizard
