// Engine results in the running tool: the real engine computes a synthetic response the user
// imported, the wizard takes the result over and its deferred refresh registers the traces in order and
// redraws every design plot once.
#include <QLineEdit>
#include <cmath>

#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/measure/irfiles.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/results/resultplot.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/panelstack.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "eqwizard/engine/aeqengine.h"
#include "platform/savefile.h"
#include "platform/testsupport/testdialogs.h"

namespace {

using namespace ToolTest;

using Call = std::array<qint16, 2>;  // trace, view

// Records the registrations and passes everything on (when there is a plot behind it).
class RecordingPlot : public ResultPlot {
public:
    // With no inner plot the object stands alone: it records calls and reports its own enabled
    // flag, which starts as true. The inner plot is held as a plain pointer and is never deleted
    // here.
    explicit RecordingPlot(ResultPlot* inner = nullptr) : m_inner(inner) {}
    bool PlotEnabled() const override { return m_inner ? m_inner->PlotEnabled() : m_on; }
    void PlotEnabled(bool on) override {
        m_on = on;
        if (m_inner) m_inner->PlotEnabled(on);
    }
    // The colour or other third argument is passed on but not recorded, so the expectations below
    // depend only on trace, view and the order of the calls.
    void AddCurve(qint16 i, qint16 k, qint32 c) override {
        Calls.push_back({i, k});
        if (m_inner) m_inner->AddCurve(i, k, c);
    }
    void ReInitUndo() override {
        ++Resets;
        if (m_inner) m_inner->ReInitUndo();
    }
    std::vector<Call> Calls;
    int Resets = 0;

private:
    ResultPlot* m_inner;
    bool m_on = true;
};

// A second-order high-pass at 80 Hz with a gentle dip, as frequency, dB and degrees.
void SyntheticResponse(std::vector<double>& f, std::vector<double>& db, std::vector<double>& deg) {
    // 6001 points from 0 to 24000 Hz give a 4 Hz step with both ends included, so index 20 is
    // exactly 80 Hz.
    const int n = 6001;
    f.resize(n);
    db.resize(n);
    deg.resize(n);
    for (int i = 0; i < n; ++i) {
        const double hz = 24000.0 * i / (n - 1);
        f[std::size_t(i)] = hz;
        const double r = hz / 80;
        // 0 Hz needs its own value because the logarithm of zero would give minus infinity. At 80
        // Hz r is 1 and the high-pass term is 10*log10(1/2), about -3 dB; at 12 Hz it is about -33
        // dB. The subtracted bell is 3 dB deep at 2000 Hz.
        db[std::size_t(i)] = hz == 0 ? -120 : 10 * std::log10(std::pow(r, 4) / (1 + std::pow(r, 4))) -
                                                  3 * std::exp(-std::pow(std::log2(hz / 2000 + 1e-9), 2));
        // The phase falls from 180 degrees at 0 Hz through 90 at 80 Hz (atan(1) is 45 degrees,
        // taken twice) towards 0 at the top of the axis.
        deg[std::size_t(i)] = hz == 0 ? 180 : 180 - 2 * std::atan(r) * 57.29577951308230155;
    }
}

// Imports the synthetic response as a user does.
testing::AssertionResult ImportSynthetic(WizardWindow* w, const QString& folder) {
    std::vector<double> f, db, deg;
    SyntheticResponse(f, db, deg);
    return ImportResponse(w, folder, QStringLiteral("Synthetic"), f, db, deg);
}

// Lets the start-up refresh settle, swaps recorders in for the window's plot pointers, then
// imports a response and compares the recorded calls, redraw counts and stored curves with the
// engine's result. The recorders must go in after the first refresh, or its registrations would be
// mixed into the expected list.
TEST_F(ToolFolderTest, EngineResultReachesTheDesignPlotsInOrderWithOneRedraw) {
    ASSERT_TRUE(WriteHandOver());
    EqWizardApp tool([](int) {});
    ASSERT_TRUE(tool.Start({"eqwizard", "12", QString::number(server->Port)}, home.filePath("Bin")));
    WizardWindow* w = tool.Wizard();
    Platform::AeqEngine* engine = tool.Engine();
    ASSERT_TRUE(Exposed(w));
    // An idle engine alone is not enough, as the refresh is deferred by a timer. The wait also
    // needs one completed refresh and no timer still running.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !engine->Busy() && w->Intake.PlotRefreshes > 0 &&
                   !w->Intake.TimerPlot.isActive();
        },
        60000));
    const qint64 refreshes = w->Intake.PlotRefreshes;

    std::array<std::unique_ptr<RecordingPlot>, 3> design, measure;
    for (std::size_t i = 0; i < 3; ++i) {
        // The design recorders wrap the real plots, so drawing goes on and redraws can be counted.
        // The measure recorders have nothing behind them and only record.
        design[i] = std::make_unique<RecordingPlot>(w->DesignPlotResults[i]);
        w->DesignPlotResults[i] = design[i].get();
        measure[i] = std::make_unique<RecordingPlot>();
        w->MeasurePlotResults[i] = measure[i].get();
    }
    // The response the user imports brings one result.
    std::array<qint64, 3> redrawsAtResult{};
    int results = 0;
    double windowStartAtResult = NAN;
    // Qt runs directly connected slots in connection order, so this one follows those connected
    // during start-up. The redraw counts taken here therefore separate what was drawn at the
    // result from what the later refresh draws.
    QObject::connect(engine, &Platform::AeqEngine::DataAvailable, w, [&] {
        ++results;
        for (std::size_t i = 0; i < 3; ++i) redrawsAtResult[i] = w->DesignPlots[i]->RedrawCount();
        const auto& win = w->PlotState.AeqResultCurves.WinTime;
        if (!win.empty()) windowStartAtResult = win.front();
    });
    ASSERT_TRUE(ImportSynthetic(w, home.filePath("IR")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The count is compared with the earlier baseline, since it is already above zero and
            // a plain check for a refresh would pass before the import had one.
            return w->Intake.PlotRefreshes > refreshes && !engine->Busy() &&
                   !w->Intake.TimerPlot.isActive();
        },
        60000));
    ASSERT_EQ(results, 1);
    const Platform::AeqEngineResults& r = engine->Results();
    ASSERT_TRUE(r.IrReady && r.IrCReady && r.IrCSReady && r.AeqReady);

    // The automatic window was drawn at the result (its trace starts one sample before the
    // window), then the refresh's registrations follow.
    ASSERT_TRUE(w->DesignForm.AeqTypeParams.IrCut->AutoWindow);
    ASSERT_EQ(w->DesignForm.AeqTypeParams.AeqMode, 0);
    // The start goes through float before the subtraction, because rounding to float changes the
    // value by far more than the few units in the last place this comparison allows. One sample at
    // 48 kHz is 1/48000.
    EXPECT_DOUBLE_EQ(windowStartAtResult,
                     double(float(w->Intake.LatestResult.AutoCut.MagnStart)) - 1 / 48000.0);
    // The vectors are compared element by element, so a missing, repeated or reordered
    // registration fails. The fixed part has 29 calls, and the three optional results below can
    // bring it to 32.
    std::vector<Call> expected;
    const auto add = [&](qint16 trace, std::initializer_list<qint16> views) {
        for (qint16 v : views) expected.push_back({trace, v});
    };
    add(0, {0, 1, 2, 4, 3});
    add(1, {0, 1, 2, 4, 3});
    add(2, {0});
    add(3, {1, 2, 4, 3});
    if (r.TargetReady) add(4, {1});
    if (r.PostEqReady) add(7, {1});
    if (r.TargetPostEqReady) add(8, {1});
    add(3, {0});
    add(4, {0});
    add(5, {1});
    add(6, {1});
    add(9, {1});
    // Here the view is the outer loop: traces 4, 5 and 6 all go into view 2, then view 4, then
    // view 3.
    for (qint16 v : {2, 4, 3}) {
        add(4, {v});
        add(5, {v});
        add(6, {v});
    }
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(design[i]->Calls, expected);
        EXPECT_EQ(measure[i]->Calls, (std::vector<Call>{{0, 0}, {0, 1}, {0, 2}, {0, 4}, {0, 3}}));
        EXPECT_EQ(design[i]->Resets, 1);
        EXPECT_EQ(measure[i]->Resets, 1);
        // Exactly one redraw may follow the snapshot, however many curves were registered.
        EXPECT_EQ(w->DesignPlots[i]->RedrawCount(), redrawsAtResult[i] + 1);
        EXPECT_TRUE(w->DesignPlots[i]->PlotEnabled());
    }
    EXPECT_EQ(w->Intake.Pending.NewIr, 0);
    EXPECT_TRUE(w->Intake.PlotsReadoutReady);

    // Store: degrees from radians, extremes over 10..22000 Hz only.
    const auto& c = w->PlotState.AeqResultCurves;
    ASSERT_EQ(c.PhaseIrc.size(), r.IrCPhase.size());
    EXPECT_EQ(w->Intake.LatestResult.IrCPhaseRad, r.IrCPhase);
    // Every 97th point is sampled; a phase of pi radians must be stored as 180 degrees.
    for (std::size_t i = 0; i < c.PhaseIrc.size(); i += 97)
        EXPECT_DOUBLE_EQ(c.PhaseIrc[i], r.IrCPhase[i] * 57.29577951308230155);
    // The starting values matter: the maximum can only rise from -20 and the minimum only fall
    // from 20, so a band lying wholly below -20 dB would still give a maximum of -20.
    double hi = -20, lo = 20;
    bool sawLow = false, sawHigh = false;
    for (std::size_t i = 0; i < c.MagnIr.size() && i < c.FreqIrLin.size(); ++i) {
        const double hz = c.FreqIrLin[i];
        sawLow = sawLow || hz < 10;
        sawHigh = sawHigh || hz > 22000;
        // Both band edges count as inside: points at exactly 10 or 22000 Hz take part in the
        // extremes.
        if (hz < 10 || hz > 22000) continue;
        hi = std::max(hi, c.MagnIr[i]);
        lo = std::min(lo, c.MagnIr[i]);
    }
    EXPECT_TRUE(sawLow && sawHigh);  // the axis reaches past the band on both sides
    EXPECT_EQ(w->PlotState.TraceMaxDb[0], hi);
    EXPECT_EQ(w->PlotState.TraceMinDb[0], lo);
    EXPECT_LT(lo, -20);  // the high-pass reaches well below -20 dB inside the band
    // The new response set the ranges and the restore ranges of the phase views.
    EXPECT_EQ(w->PlotState.GroupDlyRanges[0].YMin, -10);
    EXPECT_EQ(w->PlotState.MeasGroupDlyRange[2].OrigYMax, 10);
    EXPECT_EQ(w->PlotState.MagnRanges[1].XMin, 10);
    EXPECT_EQ(w->PlotState.TimeRanges[2].XMin, c.IrTime.front());
    EXPECT_TRUE(w->Intake.LatestResult.FirResultValid);
}

