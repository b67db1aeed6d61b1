// The result intake and the range helpers on hand-made engine results.
#include "eqwizard/results/aeqresults.h"

#include <gtest/gtest.h>

#include <cmath>

#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/engine/aeqengine.h"

namespace {

using namespace eqwizard;
namespace R = eqwizard::AeqResults;

// Builds a parameter set with four freshly made parameter objects, so no two tests share one. The
// tests write straight through pointers such as p.IrCut and p.MagnCorr, so those objects must
// exist before a test body touches the set.
Platform::AeqParamSet Params() {
    Platform::AeqParamSet p;
    p.IrCut = std::make_shared<Platform::IrCutParam>();
    p.MagnCorr = std::make_shared<Platform::CorrParam>();
    p.PhaseCorr = std::make_shared<Platform::CorrParam>();
    p.Fir = std::make_shared<Platform::FirParam>();
    return p;
}

// GoogleTest makes a new fixture object for each test, so views, pending and latest start fresh
// every time. Within one test they carry over between TakeResults calls, which is how the tests
// tell a kept value from a newly copied one.
class AeqResultsTest : public testing::Test {
protected:
    // The fill has to run before any intake, because the tests rely on its start-up extremes, such
    // as -20 for the highest level.
    void SetUp() override { R::InitialFill(views); }
    PlotViewState views;
    R::PendingTraceFlags pending;
    R::DesignResult latest;
};

TEST_F(AeqResultsTest, AnEventWithNothingReadyChangesNothing) {
    Platform::AeqEngineResults r;
    // The curve holds data but no ready flag is set, so a copy made without looking at the flag
    // would show up in MagnIr.
    r.IrMagn = {5};
    auto p = Params();
    const auto before = views.AeqResultCurves.MagnIr;
    const R::IntakeActions a = R::TakeResults(r, p, latest, views, pending);
    EXPECT_FALSE(a.NewIr);
    EXPECT_EQ(views.AeqResultCurves.MagnIr, before);
    EXPECT_EQ(pending.NewIr, 0);
    EXPECT_EQ(pending.NewAeq, 0);
    // The IR-S slots keep their start-up values.
    EXPECT_EQ(views.TraceMaxDb[2], -20);
    EXPECT_EQ(views.UnwrapTraceMin[2], 180);
}

TEST_F(AeqResultsTest, ExtremesCountOnlyTheBandAndPhasesTurnToDegrees) {
    Platform::AeqEngineResults r;
    r.IrReady = true;
    r.IrTime = {-0.01, 0, 0.2};
    // The first and last points lie just outside 10..22000 Hz and carry the wildest values below,
    // so counting either one would change an extreme.
    r.IrFreqLin = {9.99, 10, 1000, 22000, 22000.01};
    r.IrMagn = {50, -30, -25, -40, -90};   // all in-band values below -20
    r.IrPhase = {0, 1, -1, M_PI, 0};
    r.IrUnwrap = {100, -M_PI, -2 * M_PI, 0.5, -100};
    r.IrGrpDly = {99, 3, 4, 5, -99};
    auto p = Params();
    p.IrCut->AutoWindow = false;
    R::TakeResults(r, p, latest, views, pending);
    // The maximum starts at -20 and the loudest point in the band is only -25, so it stays. The
    // minimum of -40 belongs to the point at exactly 22000 Hz, which shows that the upper edge
    // counts.
    EXPECT_EQ(views.TraceMaxDb[0], -20);
    EXPECT_EQ(views.TraceMinDb[0], -40);
    EXPECT_DOUBLE_EQ(views.AeqResultCurves.PhaseIr[3], M_PI * 57.29577951308230155);
    // The highest value in the band is 0.5 rad, about 28.6 degrees, at 22000 Hz. The 100 rad at
    // 9.99 Hz is ignored.
    EXPECT_DOUBLE_EQ(views.UnwrapTraceMax[0], 0.5 * 57.29577951308230155);
    EXPECT_DOUBLE_EQ(views.UnwrapTraceMin[0], -2 * M_PI * 57.29577951308230155);
    EXPECT_EQ(views.GrpDlyTraceMax[0], 5);
    // The 3 sits at exactly 10 Hz, so this checks that the lower edge counts too.
    EXPECT_EQ(views.GrpDlyTraceMin[0], 3);
    // A new response resets the ranges of design and measure plots.
    for (int i = 0; i < 3; ++i) {
        // The time ranges span the first to the last entry of IrTime. The magnitude ranges end at
        // 22000 although the last frequency delivered is 22000.01.
        EXPECT_EQ(views.TimeRanges[i].XMin, -0.01);
        EXPECT_EQ(views.MeasTimeRange[i].XMax, 0.2);
        EXPECT_EQ(views.MagnRanges[i].XMax, 22000);
        EXPECT_EQ(views.MeasMagnRange[i].YMin, -15);
    }
    EXPECT_EQ(pending.NewIr, -1);
}

TEST_F(AeqResultsTest, CorrectionTypeDecidesWhichFamilyIsTakenAndValid) {
    Platform::AeqEngineResults r;
    r.AeqReady = true;
    r.AeqFirTaps = {1, 0, 0};
    r.AeqIirFreq = {100};
    r.AeqIirGainCode = {30};
    r.AeqIirQCode = {4};
    auto p = Params();
    p.CorrType = 1;
    // A marker value: r carries three taps, so finding 7 afterwards proves that correction type 1
    // left the FIR family alone.
    latest.AeqFirTaps = {7};
    R::TakeResults(r, p, latest, views, pending);
    EXPECT_EQ(latest.AeqFirTaps, std::vector<double>{7});
    EXPECT_FALSE(latest.FirResultValid);
    EXPECT_TRUE(latest.IirResultValid);
    EXPECT_EQ(pending.NewIir, -1);

    // Cleared so that a 0 in NewIir below comes from the second intake and not from a leftover of
    // the first.
    pending = {};
    // Again a marker: r still offers a section at 100 Hz, which type 0 must not copy over the 5.
    latest.Iir.Freq = {5};
    p.CorrType = 0;
    r.AeqFirTaps.clear();  // a FIR design without taps is not a FIR result
    R::TakeResults(r, p, latest, views, pending);
    EXPECT_EQ(latest.Iir.Freq, std::vector<qint32>{5});
    EXPECT_EQ(pending.NewIir, 0);
    EXPECT_FALSE(latest.FirResultValid);
    // The first intake had set this to true, so a change of correction type must also withdraw the
    // validity of the other family, even though its old sections are kept.
    EXPECT_FALSE(latest.IirResultValid);
}

// The noise estimate comes with the response, the playing band, the phase correction's reach
// and the IIR's verdict with the correction; a result without the family keeps the last ones.
TEST_F(AeqResultsTest, WhatTheEngineFoundComesWithItsFamily) {
    Platform::AeqEngineResults r;
    r.IrReady = true;
    r.NoiseDb = -61.5;
    r.NoiseSamples = 4800;
    r.NoiseFromTail = true;
    r.PlaysFromHz = 45;
    r.PlaysToHz = 17000;
    r.PhaseCorrUpToHz = 16000;
    r.IirNoHelp = true;
    auto p = Params();
    R::TakeResults(r, p, latest, views, pending);
    EXPECT_EQ(latest.NoiseDb, -61.5);
    EXPECT_EQ(latest.NoiseSamples, 4800);
    EXPECT_TRUE(latest.NoiseFromTail);
    EXPECT_EQ(latest.PlaysFromHz, 20);  // no correction delivered yet
    EXPECT_EQ(latest.PhaseCorrUpToHz, 0);

    // The flags swap roles: now only the correction is ready, so the changed noise value must be
    // ignored while the playing band, still in r from the start, is finally taken.
    r.IrReady = false;
    r.AeqReady = true;
    r.NoiseDb = -30;
    R::TakeResults(r, p, latest, views, pending);
    EXPECT_EQ(latest.NoiseDb, -61.5);
    EXPECT_EQ(latest.PlaysFromHz, 45);
    EXPECT_EQ(latest.PlaysToHz, 17000);
    EXPECT_EQ(latest.PhaseCorrUpToHz, 16000);
    EXPECT_TRUE(latest.IirNoHelp);

    // A new window starts from nothing found.
    const R::DesignResult fresh;
    EXPECT_EQ(fresh.NoiseDb, -200);
    EXPECT_EQ(fresh.NoiseSamples, 0);
    EXPECT_EQ(fresh.PlaysToHz, 20000);
    EXPECT_FALSE(fresh.IirNoHelp);
}

TEST_F(AeqResultsTest, AutomaticPointsReplaceAllThatWasKept) {
    Platform::AeqEngineResults r;
    r.AeqReady = true;
    for (int i = 0; i < 4; ++i) {
        auto b = std::make_shared<Platform::CorrBandParam>();
        b->Frequency = 100 * (i + 1);
        r.MagnCorrResult.AddBand(b);
    }
    auto p = Params();
    p.MagnCorr->AutoBands = true;
    // Ten old points against four new ones: the size checks below would fail if the intake
    // appended, or overwrote only the first four entries.
    latest.MagnPoints = {std::vector<double>(10, 50.0), std::vector<double>(10, 0.5),
                         std::vector<double>(10, 1.0)};
    const auto a = R::TakeResults(r, p, latest, views, pending);
    EXPECT_TRUE(a.MagnPoints);
    EXPECT_EQ(latest.MagnPoints.Freq, (std::vector<double>{100, 200, 300, 400}));
    EXPECT_EQ(latest.MagnPoints.Amount.size(), 4u);
    EXPECT_EQ(latest.MagnPoints.Width.size(), 4u);
}

TEST_F(AeqResultsTest, CutWindowHasTheSampleCountsAndTaper) {
    // Sample 4800 is 0.1 s at 48 kHz, so the window reaches 480 samples back to 0.09 s and 4800
    // forward to 0.2 s. With one zero point at each end that makes 480 + 4800 + 2 = 5282.
    ASSERT_TRUE(R::BuildCutWindow(views, 0.09f, 0.2f, 25, 4800));
    const auto& c = views.AeqResultCurves;
    ASSERT_EQ(c.WinShape.size(), 5282u);  // indices 0..5281
    // The first point lies one sample before the start. The expected value widens 0.09f rather
    // than using 0.09, because the float differs slightly from the double and the comparison is
    // tight.
    EXPECT_DOUBLE_EQ(c.WinTime[0], double(0.09f) - 1 / 48000.0);
    EXPECT_NEAR(c.WinTime[1], 0.09, 1e-7);
    EXPECT_EQ(c.WinShape.front(), 0);
    EXPECT_EQ(c.WinShape.back(), 0);
    // The rising edge takes 25 % of the 480 samples before the reference, that is 120, so index
    // 121 is on the flat top and index 60 is halfway up.
    EXPECT_EQ(c.WinShape[121], 1);  // past the 120-sample rising edge
    EXPECT_LT(c.WinShape[60], 1);

    ASSERT_TRUE(R::BuildCutWindow(views, 0.09f, 0.2f, 0, 4800));
    // Without a taper only the two end points are 0. The loop asserts rather than expects, so a
    // wrong window stops at its first bad sample instead of reporting thousands.
    for (std::size_t i = 1; i + 1 < c.WinShape.size(); ++i) ASSERT_EQ(c.WinShape[i], 1);
    // A reversed window is refused and leaves the trace.
    EXPECT_FALSE(R::BuildCutWindow(views, 0.2f, 0.09f, 0, 4800));
    EXPECT_EQ(c.WinShape.size(), 5282u);
}

TEST_F(AeqResultsTest, RangeRulesRoundOutward) {
    struct Case {
        double hi, lo, yMin, yMax;
    };
    // A limit already on a multiple of 180 still moves one step outward: 180 gives 360 and -360
    // gives -540. That also keeps 0 and 0 from collapsing into an empty range.
    for (const Case& c : {Case{100, -400, -540, 180}, Case{180, -360, -540, 360}, Case{0, 0, -180, 180}}) {
        double a, b;
        R::UnwrapRule(c.hi, c.lo, a, b);
        EXPECT_EQ(a, c.yMin);
        EXPECT_EQ(b, c.yMax);
    }
    // These values fit cutting toward zero to a multiple of 10 and then stepping 10 outward: a low
    // of 2 becomes 0 and then -10, a high of 20 becomes 30.
    for (const Case& c : {Case{45, 30, 20, 50}, Case{-30, -50, -60, -20},
                          Case{20, 2, -10, 30}}) {
        double a, b;
        R::GroupDelayRule(c.hi, c.lo, a, b);
        EXPECT_EQ(a, c.yMin) << c.hi << " " << c.lo;
        EXPECT_EQ(b, c.yMax);
    }
    // Before any result: -180..180 and the group delay from the untouched slots.
    R::CheckMinMaxPlotUnWrap(views);
    EXPECT_EQ(views.UnwrapRanges[1].YMin, -180);
    EXPECT_EQ(views.MeasUnwrapRange[2].YMax, 180);
    // Measured trace 12..18 ms, the others -5..18: measure plots 0..20, design -10..20.
    views.GrpDlyTraceMax = {18, 18, -30, 18, 18, 18};
    // Slot 2 has its maximum of -30 below its minimum of 30, so it can win neither search and
    // leaves -5..18 as the joint extremes.
    views.GrpDlyTraceMin = {12, -5, 30, -5, -5, -5};
    R::CheckMinMaxPlotGroupDly(views);
    EXPECT_EQ(views.MeasGroupDlyRange[0].YMin, 0);
    EXPECT_EQ(views.MeasGroupDlyRange[0].YMax, 20);
    EXPECT_EQ(views.GroupDlyRanges[0].YMin, -10);
    EXPECT_EQ(views.GroupDlyRanges[0].YMax, 20);
    R::RangeGrpDlyMeas(views);
    EXPECT_EQ(views.GroupDlyRanges[2].OrigYMax, 10);
    EXPECT_EQ(views.MeasGroupDlyRange[1].YMin, -10);
}

}  // namespace
