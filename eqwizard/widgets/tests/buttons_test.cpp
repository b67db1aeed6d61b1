// The combo and caption box, and the shared button and stepper as the tool uses them.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "common/widgets/uilayout.h"
#include "eqwizard/widgets/captionlabel.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "eqwizard/widgets/wizardupdownstepper.h"
#include "kittestutil.h"

TEST(ComboTest, CaptionPlaceFollowsOffsetAndResize) {
    eqwizard::ChoiceBox combo;
    combo.Initialize("Session1", 8, "tip", 0x141414, 0xC0C0C0, true, 315, 2400);
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    const double centred = combo.CaptionRectTwips().top();
    combo.Center(1);
    EXPECT_DOUBLE_EQ(combo.CaptionRectTwips().top(), centred - 15);
    // The offset replaces the earlier one: Center(-1) lands 15 twips below the centre, not back on
    // it after the Center(1) above.
    combo.Center(-1);
    EXPECT_DOUBLE_EQ(combo.CaptionRectTwips().top(), centred + 15);
    EXPECT_EQ(combo.CaptionRectTwips().left(), 60);
    combo.resize(UiLayout::Px(3000), combo.height());  // the combo follows a resize
    // The arrow ends 60 twips before the right edge, so at 2940 after the resize; 15 twips allow
    // for rounding to pixels.
    EXPECT_NEAR(combo.ArrowRectTwips().right(), 3000 - 60, 15);
    KitTest::Grab(combo, "uccombo");

    eqwizard::CaptionLabel box;
    box.Initialize("CH-1", 8, "", 0x141414, 0xC0C0C0, true, 315, 1500);
    // The expected middle is 157.5 - 15 = 142.5 twips, a little above the true centre, within 8.
    EXPECT_NEAR(box.CaptionRectTwips().center().y(), 315 / 2.0 - 15, 8);
}

TEST(ComboTest, DisabledBoxesKeepTheirLookAndRaiseNothing) {
    eqwizard::ChoiceBox combo;
    combo.Initialize("A", 8, "", 0, 0x00FF00, true, 315, 1500);
    eqwizard::CaptionLabel box;
    box.Initialize("B", 8, "", 0, 0x00FF00, true, 315, 1500);
    // Both boxes are driven through the base class, so one loop covers what they share.
    for (eqwizard::CaptionBox* b : {static_cast<eqwizard::CaptionBox*>(&combo),
                                    static_cast<eqwizard::CaptionBox*>(&box)}) {
        b->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(b));
        QSignalSpy clicks(b, &eqwizard::CaptionBox::Click);
        QTest::mouseClick(b, Qt::LeftButton);
        b->eEnabled(false);
        QTest::mouseClick(b, Qt::LeftButton);
        // The first click, made while enabled, counts; the second, after eEnabled(false), adds
        // none, so the count stays at 1.
        EXPECT_EQ(clicks.count(), 1);
        EXPECT_EQ(b->CaptionColor(), QColor(0, 255, 0));
        EXPECT_EQ(b->cursor().shape(), Qt::ArrowCursor);
        EXPECT_FALSE(b->myEnable);
    }
}

TEST(ButtonTest, OnlyStatusOneIsActive) {
    eqwizard::FlatPushButton b;
    b.Initialize("APPLY", 10, "", 0, 0x202020, 0, true, 420, 1605);
    // Status 2 gives the grey fill, so a status other than zero is not enough for the active look.
    b.eStatus(2, "APPLY");
    EXPECT_EQ(b.FaceFill(), QColor(100, 100, 100));
    b.eStatus(1, "APPLY");
    EXPECT_EQ(b.FaceFill(), QColor(250, 160, 28));
    KitTest::Grab(b, "ucbutton_active");
}

TEST(StepperTest, HeldRightButtonAt28StepsAtOnceAndAfter200Ms) {
    eqwizard::UpDownStepper boost;
    boost.Initialize(0, 30, 28, true, 285, 255);
    // The test moves the timer's clock itself, so the steps do not depend on real time.
    boost.StepTimer().SetManual(true);
    boost.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&boost));
    QSignalSpy steps(&boost, &eqwizard::UpDownStepper::UpDownClick);
    const QRectF up = boost.FaceTwips(1);
    const QPoint at(UiLayout::Px(up.center().x()), UiLayout::Px(up.center().y()));
    QTest::mousePress(&boost, Qt::LeftButton, {}, at);
    ASSERT_EQ(steps.count(), 1);
    // Argument 0 is the direction and argument 1 the new value: 28 becomes 29 on the press itself.
    EXPECT_EQ(steps.at(0).at(1).toInt(), 29);
    boost.StepTimer().Advance(200);
    ASSERT_EQ(steps.count(), 2);
    EXPECT_EQ(steps.at(1).at(0).toInt(), 1);
    EXPECT_EQ(steps.at(1).at(1).toInt(), 30);
    // The value already stands at the limit 30, so ten more intervals raise no event.
    boost.StepTimer().Advance(2000);
    EXPECT_EQ(steps.count(), 2);
    EXPECT_TRUE(boost.Pressed(1));  // orange until the release
    KitTest::Grab(boost, "ucupdown_held");
    QTest::mouseRelease(&boost, Qt::LeftButton, {}, at);
    EXPECT_FALSE(boost.Pressed(1));
}