// Each design change made with a real widget event starts one computation; its result arrives
// once and every design plot redraws once for it.
TEST_F(ToolFolderTest, EachDesignChangeBringsOneResultAndOneRedrawPerPlot) {
    ASSERT_TRUE(WriteHandOver());
    EqWizardApp tool([](int) {});
    ASSERT_TRUE(tool.Start({"eqwizard", "12", QString::number(server->Port)}, home.filePath("Bin")));
    WizardWindow* w = tool.Wizard();
    ASSERT_TRUE(w && w->PageDesign);
    DesignPage& d = *w->PageDesign;
    Platform::AeqEngine* engine = tool.Engine();
    ASSERT_TRUE(Exposed(w));
    ASSERT_TRUE(OpenDesignPanels(w));

    ASSERT_TRUE(ImportSynthetic(w, home.filePath("IR")));
    ASSERT_TRUE(OpenDesignPanels(w));
    qint64 refreshes = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !engine->Busy() && w->Intake.PlotRefreshes > 0 &&
                   !w->Intake.TimerPlot.isActive();
        },
        60000));
    refreshes = w->Intake.PlotRefreshes;

    int results = 0;
    std::array<qint64, 3> atResult{};
    // Connected only once the import has settled, so the counter sees just the results of the
    // changes below.
    QObject::connect(engine, &Platform::AeqEngine::DataAvailable, w, [&] {
        ++results;
        for (std::size_t i = 0; i < 3; ++i) atResult[i] = w->DesignPlots[i]->RedrawCount();
    });
    // A failed ASSERT returns from this lambda only; the failure is recorded but the caller goes
    // on. ASSERT also requires a function returning void, as the change functions do.
    const auto type = [w](QLineEdit* box, const char* text) {
        ASSERT_TRUE(UserDriver::Type(box, QString::fromLatin1(text)));
    };
    struct Change {
        const char* name;
        std::function<void()> make;
    };
    // The changes are applied in turn to the same window and are not undone, so each starts from
    // the design the previous one left.
    const Change changes[] = {
        {"taper", [&] { type(d.IrCut.TextTaper, "37"); }},
        {"target level", [&] { type(d.Target.TextTargetLevel, "-6"); }},
        {"smoothing row", [&] { type(d.Smoothing.GridSmoothMagn->Cell(0, 2), "8000"); }},
        {"max boost", [&] { type(d.Fir.TextBoost, "12"); }},
        {"automatic range", [&] { ASSERT_TRUE(UserDriver::Click(w->Controls.LabelAutoFreq[0])); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        const quint64 generation = engine->Generation();
        const int resultsBefore = results;
        c.make();
        // Checked before the event loop is waited on, so the computation must have been started by
        // the widget event itself. Typing the two characters of "37" must still raise the
        // generation by one, not two.
        EXPECT_EQ(engine->Generation(), generation + 1);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !engine->Busy() && w->Intake.PlotRefreshes > refreshes &&
                       !w->Intake.TimerPlot.isActive();
            },
            60000));
        EXPECT_EQ(results, resultsBefore + 1);
        EXPECT_EQ(w->Intake.PlotRefreshes, refreshes + 1);
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(w->DesignPlots[i]->RedrawCount(), atResult[i] + 1);
        }
        // The baseline moves on with each change; otherwise the next wait would be satisfied at
        // once by this refresh.
        refreshes = w->Intake.PlotRefreshes;
    }
    w->close();
}

}  // namespace
