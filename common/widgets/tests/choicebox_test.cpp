// ChoiceBox in the control look: clicks only from the user while enabled, caption colours and its
// vertical step.
#include "common/widgets/choicebox.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

TEST(ChoiceBoxTest, ClickGatingAndCaptionColours) {
    ChoiceBox c;
    c.Initialize("48 dB", 8, "", 0x141414, 0x00FF00, true, 285, 1200);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    QSignalSpy clicks(&c, &ChoiceBox::Click);
    EXPECT_EQ(c.CaptionColor(), QColor(0, 255, 0));  // Initialize's fore colour wins for now
    QTest::mouseClick(&c, Qt::LeftButton);
    c.eEnabled(false);
    EXPECT_EQ(c.CaptionColor(), QColor(128, 128, 128));
    // This click falls while the box is disabled, so the total checked below stays at 1.
    QTest::mouseClick(&c, Qt::LeftButton);
    c.eEnabled(true);
    EXPECT_EQ(c.CaptionColor(), QColor(192, 192, 192));
    c.cCaption("24 dB");
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(c.MyCaption, "24 dB");
}

TEST(ChoiceBoxTest, CenterMovesTheCaptionBy15TwipsPerStep) {
    ChoiceBox c;
    c.Initialize("Bell", 8, "", 0x141414, 0xC0C0C0, true, 300, 1200);
    const double centred = c.CaptionRectTwips().top();
    // The box is 300 twips high, so a centred caption has its middle at 150.
    EXPECT_NEAR(c.CaptionRectTwips().center().y(), 150, 0.01);
    EXPECT_DOUBLE_EQ(c.CaptionRectTwips().left(), 60);
    EXPECT_DOUBLE_EQ(c.ArrowRectTwips().right(), 1200 - 60);
    c.Center(1);
    EXPECT_DOUBLE_EQ(c.CaptionRectTwips().top(), centred - 15);
    // Steps count from the centred place and do not add up: -1 straight after 1 gives centred +
    // 15, not centred. A positive step moves the caption up.
    c.Center(-1);
    EXPECT_DOUBLE_EQ(c.CaptionRectTwips().top(), centred + 15);
    c.Center(0);
    EXPECT_DOUBLE_EQ(c.CaptionRectTwips().top(), centred);
}
