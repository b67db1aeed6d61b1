// A design plot's legend tick as a user sets it: clicked off, it stays off while the user moves
// between the pages and changes the plot view, and after the tool was ended and started again.
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/listen/listenplot.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/traceselector.h"
#include "eqwizard/plotengine/tracetables.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/widgets/plotsettingsdialog.h"
#include "platform/savefile.h"
#include "platform/testsupport/testdialogs.h"
#include "platform/twips.h"

namespace {

using namespace ToolTest;

class LegendTicksTest : public ToolFolderTest {
protected:
    void TearDown() override {
        tool.reset();
        ToolFolderTest::TearDown();
    }
    WizardWindow* Start() {
        tool = StartTool();
        WizardWindow* w = tool->Wizard();
        if (!Exposed(w)) return nullptr;
        // The plots draw, legend included, from the first result on.
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->Intake.PlotRefreshes > 0; }, 60000));
        return w;
    }
    // Ends the tool as a user closes it and starts it again: what comes back is what it kept.
    WizardWindow* Restart(WizardWindow* w) {
        w->close();
        tool.reset();
        return Start();
    }
    // The tick box of legend row `row`, in the legend's pixels.
    static QPoint TickBox(const TraceSelector* legend, int row) {
        return {Platform::TwipsToPx(60 + 1665 + 97), Platform::TwipsToPx(legend->RowTopTwips(row) + 127)};
    }

    std::unique_ptr<EqWizardApp> tool;
};

TEST_F(LegendTicksTest, AUsersTickStaysAcrossPageChangesViewChangesAndARestart) {
    WizardWindow* w = Start();
    ASSERT_TRUE(w);
    ASSERT_TRUE(ShowPage(w, 2));
    DesignPlot* plot = w->DesignPlots[1];
    TraceSelector* legend = plot->TraceLegend();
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
    const std::size_t kind = std::size_t(plot->PlotTypeIndex());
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
    w = Restart(w);
    ASSERT_TRUE(w);
    ASSERT_TRUE(ShowPage(w, 2));
    plot = w->DesignPlots[1];
    legend = plot->TraceLegend();
    expectMine("after a restart");
}

// A listen plot's legend: a tick clicked off and a lower row brought to the top are the plot's
// at once and again after the tool was ended and started again.
TEST_F(LegendTicksTest, AListenLegendsTickAndOrderOutliveARestart) {
    WizardWindow* w = Start();
    ASSERT_TRUE(w);
    ASSERT_TRUE(ShowPage(w, 3));
    const auto plot = [&w] { return w->ListenPlots[0]; };
    TraceSelector* legend = plot()->Legend();
    ASSERT_TRUE(UserDriver::Reachable(legend));
    const std::size_t kind = std::size_t(plot()->PlotTypeIndex());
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

    w = Restart(w);
    ASSERT_TRUE(w);
    ASSERT_TRUE(ShowPage(w, 3));
    EXPECT_EQ(plot()->Traces().ShownValues(), shown);
    EXPECT_EQ(plot()->Traces().PositionValues(), positions);
    legend = plot()->Legend();
    ASSERT_TRUE(legend->RowVisible(third));
    EXPECT_EQ(legend->Records()[std::size_t(third)].Shown != 0, was == 0);
}

