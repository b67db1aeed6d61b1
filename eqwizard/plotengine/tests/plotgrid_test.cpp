// Grid pass per kind: the tick label texts (visible ones, in label order) and the lines.
#include <gtest/gtest.h>

#include <QStringList>

#include "eqwizard/plotengine/plotgrid.h"

using namespace PlotCore;

namespace {
// Runs BuildGrid on hand-made inputs and checks the labels, grid lines and pixel scales that come
// out, with no widget involved. Input supplies a baseline with one range per plot kind, and each
// test changes just the fields it is about. Shown reduces a label pool to the texts of its visible
// entries, so a whole axis can be compared with one list. BuildGrid also writes its scales into
// the PlotTransform it is given, which is why the line test reads both the returned pass and the
// transform.
template <std::size_t N>
QStringList Shown(const std::array<GridLabel, N>& labels) {
    QStringList out;
    for (const GridLabel& l : labels)
        if (l.Visible) out << l.Text;
    return out;
}

// The range fields run XMin, XMax, two unused here, then YMin and YMax. Time is in seconds (0.1 is
// 100 ms) and the shifts are in the unit of the labels.
GridInput Input(qint16 kind) {
    GridInput in;
    in.Kind = kind;
    in.PicWidth = 1000;
    in.PicHeight = 300;
    in.Time = {0, 0.1, 0, 0, 0, 0, 0};
    in.Magn = {10, 22000, 0, 0, -15, 15, 0};
    in.Unwrap = {0, 0, 0, 0, -720, 0, 0};
    in.GroupDly = {0, 0, 0, 0, 0, 5, 0};
    return in;
}
}  // namespace

