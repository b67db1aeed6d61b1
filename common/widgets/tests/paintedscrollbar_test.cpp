// PaintedScrollBar: arrow stepping with the driven repeat clock, thumb drag, limits and the
// disabled bar, in the outlined look and in the filled look of the group list.
#include "common/widgets/paintedscrollbar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "common/widgets/uilayout.h"

namespace {
// Writes w's picture as <build>/grabs/common_widgets/<name>.png, for review.
void Grab(QWidget& w, const QString& name) {
    // Saving a pixmap creates no folders, so the path has to exist first.
    QDir().mkpath(QStringLiteral(WIDGETS_GRAB_DIR));
    w.grab().save(QStringLiteral(WIDGETS_GRAB_DIR "/") + name + QStringLiteral(".png"));
}

// Shows an outlined bar whose repeat clock moves only by Advance, so the tests fix the time of
// each tick. Make may be called again within a test to reset the same bar.
class ScrollTest : public testing::Test {
protected:
    void Make(qint32 max, qint32 value, qint32 step = 50) {
        bar.resize(UiLayout::Px(165), UiLayout::Px(2505));
        bar.Initialize(max, 0, value, true, step);
        // Set before any press, so that real time spent in a test can add no ticks.
        bar.StepTimer().SetManual(true);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }
    // The bar gives its geometry in twips while mouse events take pixels.
    QPoint Px(QPointF t) const { return QPoint(UiLayout::Px(t.x()), UiLayout::Px(t.y())); }
    QPoint ArrowCentre(int i) const { return Px(bar.ArrowArea(i).center()); }
    QPoint ThumbCentre() const { return Px(bar.ThumbRect().center()); }
    // Sends the move straight to the bar with the left button held. The point may lie outside the
    // widget, as it does in a real drag that leaves the bar.
    void MoveTo(QPoint p) {
        QMouseEvent e(QEvent::MouseMove, p, bar.mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(&bar, &e);
    }
    static std::vector<int> Values(const QSignalSpy& spy) {
        std::vector<int> v;
        for (const auto& args : spy) v.push_back(args.at(0).toInt());
        return v;
    }
    PaintedScrollBar bar;
};
}  // namespace

TEST_F(ScrollTest, HeldDownArrowStepsAtOnceThenAfter400MsAndStopsAtTheEnd) {
    // Starting at 98 leaves exactly two steps: the press gives 99 and the tick at 400 ms gives
    // 100, where the timer must stop by itself.
    Make(100, 98);
    QSignalSpy changed(&bar, &PaintedScrollBar::ValueChanged);
    QTest::mousePress(&bar, Qt::LeftButton, {}, ArrowCentre(0));
    EXPECT_EQ(Values(changed), std::vector<int>{99});
    bar.StepTimer().Advance(399);
    EXPECT_EQ(changed.count(), 1);
    bar.StepTimer().Advance(1);
    EXPECT_EQ(Values(changed), (std::vector<int>{99, 100}));
    EXPECT_FALSE(bar.StepTimer().IsActive());
    bar.StepTimer().Advance(5000);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(bar.ArrowPressed(0));  // the glyph stays orange until the release
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, ArrowCentre(0));
    EXPECT_FALSE(bar.ArrowPressed(0));
}

TEST_F(ScrollTest, RepeatRunsAtTheStepAfterTheFirst400Ms) {
    struct Case {
        qint32 step;
        int heldMs;
        std::vector<int> values;
    };
    const Case kCases[] = {
        {50, 500, {9, 8, 7, 6}},  // press, 400, 450, 500
        {0, 5000, {9, 8}},        // no step: one repetition only
        {200, 1000, {9, 8, 7, 6, 5}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.step);
        // Puts the value back to 10, since the case before left the same bar at a lower one.
        Make(100, 10, c.step);
        QSignalSpy changed(&bar, &PaintedScrollBar::ValueChanged);
        QTest::mousePress(&bar, Qt::LeftButton, {}, ArrowCentre(1));
        // With a step of 200 ms, ticks fall at 400, 600, 800 and 1000 ms; with the press that
        // makes five values, 9 down to 5.
        bar.StepTimer().Advance(c.heldMs);
        EXPECT_EQ(Values(changed), c.values);
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, ArrowCentre(1));
        // Time after the release must add nothing to the list.
        bar.StepTimer().Advance(1000);
        EXPECT_EQ(Values(changed), c.values);
    }
}

