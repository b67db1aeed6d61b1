// UpDownStepper: steps on press and every 200 ms while held, limits, and the end of a hold.
#include "common/widgets/updownstepper.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "common/widgets/uilayout.h"

namespace {
// Runs the stepper on a manual timer: time passes through Advance alone, so the number of repeats
// is exact and no test waits for the clock.
class UpDownTest : public testing::Test {
protected:
    // The width of 435 twips is above the 200 that LayoutHalves needs, so both halves have a face
    // to press.
    void Make(qint16 min, qint16 max, qint16 value) {
        spin.Initialize(min, max, value, true, 435, 225);
        spin.StepTimer().SetManual(true);
        spin.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&spin));
    }
    // Faces are kept in twips and mouse events arrive in pixels, hence the conversion.
    QPoint HalfCentre(int half) const {
        const QRectF f = spin.FaceTwips(half);
        return QPoint(UiLayout::Px(f.center().x()), UiLayout::Px(f.center().y()));
    }
    // Argument 1 of the signal is the new value; argument 0 is the direction.
    static std::vector<int> Values(const QSignalSpy& spy) {
        std::vector<int> v;
        for (const auto& args : spy) v.push_back(args.at(1).toInt());
        return v;
    }
    UpDownStepper spin;
};
}  // namespace

TEST_F(UpDownTest, HoldingUpFromOneStepsOnPressThenEvery200Ms) {
    Make(1, 512, 1);
    QSignalSpy steps(&spin, &UpDownStepper::UpDownClick);
    QTest::mousePress(&spin, Qt::LeftButton, {}, HalfCentre(1));
    // The press steps at once and 1100 ms hold five full periods of 200, so six steps lead from 1
    // to 7.
    spin.StepTimer().Advance(1100);
    EXPECT_EQ(Values(steps), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(steps.at(0).at(0).toInt(), 1);
    EXPECT_TRUE(spin.Pressed(1));
    QTest::mouseRelease(&spin, Qt::LeftButton, {}, HalfCentre(1));
    spin.StepTimer().Advance(1000);
    EXPECT_EQ(steps.count(), 6);
    EXPECT_FALSE(spin.Pressed(1));
    EXPECT_FALSE(spin.StepTimer().IsActive());
}

TEST_F(UpDownTest, DisablingDuringAHoldStopsTheRepeat) {
    Make(1, 512, 1);
    QSignalSpy steps(&spin, &UpDownStepper::UpDownClick);
    QTest::mousePress(&spin, Qt::LeftButton, {}, HalfCentre(1));
    // Two periods: the press gave 2, the repeats give 3 and 4.
    spin.StepTimer().Advance(400);
    spin.Enabled(false);  // a lock applied mid-press
    spin.StepTimer().Advance(1000);
    EXPECT_EQ(Values(steps), (std::vector<int>{2, 3, 4}));
    EXPECT_FALSE(spin.Held());
    EXPECT_FALSE(spin.Pressed(1));
    QTest::mousePress(&spin, Qt::LeftButton, {}, HalfCentre(1));  // disabled: nothing
    EXPECT_EQ(steps.count(), 3);
    EXPECT_EQ(spin.cursor().shape(), Qt::ArrowCursor);
    spin.Enabled(true);  // a new press starts afresh
    QTest::mouseClick(&spin, Qt::LeftButton, {}, HalfCentre(1));
    spin.StepTimer().Advance(1000);
    EXPECT_EQ(Values(steps), (std::vector<int>{2, 3, 4, 5}));
}

TEST_F(UpDownTest, AReleaseOutsideTheControlEndsTheHold) {
    Make(0, 40, 20);
    QSignalSpy steps(&spin, &UpDownStepper::UpDownClick);
    QTest::mousePress(&spin, Qt::LeftButton, {}, HalfCentre(0));
    // Qt sends the release to the widget that took the press, wherever the pointer is by then, so
    // the control can count on seeing it.
    QTest::mouseRelease(&spin, Qt::LeftButton, {}, QPoint(-50, -50));
    spin.StepTimer().Advance(1000);
    EXPECT_EQ(Values(steps), (std::vector<int>{19}));
}

TEST_F(UpDownTest, LimitsAndHostValues) {
    Make(0, 40, 40);
    QSignalSpy steps(&spin, &UpDownStepper::UpDownClick);
    // A press at the limit starts no timer and lights no half.
    QTest::mousePress(&spin, Qt::LeftButton, {}, HalfCentre(1));  // at the top: nothing
    EXPECT_FALSE(spin.Pressed(1));
    EXPECT_FALSE(spin.StepTimer().IsActive());
    QTest::mouseRelease(&spin, Qt::LeftButton, {}, HalfCentre(1));
    QTest::mousePress(&spin, Qt::RightButton, {}, HalfCentre(0));  // right button steps too
    // The press takes 40 to 39 and 39 repeats reach 0. The last six periods find the value at the
    // minimum and emit nothing, which leaves 40 events.
    spin.StepTimer().Advance(200 * 45);
    QTest::mouseRelease(&spin, Qt::RightButton, {}, HalfCentre(0));
    ASSERT_EQ(steps.count(), 40);
    EXPECT_EQ(steps.first().at(1).toInt(), 39);
    EXPECT_EQ(steps.last().at(1).toInt(), 0);
    EXPECT_EQ(steps.last().at(0).toInt(), 0);

    steps.clear();
    spin.SetValues(50);  // stored as given, no event
    // 50 lies above the maximum of 40, so the up half does nothing, while the down half steps from
    // the stored value to 49.
    QTest::mouseClick(&spin, Qt::LeftButton, {}, HalfCentre(1));
    QTest::mouseClick(&spin, Qt::LeftButton, {}, HalfCentre(0));
    EXPECT_EQ(Values(steps), (std::vector<int>{49}));
    spin.SetRange(0, 10, 5);
    EXPECT_EQ(spin.Value(), 5);
    EXPECT_EQ(steps.count(), 1);
}

TEST(UpDownLayout, HalvesAreLaidOutOnlyWhenWiderThan200Twips) {
    UpDownStepper narrow;
    // 195 twips stay under the threshold, so the faces remain empty rectangles.
    narrow.Initialize(0, 10, 0, true, 195, 225);
    EXPECT_TRUE(narrow.FaceTwips(0).isEmpty());
    UpDownStepper wide;
    wide.Initialize(0, 10, 0, true, 420, 225);
    // 420 * 0.5 - 15 = 195 for each half, and the right one starts at 195 + 15 = 210.
    EXPECT_DOUBLE_EQ(wide.FaceTwips(0).width(), 195);
    EXPECT_DOUBLE_EQ(wide.FaceTwips(1).left(), 210);  // a 15-twip gap
    EXPECT_DOUBLE_EQ(wide.FaceTwips(1).height(), 225);
}
