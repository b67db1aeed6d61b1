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
