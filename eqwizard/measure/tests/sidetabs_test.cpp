// The side-panel tab strips of the running tool: a design tab opens and scrolls to its panel and
// stays the only one highlighted, a measure tab only moves the highlight, 255 highlights none.
#include "common/widgets/uilayout.h"
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/widgets/panelstack.h"
#include "eqwizard/widgets/ucbutton.h"
#include "eqwizard/widgets/ucverticalpic.h"
#include "eqwizard/widgets/ucvscroll.h"

namespace {

using namespace ToolTest;
using UiLayout::Top;

class SideTabsTest : public ToolFolderTest {
protected:
    void SetUp() override {
        ToolFolderTest::SetUp();
        ASSERT_TRUE(WriteHandOver());
        tool = std::make_unique<EqWizardApp>([](int) {});
        ASSERT_TRUE(tool->Start({"eqwizard", "12", QString::number(server->Port)},
                                home.filePath("Bin")));
        w = tool->Wizard();
        w->resize(200, 150);  // the floors: an open correction panel overflows the view
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        tool.reset();
        ModAEQCommon::SelectedTab = ModAEQCommon::SelectedTabMis = 0;
        ModAEQCommon::SelectedTabListen = 0;
        ToolFolderTest::TearDown();
    }
    template <std::size_t N>
    static std::vector<int> Highlighted(const std::array<UCVerticalPic*, N>& tabs) {
        std::vector<int> on;
        for (std::size_t k = 0; k < N; ++k)
            if (tabs[k]->Selected()) on.push_back(int(k));
        return on;
    }

    std::unique_ptr<EqWizardApp> tool;
    FrmWizard* w = nullptr;
};

TEST_F(SideTabsTest, DesignTabOpensScrollsToItsPanelAndIsTheOnlyOneHighlighted) {
    QTest::mouseClick(w->UCBtnSelPage[2], Qt::LeftButton);
    PanelStack& stack = *w->DesignPanels;
    // Panel 4 open (taller than the view), panel 3 closed.
    if (stack.Table[4].State == 0) w->ImageWinOpen_Click(4);
    if (stack.Table[3].State == 1) w->ImageWinOpen_Click(3);
    ASSERT_TRUE(stack.Scrolling);
    ASSERT_FALSE(stack.Controls().TabStrip->isHidden());
    EXPECT_EQ(w->UCPictureVertical[3]->Caption(), ModLanguageStrings::PanelTitleTexts.value(7));

    for (int click = 0; click < 2; ++click) {  // the second click on the highlighted tab
        SCOPED_TRACE(click);
        QTest::mouseClick(w->UCPictureVertical[3], Qt::LeftButton);
        EXPECT_EQ(stack.Table[3].State, 1);
        const qint32 v = w->UCvScroll1->ucmValue();
        EXPECT_EQ(v, std::min(qint32(Top(w->FrameParam[3]) / PanelStack::kStep),
                              w->UCvScroll1->ucmMax()));
        EXPECT_EQ(Top(w->FrameParamMobile), -PanelStack::kStep * v);
        EXPECT_EQ(Highlighted(w->UCPictureVertical), std::vector<int>{3});
        EXPECT_EQ(ModAEQCommon::SelectedTab, 3);
        EXPECT_EQ(w->UCPictureVertical[3]->CaptionColor(), QColor(0, 0, 0));
    }

    w->LoadPictureVertical(255);
    EXPECT_TRUE(Highlighted(w->UCPictureVertical).empty());
    EXPECT_EQ(ModAEQCommon::SelectedTab, 255);
    EXPECT_EQ(w->UCPictureVertical[3]->CaptionColor(), QColor(160, 160, 160));
}

TEST_F(SideTabsTest, MeasureTabOnlyMovesTheHighlight) {
    QTest::mouseClick(w->UCBtnSelPage[1], Qt::LeftButton);
    PanelStack& stack = *w->MeasurePanels;
    std::vector<qint16> states;
    for (const PanelDescriptor& d : stack.Table) states.push_back(d.State);
    const double mobileTop = Top(w->FrameParamMobileMis);
    const qint16 designTab = ModAEQCommon::SelectedTab;
    for (int tab : {2, 0}) {
        SCOPED_TRACE(tab);
        QTest::mouseClick(w->UCPictureVerticalMis[std::size_t(tab)], Qt::LeftButton);
        EXPECT_EQ(Highlighted(w->UCPictureVerticalMis), std::vector<int>{tab});
        EXPECT_EQ(ModAEQCommon::SelectedTabMis, tab);
    }
    std::vector<qint16> after;
    for (const PanelDescriptor& d : stack.Table) after.push_back(d.State);
    EXPECT_EQ(after, states);
    EXPECT_EQ(Top(w->FrameParamMobileMis), mobileTop);
    EXPECT_EQ(ModAEQCommon::SelectedTab, designTab);  // the design strip is not touched
}

TEST_F(SideTabsTest, ListenTabOpensItsClosedPanel) {
    QTest::mouseClick(w->UCBtnSelPage[3], Qt::LeftButton);
    PanelStack& stack = *w->ListenPanels;
    stack.Table[1].State = 0;
    w->RestackPanelsListen();
    QTest::mouseClick(w->UCPictureVerticalListen[1], Qt::LeftButton);
    EXPECT_EQ(stack.Table[1].State, 1);
    EXPECT_EQ(Highlighted(w->UCPictureVerticalListen), std::vector<int>{1});
    EXPECT_EQ(ModAEQCommon::SelectedTabListen, 1);
}

}  // namespace