TEST_F(ScrollTest, PressAtALimitRaisesNothingButLightsTheGlyph) {
    Make(100, 0);
    QSignalSpy changed(&bar, &PaintedScrollBar::ValueChanged);
    QTest::mousePress(&bar, Qt::LeftButton, {}, ArrowCentre(1));
    EXPECT_TRUE(bar.ArrowPressed(1));
    EXPECT_FALSE(bar.StepTimer().IsActive());
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, ArrowCentre(1));
    // Moves the bar to its other limit without an event, so the count of 0 at the end covers both
    // arrows.
    bar.ScrollValue(100);
    QTest::mousePress(&bar, Qt::LeftButton, {}, ArrowCentre(0));
    bar.StepTimer().Advance(1000);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, ArrowCentre(0));
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(ScrollTest, DraggingTheThumbToTheEndsGivesMaxAndZero) {
    Make(100, 50);
    bar.ScrollMin(5);  // bounds the arrows only
    QSignalSpy dragged(&bar, &PaintedScrollBar::ValueScrollChanged);
    QSignalSpy stepped(&bar, &PaintedScrollBar::ValueChanged);
    QTest::mousePress(&bar, Qt::LeftButton, {}, ThumbCentre());
    // The thumb keeps its starting colour through the first press and changes only at the release,
    // checked below.
    EXPECT_EQ(bar.ThumbColor(), QColor(96, 96, 96));
    MoveTo(QPoint(ThumbCentre().x(), bar.height() + 50));
    EXPECT_EQ(bar.ScrollValue(), 100);
    EXPECT_DOUBLE_EQ(bar.ThumbRect().bottom(), bar.TrackBottom());
    const int afterBottom = int(dragged.count());
    MoveTo(QPoint(ThumbCentre().x(), bar.height() + 80));  // no change of value: no event
    EXPECT_EQ(dragged.count(), afterBottom);
    // One jump from the bottom to far above the bar. The value goes from 100 to 0 in a single
    // event, although ScrollMin is 5.
    MoveTo(QPoint(ThumbCentre().x(), -400));
    EXPECT_EQ(bar.ScrollValue(), 0);
    EXPECT_DOUBLE_EQ(bar.ThumbRect().top(), bar.TrackTop());
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, ThumbCentre());
    EXPECT_EQ(bar.ThumbColor(), QColor(80, 80, 80));
    EXPECT_EQ(dragged.count(), afterBottom + 1);
    EXPECT_EQ(stepped.count(), 0);
}

TEST_F(ScrollTest, DragValueIsNotLimitedTo16Bits) {
    // 40000 is beyond 32767, the largest signed 16-bit number, so a narrower value on the drag
    // path would show here.
    Make(40000, 0);
    QTest::mousePress(&bar, Qt::LeftButton, {}, ThumbCentre());
    MoveTo(QPoint(ThumbCentre().x(), bar.height() + 50));
    EXPECT_EQ(bar.ScrollValue(), 40000);
}

TEST_F(ScrollTest, ThumbFollowsTheValueAndStaysInTheTrack) {
    Make(10, 0);
    // Values 0 to 10 make 11 places, so the thumb takes one eleventh of the track, and value 4
    // puts its top four thumb heights below the track's top.
    const double h = (bar.TrackBottom() - bar.TrackTop()) / 11;
    bar.ScrollValue(4);
    EXPECT_DOUBLE_EQ(bar.ThumbRect().top(), bar.TrackTop() + 4 * h);
    EXPECT_DOUBLE_EQ(bar.ThumbRect().height(), h);
    bar.ScrollValue(25);  // stored unchanged, thumb at the end of the track
    EXPECT_EQ(bar.ScrollValue(), 25);
    EXPECT_DOUBLE_EQ(bar.ThumbRect().bottom(), bar.TrackBottom());
    bar.ScrollValue(-3);
    EXPECT_DOUBLE_EQ(bar.ThumbRect().top(), bar.TrackTop());

    const QRectF before = bar.ThumbRect();  // with ScrollMax 0 nothing moves the thumb
    bar.ScrollMax(0);
    bar.ScrollValue(7);
    // The resize is included because it also lays the bar out again; the thumb must keep its
    // rectangle even then.
    bar.resize(bar.width(), bar.height() + 40);
    EXPECT_EQ(bar.ThumbRect(), before);
}

TEST_F(ScrollTest, DisabledBarIgnoresPressesButReleasesStillRestore) {
    Make(100, 50);
    QSignalSpy changed(&bar, &PaintedScrollBar::ValueChanged);
    // This press steps 50 to 51 and is the only change the test expects; the final count and value
    // show that nothing after the disabling added to it.
    QTest::mousePress(&bar, Qt::LeftButton, {}, ArrowCentre(0));
    ASSERT_TRUE(bar.StepTimer().IsActive());
    bar.ScrollEnabled(false);
    bar.StepTimer().Advance(1000);  // ticks do nothing while disabled
    // The release must stop the timer and clear the glyph although the bar is now disabled, or the
    // arrow would stay pressed.
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, ArrowCentre(0));
    EXPECT_FALSE(bar.StepTimer().IsActive());
    EXPECT_FALSE(bar.ArrowPressed(0));
    QTest::mousePress(&bar, Qt::LeftButton, {}, ArrowCentre(1));
    EXPECT_FALSE(bar.ArrowPressed(1));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, ArrowCentre(1));
    QTest::mousePress(&bar, Qt::LeftButton, {}, ThumbCentre());
    MoveTo(QPoint(ThumbCentre().x(), bar.height()));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, ThumbCentre());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(bar.ScrollValue(), 51);
}