// Damaged trace state files of the last run: positions out of range or all on the top row, a
// file cut short, flags other than 0 and -1, a file longer than its tables. The tool starts with
// the default order (no two rows on one line), reads each flag other than 0 as shown, and the
// first legend click writes whole, valid files.
TEST_F(LegendTicksTest, DamagedTraceStateFilesGiveUsableLegends) {
    const QString tmp = home.filePath("AEQ/Tmp/");
    ASSERT_TRUE(QDir().mkpath(tmp));
    std::vector<quint8> outOfRange(72, 0x7F);  // 32639 everywhere
    ASSERT_TRUE(Platform::SaveWholeFile(tmp + "PlotPosTraces0.tmp", outOfRange));
    ASSERT_TRUE(Platform::SaveWholeFile(tmp + "PlotTraces0.tmp", std::vector<quint8>(10, 0)));
    ASSERT_TRUE(Platform::SaveWholeFile(tmp + "PlotPosTracesListen0.tmp", std::vector<quint8>(52, 0)));
    std::vector<quint8> flags;
    for (int i = 0; i < 100; ++i) flags.insert(flags.end(), {5, 0});
    ASSERT_TRUE(Platform::SaveWholeFile(tmp + "PlotTracesListen0.tmp", flags));

    WizardWindow* w = Start();
    ASSERT_TRUE(w);
    ASSERT_TRUE(ShowPage(w, 2));
    DesignPlot* design = w->DesignPlots[0];
    const KindValues designPos = design->Traces().PositionValues();
    for (qint16 k = 0; k < 5; ++k) EXPECT_EQ(designPos[std::size_t(k)], DefaultPositions(k)) << k;
    EXPECT_FALSE(design->Traces().ShownValues()[1][2]);  // the default visibility
    EXPECT_TRUE(design->Traces().ShownValues()[1][9]);

    ASSERT_TRUE(ShowPage(w, 3));
    ListenPlot* listen = w->ListenPlots[0];
    const KindValues listenPos = listen->Traces().PositionValues();
    const KindValues listenShown = listen->Traces().ShownValues();
    for (qint16 k = 0; k < 5; ++k) {
        EXPECT_EQ(listenPos[std::size_t(k)], ListenDefaultPositions(k)) << k;
        for (qint16 v : listenShown[std::size_t(k)]) EXPECT_EQ(v, -1) << k;
    }
    TraceSelector* legend = listen->Legend();
    const std::size_t kind = std::size_t(listen->PlotTypeIndex());
    ASSERT_TRUE(UserDriver::Click(legend, TickBox(legend, 0)));
    EXPECT_EQ(listen->Traces().ShownValues()[kind][0], 0);
    const auto pos = Platform::ReadWholeFile(tmp + "PlotPosTracesListen0.tmp");
    const auto shown = Platform::ReadWholeFile(tmp + "PlotTracesListen0.tmp");
    ASSERT_TRUE(pos && shown);
    EXPECT_EQ(DecodeTracePositions(*pos, listen->Traces().Counts(), false),
              listen->Traces().PositionValues());
    EXPECT_EQ(DecodeTraceShown(*shown, listen->Traces().Counts()), listen->Traces().ShownValues());
}

