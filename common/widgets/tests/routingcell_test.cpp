// The mixing cell: typed levels snap to whole dB steps within -30..0, a drag steps once per move,
// a click on the picture toggles the cell.
#include "common/widgets/routingcell.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "platform/testsupport/testdialogs.h"

namespace {
// Hands the key back as its own text, so the message box title can be checked against the bare key
// "StrMIXGAIN".
QString Key(const QString& key) { return key; }

// Delivers a move with the left button held. sendEvent returns after the handler has run, so the
// expectations can follow directly.
void Move(QWidget* w, QPoint p) {
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
}  // namespace

TEST(RoutTest, TypedLevelsSnapToWholeSteps) {
    RoutingCell cell(Key);
    cell.Initialize(10, 0);
    struct Case {
        const char* typed;
        const char* shown;
        qint16 value;
    };
    // The value counts up from the bottom of the range, value = shown + 30: "-12" gives 18. "-45"
    // is first held at -30 and gives 0, "5" is held at 0 and gives 30.
    const Case kCases[] = {{"5", "0", 30}, {"-45", "-30", 0}, {"-12", "-12", 18}, {"-0", "0", 30}};
    QSignalSpy changed(&cell, &RoutingCell::ValueChanged);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        cell.ValueBox()->clear();
        QTest::keyClicks(cell.ValueBox(), c.typed);
        QTest::keyClick(cell.ValueBox(), Qt::Key_Return);
        EXPECT_EQ(cell.ValueBox()->text(), c.shown);
        EXPECT_EQ(cell.Value(), c.value);
        EXPECT_EQ(changed.last().at(0).toInt(), c.value);
    }
    QTest::keyClick(cell.ValueBox(), Qt::Key_Return);  // unchanged: still reported
    // Four cases plus the repeated Return.
    EXPECT_EQ(changed.count(), 5);
    QTest::keyClicks(cell.ValueBox(), "a.");  // letters and decimals do not type
    EXPECT_EQ(cell.ValueBox()->text(), "0");
    TestSupport::MessageBoxes().Clear();
    // Set directly, as a lone minus sign is the input that holds no number.
    cell.ValueBox()->setText("-");
    QTest::keyClick(cell.ValueBox(), Qt::Key_Return);  // no number: said, and the level shown
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title, "StrMIXGAIN");
    EXPECT_EQ(cell.ValueBox()->text(), "0");
    EXPECT_EQ(changed.count(), 5);
}

TEST(RoutTest, DragStepsOncePerMoveAndClickToggles) {
    RoutingCell cell(Key);
    // One below the top, so a single step reaches 30 and the next has nowhere to go.
    cell.Initialize(29, 1);
    QSignalSpy changed(&cell, &RoutingCell::ValueChanged);
    QTest::mousePress(cell.ValueBox(), Qt::LeftButton, {}, QPoint(5, 10));
    Move(cell.ValueBox(), QPoint(5, -200));  // far up in one move: one step
    Move(cell.ValueBox(), QPoint(5, -300));  // at 30: nothing
    EXPECT_EQ(cell.Value(), 30);
    EXPECT_EQ(changed.count(), 1);
    // Still far above the press at y 10, and above the -200 of the first move, yet it steps down.
    // The direction is taken from the last move, even one that changed nothing.
    Move(cell.ValueBox(), QPoint(5, -290));
    EXPECT_EQ(cell.Value(), 29);
    QTest::mouseRelease(cell.ValueBox(), Qt::LeftButton, {}, QPoint(5, -290));
    // The event still claims a held left button, but the release has ended the drag.
    Move(cell.ValueBox(), QPoint(5, 100));
    EXPECT_EQ(cell.Value(), 29);
    QSignalSpy click(&cell, &RoutingCell::StatusChanged);
    QTest::mouseClick(cell.SwitchImage(), Qt::LeftButton);
    EXPECT_EQ(cell.Status(), 0);
    ASSERT_EQ(click.count(), 1);
    EXPECT_EQ(click.at(0).at(0).toInt(), 0);
}
