// PanelStack: stacking, the switch to and from scrolling (with one layout callback per switch),
// the scroll range, the tab highlight, the hiding of a closed panel's controls.
#include "eqwizard/widgets/panelstack.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "common/widgets/paintedscrollbar.h"
#include "common/widgets/uilayout.h"
#include "eqwizard/widgets/kitgeom.h"
#include "kittestutil.h"

using eqwizard::PanelStack;
using UiLayout::Rect;

namespace {
// A page's side frame with viewport, moving frame, scroll bar, outer border, tab strip and
// panels, at the window's design places.
class PanelPage {
public:
    explicit PanelPage(int panels) {
        side.resize(UiLayout::Px(4500), UiLayout::Px(9000));
        UiLayout::Place(&side, 0, 0, 4500, 9000);
        eqwizard::PanelStackControls c;
        c.SideFrame = &side;
        c.OuterBorder = new QWidget(&side);
        UiLayout::Place(c.OuterBorder, 90, 0, 3560, 9000);
        c.Viewport = new QWidget(&side);
        UiLayout::Place(c.Viewport, 120, 30, 3500, 2000);
        c.Movable = new QWidget(c.Viewport);
        UiLayout::Place(c.Movable, 0, 0, 3500, 100);
        c.Scroll = new PaintedScrollBar(&side);
        UiLayout::Place(c.Scroll, 3650, 30, 165, 2015);
        c.Scroll->hide();
        c.TabStrip = new QWidget(&side);
        UiLayout::Place(c.TabStrip, 0, 30, 300, 2000);
        c.TabStrip->hide();
        for (int i = 0; i < panels; ++i) {
            eqwizard::PanelControls p;
            p.Frame = new QWidget(c.Movable);
            p.Title = new QLabel(p.Frame);
            p.Icon = new QWidget(p.Frame);
            UiLayout::Place(p.Icon, 0, 0, 240, 240);
            p.Shape = new QWidget(p.Frame);
            c.Panels.push_back(p);
        }
        stack = std::make_unique<PanelStack>(c, false);
        stack->LayoutRoutine = [this] { ++layoutCalls; };
        stack->HighlightTab = [this](int i) { highlighted.push_back(i); };
    }
    // Registers every panel open with the given open heights.
    void Register(std::initializer_list<float> openHeights) {
        int i = 0;
        for (float h : openHeights) {
            stack->RegisterPanel(i, 1, true, 3500, 240, h, 0, QStringLiteral("P%1").arg(i));
            ++i;
        }
    }
    const eqwizard::PanelStackControls& C() const { return stack->Controls(); }

    QWidget side;
    std::unique_ptr<PanelStack> stack;
    int layoutCalls = 0;
    std::vector<int> highlighted;
};
}  // namespace

TEST(PanelStackTest, OverflowScrollsByWholeStepsAndSwitchesBackWithOneLayoutEach) {
    PanelPage page(2);
    page.Register({1470, 1470});  // stack 1470 + 30 + 1470 + 30 = 3000 in a 2000 viewport
    page.stack->RestackPanels();
    EXPECT_EQ(Rect(page.C().Movable).height(), 3000);
    EXPECT_TRUE(page.stack->Scrolling);
    EXPECT_EQ(page.layoutCalls, 1);
    EXPECT_FALSE(page.C().Scroll->isHidden());
    EXPECT_FALSE(page.C().TabStrip->isHidden());
    // ceil(1000 / 135) steps: the last one brings the bottom of the stack into view.
    EXPECT_EQ(page.C().Scroll->ScrollMax(), 8);
    EXPECT_EQ(Rect(page.C().Viewport).left(), 360);
    EXPECT_EQ(Rect(page.C().OuterBorder), QRectF(330, 0, 3765, 9000));
    EXPECT_EQ(Rect(page.C().Scroll).left(), 3890);
    EXPECT_EQ(Rect(&page.side).width(), 3765 + 240);

    page.C().Scroll->ScrollValue(8);
    page.stack->RestackPanels();
    EXPECT_EQ(Rect(page.C().Movable).top(), -1080);
    EXPECT_LE(3000 - 1080, 2000);
    EXPECT_EQ(page.layoutCalls, 1);  // no switch, no layout

    page.stack->Table[0].State = 0;  // closed: 240 + 30 + 1470 + 30 = 1770 fits
    page.stack->RestackPanels();
    EXPECT_FALSE(page.stack->Scrolling);
    EXPECT_EQ(page.layoutCalls, 2);
    EXPECT_EQ(page.C().Scroll->ScrollValue(), 0);
    EXPECT_EQ(Rect(page.C().Movable).top(), 0);
    EXPECT_TRUE(page.C().Scroll->isHidden());
    EXPECT_TRUE(page.C().TabStrip->isHidden());
    EXPECT_EQ(Rect(page.C().Viewport).left(), 120);
    EXPECT_EQ(Rect(page.C().Panels[1].Frame).top(), 270);  // a closed panel is 240 high
    EXPECT_EQ(Rect(&page.side).width(), 3560 + 90);
    page.stack->RestackPanels();
    EXPECT_EQ(page.layoutCalls, 2);
}

