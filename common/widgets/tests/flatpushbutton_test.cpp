// FlatPushButton: clicks only from the user while enabled, the two-state look, captions.
#include "common/widgets/flatpushbutton.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "common/widgets/uilayout.h"

namespace {
const QColor kLit{250, 160, 28};
}

TEST(FlatPushButtonTest, ClickComesOnlyFromTheUserWhileEnabled) {
    FlatPushButton b;
    b.Initialize("EDIT", 8, "tip", 0, 0x141414, 0xC0C0C0, true, 285, 855);
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    QSignalSpy clicks(&b, &FlatPushButton::Click);
    // Both calls come after the spy is set up, so the count of 1 after the click shows that
    // neither of them emitted Click.
    b.eStatus(1, "ON");  // host calls: no event
    b.cCaption("OFF");
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(b.cursor().shape(), Qt::PointingHandCursor);
    b.eEnabled(false);
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(b.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(b.Status(), 1);  // enabling changes no look
    b.eEnabled(true);
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(b.toolTip(), "tip");
}

TEST(FlatPushButtonTest, OnlyStatusOneIsActive) {
    FlatPushButton b;
    b.Initialize("EDIT", 8, "", 1, 0x141414, 0xC0C0C0, true, 285, 855);
    EXPECT_EQ(b.FaceFill(), kLit);
    EXPECT_EQ(b.FaceBorder(), kLit);
    // 2 and -1 are here to show that the look tests for exactly 1; a test for any nonzero status
    // would light the button for them too.
    for (qint16 status : {0, 2, -1}) {
        SCOPED_TRACE(status);
        b.eStatus(status, "EDIT");
        EXPECT_EQ(b.FaceFill(), QColor(100, 100, 100));
        EXPECT_EQ(b.FaceBorder(), QColor(82, 99, 131));
    }
    b.MousePointer(11);
    EXPECT_EQ(b.cursor().shape(), Qt::WaitCursor);
}

TEST(FlatPushButtonTest, CaptionKeepsItsLeftUntilCentredAgain) {
    FlatPushButton b;
    b.Initialize("ON", 8, "", 0, 0x141414, 0xC0C0C0, true, 285, 855);
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    // Taken while the short caption is centred, as the mark for the longer caption that follows.
    const int left = b.CaptionRect().left();
    EXPECT_NEAR(b.CaptionRect().center().x(), b.width() / 2.0, 1.0);
    b.cCaption("A MUCH LONGER CAPTION");
    EXPECT_EQ(b.CaptionRect().left(), left);
    // The status is still 0 and the text is the same, so this shows that eStatus centres the
    // caption even when nothing else changes.
    b.eStatus(0, "A MUCH LONGER CAPTION");
    EXPECT_NEAR(b.CaptionRect().center().x(), b.width() / 2.0, 1.0);
    // A resize centres the caption again in both directions, with no new caption or status. The
    // tolerance of one pixel allows for halves lost to whole-pixel rectangles.
    b.resize(UiLayout::Px(600), UiLayout::Px(300));
    EXPECT_NEAR(b.CaptionRect().center().x(), b.width() / 2.0, 1.0);
    EXPECT_NEAR(b.CaptionRect().center().y(), b.height() / 2.0, 1.0);
}
