/*
 * Drives the warning dialog with simulated mouse clicks and checks what it leaves behind. The
 * dialog reports through two globals, WarningAnswer and WarningNoShow, which outlive it, so the
 * tests read them after the clicks. The window must be exposed before the first click is sent.
 */
#include "rackpilot/dspmath/frmwarning.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QTest>

namespace {

// Both globals are reset before and after each test so that no result leaks into the next.
class FrmWarningTest : public testing::Test {
protected:
    void SetUp() override {
        ModCommon::WarningNoShow = 0;
        ModCommon::WarningAnswer = 7;
    }
    void TearDown() override { SetUp(); }
};

TEST_F(FrmWarningTest, YesAnswersSixNoAndClosingLeaveSeven) {
    const struct {
        int button;  // -1: closed another way
        qint32 answer;
    } kCases[] = {{0, 6}, {1, 7}, {-1, 7}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.button);
        // SetUp runs once per test, not per case, and the Yes case leaves 6 behind.
        ModCommon::WarningAnswer = 7;
        FrmWarning w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_EQ(w.LabelBtnFix[0]->text(), "YES");
        if (c.button >= 0)
            QTest::mouseClick(w.LabelBtn[c.button], Qt::LeftButton);
        else
            w.close();
        EXPECT_EQ(ModCommon::WarningAnswer, c.answer);
        EXPECT_FALSE(w.isVisible());
    }
}

TEST_F(FrmWarningTest, CheckBoxAndItsTextToggleWarningNoShow) {
    FrmWarning w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Reads the palette anew on each call, so it follows every toggle.
    const auto colour = [&] { return w.Label1[2]->palette().color(QPalette::WindowText); };
    EXPECT_EQ(colour(), QColor(192, 192, 192));

    QTest::mouseClick(w.Check1, Qt::LeftButton);
    EXPECT_EQ(ModCommon::WarningNoShow, 1);
    EXPECT_EQ(colour(), QColor(250, 160, 28));

    QTest::mouseClick(w.Label1[2], Qt::LeftButton);  // the text toggles and moves the box
    EXPECT_EQ(ModCommon::WarningNoShow, 0);
    EXPECT_FALSE(w.Check1->isChecked());
    EXPECT_EQ(colour(), QColor(192, 192, 192));

    QTest::mouseClick(w.Label1[0], Qt::LeftButton);  // the message lines do nothing
    EXPECT_EQ(ModCommon::WarningNoShow, 0);
    EXPECT_TRUE(w.isVisible());

    // A later dialog starts from the kept value.
    QTest::mouseClick(w.Check1, Qt::LeftButton);
    // This dialog is never shown: the constructor alone must take over the kept value.
    FrmWarning next;
    EXPECT_TRUE(next.Check1->isChecked());
}

}  // namespace
