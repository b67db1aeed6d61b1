// The response plot control: labels, zoom and shift with the driven repeat timer, read-outs,
// grid, traces and the plot-type switch.
#include "rackpilot/plots/responseplot.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>
#include <cmath>
#include <random>

#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/sharedwindowstate.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/dialogstate.h"

namespace {

// Gives each test a fresh plot spanning -30 to 30 on a 999 by 300 picture. Member order matters:
// fields are built in declaration order, so everything handed to the plot's constructor must stand
// before it.
class ResponsePlotTest : public testing::Test {
protected:
    // The main window's curve store, as the program hands it to the code under test.
    PlotCurves::CurveStore curves;
    void SetUp() override {
        curves.Reset();
        plot.SetPictureSize(999, 300);
        plot.Engine().Initialised = true;
        plot.Engine().AxisLabelsDirty = true;
        plot.TimerIncrDecr->SetManual(true);
        // The first hook hands over whatever traces holds when it is called, so a test fills
        // traces and then causes a redraw. The last one counts shifts.
        plot.SetHooks({[this] { return traces; }, {}, {}, [this] { ++afterShift; }});
        plot.Redraw();
    }
    // Reads the left column from its lowest value upwards. isVisibleTo asks whether a label would
    // show if the plot did; isVisible would be false here, since the plot is not on screen.
    QStringList ShownLeftLabels() const {
        QStringList out;
        for (int i = 0; i < PlotEngine::kYLabels; ++i)
            if (plot.LabelY[std::size_t(i)]->isVisibleTo(&plot))
                out << plot.LabelY[std::size_t(i)]->text();
        return out;
    }
    float yMin = -30, yMax = 30;
    LanguageTexts texts =
        BuildLanguageTexts(InstalledLanguageTable());  // the window's texts in the program
    MainWindowState::DialogHooks dialogs;              // the main window's in the program
    ResponsePlot plot{yMin, yMax, dialogs, texts};
    std::vector<ResponsePlot::TraceSource> traces;
    int afterShift = 0;
};

TEST_F(ResponsePlotTest, LabelsFollowZoomAndTheSpanLimitsRefuse) {
    EXPECT_EQ(ShownLeftLabels().join(", "), "-30.0, -20.0, -10.0, 0.0, 10.0, 20.0, 30.0");
    EXPECT_EQ(plot.LabelY[13]->text(), "-30.0");  // the right column repeats the values
    plot.ImageZoomX_MouseDown(1);
    plot.ImageZoomX_MouseUp(1);
    plot.ImageZoomX_MouseDown(1);
    plot.ImageZoomX_MouseUp(1);
    EXPECT_EQ(ShownLeftLabels().join(", "), "-7.5, -5.0, -2.5, 0.0, 2.5, 5.0, 7.5");
    plot.ZoomYStep(true);  // span 7.5 dB: refused
    EXPECT_FLOAT_EQ(yMin, -7.5f);
    EXPECT_FLOAT_EQ(yMax, 7.5f);
    plot.ImageToOriginal_Click();
    // From -30..30 the steps reach -60..60 and -120..120; the third would be -240..240, so the
    // range stays at its second value.
    for (int i = 0; i < 3; ++i) plot.ZoomYStep(false);  // 120, 240, then 480 refused
    EXPECT_FLOAT_EQ(yMin, -120.0f);
    EXPECT_FLOAT_EQ(yMax, 120.0f);
}

TEST_F(ResponsePlotTest, HeldShiftButtonAcceleratesAndStopsAtTheLimit) {
    std::vector<double> steps;
    double last = 0;
    // Stores the change since the previous call, so each entry is the size of one step.
    auto record = [&] {
        steps.push_back(plot.Engine().YShift - last);
        last = plot.Engine().YShift;
    };
    plot.ImageShiftY_MouseDown(1);
    record();
    plot.TimerIncrDecr->Advance(300);
    record();
    for (int i = 0; i < 5; ++i) {
        plot.TimerIncrDecr->Advance(100);
        record();
    }
    // The entries are the press itself, the repeat after 300 ms and five repeats 100 ms apart. The
    // step stays at 2.5 for three, then grows by 2.5 a time to 10, and the shift now totals 40.
    EXPECT_EQ(steps, (std::vector<double>{2.5, 2.5, 2.5, 5, 7.5, 10, 10}));
    EXPECT_EQ(afterShift, 7);
    // Forty more steps of 10 would take the shift from 40 to 440, while a top of 30 leaves room
    // for 210 below the 240 limit, so the run must meet refused steps.
    for (int i = 0; i < 40; ++i) plot.TimerIncrDecr->Advance(100);
    EXPECT_LE(yMax + plot.Engine().YShift, 240.0f);
    EXPECT_TRUE(plot.TimerIncrDecr->IsActive());  // a refused step keeps the timer
    plot.ImageShiftY_MouseUp(1);
    EXPECT_FALSE(plot.TimerIncrDecr->IsActive());
    EXPECT_EQ(plot.ImageShiftY[1]->Picture(), 0);
}

TEST_F(ResponsePlotTest, ShiftMovesTheLabelsAndTheReadoutMatchesThem) {
    plot.ShiftYStep(true);
    EXPECT_EQ(plot.LabelY[0]->text(), "-32.5");
    EXPECT_EQ(plot.LabelY[12]->text(), "27.5");
    const PlotEngine& e = plot.Engine();
    // Row of label 6 (value -2.5): the read-out shows the label's value.
    const float row = 300.0f * 6 / 12;
    EXPECT_TRUE(e.LevelReadout(500, row).startsWith("-2.5dB; "));
}

TEST_F(ResponsePlotTest, ReadoutsAreEmptyOnTheBorder) {
    const PlotEngine& e = plot.Engine();
    EXPECT_TRUE(e.LevelReadout(499, 150).startsWith("0dB; "));
    struct Case { float x, y; };
    for (const Case c : {Case{0, 150}, Case{999, 150}, Case{500, 0}, Case{500, 300}, Case{-5, 150}}) {
        SCOPED_TRACE(QString("%1,%2").arg(c.x).arg(c.y).toStdString());
        EXPECT_EQ(e.LevelReadout(c.x, c.y), "");
    }
    // 1 kHz sits two decades into a 3.3-decade axis.
    const float x1k = float(e.FreqToX(1000));
    // Goes from frequency to column and back, so FreqToX and the read-out must agree on the axis.
    // The frequency is the last part of the text, the level the first.
    EXPECT_TRUE(e.LevelReadout(x1k, 150).endsWith("1000Hz")) << e.LevelReadout(x1k, 150).toStdString();
    plot.PlotMenuItemSelected(1);
    EXPECT_TRUE(plot.Engine().PhaseReadout(499, 150).startsWith("0Deg; "));
}

TEST_F(ResponsePlotTest, GridLinesSitOnTheirFrequencies) {
    const PlotEngine& e = plot.Engine();
    // Rows are 1000 elements apart although the picture is 999 wide, so column 500 of row 100 is
    // element 100500.
    const auto at = [&](int x, int row) { return e.PixelBuffer[std::size_t(row) * 1000 + std::size_t(x)]; };
    // Row 110 lies between the horizontal lines at 100 and 125 (300 / 12 = 25 rows apart), so a
    // set pixel there must belong to a vertical line.
    EXPECT_EQ(at(0, 110), 1);      // 10 Hz at the left edge
    EXPECT_EQ(at(998, 110), 1);    // 20 kHz at W - 1
    EXPECT_EQ(at(999, 110), 0);
    EXPECT_EQ(at(int(std::lround(e.FreqToX(1000))), 110), 1);
    EXPECT_EQ(at(500, 100), 1);    // a horizontal line: row 4 of 12
    EXPECT_EQ(at(500, 0), 1);      // bottom and top rows
    EXPECT_EQ(at(500, 299), 1);
    EXPECT_EQ(at(500, 1), 0);
}

TEST_F(ResponsePlotTest, TracesAreReducedAndShortCurvesDrawNothing) {
    std::vector<float> mag(PlotCurves::kPoints), phase(PlotCurves::kPoints, 0.0f);
    // One radian per point makes neighbours jump about the whole -10..10 range, so a column
    // gathers many different rows before the reduction.
    for (std::size_t i = 0; i < mag.size(); ++i) mag[i] = float(10 * std::sin(double(i)));
    const std::vector<float> single(1, 0.0f);
    traces = {{single, single, Qt::gray}, {mag, phase, Qt::red}};
    plot.Redraw();
    ASSERT_EQ(plot.Pic->Traces().size(), 1u);  // the single-point curve draws nothing
    const QPolygon& poly = plot.Pic->Traces()[0].Points;
    std::map<int, int> perColumn;
    for (const QPoint& p : poly) ++perColumn[p.x()];
    for (const auto& [x, n] : perColumn) EXPECT_LE(n, 2) << "column " << x;
    int top = 1000, bottom = -1000;  // the extremes survive the reduction
    for (const QPoint& p : poly) top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
    // 300 rows over 60 dB give 5 rows per dB around row 150, so the peaks belong near rows 100 and
    // 200.
    EXPECT_NEAR(top, 150 - 10 * 5, 1);
    EXPECT_NEAR(bottom, 150 + 10 * 5, 1);

    std::vector<float> flat(PlotCurves::kPoints, 0.0f);
    traces = {{flat, flat, Qt::red}};
    plot.ShiftYStep(true);  // a 0 dB point is drawn 2.5 dB higher
    const QPolygon& shifted = plot.Pic->Traces()[0].Points;
    EXPECT_EQ(shifted[shifted.size() / 2].y(), 150 - 12);  // 2.5 dB x 5 px/dB = 12.5, rounded
}

// The one-pass trace equals the full point list reduced per column, for both plot types, with
// columns past the right edge and (when the tables say so) left of the axis dropped.
TEST_F(ResponsePlotTest, TracePolylineEqualsTheReducedPointList) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> noise(-0.4, 0.4);
    std::vector<float> mag(PlotCurves::kPoints), phase(PlotCurves::kPoints);
    for (std::size_t i = 0; i < mag.size(); ++i) {
        // Points 500 to 999 are flat, 1000 to 1499 are not, and so on in turn.
        const bool flat = (i / 500) % 2 == 1;  // stretches where whole runs share one row
        mag[i] = flat ? 3.0f : float(12 * std::sin(double(i) * 0.003) + noise(rng));
        // Folds the phase into -180..180: point 257 gives 179.9 and point 258, at 180.6, gives
        // -179.4, so the trace has steep jumps.
        phase[i] = float(std::remainder(double(i) * 0.7, 360.0));
    }
    struct Case {
        qint16 type;
        float xScale, shift, yZero;
        int width;
        bool skipLeft;
    };
    const Case kCases[] = {{0, 330, 0, 150, 999, false},  {0, 500, 2.5f, 120, 600, true},
                           {1, 330, 0, 150, 999, true},   {1, 1200, 0, 90, 400, false},
                           {0, 90, -7.5f, 200, 300, true}};
    PlotEngine& e = plot.Engine();
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.xScale << " " << c.skipLeft);
        PlotEngine::Tables t = PlotEngine::ChannelTables();
        t.SkipLeftOfAxis = c.skipLeft;
        e.SetTables(t);
        // The fields are set on the engine directly and no Redraw follows, so both builders below
        // read the same state.
        e.PlotType = c.type;
        e.XScale = c.xScale;
        e.YShift = c.shift;
        e.YZero = c.yZero;
        e.PixelsPerUnit = 5;
        e.DibWidth = c.width;
        const auto points = e.BuildTracePoints(c.type, c.type == 0 ? mag : phase, c.shift, c.yZero);
        ASSERT_TRUE(points);
        EXPECT_EQ(e.TracePolyline(mag, phase), e.CompressPolyline(*points, c.width));
    }
}

