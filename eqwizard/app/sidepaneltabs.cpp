/*
 * Puts a strip of rotated tabs beside each panel stack, tab i standing for panel i, and keeps one
 * highlighted tab per page in the shared WizardNavigation. BuildTabStrips() needs the stacks
 * already built, because it places the tabs in their strips and installs the HighlightTab
 * callbacks. From then on highlights come from two sides: from a clicked tab and from the stack
 * itself. A click on a design or listen tab also opens the panel if it is closed and scrolls to
 * it.
 */
#include "eqwizard/app/sidepaneltabs.h"

#include <QLabel>
#include <cmath>

#include "common/widgets/paintedscrollbar.h"
#include "common/widgets/uilayout.h"
#include "eqwizard/app/sidepanelstacks.h"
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
    selected = Index;
    // An Index beyond the last tab, such as 255, switches them all off. Null entries are skipped,
    // so this also works before the strips are built.
    for (std::size_t k = 0; k < N; ++k)
        if (tabs[k]) tabs[k]->SelectPic(qint16(k) == Index);
}

}  // namespace

SidePanelTabs::SidePanelTabs(SidePanelStacks& stacks, WizardNavigation& navigation)
    : m_stacks(stacks), m_navigation(navigation) {}

void SidePanelTabs::BuildTabStrips(const LanguageTexts& texts) {
    const LanguageTexts& S = texts;
    const auto build = [this](auto& tabs, PanelStack& stack, const QStringList& captions,
                              auto onClick) {
        QWidget* strip = stack.Controls().TabStrip;
        // One pitch per tab: six design tabs give 6 * 1470 = 8820, with tab 2 starting at 2940.
        // Each tab is 1455 high, which leaves a gap of 15.
        KitGeom::SetHeight(strip, kTabPitch * double(tabs.size()));
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            auto* tab = new RotatedTab(strip);
            UiLayout::Place(tab, kTabLeft, kTabPitch * double(i), kTabWidth, kTabHeight);
            tab->InitPic(captions.value(qsizetype(i)), false);
            const int index = int(i);
            connect(tab, &RotatedTab::SelectedPic, this,
                    [this, onClick, index](bool) { (this->*onClick)(index); });
            tabs[i] = tab;
        }
    };
    // The captions must stay in panel order, since a tab finds its panel by index alone. A missing
    // entry gives an empty caption, as value() does not fail out of range.
    build(PictureVertical, *m_stacks.DesignPanels,
          {S.DeviceText, S.IrWinUpperText, S.SmoothUpperText, S.PanelTitleTexts.value(7),
           S.MainButtonTexts.value(2), S.PanelTitleTexts.value(9)},
          &SidePanelTabs::PictureVertical_SelectedPic);
    build(PictureVerticalMeasure, *m_stacks.MeasurePanels,
          {S.AsioFrameTexts.value(0), S.PanelTitleTexts.value(1), S.ImportIrUpperText},
          &SidePanelTabs::PictureVerticalMeasure_SelectedPic);
    build(PictureVerticalListen, *m_stacks.ListenPanels,
          {S.AsioFrameTexts.value(0), S.PanelTitleTexts.value(3)},
          &SidePanelTabs::PictureVerticalListen_SelectedPic);
    // Replaces the do-nothing callbacks set when the stacks were made. They capture this object,
    // so it has to live as long as the stacks can call them.
    m_stacks.DesignPanels->HighlightTab = [this](int i) { LoadPictureVertical(qint16(i)); };
    m_stacks.MeasurePanels->HighlightTab = [this](int i) { LoadPictureVerticalMeasure(qint16(i)); };
    m_stacks.ListenPanels->HighlightTab = [this](int i) { LoadPictureVerticalListen(qint16(i)); };
    // No design tab has the index 255, so the design page starts with none highlighted.
    LoadPictureVertical(255);
}

void SidePanelTabs::LoadPictureVertical(qint16 Index) {
    Highlight(PictureVertical, m_navigation.SelectedTab, Index);
}

void SidePanelTabs::LoadPictureVerticalMeasure(qint16 Index) {
    Highlight(PictureVerticalMeasure, m_navigation.SelectedTabMeasure, Index);
}

void SidePanelTabs::LoadPictureVerticalListen(qint16 Index) {
    Highlight(PictureVerticalListen, m_navigation.SelectedTabListen, Index);
}

// The second highlight: opening the panel re-stacks, which may highlight another panel's tab.
void SidePanelTabs::PictureVertical_SelectedPic(int Index) {
    LoadPictureVertical(qint16(Index));
    ScrollToDesignPanel(qint16(Index));
    LoadPictureVertical(qint16(Index));
}

// Only highlights: the measure stack is neither opened nor scrolled from its tabs.
void SidePanelTabs::PictureVerticalMeasure_SelectedPic(int Index) {
    LoadPictureVerticalMeasure(qint16(Index));
}

void SidePanelTabs::PictureVerticalListen_SelectedPic(int Index) {
    LoadPictureVerticalListen(qint16(Index));
    ScrollToListenPanel(qint16(Index));
    LoadPictureVerticalListen(qint16(Index));
}

// Meant for the design and listen stacks only: whatever is not the design stack is handled with
// the listen icons and the listen re-stack.
void SidePanelTabs::ScrollToPanel(PanelStack& stack, PaintedScrollBar* scroll, QWidget* mobile,
                                  qint16 Index) {
    if (Index < 0 || Index >= qint16(stack.Table.size())) return;
    PanelDescriptor& d = stack.Table[std::size_t(Index)];
    // An open panel stays open; unlike the icon, a tab never closes one.
    if (d.State == 0) {
        d.State = 1;
        if (&stack == m_stacks.DesignPanels.get()) {
            m_stacks.ImageWinOpen[std::size_t(Index)]->setText(QStringLiteral("-"));
            m_stacks.RestackPanels();
        } else {
            m_stacks.ImageWinOpenListen[std::size_t(Index)]->setText(QStringLiteral("-"));
            m_stacks.RestackPanelsListen();
        }
    }
    // Checked after the re-stack, since opening a panel changes the height of the stack and may
    // change whether it scrolls.
    if (!stack.Scrolling) return;
    const double target = UiLayout::Top(stack.Controls().Panels[std::size_t(Index)].Frame);
    // Rounds down to whole steps, so the panel's top is never pushed above the view: a frame 2.5
    // steps down gives 2 and shows half a step below the top. Near the end of the stack
    // ScrollMax() limits the value.
    const qint32 v = std::min(qint32(std::floor(target / PanelStack::kStep)), scroll->ScrollMax());
    scroll->ScrollValue(std::max(v, 0));
    // Uses the value read back from the bar, so the container and the bar agree.
    UiLayout::SetTop(mobile, -PanelStack::kStep * scroll->ScrollValue());
}

void SidePanelTabs::ScrollToDesignPanel(qint16 Index) {
    ScrollToPanel(*m_stacks.DesignPanels, m_stacks.DesignScroll, m_stacks.FrameParamMovable, Index);
}

void SidePanelTabs::ScrollToListenPanel(qint16 Index) {
    ScrollToPanel(*m_stacks.ListenPanels, m_stacks.ListenScroll, m_stacks.FrameParamMovableListen,
                  Index);
}

}  // namespace eqwizard
