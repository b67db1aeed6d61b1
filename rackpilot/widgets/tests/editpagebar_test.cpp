// EditPageBar: layouts per model class, bridge display, selection and PageChanged, locks.
#include "rackpilot/widgets/editpagebar.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "common/widgets/uilayout.h"

namespace {
// Expected colours of the current page's button and of the others, written out here so that a
// change in the widget fails the tests.
const QColor kSelected{250, 160, 28};
const QColor kOther{128, 128, 128};

class BtnPageTest : public testing::Test {
protected:
    // Page 0 is uploaded before the bar is shown, so each test starts with button 0 selected. A
    // failed wait for the window skips the test body.
    void SetUp() override {
        bar.resize(UiLayout::Px(5400), UiLayout::Px(750));
        bar.Initialize(0, 0);
        bar.Upload(0, 0);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }
    // Button geometry is in twips while QTest wants pixels, so the centre of the click area is
    // converted first.
    void Click(int i) {
        const QRectF r = bar.Button(i).ClickArea;
        QTest::mouseClick(&bar, Qt::LeftButton, {},
                          QPoint(UiLayout::Px(r.center().x()), UiLayout::Px(r.center().y())));
    }
    // True when all three flags are set, so a false result says that at least one part is hidden,
    // not that all are.
    bool Shown(int i) const {
        const auto& b = bar.Button(i);
        return b.OutlineVisible && b.CaptionVisible && b.ClickVisible;
    }
    EditPageBar bar;
};
}  // namespace

// Model 0 drops buttons 2, 3, 6 and 7 and moves the outputs left. The third case repeats model 1
// to prove that the hidden buttons and old positions come back.
TEST_F(BtnPageTest, LayoutsOfBothModelClasses) {
    struct Case {
        qint16 model;
        double lefts[10];  // -1: hidden
        // Centre of the span from the first shown button to the right edge of the last, with
        // buttons 345 wide: (1350 + 2700 + 345) / 2 = 2197.5.
        double inputsCentre, outputsCentre;
    };
    const Case kCases[] = {
        {1, {1350, 1800, 2250, 2700, 3330, 3780, 4230, 4680, 720, 120}, 2197.5, 4177.5},
        {0, {1350, 1800, -1, -1, 2450, 2900, -1, -1, 720, 120}, 1747.5, 2847.5},
        {1, {1350, 1800, 2250, 2700, 3330, 3780, 4230, 4680, 720, 120}, 2197.5, 4177.5},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.model);
        bar.ConfigGui(c.model);
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Shown(i), c.lefts[i] >= 0);
            if (c.lefts[i] >= 0) {
                EXPECT_DOUBLE_EQ(bar.Button(i).Outline.left(), c.lefts[i]);
            }
        }
        EXPECT_DOUBLE_EQ(bar.Group(0).Rect.center().x(), c.inputsCentre);
        EXPECT_DOUBLE_EQ(bar.Group(4).Rect.center().x(), c.outputsCentre);
        EXPECT_DOUBLE_EQ(bar.Group(9).Rect.center().x(), 292.5);
        EXPECT_DOUBLE_EQ(bar.Group(8).Rect.center().x(), 892.5);
    }
}

TEST_F(BtnPageTest, OnePageChangedPerClickOnAnotherPage) {
    QSignalSpy pages(&bar, &EditPageBar::PageChanged);
    Click(0);  // already selected
    EXPECT_EQ(pages.count(), 0);
    Click(6);
    ASSERT_EQ(pages.count(), 1);
    EXPECT_EQ(pages.at(0).at(0).toInt(), 6);
    EXPECT_EQ(bar.ButtonColor(6), kSelected);
    EXPECT_EQ(bar.ButtonColor(0), kOther);
    Click(6);
    Click(9);
    EXPECT_EQ(pages.count(), 2);
    // The click on the disabled bar must not change the page either; otherwise the same click
    // after enabling would hit the current page and the count would stay at 2.
    bar.eEnabled(false);
    Click(1);
    bar.eEnabled(true);
    Click(1);
    EXPECT_EQ(pages.count(), 3);
    bar.Upload(5, 0);  // host call: highlights, raises nothing
    EXPECT_EQ(bar.CurrentPage(), 5);
    EXPECT_EQ(bar.ButtonColor(5), kSelected);
    EXPECT_EQ(pages.count(), 3);
    bar.Upload(12, 0);  // outside 0..9: no button lit
    for (int i = 0; i < 10; ++i) EXPECT_EQ(bar.ButtonColor(i), kOther);
}

