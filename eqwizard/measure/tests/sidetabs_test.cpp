// The side-panel tab strips of the running tool: a design tab opens and scrolls to its panel and
// stays the only one highlighted, a measure tab only moves the highlight, 255 highlights none.
#include "common/widgets/paintedscrollbar.h"
#include "common/widgets/uilayout.h"
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/widgets/panelstack.h"
#include "eqwizard/widgets/rotatedtab.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"

namespace {

using namespace ToolTest;
using UiLayout::Top;

// Starts the whole tool against the fixture's server and clicks the tabs of its design, measure
// and listen pages. Each test first opens its page with a page button, then compares three things
// after a tab click: the panel table's State, the highlighted tabs and the tab number kept in
// Navigation. The design test also follows the scroll bar and the frame it moves. The three strips
// keep separate tab numbers.
class SideTabsTest : public ToolFolderTest {
protected:
    void SetUp() override {
        // The base goes first: the server and the home folder used below belong to it.
        ToolFolderTest::SetUp();
        ASSERT_TRUE(WriteHandOver());
        tool = std::make_unique<EqWizardApp>([](int) {});
        ASSERT_TRUE(tool->Start({"eqwizard", "12", QString::number(server->Port)},
                                home.filePath("Bin")));
        w = tool->Wizard();
        w->resize(200, 150);  // the floors: an open correction panel overflows the view
        QCoreApplication::processEvents();
    }
    // Reverse of SetUp: the tool is gone before the base fixture takes down what it ran on.
    void TearDown() override {
        tool.reset();
        ToolFolderTest::TearDown();
    }
    // Returns every highlighted index, so comparing with a one-element list also proves that no
    // second tab is lit.
    template <std::size_t N>
    static std::vector<int> Highlighted(const std::array<RotatedTab*, N>& tabs) {
        std::vector<int> on;
        for (std::size_t k = 0; k < N; ++k)
            if (tabs[k]->Selected()) on.push_back(int(k));
        return on;
    }

    std::unique_ptr<EqWizardApp> tool;
    WizardWindow* w = nullptr;
};

TEST_F(SideTabsTest, DesignTabOpensScrollsToItsPanelAndIsTheOnlyOneHighlighted) {
    QTest::mouseClick(w->Controls.BtnSelPage[2], Qt::LeftButton);
    PanelStack& stack = *w->Stacks.DesignPanels;
    // Panel 4 open (taller than the view), panel 3 closed.
    if (stack.Table[4].State == 0) w->Stacks.ImageWinOpen_Click(4);
    // The click toggles a panel, so State is checked first; an unconditional click could open the
    // panel meant to be closed.
    if (stack.Table[3].State == 1) w->Stacks.ImageWinOpen_Click(3);
    // Without an overflowing stack the scroll value would stay at 0 and the checks below would
    // prove little.
    ASSERT_TRUE(stack.Scrolling);
    ASSERT_FALSE(stack.Controls().TabStrip->isHidden());
    EXPECT_EQ(w->Tabs->PictureVertical[3]->Caption(), w->Context.Texts.PanelTitleTexts.value(7));

    for (int click = 0; click < 2; ++click) {  // the second click on the highlighted tab
        SCOPED_TRACE(click);
        QTest::mouseClick(w->Tabs->PictureVertical[3], Qt::LeftButton);
        EXPECT_EQ(stack.Table[3].State, 1);
        // The bar counts in steps of kStep. A panel too near the end to reach the top of the view
        // stops at ScrollMax, hence the min.
        const qint32 v = w->Stacks.DesignScroll->ScrollValue();
        EXPECT_EQ(v, std::min(qint32(Top(w->Stacks.FrameParam[3]) / PanelStack::kStep),
                              w->Stacks.DesignScroll->ScrollMax()));
        EXPECT_EQ(Top(w->Stacks.FrameParamMovable), -PanelStack::kStep * v);
        EXPECT_EQ(Highlighted(w->Tabs->PictureVertical), std::vector<int>{3});
        EXPECT_EQ(w->Navigation.SelectedTab, 3);
        EXPECT_EQ(w->Tabs->PictureVertical[3]->CaptionColor(), QColor(0, 0, 0));
    }

    w->Tabs->LoadPictureVertical(255);
    EXPECT_TRUE(Highlighted(w->Tabs->PictureVertical).empty());
    EXPECT_EQ(w->Navigation.SelectedTab, 255);
    EXPECT_EQ(w->Tabs->PictureVertical[3]->CaptionColor(), QColor(160, 160, 160));
}

TEST_F(SideTabsTest, MeasureTabOnlyMovesTheHighlight) {
    QTest::mouseClick(w->Controls.BtnSelPage[1], Qt::LeftButton);
    PanelStack& stack = *w->Stacks.MeasurePanels;
    std::vector<qint16> states;
    for (const PanelDescriptor& d : stack.Table) states.push_back(d.State);
    const double mobileTop = Top(w->Stacks.FrameParamMovableMeasure);
    const qint16 designTab = w->Navigation.SelectedTab;
    // Tab 2 goes first so that the click on tab 0 is a real move even if 0 was highlighted at the
    // start.
    for (int tab : {2, 0}) {
        SCOPED_TRACE(tab);
        QTest::mouseClick(w->Tabs->PictureVerticalMeasure[std::size_t(tab)], Qt::LeftButton);
        EXPECT_EQ(Highlighted(w->Tabs->PictureVerticalMeasure), std::vector<int>{tab});
        EXPECT_EQ(w->Navigation.SelectedTabMeasure, tab);
    }
    std::vector<qint16> after;
    for (const PanelDescriptor& d : stack.Table) after.push_back(d.State);
    EXPECT_EQ(after, states);
    EXPECT_EQ(Top(w->Stacks.FrameParamMovableMeasure), mobileTop);
    EXPECT_EQ(w->Navigation.SelectedTab, designTab);  // the design strip is not touched
}

TEST_F(SideTabsTest, ListenTabOpensItsClosedPanel) {
    QTest::mouseClick(w->Controls.BtnSelPage[3], Qt::LeftButton);
    PanelStack& stack = *w->Stacks.ListenPanels;
    stack.Table[1].State = 0;
    // State was written straight into the table, so the panels are restacked to match it before
    // the click.
    w->Stacks.RestackPanelsListen();
    QTest::mouseClick(w->Tabs->PictureVerticalListen[1], Qt::LeftButton);
    EXPECT_EQ(stack.Table[1].State, 1);
    EXPECT_EQ(Highlighted(w->Tabs->PictureVerticalListen), std::vector<int>{1});
    EXPECT_EQ(w->Navigation.SelectedTabListen, 1);
}

}  // namespace
