#include <gtest/gtest.h>

#include "platform/color.h"
#include "platform/twips.h"

#include <cmath>

TEST(TwipsTest, FifteenTwipsPerPixelAt96DpiScaledByDpi) {
    EXPECT_EQ(Platform::TwipsToPx(15, 96), 1);
    EXPECT_EQ(Platform::TwipsToPx(1440, 96), 96);
    EXPECT_EQ(Platform::TwipsToPx(1440, 144), 144);
    EXPECT_EQ(Platform::TwipsToPx(855, 96), 57);
    EXPECT_EQ(Platform::TwipsToPx(22, 96), 1);  // 1.47 px rounds to the nearest pixel
    EXPECT_DOUBLE_EQ(Platform::PxToTwips(57, 96), 855);
    EXPECT_EQ(Platform::TwipsToPx(1440), int(std::lround(Platform::LogicalDpi())));
}

TEST(ColorTest, RedIsTheLowByte) {
    const QColor c = Platform::ColorFromVb(0x141E28);  // &H141E28: blue 0x14, green 0x1E, red 0x28
    EXPECT_EQ(c.red(), 0x28);
    EXPECT_EQ(c.green(), 0x1E);
    EXPECT_EQ(c.blue(), 0x14);
    EXPECT_EQ(Platform::VbFromColor(QColor(250, 160, 28)), 0x1CA0FAu);
    EXPECT_EQ(Platform::ColorFromVb(0xFF0000FF), QColor(255, 0, 0));  // high byte ignored
}

// Contrast as WCAG 2 counts it, and a channel colour made readable on a back by mixing it
// towards white or black only as far as it must, so its hue stays.
TEST(ColorTest, TextColoursAreMadeToStandOutFromTheirBack) {
    EXPECT_NEAR(Platform::ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(Platform::ContrastRatio(QColor(0, 0, 192), QColor(20, 20, 20)), 1.6, 0.1);
    const QColor dark(20, 20, 20);
    const QColor silver(192, 192, 192);
    EXPECT_EQ(Platform::ReadableOn(silver, dark), silver);  // already reads
    const QColor blue = Platform::ReadableOn(QColor(0, 0, 192), dark);
    EXPECT_GE(Platform::ContrastRatio(blue, dark), 4.5);
    EXPECT_LT(Platform::ContrastRatio(blue, dark), 5.5);  // no lighter than it must be
    EXPECT_GT(blue.blue(), blue.red());
    const QColor yellow = Platform::ReadableOn(QColor(255, 255, 0), Qt::white);
    EXPECT_GE(Platform::ContrastRatio(yellow, Qt::white), 4.5);
    EXPECT_EQ(yellow.red(), yellow.green());
    EXPECT_LT(yellow.blue(), yellow.red());
}
