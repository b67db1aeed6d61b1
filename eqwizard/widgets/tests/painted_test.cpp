// The kit's palette and paint surface, and the controls painted with it: state button, bar
// meter, framed text field and the up-down text control's faces.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "common/widgets/uilayout.h"
#include "eqwizard/widgets/framedtext.h"
#include "eqwizard/widgets/levelbar.h"
#include "eqwizard/widgets/paintkit.h"
#include "eqwizard/widgets/statebutton.h"
#include "kittestutil.h"

using eqwizard::PaintKit::DibSurface;
using eqwizard::PaintKit::Palette;

TEST(PaintSurfaceTest, PaletteAndBottomUpRows) {
    const auto& pal = Palette();
    ASSERT_EQ(pal.size(), 256);
    EXPECT_EQ(pal[0], qRgb(20, 20, 20));
    EXPECT_EQ(pal[17], qRgb(130, 129, 132));
    EXPECT_EQ(pal[18], pal[19]);
    EXPECT_EQ(pal[10], pal[3]);
    for (int i : {6, 7, 8, 9, 24, 100, 255}) EXPECT_EQ(pal[i], qRgb(0, 0, 0)) << i;

    DibSurface s(3, 2);
    s.SetPixel(0, 0, 13);   // bottom row
    s.SetPixel(3, 1, 12);   // the spare column: stored, never shown
    s.SetPixel(4, 0, 12);   // outside: dropped
    s.SetPixel(0, 2, 12);
    s.SetPixel(-1, 0, 12);
    const QImage img = s.Image();
    ASSERT_EQ(img.size(), QSize(3, 2));
    EXPECT_EQ(img.pixel(0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(0, 0), qRgb(20, 20, 20));
    EXPECT_EQ(s.Pixel(3, 1), 12);
    DibSurface fresh(3, 2);  // a new surface holds nothing of an older one
    EXPECT_EQ(fresh.Pixel(0, 0), 0);
}

TEST(StateButtonTest, FaceFollowsTheStateAndClicksFollowEnabled) {
    eqwizard::StateButton b;
    b.Initialize(8, 1, "ON", "tip", 0, 510, 1260);
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    const auto& s = b.Surface();
    ASSERT_EQ(s.Width() % 4, 3);
    EXPECT_EQ(s.Pixel(0, 0), 0);  // corners: background
    EXPECT_EQ(s.Pixel(5, 0), 18);
    EXPECT_EQ(s.Pixel(5, 5), 19);
    KitTest::Grab(b, "ucstatebutton_active");
    b.PrintBtn(0, "OFF");
    EXPECT_EQ(b.Surface().Pixel(0, 5), 20);
    EXPECT_EQ(b.Surface().Pixel(5, 5), 21);
    KitTest::Grab(b, "ucstatebutton_inactive");

    QSignalSpy clicks(&b, &eqwizard::StateButton::Click);
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(10, 10));
    b.Enabled(false);
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(b.Surface().Pixel(5, 5), 21);  // the look is unchanged
}

TEST(BarMeterTest, LevelsLightTheirBands) {
    eqwizard::LevelBar m;
    m.resize(8, 241);  // H 240, bottom end -1
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
    ASSERT_EQ(m.BarHeight(), 240);
    EXPECT_EQ(m.Bottom(), -1);
    const int h = m.BarHeight();
    auto lit = [&](int y) { return m.Surface().Pixel(3, y) != 5; };
    for (double v : {3.0, 0.0}) {
        m.printMeter(v);
        EXPECT_TRUE(lit(h - 1));
        EXPECT_TRUE(lit(0));  // with an odd height buffer row 0 is part of the bar
    }
    EXPECT_EQ(m.Surface().Pixel(3, h - 1), 13);
    EXPECT_EQ(m.Surface().Pixel(3, m.LevelRow(3)), 12);
    EXPECT_EQ(m.Surface().Pixel(3, m.LevelRow(3) + 1), 15);
    KitTest::Grab(m, "ucbarmeter_full");
    for (double v : {-70.0, -50.0}) {
        m.printMeter(v);
        for (int y = 0; y < h; ++y) ASSERT_FALSE(lit(y)) << y;
    }
    struct Case {
        double v;
        int row;
    };
    // Band ends land on the level rows; inside a band the row is linear.
    const Case kCases[] = {{-2, m.LevelRow(1)}, {-5, m.LevelRow(2)}, {-35, m.LevelRow(12)},
                           {-1, (m.LevelRow(0) + m.LevelRow(1) + 1) / 2}, {-50, -1}};
    for (const Case& c : kCases) EXPECT_NEAR(m.LevelToRow(c.v), c.row, 1) << c.v;
    m.printMeter(-20);
    KitTest::Grab(m, "ucbarmeter_minus20");

    eqwizard::LevelBar small;
    small.resize(8, 20);  // too short: no geometry step
    EXPECT_EQ(small.BarHeight(), 0);
}

TEST(ShapeTextTest, FramedFieldSizesAndFilter) {
    eqwizard::KitEnv env = KitTest::Env(1);
    eqwizard::FramedText field(&env);
    field.Initialize(6, "10", true, 100, 100);
    EXPECT_EQ(field.size(), QSize(UiLayout::Px(150), UiLayout::Px(150)));
    EXPECT_EQ(UiLayout::Height(field.ValueBox()), 195);

    eqwizard::PaintedFramedText ctrl(&env);
    ctrl.Initialize(8, "5", false, UiLayout::Twips(20), UiLayout::Twips(61));
    ctrl.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ctrl));
    EXPECT_EQ(ctrl.Surface().Width(), 59);  // rows of 60 bytes
    EXPECT_EQ(ctrl.Surface().Height(), 20);
    EXPECT_EQ(ctrl.Surface().Pixel(0, 0), 0);
    EXPECT_EQ(ctrl.Surface().Pixel(0, 5), 17);
    EXPECT_EQ(ctrl.Surface().Pixel(59, 5), 16);  // the spare column
    KitTest::Grab(ctrl, "ucshapetextctrl");
}