TEST(PanelStackTest, ScrollRangeFollowsTheOverflow) {
    struct Case {
        float second;  // open height of panel 1 with panel 0 at 970
        bool scrolls;
        qint32 max;
    };
    const Case kCases[] = {
        {970, false, 100},  // exactly as tall as the viewport (970 + 30 + 970 + 30)
        {971, true, 1},     // one twip taller
        {1070, true, 1},    // 100 over: shown although hardly movable
        {1105, true, 1},    // 135 over: one step
        {1106, true, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.second);
        PanelPage page(2);
        page.Register({970, c.second});
        page.stack->RestackPanels();
        EXPECT_EQ(page.stack->Scrolling, c.scrolls);
        EXPECT_EQ(page.C().Scroll->ScrollMax(), c.max);
    }
}

TEST(PanelStackTest, ClosingAPanelAtTheEndPullsTheValueDown) {
    PanelPage page(3);
    page.Register({1500, 1500, 1500});  // 4590: 20 steps
    page.stack->RestackPanels();
    ASSERT_EQ(page.C().Scroll->ScrollMax(), 20);
    page.C().Scroll->ScrollValue(20);
    page.stack->Table[2].State = 0;  // 3330: 10 steps
    page.stack->RestackPanels();
    EXPECT_EQ(page.C().Scroll->ScrollMax(), 10);
    EXPECT_EQ(page.C().Scroll->ScrollValue(), 10);
    EXPECT_EQ(Rect(page.C().Movable).top(), -1350);
}

TEST(PanelStackTest, FirstOpenPanelInViewGetsTheTab) {
    PanelPage page(3);
    page.Register({1500, 1500, 1500});
    page.stack->RestackPanels();
    page.highlighted.clear();
    page.C().Scroll->ScrollValue(12);  // top -1620: panels 0 and 1 begin above the viewport
    page.stack->RestackPanels();
    EXPECT_EQ(page.highlighted, std::vector<int>{2});

    PanelPage closed(6);  // an overflowing stack of closed panels only: no tab changes
    for (int i = 0; i < 6; ++i) closed.stack->RegisterPanel(i, 0, true, 3500, 400, 2000, 0, "");
    closed.stack->RestackPanels();
    EXPECT_TRUE(closed.stack->Scrolling);
    EXPECT_TRUE(closed.highlighted.empty());
}

TEST(PanelStackTest, RegistrationAppliesCaptionVisibilityAndChecksTheIndex) {
    PanelPage page(2);
    EXPECT_FALSE(page.stack->RegisterPanel(2, 1, true, 3500, 240, 1000, 0, "x"));
    EXPECT_TRUE(page.stack->RegisterPanel(1, 1, false, 3500, 240, 1000, 0, "Target"));
    EXPECT_EQ(page.C().Panels[1].Title->text(), "Target");
    EXPECT_TRUE(page.C().Panels[1].Frame->isHidden());
    page.stack->Table[1].State = 2;
    EXPECT_FALSE(page.stack->LayoutPanel(1));
    page.stack->Table[1].State = 1;
    ASSERT_TRUE(page.stack->LayoutPanel(1));
    const QRectF title = Rect(page.C().Panels[1].Title);
    EXPECT_EQ(title.left(), 15);
    EXPECT_EQ(title.width(), 3440);
    // The icon's right edge lines up with the title's.
    EXPECT_EQ(Rect(page.C().Panels[1].Icon).left(), 3440 - 240 + 15);
}

// A closed panel hides what its edge cuts off; opening gives back each control's own visibility,
// including a change made through SetShown while the panel was closed.
TEST(PanelStackTest, ClosedPanelHidesItsControlsAndOpeningRestoresThem) {
    PanelPage page(1);
    page.Register({1500});
    QWidget* frame = page.C().Panels[0].Frame;
    auto* shown = new QWidget(frame);
    auto* hidden = new QWidget(frame);
    auto* laterHidden = new QWidget(frame);
    hidden->hide();
    page.side.show();
    page.stack->Table[0].State = 0;
    page.stack->RestackPanels();
    for (QWidget* w : {shown, hidden, laterHidden}) EXPECT_TRUE(w->isHidden());
    EXPECT_FALSE(page.C().Panels[0].Title->isHidden());
    EXPECT_FALSE(page.C().Panels[0].Icon->isHidden());
    eqwizard::KitGeom::SetShown(laterHidden, false);
    EXPECT_TRUE(laterHidden->isHidden());
    page.stack->Table[0].State = 1;
    page.stack->RestackPanels();
    EXPECT_FALSE(shown->isHidden());
    EXPECT_TRUE(hidden->isHidden());
    EXPECT_TRUE(laterHidden->isHidden());
}

TEST(PanelStackTest, GrabForReview) {
    PanelPage page(3);
    page.Register({1500, 1500, 1500});
    page.stack->RestackPanels();
    page.side.show();
    KitTest::Grab(page.side, "panelstack_scrolling");
}