TEST_F(ResponsePlotTest, PlotTypeSwitchHidesTheYButtonsAndSameTypeDoesNothing) {
    int redraws = 0;
    // The supplier of traces doubles as a redraw counter: selecting the current type must return
    // before asking for them.
    plot.SetHooks({[&] { ++redraws; return traces; }, {}, {}, {}});
    plot.PlotMenuItemSelected(0);
    EXPECT_EQ(redraws, 0);
    // isVisible is true only for children of a shown window, so without this the check for hidden
    // buttons would prove nothing.
    plot.show();
    plot.PlotMenuItemSelected(1);
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(plot.ImageZoomX[1]->isVisible());
    EXPECT_EQ(plot.LabelPlotUnit->text(), "[Deg/Hz]");
    QStringList shown;
    for (int i = 0; i < PlotEngine::kYLabels; ++i)
        if (plot.LabelY[std::size_t(i)]->isVisible()) shown << plot.LabelY[std::size_t(i)]->text();
    EXPECT_EQ(shown.join(","), "-180,-120,-60,0,60,120,180");
}

TEST_F(ResponsePlotTest, PlotTypeLabelOpensTheSharedPopupForItsOwner) {
    int popups = 0;
    MainWindowState::GenericMenuItems shown;
    qint16 owner = -1;
    // The hook is replaced after the plot was built, which works because the plot reaches it
    // through dialogs at the click.
    dialogs.PopupGenericMenu = [&](int, int, qint16 o, qint16,
                                   const MainWindowState::GenericMenuItems& items) {
        ++popups;
        owner = o;
        shown = items;
    };
    plot.show();
    QTest::mouseClick(plot.LabelPlotType, Qt::LeftButton);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(owner, 1);
    EXPECT_TRUE(shown[0].Checked);
    EXPECT_FALSE(shown[2].Visible);
    // The call is static and names no plot, yet the plot that was clicked changes its type.
    ResponsePlot::PopupItemSelected(1);  // the root wires the owner here
    EXPECT_EQ(plot.Engine().PlotType, 1);
}

}  // namespace
