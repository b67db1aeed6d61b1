// Where the wizard window opens: its start size fitted to the screen and centred, and the tool
// started as main() starts it opening there with every plot page inside the window.
#include <QScreen>
#include <QScrollArea>

#include "eqwizard/app/startgeometry.h"
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/testsupport/userdriver.h"
#include "platform/twips.h"

namespace {

using namespace ToolTest;

TEST(StartRectTest, FitsTheWantedSizeToTheAreaAndCentresIt) {
    struct Case {
        QSize wanted;
        QRect available;
        QRect expected;
    };
    const Case kCases[] = {
        {{1226, 737}, {0, 0, 1600, 1000}, {187, 131, 1226, 737}},
        {{1226, 737}, {0, 0, 1366, 768}, {70, 15, 1226, 737}},
        // An area with a panel at the top and another screen to the left.
        {{1226, 737}, {-1920, 40, 1920, 1040}, {-1573, 191, 1226, 737}},
        // Smaller than the window: as large as the area, on it.
        {{1226, 737}, {0, 0, 1024, 600}, {0, 0, 1024, 600}},
        {{1226, 737}, {10, 20, 1300, 700}, {47, 20, 1226, 700}},
        // No screen.
        {{1226, 737}, {}, {0, 0, 1226, 737}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 on %3,%4 %5x%6")
                         .arg(c.wanted.width())
                         .arg(c.wanted.height())
                         .arg(c.available.x())
                         .arg(c.available.y())
                         .arg(c.available.width())
                         .arg(c.available.height())
                         .toStdString());
        EXPECT_EQ(eqwizard::StartRect(c.wanted, c.available), c.expected);
    }
}

TEST_F(ToolFolderTest, WindowOpensAtItsStartSizeOnTheScreenWithThePlotsInside) {
    ASSERT_TRUE(WriteHandOver());
    EqWizardApp tool([](int) {});
    ASSERT_TRUE(
        tool.Start({"eqwizard", "12", QString::number(server->Port)}, home.filePath("Bin")));
    WizardWindow* w = tool.Wizard();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(UserDriver::WaitShown(w));

    const QRect area = w->screen()->availableGeometry();
    const QRect outer = w->frameGeometry();
    EXPECT_TRUE(area.contains(outer))
        << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
    // Centred: equal room left and right, above and below (to a pixel of rounding).
    EXPECT_LE(std::abs((outer.left() - area.left()) - (area.right() - outer.right())), 1);
    EXPECT_LE(std::abs((outer.top() - area.top()) - (area.bottom() - outer.bottom())), 1);
    // The least size at which every page fits, unless the screen is smaller.
    const QSize least(Platform::TwipsToPx(18390), Platform::TwipsToPx(10610));
    if (area.width() >= outer.width() - w->width() + least.width()) {
        EXPECT_EQ(w->width(), least.width());
    }
    if (area.height() >= outer.height() - w->height() + least.height()) {
        EXPECT_EQ(w->height(), least.height());
    }

    // The design page's plots lie inside the window in every view.
    ASSERT_TRUE(UserDriver::Click(w->Controls.BtnSelPage[2]));
    for (qint16 view = 0; view < 3; ++view) {
        ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ImagePlotView(%1)").arg(view))));
        ASSERT_EQ(w->PlotState.PlotViewIndex, view);
        for (int i = 0; i <= view; ++i) {
            SCOPED_TRACE(QStringLiteral("view %1 plot %2").arg(view).arg(i).toStdString());
            QWidget* plot = w->DesignPlots[std::size_t(i)];
            ASSERT_TRUE(plot->isVisible());
            const QRect r(plot->mapTo(w, QPoint(0, 0)), plot->size());
            EXPECT_TRUE(w->rect().contains(r) || area.width() < least.width() ||
                        area.height() < least.height())
                << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        }
    }
}

}  // namespace