// The settings dialog's trace reset after the user reordered and hid traces in a design and a
// listen legend: both plots and their legends are back to the default order and ticks at once,
// and so are their files.
TEST_F(LegendTicksTest, TraceResetInTheSettingsUndoesLegendClicksEverywhere) {
    WizardWindow* w = Start();
    ASSERT_TRUE(w);
    const auto clickRows = [](TraceSelector* legend, const TraceTables& t, qint16 kind) {
        // The second row is clicked to the top, then its tick.
        qint16 second = -1;
        for (const TraceRecord& r : legend->Records())
            if (t.Kind(kind).Positions[std::size_t(r.Index)] == 1) second = r.Index;
        ASSERT_GE(second, 0);
        ASSERT_TRUE(UserDriver::Click(legend, {Platform::TwipsToPx(400),
                                               Platform::TwipsToPx(legend->RowTopTwips(second) + 110)}));
        ASSERT_TRUE(UserDriver::Click(legend, TickBox(legend, second)));
    };
    ASSERT_TRUE(ShowPage(w, 2));
    DesignPlot* design = w->DesignPlots[0];
    const KindValues designPos = design->Traces().PositionValues(),
                     designShown = design->Traces().ShownValues();
    clickRows(design->TraceLegend(), design->Traces(), design->PlotTypeIndex());
    ASSERT_NE(design->Traces().PositionValues(), designPos);
    ASSERT_NE(design->Traces().ShownValues(), designShown);
    ASSERT_TRUE(ShowPage(w, 3));
    ListenPlot* listen = w->ListenPlots[0];
    const KindValues listenPos = listen->Traces().PositionValues(),
                     listenShown = listen->Traces().ShownValues();
    clickRows(listen->Legend(), listen->Traces(), listen->PlotTypeIndex());
    ASSERT_NE(listen->Traces().PositionValues(), listenPos);
    ASSERT_NE(listen->Traces().ShownValues(), listenShown);

    TestSupport::MessageBoxes().Clear();
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
    bool seen = false;
    UserDriver::WhenModal([&seen](QWidget* dialog) {
        auto* s = qobject_cast<PlotSettingsDialog*>(dialog);
        ASSERT_NE(s, nullptr);
        seen = true;
        EXPECT_TRUE(UserDriver::Click(s->ButtonResetTraces()));
        EXPECT_TRUE(UserDriver::Key(s, Qt::Key_Escape));
    });
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarSettings"))));
    ASSERT_TRUE(seen);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    TestSupport::MessageBoxes().Clear();

    const auto legendMatches = [](TraceSelector* legend, const TraceTables& t, qint16 kind) {
        for (const TraceRecord& r : legend->Records()) {
            EXPECT_EQ(r.Shown, t.Kind(kind).Table[std::size_t(r.Index)].Shown) << r.Index;
            EXPECT_EQ(legend->RowTopTwips(r.Index),
                      225 + 220 * t.Kind(kind).Positions[std::size_t(r.Index)]) << r.Index;
        }
    };
    EXPECT_EQ(listen->Traces().PositionValues(), listenPos);
    EXPECT_EQ(listen->Traces().ShownValues(), listenShown);
    legendMatches(listen->Legend(), listen->Traces(), listen->PlotTypeIndex());
    EXPECT_EQ(design->Traces().PositionValues(), designPos);
    EXPECT_EQ(design->Traces().ShownValues(), designShown);
    ASSERT_TRUE(ShowPage(w, 2));
    EXPECT_EQ(design->Traces().PositionValues(), designPos);
    EXPECT_EQ(design->Traces().ShownValues(), designShown);
    legendMatches(design->TraceLegend(), design->Traces(), design->PlotTypeIndex());

    const QString tmp = home.filePath("AEQ/Tmp/");
    const auto file = [&tmp](const char* name) {
        return Platform::ReadWholeFile(tmp + name).value_or(std::vector<quint8>());
    };
    EXPECT_EQ(DecodeTracePositions(file("PlotPosTraces0.tmp"), design->Traces().Counts()), designPos);
    EXPECT_EQ(DecodeTraceShown(file("PlotTraces0.tmp"), design->Traces().Counts()), designShown);
    EXPECT_EQ(DecodeTracePositions(file("PlotPosTracesListen0.tmp"), listen->Traces().Counts(), false),
              listenPos);
    EXPECT_EQ(DecodeTraceShown(file("PlotTracesListen0.tmp"), listen->Traces().Counts()), listenShown);
}

// "Target" brought to the front of plot 1's magnitude legend: the next start shows it there in
// plot 1 only; plots 0 and 2 keep their own order.
TEST_F(LegendTicksTest, ADesignPlotsOrderIsItsOwnAfterARestart) {
    WizardWindow* w = Start();
    ASSERT_TRUE(w);
    ASSERT_TRUE(ShowPage(w, 2));
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ImagePlotView(2)"))));
    DesignPlot* plot = w->DesignPlots[1];
    ASSERT_EQ(plot->PlotTypeIndex(), 1);
    TraceSelector* legend = plot->TraceLegend();
    qint16 target = -1;
    for (const TraceRecord& r : legend->Records())
        if (r.Name == QLatin1String("Target")) target = r.Index;
    ASSERT_GE(target, 0);
    ASSERT_TRUE(UserDriver::Click(legend, {Platform::TwipsToPx(400),
                                           Platform::TwipsToPx(legend->RowTopTwips(target) + 110)}));
    ASSERT_EQ(plot->Traces().Kind(1).Positions[std::size_t(target)], 0);
    std::array<KindValues, 3> positions;
    for (std::size_t i = 0; i < 3; ++i) positions[i] = w->DesignPlots[i]->Traces().PositionValues();
    EXPECT_NE(positions[0], positions[1]);

    w = Restart(w);
    ASSERT_TRUE(w);
    ASSERT_TRUE(ShowPage(w, 2));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(w->DesignPlots[i]->Traces().PositionValues(), positions[i]) << i;
    legend = w->DesignPlots[1]->TraceLegend();
    EXPECT_EQ(legend->RowTopTwips(target), 225);
}

}  // namespace