// The second Upload argument is a bit mask: 1 joins buttons 4 and 5, 2 joins 6 and 7, 3 joins both
// pairs.
TEST_F(BtnPageTest, BridgedPairs) {
    bar.Upload(4, 1);
    // The joined button also covers its neighbour's place: 450 from one left edge to the next plus
    // the width of 345 gives 795.
    EXPECT_DOUBLE_EQ(bar.Button(4).Outline.width(), 795);
    EXPECT_DOUBLE_EQ(bar.Button(4).ClickArea.width(), 795);
    EXPECT_EQ(bar.Button(4).Caption, "1 && 2");
    // The partner is parked far below the bar, which is 750 twips high.
    EXPECT_DOUBLE_EQ(bar.Button(5).Outline.top(), 5000);
    EXPECT_EQ(bar.Button(6).Caption, "3");
    bar.Upload(4, 0);
    EXPECT_DOUBLE_EQ(bar.Button(4).Outline.width(), 345);
    EXPECT_EQ(bar.Button(4).Caption, "1");
    EXPECT_DOUBLE_EQ(bar.Button(5).Outline.top(), 45);
    EXPECT_DOUBLE_EQ(bar.Button(5).CaptionRect.top(), 135);
    bar.Upload(4, 2);
    EXPECT_EQ(bar.Button(4).Caption, "1");
    EXPECT_EQ(bar.Button(6).Caption, "3 && 4");
    bar.Upload(4, 3);
    EXPECT_EQ(bar.Button(4).Caption, "1 && 2");
    EXPECT_EQ(bar.Button(6).Caption, "3 && 4");
}

TEST_F(BtnPageTest, LanguageChangesTooltipsAndGroupsOnly) {
    EXPECT_EQ(bar.Button(0).ToolTip, "View CH-A");
    EXPECT_EQ(bar.Button(8).ToolTip, "View Gain/Mute/Meter");
    EXPECT_EQ(bar.Group(9).Text, "Rout");
    // Two different non-zero values must give the same Chinese texts, while the button captions
    // stay as they are.
    for (qint16 lang : {1, 7}) {
        SCOPED_TRACE(lang);
        bar.ChangeLanguage(lang);
        EXPECT_EQ(bar.Button(4).ToolTip, QString::fromUtf8("查看 CH-1"));
        EXPECT_EQ(bar.Button(9).ToolTip, QString::fromUtf8("查看 路由/静音"));
        EXPECT_EQ(bar.Group(4).Text, QString::fromUtf8("输出"));
        EXPECT_EQ(bar.Button(0).Caption, "A");
    }
}

TEST_F(BtnPageTest, LocksKeepTheTwoChannelButtonsHidden) {
    QSignalSpy pages(&bar, &EditPageBar::PageChanged);
    bar.ConfigGui(0);
    // The first argument shows or hides and the second enables. Showing the outputs must not bring
    // back 6 and 7, which model 0 has hidden; nor may LockedSingle below.
    bar.LockedOut(true, true);
    EXPECT_TRUE(Shown(4));
    EXPECT_TRUE(Shown(5));
    EXPECT_FALSE(Shown(6));
    EXPECT_FALSE(Shown(7));
    bar.LockedSingle(6, true, true);
    EXPECT_FALSE(Shown(6));
    bar.LockedOut(false, true);
    EXPECT_FALSE(Shown(4));
    EXPECT_FALSE(bar.Group(4).Visible);

    // Shown but disabled: the button stays visible, raises no signal and keeps the arrow cursor
    // under the mouse.
    bar.LockedInp(true, false);
    EXPECT_TRUE(Shown(1));
    Click(1);
    EXPECT_EQ(pages.count(), 0);
    const QRectF r = bar.Button(1).ClickArea;
    QTest::mouseMove(&bar, QPoint(UiLayout::Px(r.center().x()), UiLayout::Px(r.center().y())));
    EXPECT_EQ(bar.cursor().shape(), Qt::ArrowCursor);
}
