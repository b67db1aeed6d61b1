// The measure page's plots worked by a user in the running tool: limits typed into the axis
// boxes of each plot (separated, clamped, a letter refused), and a rubber-band zoom taken back
// by undo.
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/measure/measureplot.h"
#include "eqwizard/plotengine/plotimages.h"
#include "eqwizard/plotengine/plottoolbar.h"

namespace {

using namespace ToolTest;

class MeasurePlotUseTest : public ReadyToolTest {
protected:
    // The tool ready on its measure page; its three plots show time, magnitude and phase.
    WizardWindow* Open() {
        WizardWindow* w = Start();
        if (!w) return nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->Intake.PlotsReadoutReady; }, 10000));
        EXPECT_TRUE(ShowPage(w, 1));
        return w;
    }
    MeasurePlot* Plot(int i) {
        return qobject_cast<MeasurePlot*>(tool->Wizard()->MeasurePlots[std::size_t(i)]);
    }
};

TEST_F(MeasurePlotUseTest, TypedLimitsAreSeparatedClampedAndStoredForTheirOwnPlot) {
    ASSERT_NE(Open(), nullptr);
    struct Case {
        int plot, box;
        const char* typed;
        const char* shown;
        double stored;  // seconds for the time plot
    };
    const Case kCases[] = {
        {0, 1, "123.456", "123.46", 0.12},  // ms typed, whole hundredths of a second kept
        {1, 0, "600", "14", 14},            // above the maximum of 15: 1 dB below it
        {1, 1, "600", "500", 500},          // beyond the end
        {1, 0, "-1000", "-500", -500},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.typed) + " into plot " + std::to_string(c.plot));
        MeasurePlot* p = Plot(c.plot);
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(UserDriver::Type(p->TextAxisLimit(c.box), QString::fromLatin1(c.typed)));
        EXPECT_EQ(p->TextAxisLimit(c.box)->text(), c.shown);
        const auto& r = c.plot == 0 ? tool->Wizard()->PlotState.MeasTimeRange[0]
                                    : tool->Wizard()->PlotState.MeasMagnRange[1];
        EXPECT_EQ(&p->Rec(p->PlotTypeIndex()), &r);
        EXPECT_NEAR(c.plot == 0 ? (c.box ? r.XMax : r.XMin) : (c.box ? r.YMax : r.YMin), c.stored,
                    1e-9);
        EXPECT_LT(c.plot == 0 ? r.XMin : r.YMin, c.plot == 0 ? r.XMax : r.YMax);
    }
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());

    // A letter is refused with the plot's message and never reaches the box.
    MeasurePlot* magn = Plot(1);
    const auto before = tool->Wizard()->PlotState.MeasMagnRange[1];
    ASSERT_TRUE(UserDriver::Type(magn->TextAxisLimit(1), QStringLiteral("x"), false));
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text,
              tool->Context().Language.GetLangText("StrWrongValue"));
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title,
              tool->Context().Language.GetLangText("StrPLOT"));
    EXPECT_FALSE(magn->TextAxisLimit(1)->text().contains('x'));
    EXPECT_EQ(tool->Wizard()->PlotState.MeasMagnRange[1].YMin, before.YMin);
    EXPECT_EQ(tool->Wizard()->PlotState.MeasMagnRange[1].YMax, before.YMax);
}

TEST_F(MeasurePlotUseTest, RubberBandZoomIsTakenBackByUndo) {
    ASSERT_NE(Open(), nullptr);
    MeasurePlot* p = Plot(1);
    ASSERT_NE(p, nullptr);
    const auto start = tool->Wizard()->PlotState.MeasMagnRange[1];  // -15 .. 15 dB
    ASSERT_TRUE(UserDriver::Click(p->Toolbar().Zoom));
    const QRect pic = p->Pic()->rect();
    // From a quarter of the height (7.5 dB) down to the middle (0 dB).
    ASSERT_TRUE(UserDriver::Drag(p->Pic(), QPoint(pic.width() / 4, pic.height() / 4),
                                 QPoint(pic.width() / 2, pic.height() / 2)));
    EXPECT_NEAR(tool->Wizard()->PlotState.MeasMagnRange[1].YMin, 0, 0.5);
    EXPECT_NEAR(tool->Wizard()->PlotState.MeasMagnRange[1].YMax, 7.5, 0.5);
    EXPECT_EQ(p->TextAxisLimit(0)->text(), "0");
    ASSERT_TRUE(UserDriver::Click(p->Toolbar().UndoRedo[0]));
    EXPECT_EQ(tool->Wizard()->PlotState.MeasMagnRange[1].YMin, start.YMin);
    EXPECT_EQ(tool->Wizard()->PlotState.MeasMagnRange[1].YMax, start.YMax);
    EXPECT_EQ(p->TextAxisLimit(0)->text(), "-15");
}

}  // namespace