TEST_F(ScrollTest, GrabsForReview) {
    Make(20, 5);
    Grab(bar, "ucvscroll_idle");
    // The press also steps the value from 5 to 6, so the second picture differs in the thumb's
    // place as well as in the glyph.
    QTest::mousePress(&bar, Qt::LeftButton, {}, ArrowCentre(0));
    Grab(bar, "ucvscroll_down_pressed");
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, ArrowCentre(0));
}

// The group list's bar: the filled look, a new bar's repeat step of 10 ms, whole arrow boxes as
// click areas.
namespace {
// Shows a filled bar without calling Initialize, so that a test can still see the values a new bar
// starts with.
class FilledScrollTest : public testing::Test {
protected:
    void SetUp() override {
        bar.resize(UiLayout::Px(255), UiLayout::Px(4255));
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        bar.StepTimer().SetManual(true);
    }
    QPoint Px(QPointF t) const { return QPoint(UiLayout::Px(t.x()), UiLayout::Px(t.y())); }
    QPoint ArrowCentre(int i) const { return Px(bar.ArrowArea(i).center()); }
    QPoint ThumbCentre() const { return Px(bar.ThumbRect().center()); }
    PaintedScrollBar bar{PaintedScrollBar::FilledLook(), nullptr};
};
}  // namespace

TEST_F(FilledScrollTest, HoldingTheBottomArrowStepsToTheLimitAndStops) {
    // Must be read before Initialize, which replaces the step with 1.
    EXPECT_EQ(bar.RepeatStep(), 10);
    bar.Initialize(3, 0, 0, true, 1);
    QSignalSpy spy(&bar, &PaintedScrollBar::ValueChanged);
    QTest::mousePress(&bar, Qt::LeftButton, {}, ArrowCentre(0));
    ASSERT_EQ(spy.count(), 1);
    bar.StepTimer().Advance(399);
    EXPECT_EQ(spy.count(), 1);  // the first repeat waits 400 ms
    bar.StepTimer().Advance(1);
    // Only the first of these 5 ms brings a tick: it takes the value from 2 to 3, the limit, and
    // the timer stops with 4 ms left over.
    bar.StepTimer().Advance(5);
    EXPECT_FALSE(bar.StepTimer().IsActive());
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, ArrowCentre(0));
    std::vector<qint32> values;
    for (const auto& a : spy) values.push_back(a[0].value<qint32>());
    EXPECT_EQ(values, (std::vector<qint32>{1, 2, 3}));
    EXPECT_EQ(bar.ScrollValue(), 3);
    // The whole end box takes the press.
    EXPECT_DOUBLE_EQ(bar.ArrowArea(1).height(), bar.TrackTop());
}

TEST_F(FilledScrollTest, TopArrowAtTheLowerLimitAndADisabledBarDoNothing) {
    bar.Initialize(3, 0, 0, true, 1);
    QSignalSpy spy(&bar, &PaintedScrollBar::ValueChanged);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, ArrowCentre(1));
    bar.ScrollEnabled(false);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, ArrowCentre(0));
    // Covers both clicks: the top arrow at value 0 and the bottom arrow on the disabled bar, which
    // would otherwise have stepped to 1.
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(bar.ScrollValue(), 0);
    EXPECT_FALSE(bar.StepTimer().IsActive());
}

TEST_F(FilledScrollTest, ThumbIsOneStepHighAndDragsWithinTheTrack) {
    bar.Initialize(10, 0, 0, true, 1);
    const double track = bar.TrackBottom() - bar.TrackTop();
    EXPECT_NEAR(bar.ThumbRect().height(), track / 11, 1);
    EXPECT_EQ(bar.ThumbColor(), QColor(80, 80, 80));
    QSignalSpy changed(&bar, &PaintedScrollBar::ValueChanged);
    bar.ScrollValue(10);  // by program: placed at the bottom, no event
    EXPECT_NEAR(bar.ThumbRect().bottom(), bar.TrackBottom(), 1);
    EXPECT_EQ(changed.count(), 0);

    QSignalSpy dragged(&bar, &PaintedScrollBar::ValueScrollChanged);
    // Kept from before the drag, because ThumbCentre follows the thumb once it moves.
    const QPoint grab = ThumbCentre();
    QTest::mousePress(&bar, Qt::LeftButton, {}, grab);
    // The point lies far above the bar, so the thumb is held at the track's top and the value
    // falls to 0.
    QMouseEvent up(QEvent::MouseMove, QPointF(grab.x(), -2000),
                   bar.mapToGlobal(QPointF(grab.x(), -2000)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
    QApplication::sendEvent(&bar, &up);
    // Released where the thumb was at the start; the value still being 0 shows that the release
    // itself moves nothing.
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, grab);
    EXPECT_EQ(bar.ScrollValue(), 0);
    // The value fell by ten in one mouse move and gave one event, as events count changes and not
    // steps.
    EXPECT_EQ(dragged.count(), 1);
    EXPECT_NEAR(bar.ThumbRect().top(), bar.TrackTop(), 1);
}
