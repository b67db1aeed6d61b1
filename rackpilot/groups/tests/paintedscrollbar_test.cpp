// The group list's scroll bar: arrow steps with auto-repeat, limits, thumb placement and drag.
#include "rackpilot/groups/paintedscrollbar.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "common/widgets/uilayout.h"

namespace {

// Checks PaintedScrollBar through its two arrows, its thumb and setting the value by program.
// Arrow steps are watched on ValueChanged and thumb drags on ValueScrollChanged. The fixture sizes
// and shows the bar and puts its step timer under manual control, so a test has to move the time
// on with Advance to see a repeat.
class ScrollTest : public testing::Test {
protected:
    void SetUp() override {
        bar.resize(UiLayout::Px(255), UiLayout::Px(4255));
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        bar.StepTimer().SetManual(true);
    }
    PaintedScrollBar bar;
};

TEST_F(ScrollTest, HoldingTheBottomArrowStepsToTheLimitAndStops) {
    bar.InitUCvScroll(3, 0, 0, true, 1);
    QSignalSpy spy(&bar, &PaintedScrollBar::ValueChanged);
    QTest::mousePress(bar.ArrowBox(0), Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    // The press itself has made the first step, and 399 ms is one short of the first repeat.
    bar.StepTimer().Advance(399);
    EXPECT_EQ(spy.count(), 1);  // the first repeat waits 400 ms
    bar.StepTimer().Advance(1);
    bar.StepTimer().Advance(5);
    // Asked while the button is still down, so it is the limit of 3 that stops the timer and not
    // the release.
    EXPECT_FALSE(bar.StepTimer().IsActive());
    QTest::mouseRelease(bar.ArrowBox(0), Qt::LeftButton);
    std::vector<qint32> values;
    for (const auto& a : spy) values.push_back(a[0].value<qint32>());
    // The press gives 1 and the repeats 2 and 3; neither the limit nor the release sends a value
    // twice.
    EXPECT_EQ(values, (std::vector<qint32>{1, 2, 3}));
    EXPECT_EQ(bar.ScrollValue(), 3);
}

TEST_F(ScrollTest, TopArrowAtTheLowerLimitAndADisabledBarDoNothing) {
    bar.InitUCvScroll(3, 0, 0, true, 1);
    QSignalSpy spy(&bar, &PaintedScrollBar::ValueChanged);
    // Box 1 is the top arrow, and the value already stands at 0, so there is no step to make.
    QTest::mouseClick(bar.ArrowBox(1), Qt::LeftButton);
    bar.ScrollEnabled(false);
    QTest::mouseClick(bar.ArrowBox(0), Qt::LeftButton);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(bar.ScrollValue(), 0);
    EXPECT_FALSE(bar.StepTimer().IsActive());
}

TEST_F(ScrollTest, ThumbIsOneStepHighAndDragsWithinTheTrack) {
    bar.InitUCvScroll(10, 0, 0, true, 1);
    const double track = bar.TrackBottom() - bar.TrackTop();
    // Values 0 to 10 are 11 positions, so the thumb takes one eleventh of the track.
    EXPECT_NEAR(UiLayout::Height(bar.LabelVal()), track / 11, 1);
    QSignalSpy changed(&bar, &PaintedScrollBar::ValueChanged);
    bar.ScrollValue(10);  // by program: placed at the bottom, no event
    EXPECT_NEAR(UiLayout::Top(bar.LabelVal()) + UiLayout::Height(bar.LabelVal()), bar.TrackBottom(),
                1);
    EXPECT_EQ(changed.count(), 0);

    QSignalSpy dragged(&bar, &PaintedScrollBar::ValueScrollChanged);
    QLabel* thumb = bar.LabelVal();
    QTest::mousePress(thumb, Qt::LeftButton, {}, QPoint(2, 2));
    // 2000 px up is far past the top of the track, so the value has to stop at 0 and the thumb at
    // TrackTop.
    QMouseEvent up(QEvent::MouseMove, QPointF(2, -2000), thumb->mapToGlobal(QPointF(2, -2000)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(thumb, &up);
    QTest::mouseRelease(thumb, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(bar.ScrollValue(), 0);
    // One move crosses all ten steps and is reported once; the release adds nothing.
    EXPECT_EQ(dragged.count(), 1);
    EXPECT_NEAR(UiLayout::Top(thumb), bar.TrackTop(), 1);
}

}  // namespace
