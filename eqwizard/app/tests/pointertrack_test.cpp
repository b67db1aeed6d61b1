// The running tool follows the pointer: a measure plot's read-out shows while the pointer moves
// over the plot and goes at the next tick once the pointer has left it. The pointer moves over
// the window as a user's does (the window gets the moves, the screen's pointer follows).
#include <QCursor>

#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/measure/ucplotmisure.h"
#include "eqwizard/plotengine/plotpicture.h"
#include "eqwizard/widgets/ucbutton.h"
#include "platform/testsupport/userdriver.h"

namespace {

using namespace ToolTest;

TEST_F(ToolFolderTest, MeasurePlotReadoutGoesOnceThePointerLeftThePlot) {
    ASSERT_TRUE(WriteHandOver());
    EqWizardApp tool([](int) {});
    ASSERT_TRUE(
        tool.Start({"eqwizard", "12", QString::number(server->Port)}, home.filePath("Bin")));
    FrmWizard* w = tool.Wizard();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(UserDriver::WaitShown(w));
    // Tracking starts once the first engine results are drawn.
    ASSERT_TRUE(QTest::qWaitFor([] { return AeqResults::PlotsReadoutReady; }, 10000));
    ASSERT_TRUE(UserDriver::Click(w->UCBtnSelPage[1]));

    auto* plot = qobject_cast<UCPlotMisure*>(w->UCPlotMis[0]);
    ASSERT_NE(plot, nullptr);
    ASSERT_TRUE(UserDriver::Reachable(plot->Pic()));
    QLabel* readout = plot->LabelShowAxis();
    ASSERT_TRUE(UserDriver::Hover(plot->Pic(), plot->Pic()->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return readout->isVisible(); }, 2000));
    // Ticks while the pointer stays over the plot keep it.
    w->TimerMouseDisplay_Timer();
    EXPECT_TRUE(readout->isVisible());

    // The pointer over the page's panels: the next tick takes the read-out away.
    ASSERT_TRUE(UserDriver::Hover(w->PageFrame(1), QPoint(20, 20)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !readout->isVisible(); }, 3000));
}

}  // namespace