TEST(PlotGridTest, LabelsPerKind) {
    struct Case {
        const char* name;
        GridInput in;
        QStringList x, y;  // visible labels in pool order (Y: top first)
    };
    const QStringList freq = {"20", "100", "1K", "10K", "20K"};
    std::vector<Case> cases;
    {
        GridInput in = Input(kTime);
        // A flag of 1 on the time kind gives the linear scale from 1 to -1; the cases below leave
        // it at 0 and get 0 to -120 instead.
        in.LinLog[kTime] = 1;
        QStringList x;
        for (int i = 0; i <= 20; ++i) x << QString::number(i * 5);
        cases.push_back({"time 0..100 ms", in, x, {"1", "0.67", "0.33", "0", "-0.33", "-0.67", "-1"}});
    }
    {
        GridInput in = Input(kTime);
        // The span of 105 ms takes a step of 10 ms where 100 ms took 5, and the labels start at 0,
        // not at the range's lower end of -5.
        in.Time = {-0.005, 0.1, 0, 0, 0, 0, 0};
        QStringList x;
        for (int i = 0; i <= 10; ++i) x << QString::number(i * 10);
        cases.push_back({"time -5..100 ms", in, x, {"0", "-20", "-40", "-60", "-80", "-100", "-120"}});
    }
    {
        GridInput in = Input(kTime);
        in.TimeShift = 2;
        QStringList x;
        // The shift moves the texts and not their number: with 2 ms the first three read -2, 3 and
        // 8.
        for (int i = 0; i <= 20; ++i) x << QString::number(i * 5 - 2);
        cases.push_back({"time shifted 2 ms", in, x, {"0", "-20", "-40", "-60", "-80", "-100", "-120"}});
    }
    cases.push_back({"magnitude -15..15", Input(kMagn), freq, {"15", "10", "5", "0", "-5", "-10", "-15"}});
    {
        GridInput in = Input(kMagn);
        // Seven labels split the 5 dB span into six steps of 0.833, so 2.5 is followed by 1.67 and
        // 0.83, cut to two decimals.
        in.Magn.YMin = -2.5;
        in.Magn.YMax = 2.5;
        cases.push_back({"magnitude -2.5..2.5", in, freq,
                         {"2.5", "1.67", "0.83", "0", "-0.83", "-1.67", "-2.5"}});
        // The input still holds -2.5..2.5, so the separator is the one difference from the case
        // before.
        in.Dec = ',';
        cases.push_back({"magnitude decimal comma", in, freq,
                         {"2,5", "1,67", "0,83", "0", "-0,83", "-1,67", "-2,5"}});
    }
    {
        GridInput in = Input(kMagn);
        // Each text is the unshifted label less the shift, as in 15 - 1.5 = 13.5.
        in.MagnShift = 1.5;
        cases.push_back({"magnitude shifted", in, freq, {"13.5", "8.5", "3.5", "-1.5", "-6.5", "-11.5", "-16.5"}});
        in = Input(kMagn);
        in.LinLog[kMagn] = 1;
        cases.push_back({"linear frequency", in, {"20", "1K", "10K", "20K"}, {"15", "10", "5", "0", "-5", "-10", "-15"}});
    }
    cases.push_back({"phase", Input(kPhase), freq, {"+180", "+120", "+60", "0", "-60", "-120", "-180"}});
    {
        QStringList y;
        // Thirteen labels 60 degrees apart; the halved span below changes to steps of 45 and gives
        // nine.
        for (int v = 0; v >= -720; v -= 60) y << QString::number(v);
        cases.push_back({"unwrap -720..0", Input(kUnwrap), freq, y});
        GridInput in = Input(kUnwrap);
        in.Unwrap = {0, 0, 0, 0, -360, 0, 0};
        QStringList y45;
        for (int v = 0; v >= -360; v -= 45) y45 << QString::number(v);
        cases.push_back({"unwrap span 360", in, freq, y45});
    }
    cases.push_back({"group delay 0..5", Input(kGroupDly), freq, {"0", "1", "2", "3", "4", "5"}});
    {
        GridInput in = Input(kGroupDly);
        // The pool is filled from 0 upwards and then from 0 downwards, so -4 and -8 come last in
        // the list although they lie between other rows' ends. The step is 4, and 32 and -12 fall
        // outside the range.
        in.GroupDly = {0, 0, 0, 0, -10, 30, 0};
        cases.push_back({"group delay -10..30", in, freq,
                         {"0", "4", "8", "12", "16", "20", "24", "28", "-4", "-8"}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlotTransform t;
        t.SetXRange(10, 22000);
        const GridPass g = BuildGrid(c.in, t);
        // A failed ASSERT leaves the whole test, so later cases do not run; the label checks below
        // let the loop go on.
        ASSERT_TRUE(g.Drawn);
        EXPECT_EQ(Shown(g.X), c.x);
        EXPECT_EQ(Shown(g.Y), c.y);
    }
}

// One transform serves three passes, so the checks on t must follow the pass they belong to.
TEST(PlotGridTest, LinesAndTransformOfTheFrequencyKinds) {
    PlotTransform t;
    GridPass g = BuildGrid(Input(kMagn), t);
    ASSERT_TRUE(g.Drawn);
    EXPECT_EQ(g.HLines.size(), 13u);
    EXPECT_EQ(g.VLines.size(), 28u);
    // The 1 taken off is log10 of the 10 Hz lower end. Over 10..22000 Hz this is 3.301 / 3.342 *
    // 1000, or column 988, and the line is expected at 987.
    const double x20k = std::round((std::log10(20000.0) - 1) * 1000 / t.XLogSpan);
    EXPECT_EQ(g.VLines.back(), x20k - 1);  // the 20 kHz line one pixel left
    // 300 px over 30 dB is 10 px per dB, so 0 dB lies 15 * 10 = 150 px below the top.
    EXPECT_DOUBLE_EQ(t.ZeroPixelY, 150);
    EXPECT_DOUBLE_EQ(t.PxPerUnitY, 10);
    EXPECT_DOUBLE_EQ(t.EqScaleY, 0.5);

    GridInput lin = Input(kMagn);
    lin.LinLog[kMagn] = 1;
    g = BuildGrid(lin, t);
    EXPECT_EQ(g.VLines.size(), 21u);  // no lines at 30..90 Hz
    EXPECT_FALSE(g.X[1].Visible);     // "100"

    GridInput time = Input(kTime);
    time.LinLog[kTime] = 1;
    g = BuildGrid(time, t);
    // 1000 px over 100 ms. On the Y axis a value of 100 takes half the height: 150 - 100 * 1.5 =
    // 0, the top row.
    EXPECT_DOUBLE_EQ(t.PxPerUnitX, 10);  // 10 px per ms
    EXPECT_DOUBLE_EQ(t.PxPerUnitY, 1.5);
    EXPECT_DOUBLE_EQ(t.ZeroPixelY, 150);
    EXPECT_DOUBLE_EQ(t.ValueToY(100), 0);
}

TEST(PlotGridTest, ZeroWidthRangeClearsAndDrawsNothing) {
    for (qint16 kind : {kTime, kMagn, kUnwrap, kGroupDly}) {
        SCOPED_TRACE(kind);
        GridInput in = Input(kind);
        // Empty braces leave lower and upper limit both 0, a width that no pixel scale can be
        // divided by. The phase kind is left out of the loop, as Input gives it no range.
        in.Time = {};
        in.Magn = {};
        in.Unwrap = {};
        in.GroupDly = {};
        PlotTransform t;
        t.SetXRange(10, 22000);
        const GridPass g = BuildGrid(in, t);
        EXPECT_FALSE(g.Drawn);
        EXPECT_TRUE(g.HLines.empty());
        EXPECT_TRUE(g.VLines.empty());
        EXPECT_TRUE(g.Y[0].Visible);  // the prologue's visibility stays
        EXPECT_FALSE(g.Y[0].Placed);
    }
}
