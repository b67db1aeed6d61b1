// Twips placement: positions read back exactly in twips until something else moves the widget.
#include "common/widgets/uilayout.h"

#include <gtest/gtest.h>

#include <QWidget>

TEST(UiLayoutTest, PlacedRectReadsBackInTwipsUntilMovedElsewhere) {
    QWidget parent;
    QWidget* w = new QWidget(&parent);
    UiLayout::Place(w, 1457.5, 985, 135, 945);
    EXPECT_EQ(UiLayout::Rect(w), QRectF(1457.5, 985, 135, 945));
    EXPECT_EQ(w->geometry(),
              QRect(UiLayout::Px(1457.5), UiLayout::Px(985), UiLayout::Px(135), UiLayout::Px(945)));
    UiLayout::SetLeft(w, 2000);
    EXPECT_DOUBLE_EQ(UiLayout::Left(w), 2000);
    EXPECT_DOUBLE_EQ(UiLayout::Top(w), 985);
    w->move(10, 20);  // by other means: the pixel geometry counts
    EXPECT_DOUBLE_EQ(UiLayout::Left(w), UiLayout::Twips(10));
    EXPECT_DOUBLE_EQ(UiLayout::Top(w), UiLayout::Twips(20));
}

TEST(UiLayoutTest, PointerCodes) {
    EXPECT_EQ(UiLayout::PointerCursor(0).shape(), Qt::ArrowCursor);
    EXPECT_EQ(UiLayout::PointerCursor(11).shape(), Qt::WaitCursor);
    EXPECT_EQ(UiLayout::PointerCursor(99).shape(), Qt::PointingHandCursor);
}
