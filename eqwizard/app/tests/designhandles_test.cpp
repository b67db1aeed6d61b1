// The design plots' drag handles in the running tool: each shows on its plot for what the user
// selected, at the selected row's values; dragging it changes the row, and the engine computes
// once. The IR cut window dragged on the time plot becomes the window the panel shows, the
// engine uses and the plot draws.
#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/cursors/markerhandle.h"
#include "eqwizard/cursors/uccursor.h"
#include "eqwizard/cursors/ucverticalline.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/plotengine/plotpicture.h"
#include "eqwizard/plotengine/ucplotcalcolate.h"
#include "eqwizard/plotengine/ucseltrace.h"
#include "platform/twips.h"
#include "platform/aeq/aeqengine.h"

namespace {

using namespace ToolTest;
namespace M = ModAEQPlotCalcolate;

class DesignHandlesTest : public ToolFolderTest {
protected:
    // Starts the tool on the design page, every design panel open, after the first result.
    FrmWizard* Start() {
        EXPECT_TRUE(WriteHandOver());
        tool = std::make_unique<EqWizardApp>([](int) {});
        EXPECT_TRUE(
            tool->Start({"eqwizard", "12", QString::number(server->Port)}, home.filePath("Bin")));
        FrmWizard* w = tool->Wizard();
        if (!w || !w->PageDesign) return nullptr;
        EXPECT_TRUE(Exposed(w));
        EXPECT_TRUE(OpenDesignPanels(w));
        EXPECT_TRUE(Settled(w));
        return w;
    }
    // The engine is idle and its last result is drawn.
    bool Settled(FrmWizard* w) {
        return QTest::qWaitFor(
            [&] { return !tool->Engine()->Busy() && w->PlotRefreshes > 0 && !w->TimerPlot.isActive(); },
            60000);
    }

    std::unique_ptr<EqWizardApp> tool;
};

TEST_F(DesignHandlesTest, Explore) {
    FrmWizard* w = Start();
    ASSERT_NE(w, nullptr);
    DesignPage& d = *w->PageDesign;
    UCPlotCalcolate* time = w->UCPlot1[0];
    UCPlotCalcolate* magn = w->UCPlot1[1];
    const auto& r = M::TimeRanges[0];
    std::printf("time XMin %g XMax %g pic %d x %d ; cut %g %g ref %g first %g last %g\n", r.XMin, r.XMax,
                time->Pic()->width(), time->Pic()->height(), M::IrCutStart, M::IrCutStop, M::IrRefTime,
                M::IrFirstTime, M::IrLastTime);
    std::printf("texts %s %s\n", qPrintable(d.TextIrCutWin[0]->text()), qPrintable(d.TextIrCutWin[1]->text()));
    for (int i = 0; i < 2; ++i) {
        auto* l = time->UCLabelDragWindow(i);
        std::printf("edge %d visible %d x %d w %d h %d\n", i, l->isVisible(), l->x(), l->width(), l->height());
    }
    UCSelTrace* legend = magn->UCSelTrace1();
    ASSERT_TRUE(UserDriver::Click(legend, QPoint(Platform::TwipsToPx(60 + 1700), Platform::TwipsToPx(legend->RowTopTwips(4) + 120))));
    ASSERT_TRUE(TypeRow(w, d.GridEQTarget, 0, {"1000", "-6", "2"}));
    auto* m = magn->LabelTarget(0);
    std::printf("marker visible %d at %d,%d size %d; sel %d fill %x\n", m->isVisible(), m->x(), m->y(), m->width(),
                d.Rows.TargetPeqRows.Rows[0].RowSelected, m->FillColor());
    const auto& t = magn->Transform();
    std::printf("expected %g %g\n", t.FreqToX(1000, 0, magn->Pic()->width()) - 4, t.GainToPixelY(-6) - 4);
    ASSERT_TRUE(Settled(w));
    const quint64 gen = tool->Engine()->Generation();
    const QPoint grab = m->rect().center();
    ASSERT_TRUE(UserDriver::Press(m, grab));
    std::printf("drag on %d sel %d\n", magn->DragInProgress(), d.Rows.TargetPeqRows.Rows[0].RowSelected);
    const QPoint to = m->mapTo(magn->Pic(), grab) + QPoint(40, -20);
    const QPoint before = m->pos();
    ASSERT_TRUE(UserDriver::Hover(magn->Pic(), to));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m->pos() != before; }, 2000));
    ASSERT_TRUE(UserDriver::Release(m, grab));
    std::printf("after drag at %d,%d row %s %s %s gen +%d sel %d\n", m->x(), m->y(), qPrintable(d.Rows.TargetPeqRows.Rows[0].Col1),
                qPrintable(d.Rows.TargetPeqRows.Rows[0].Col2), qPrintable(d.Rows.TargetPeqRows.Rows[0].Col3),
                int(tool->Engine()->Generation() - gen), d.Rows.TargetPeqRows.Rows[0].RowSelected);
}

}  // namespace
