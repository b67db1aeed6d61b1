// The design plot's pointer read-out: the label takes the width of its text at every kind, so
// the level is never cut off, the level is written short, and its right edge stays on the
// picture's right edge.
#include <QRegularExpression>

#include "eqwizard/plotengine/plotpicture.h"
#include "eqwizard/plotengine/tests/plotfixture.h"

using namespace PlotTest;

namespace {

class ReadoutTest : public PlotFixture {};

TEST_F(ReadoutTest, LabelIsAsWideAsItsTextAtEveryKind) {
    SetResultRanges();
    for (qint16 kind : {qint16(0), qint16(1), qint16(2), qint16(3), qint16(4)}) {
        SCOPED_TRACE(kind);
        MakePlot(kind);
        plot->PlotEnabled(true);
        plot->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(plot.get()));
        PlotPictureBox* pic = plot->Pic();
        QLabel* label = plot->LabelShowAxis();
        const int height = label->height();
        // Near the left edge (short x) and then near the bottom right (long x and level).
        for (const QPoint at :
             {QPoint(3, pic->height() / 2), QPoint(pic->width() - 3, pic->height() - 3)}) {
            QTest::mouseMove(pic, at);
            ASSERT_TRUE(label->isVisible());
            const QString text = label->text();
            // The level at most to its two decimals, never a single's long binary tail.
            EXPECT_TRUE(QRegularExpression(R"(^y:-?[0-9]+([.][0-9]{1,2})?[^0-9])").match(text).hasMatch())
                << text.toStdString();
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(text))
                << text.toStdString();
            EXPECT_EQ(label->x() + label->width(), pic->x() + pic->width());
            EXPECT_EQ(label->height(), height);
        }
        plot.reset();
    }
}

}  // namespace
