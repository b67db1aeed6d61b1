// The drag handle controls: events only from a press on the grab area, looks and sizes.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QtTest>

#include "eqwizard/cursors/correctionpoint.h"
#include "eqwizard/cursors/dragtimer.h"
#include "eqwizard/cursors/verticaldragline.h"
#include "platform/twips.h"

TEST(HandlesTest, VerticalLineReportsOnlyWhilePressedOnItsGrabPicture) {
    QWidget host;
    host.resize(200, 400);
    VerticalDragLine line(&host);
    line.SetHeightPx(300);
    line.show();
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QSignalSpy down(&line, &VerticalDragLine::mMouseDown),
        move(&line, &VerticalDragLine::mMouseMove), up(&line, &VerticalDragLine::mMouseUp);
    const QPoint grab = line.GrabRect().center();
    QTest::mouseMove(&line, grab);  // hovering
    EXPECT_EQ(move.count(), 0);
    QTest::mousePress(&line, Qt::LeftButton, {}, QPoint(grab.x(), 250));  // on the line, not the picture
    EXPECT_EQ(down.count(), 0);
    QTest::mouseRelease(&line, Qt::LeftButton, {}, QPoint(grab.x(), 250));
    QTest::mousePress(&line, Qt::LeftButton, {}, grab);
    QTest::mouseMove(&line, grab + QPoint(3, 0));
    QTest::mouseMove(&line, grab + QPoint(6, 0));
    QTest::mouseRelease(&line, Qt::LeftButton, {}, grab + QPoint(6, 0));
    QTest::mouseMove(&line, grab + QPoint(9, 0));
    EXPECT_EQ(down.count(), 1);
    EXPECT_EQ(move.count(), 2);
    EXPECT_EQ(up.count(), 1);
    // X in twips from the picture's corner; only differences matter to the hosts
    EXPECT_NEAR(move.at(1).at(2).toFloat() - down.at(0).at(2).toFloat(), Platform::PxToTwips(6), 1e-3);

    line.SetTwipsSize(240, 3000);
    EXPECT_EQ(line.GrabRect().top(), int(float(line.height()) * 0.1f));
    EXPECT_NEAR(Platform::PxToTwips(line.GrabRect().top()), 300, 15);
}

TEST(HandlesTest, CursorLooksAndSize) {
    QWidget host;
    CorrectionPoint c(&host);
    EXPECT_EQ(c.width(), Platform::TwipsToPx(165));
    c.FillColor(0);
    EXPECT_EQ(c.width(), Platform::TwipsToPx(135));
    EXPECT_EQ(c.height(), Platform::TwipsToPx(135));
    c.show();
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QSignalSpy down(&c, &CorrectionPoint::mMouseDown);
    QTest::mousePress(&c, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(c.Look(), 1);  // selected before the host answers
    QTest::mouseRelease(&c, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(c.Look(), 1);  // stays until the host resets it
    EXPECT_EQ(down.count(), 1);
    c.FillColor(0);
    EXPECT_EQ(c.Look(), 0);
}

TEST(HandlesTest, ManualDragTimerTicksOncePerExpiry) {
    ManualDragTimer t;
    int ticks = 0;
    t.Tick = [&] { ++ticks; };
    t.Arm(10);
    t.Advance(5);
    t.Arm(10);  // re-armed by a move: the countdown restarts
    t.Advance(9);
    EXPECT_EQ(ticks, 0);
    t.Advance(1);
    EXPECT_EQ(ticks, 1);
    t.Advance(100);
    EXPECT_EQ(ticks, 1);
}
