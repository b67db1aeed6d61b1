// The placement rules keep every window whole on the free screen area.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "platform/windowplacement.h"

namespace {
const QRect kArea(0, 0, 1366, 768);

TEST(WindowPlacementTest, RulesKeepTheFrameOnTheArea) {
    struct Case {
        const char* what;
        QRect got, want;
    };
    const QRect main(0, 0, 1280, 764);
    // An oversized side is cut to the area first, then the position is shifted: 1366 - 200 = 1166
    // and 768 - 100 = 668. Centring on the owner gives (1280 - 300) / 2 = 490. Beside the small
    // owner, x is 100 + 400 = 500; beside the one ending at 1300, 300 more would pass 1366, so x
    // is 700 - 300 = 400.
    const Case kCases[] = {
        {"left of the screen", Platform::KeptInside({-30, 27, 1344, 1056}, kArea), {0, 0, 1344, 768}},
        {"below and right", Platform::KeptInside({1300, 700, 200, 100}, kArea), {1166, 668, 200, 100}},
        {"already inside", Platform::KeptInside({10, 20, 300, 200}, kArea), {10, 20, 300, 200}},
        {"wider than the area", Platform::KeptInside({5, 5, 2000, 100}, kArea), {0, 5, 1366, 100}},
        {"centred on its owner", Platform::CentredOn({300, 200}, main, kArea), {490, 282, 300, 200}},
        {"centred, no owner", Platform::CentredOn({366, 168}, {}, kArea), {500, 300, 366, 168}},
        {"beside: no room, centred", Platform::BesideOf({300, 200}, main, kArea), {490, 282, 300, 200}},
        {"beside: right of a small owner", Platform::BesideOf({300, 200}, {100, 50, 400, 300}, kArea),
         {500, 50, 300, 200}},
        {"beside: left when the right is full", Platform::BesideOf({300, 200}, {700, 50, 600, 300}, kArea),
         {400, 50, 300, 200}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.want);
    }
}

// The guard takes the real frame into account once the window has one.
TEST(WindowPlacementTest, AWindowLargerThanTheScreenIsCutToItAndMovedOnIt) {
    // Declared before the widget, so it is destroyed after it and filters events for the widget's
    // whole life.
    Platform::ScreenGuard guard;
    qApp->installEventFilter(&guard);
    QWidget w;
    w.resize(1340, 5000);
    const QRect area = Platform::FreeScreenArea(nullptr);
    // An empty area could contain no window, so the check below would say nothing about placement.
    ASSERT_FALSE(area.isEmpty());
    // Starts off the left edge and almost at the bottom, so both coordinates have to be corrected.
    Platform::PlaceAt(&w, QPoint(-200, area.bottom() - 10), nullptr);
    w.show();
    EXPECT_TRUE(area.contains(w.frameGeometry())) << w.frameGeometry().x() << ","
                                                  << w.frameGeometry().y() << " "
                                                  << w.frameGeometry().width() << "x"
                                                  << w.frameGeometry().height();
}
}  // namespace
