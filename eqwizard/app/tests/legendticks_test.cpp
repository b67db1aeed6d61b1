// A design plot's legend tick as a user sets it: clicked off, it stays off while the user moves
// between the pages and changes the plot view, and after the tool was ended and started again.
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/listen/ucplotlisten.h"
#include "eqwizard/plotengine/tracetables.h"
#include "eqwizard/plotengine/ucplotcalcolate.h"
#include "eqwizard/plotengine/ucseltrace.h"
#include "platform/twips.h"

namespace {

using namespace ToolTest;

class LegendTicksTest : public ToolFolderTest {
protected:
    void TearDown() override {
        tool.reset();
        ToolFolderTest::TearDown();
    }
    FrmWizard* Start() {
        tool = StartTool();
        FrmWizard* w = tool->Wizard();
        if (!Exposed(w)) return nullptr;
        // The plots draw, legend included, from the first result on.
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->PlotRefreshes > 0; }, 60000));
        return w;
    }
    // The tick box of legend row `row`, in the legend's pixels.
    static QPoint TickBox(const UCSelTrace* legend, int row) {
        return {Platform::TwipsToPx(60 + 1665 + 97), Platform::TwipsToPx(legend->RowTopTwips(row) + 127)};
    }

    std::unique_ptr<EqWizardApp> tool;
};

TEST_F(LegendTicksTest, AUsersTickStaysAcrossPageChangesViewChangesAndARestart) {
    FrmWizard* w = Start();
    ASSERT_TRUE(w);
    ASSERT_TRUE(ShowPage(w, 2));
    UCPlotCalcolate* plot = w->UCPlot1[1];
    UCSelTrace* legend = plot->UCSelTrace1();
    ASSERT_TRUE(UserDriver::Reachable(legend));
    ASSERT_TRUE(legend->Expanded());
    const KindValues before = plot->Traces().ShownValues();

    // The front row's tick clicked: its trace changes and nothing else.
    ASSERT_TRUE(legend->RowVisible(0));
    const qint16 trace = legend->Records()[0].Index;
    const qint16 was = legend->Records()[0].Shown;
    ASSERT_TRUE(UserDriver::Click(legend, TickBox(legend, 0)));
    ASSERT_NE(legend->Records()[0].Shown != 0, was != 0);
    KindValues mine = before;
    const std::size_t kind = std::size_t(plot->ucPlotType());
    mine[kind][std::size_t(trace)] = qint16(was ? 0 : -1);
    ASSERT_EQ(plot->Traces().ShownValues(), mine);

    const auto expectMine = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(plot->Traces().ShownValues(), mine);
        EXPECT_EQ(legend->Records()[0].Index, trace);
        EXPECT_EQ(legend->Records()[0].Shown != 0, was == 0);
    };
    for (int page : {1, 3, 0, 2}) ASSERT_TRUE(ShowPage(w, page));
    expectMine("after the other pages");
    QLabel* twoPlots = w->Image(QStringLiteral("ImagePlotView(1)"));
    QLabel* threePlots = w->Image(QStringLiteral("ImagePlotView(2)"));
    ASSERT_TRUE(UserDriver::Click(twoPlots));
    ASSERT_TRUE(UserDriver::Click(threePlots));
    expectMine("after two view changes");

    // The next start of the tool shows the same tick.
    w->close();
    tool.reset();
    ModAEQProject::ResetDesignState();
    ModAEQPlotCalcolate::ResetModuleData();
    ModAEQCommon::CurrentPage = 0;
    w = Start();
    ASSERT_TRUE(w);
    ASSERT_TRUE(ShowPage(w, 2));
    plot = w->UCPlot1[1];
    legend = plot->UCSelTrace1();
    expectMine("after a restart");
}

// A listen plot's legend: a tick clicked off and a lower row brought to the top are the plot's
// at once and again after the tool was ended and started again.
TEST_F(LegendTicksTest, AListenLegendsTickAndOrderOutliveARestart) {
    FrmWizard* w = Start();
    ASSERT_TRUE(w);
    ASSERT_TRUE(ShowPage(w, 3));
    const auto plot = [&w] { return w->UCPlotListen1[0]; };
    UCSelTrace* legend = plot()->Legend();
    ASSERT_TRUE(UserDriver::Reachable(legend));
    const std::size_t kind = std::size_t(plot()->ucPlotType());
    ASSERT_LE(kind, 4u);

    // The trace on the third row is clicked to the top, then its tick is clicked.
    qint16 third = -1;
    for (const TraceRecord& r : legend->Records())
        if (plot()->Traces().Kind(qint16(kind)).Positions[std::size_t(r.Index)] == 2) third = r.Index;
    ASSERT_GE(third, 0);
    ASSERT_TRUE(legend->RowVisible(third));
    ASSERT_TRUE(UserDriver::Click(
        legend, {Platform::TwipsToPx(400), Platform::TwipsToPx(legend->RowTopTwips(third) + 110)}));
    ASSERT_EQ(plot()->Traces().Kind(qint16(kind)).Positions[std::size_t(third)], 0);
    const qint16 was = plot()->Traces().Kind(qint16(kind)).Table[std::size_t(third)].Shown;
    ASSERT_TRUE(UserDriver::Click(legend, TickBox(legend, third)));
    const KindValues shown = plot()->Traces().ShownValues();
    const KindValues positions = plot()->Traces().PositionValues();
    ASSERT_NE(shown[kind][std::size_t(third)] != 0, was != 0);

    w->close();
    tool.reset();
    ModAEQProject::ResetDesignState();
    ModAEQPlotCalcolate::ResetModuleData();
    ModAEQCommon::CurrentPage = 0;
    w = Start();
    ASSERT_TRUE(w);
    ASSERT_TRUE(ShowPage(w, 3));
    EXPECT_EQ(plot()->Traces().ShownValues(), shown);
    EXPECT_EQ(plot()->Traces().PositionValues(), positions);
    legend = plot()->Legend();
    ASSERT_TRUE(legend->RowVisible(third));
    EXPECT_EQ(legend->Records()[std::size_t(third)].Shown != 0, was == 0);
}

}  // namespace
