#include "rackpilot/dspmath/crossoverquestion.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include "platform/color.h"
#include "rackpilot/link/dialogchoices.h"
#include "rackpilot/link/tests/installedlanguage.h"

namespace {

class CrossoverQuestionTest : public testing::Test {
protected:
    DialogChoices choices;  // the edit window holds them in the program
    const LanguageTable::Table table = InstalledLanguageTable();  // the edit window's language
};

TEST_F(CrossoverQuestionTest, YesAnswersSixNoAndClosingLeaveSeven) {
    const struct {
        int button;  // -1: closed another way
        qint32 answer;
    } kCases[] = {{0, 6}, {1, 7}, {-1, 7}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.button);
        CrossoverQuestion w(choices.WarningNoShow, table);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_EQ(w.LabelBtnFix[0]->text(), "YES");
        if (c.button >= 0)
            QTest::mouseClick(w.LabelBtn[c.button], Qt::LeftButton);
        else
            w.close();
        EXPECT_EQ(w.Answer(), c.answer);
        EXPECT_FALSE(w.isVisible());
    }
}

TEST_F(CrossoverQuestionTest, CheckBoxAndItsTextToggleWarningNoShow) {
    CrossoverQuestion w(choices.WarningNoShow, table);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const auto colour = [&] { return w.TextLines[2]->palette().color(QPalette::WindowText); };
    // Silver unticked, orange ticked, each darkened as far as it must be to read on the face.
    const QColor back = w.palette().color(QPalette::Window);
    const QColor silver = Platform::ReadableOn(QColor(192, 192, 192), back);
    const QColor orange = Platform::ReadableOn(QColor(250, 160, 28), back);
    EXPECT_EQ(colour(), silver);

    QTest::mouseClick(w.NoShowCheck, Qt::LeftButton);
    EXPECT_EQ(choices.WarningNoShow, 1);
    EXPECT_EQ(colour(), orange);

    QTest::mouseClick(w.TextLines[2], Qt::LeftButton);  // the text toggles and moves the box
    EXPECT_EQ(choices.WarningNoShow, 0);
    EXPECT_FALSE(w.NoShowCheck->isChecked());
    EXPECT_EQ(colour(), silver);

    QTest::mouseClick(w.TextLines[0], Qt::LeftButton);  // the message lines do nothing
    EXPECT_EQ(choices.WarningNoShow, 0);
    EXPECT_TRUE(w.isVisible());

    // A later dialog starts from the kept value.
    QTest::mouseClick(w.NoShowCheck, Qt::LeftButton);
    CrossoverQuestion next(choices.WarningNoShow, table);
    EXPECT_TRUE(next.NoShowCheck->isChecked());
}

}  // namespace
