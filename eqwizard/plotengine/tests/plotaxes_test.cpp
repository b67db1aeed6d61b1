// Transforms, the range guard, typed limits, the zoom history, the trace point mapper and the
// module's small helpers.
#include "eqwizard/plotengine/plotaxes.h"

#include <gtest/gtest.h>

#include "eqwizard/plotengine/axisentry.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/plotengine/tracepointmapper.h"
#include "eqwizard/plotengine/zoomhistory.h"

using namespace PlotCore;

TEST(PlotAxesTest, TransformTable) {
    EXPECT_EQ(SafeLog10(0), -10.0);
    EXPECT_NEAR(SafeLog10(-5), -10.0, 1e-12);
    EXPECT_NEAR(SafeLog10(1000), 3.0, 1e-14);
    EXPECT_EQ(SafeLog2(0), -33.0);
    EXPECT_NEAR(SafeLog2(-1), -33.2193, 1e-4);
    EXPECT_NEAR(SafeLog2(8), 3.0, 1e-14);

    PlotTransform t;
    ASSERT_TRUE(t.SetXRange(10, 22000));
    EXPECT_NEAR(t.XLogMin, 1.0, 1e-14);
    EXPECT_NEAR(t.XLogSpan, 3.3424226808222, 1e-12);
    EXPECT_EQ(t.XLinSpan, 21990);
    EXPECT_NEAR(t.FreqToX(100, 0, 1000), 299.18, 0.005);
    EXPECT_NEAR(t.FreqToX(1000, 0, 1000), 598.37, 0.005);
    EXPECT_NEAR(t.XToFreq(t.FreqToX(1234, 0, 1000), 0, 1000), 1234, 1e-9);
    EXPECT_NEAR(t.XToFreq(t.FreqToX(1234, 1, 1000), 1, 1000), 1234, 1e-9);
    // time 0..0.1 s on 1000 px: 10 px per ms
    EXPECT_NEAR(PlotTransform::TimeToX(0.025, 0, 0.1, 0, 1000), 250, 1e-9);
    EXPECT_NEAR(PlotTransform::TimeToX(0.026, 0, 0.1, 0, 1000) -
                    PlotTransform::TimeToX(0.025, 0, 0.1, 0, 1000), 10, 1e-9);
    // a positive shift moves the content right
    EXPECT_NEAR(PlotTransform::TimeToX(0.025, 0, 0.1, 2, 1000), 270, 1e-9);

    ASSERT_TRUE(t.SetXRange(0, 22000));
    EXPECT_EQ(t.XLogMin, -10.0);
    EXPECT_NEAR(t.XLogSpan, 14.342, 0.001);
}

TEST(PlotAxesTest, ZeroSpanIsRefusedEverywhere) {
    PlotTransform t;
    ASSERT_TRUE(t.SetXRange(10, 22000));
    EXPECT_FALSE(t.SetXRange(0, 0));
    EXPECT_FALSE(t.SetXRange(-5, -1));  // both at -10 on the log axis
    EXPECT_NEAR(t.XLogMin, 1.0, 1e-14);  // terms kept

    struct Case { qint16 kind; double lo, hi; bool taken; };
    const Case cases[] = {{kMagn, -15, 15, true},  {kMagn, 3, 3, false},      {kMagn, 19, -19, false},
                          {kUnwrap, 0, 1e-6, false}, {kGroupDly, -10, 30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lo);
        RangeRecord r{0, 0, 0, 0, -1, 1, 0};
        EXPECT_EQ(SetRangeY(r, c.kind, c.lo, c.hi), c.taken);
        EXPECT_EQ(r.YMin, c.taken ? c.lo : -1);
        EXPECT_EQ(r.YMax, c.taken ? c.hi : 1);
    }
    RangeRecord time{0, 0.1, 0, 0, 0, 0, 0};
    EXPECT_FALSE(SetRangeX(time, kTime, 0, 0.00005));  // below 0.1 ms
    EXPECT_EQ(time.XMax, 0.1);
    // a magnitude record still all zero maps to mid-height instead of dividing by zero
    EXPECT_EQ(YToPixel(5, RangeRecord{}, 300), 150);
}

TEST(PlotAxesTest, InnerScaleMappings) {
    PlotTransform t;
    t.EqZeroPixelY = 150;
    t.EqScaleY = 300 / 600.0;
    EXPECT_DOUBLE_EQ(t.GainToPixelY(15), 75);    // H/4
    EXPECT_DOUBLE_EQ(t.GainToPixelY(-15), 225);  // 3H/4
    EXPECT_NEAR(t.PixelYToGain(t.GainToPixelY(-3.46)), -3.46, 1e-12);
    EXPECT_DOUBLE_EQ(PlotTransform::PercentToPixelY(0, 300), 225);
    EXPECT_DOUBLE_EQ(PlotTransform::PercentToPixelY(100, 300), 75);
    EXPECT_NEAR(PlotTransform::PixelYToPercent(150, 300), 50, 1e-12);
}

TEST(AxisEntryTest, ConfirmedLimitsTable) {
    struct Case {
        qint16 kind;
        int index;
        QString low, high;  // box texts as typed / shown
        double other;       // the record's other limit
        QChar dec;
        QString box;        // the confirmed box afterwards
        double stored;
    };
    const Case cases[] = {
        {kMagn, 0, "20", "15", 15, '.', "14", 14},
        {kMagn, 0, "20", "15", 15, ',', "14", 14},
        {kTime, 1, "0", "2500", 0, '.', "2000", 2.0},
        {kTime, 1, "0", "-3000", 0, '.', "2", 0.002},
        {kTime, 0, "1999", "2000", 2.0, '.', "1998", 1.998},
        {kTime, 1, "0", "12.3", 0, '.', "12.3", 0.0123},
        {kTime, 1, "0", "12,3", 0, ',', "12,3", 0.0123},
        {kUnwrap, 1, "-720", "12.367", -720, '.', "12.37", 12.37},
        {kUnwrap, 1, "-720", "12,367", -720, ',', "12,37", 12.37},
        {kGroupDly, 1, "-10", "1.26", -10, '.', "1.3", 1.3},
        // within half a unit of the other limit once rounded: never stored equal to it
        {kMagn, 0, "14.996", "15", 15, '.', "14", 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.index == 0 ? c.low : c.high).toStdString());
        const auto r = ConfirmAxisEntry(c.kind, c.index, {c.low, c.high}, c.other, c.dec);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->Boxes[std::size_t(c.index)], c.box);
        EXPECT_NEAR(r->Stored, c.stored, 1e-12);
    }
    for (const QString& bad : {QString("-"), QString(""), QString("1.2.3"), QString("1,5")}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(ConfirmAxisEntry(kMagn, 0, {bad, "15"}, 15, '.').has_value());
    }
    // the unwrapped phase shows one decimal
    const RangeRecord u{0, 0, 0, 0, -720, 12.37, 0};
    EXPECT_EQ((*AxisLimitTexts(kUnwrap, u, 0, ','))[1], "12,4");
    const RangeRecord m{0, 0, 0, 0, -15, 15, 0};
    EXPECT_EQ((*AxisLimitTexts(kMagn, m, 5, '.'))[0], "-20");  // the pan offset subtracted
    EXPECT_EQ((*AxisLimitTexts(kPhase, m, 0, '.'))[0], "-180");
}

TEST(ZoomHistoryTest, ChangeAfterUndoKeepsTheNewerEntries) {
    ZoomHistory h;
    const ZoomEntry a{0, 0.1f, 0, 0}, b{0, 0.05f, 0, 0}, c{0.01f, 0.02f, 0, 0};
    h.Reset(a);
    EXPECT_FALSE(h.Undo().has_value());
    EXPECT_FALSE(h.Redo().has_value());
    h.Push(b);
    EXPECT_EQ(h.Undo()->XMax, a.XMax);
    h.Push(c);  // entries a, b, c with Pos 1
    EXPECT_EQ(h.Top(), 2);
    EXPECT_EQ(h.Pos(), 1);
    EXPECT_EQ(h.Undo()->XMax, a.XMax);
    EXPECT_EQ(h.Redo()->XMax, b.XMax);
    EXPECT_EQ(h.Redo()->XMax, c.XMax);
    EXPECT_FALSE(h.Redo().has_value());
    // single precision comes back widened
    EXPECT_EQ(double(ZoomEntry{0.0125f, 0, 0, 0}.XMin), 0.012500000186264515);
}

TEST(ZoomHistoryTest, FullHistoryDropsTheOldestEntry) {
    ZoomHistory h;
    h.Reset({0, 1, 0, 0});
    for (int i = 0; i < 32800; ++i) h.Push({0, float(i + 2), 0, 0});
    EXPECT_EQ(h.Top(), 32767);
    EXPECT_EQ(h.Pos(), 32767);
    EXPECT_EQ(h.Entries().back().XMax, 32801.0f);
}

TEST(PlotModuleTest, TargetLevelIndexAndAutoRange) {
    namespace M = PlotShared;
    struct Case { double level; qint16 index; };
    for (const Case c : {Case{-60, 0}, Case{-50, 0}, Case{0.2, 100}, Case{1.25, 102}, Case{1.3, 103},
                         Case{50, 200}, Case{60, 200}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(M::TargetLevelIndex(c.level), c.index);
    }
    PlotViewState views;
    views.TraceMaxDb[2] = -20;
    views.TraceMinDb[2] = 20;
    auto r = M::AutoRangeY(views);
    EXPECT_EQ(r.MaxDb, 0);
    EXPECT_EQ(r.MinDb, 0);
    views.TraceMaxDb[3] = 12.5;
    views.TraceMinDb[3] = -30.5;
    r = M::AutoRangeY(views);
    EXPECT_EQ(r.MaxDb, 12.5);
    EXPECT_EQ(r.MinDb, -30.5);
    M::SetCurrentAeqFile(views, "", "");
    EXPECT_TRUE(M::IsCurrentAeqFile(views, "", ""));
    EXPECT_FALSE(M::IsCurrentAeqFile(views, "s", "f"));
}

TEST(PlotModuleTest, CatalogueColoursFollowTheTraceColours) {
    namespace M = PlotShared;
    PlotViewState views;
    struct Counter : TraceColorTarget {
        int n = 0;
        void RefreshColorCurve() override { ++n; }
    } a, b;
    views.TraceColors[8] = 0x123456;
    TraceColorTarget* plots[] = {&a, &b};
    M::ApplyTraceColors(views, plots);
    EXPECT_EQ(a.n, 1);
    EXPECT_EQ(b.n, 1);
    EXPECT_EQ(views.DesignColorsMagn[4], 0x123456u);              // "Target"
    EXPECT_EQ(views.ListenColorsMagn[2], 0x123456u);              // "Target"
    EXPECT_EQ(views.VerifyColorsMagn[3], 0x123456u);              // "IR-CS After"
    EXPECT_EQ(views.DesignColorsPhase[4], views.TraceColors[3]);  // unchanged entries stay
}

// The mapper's kept columns follow the X values, not the array's address: the result arrays are
// refilled in place (a cut window moved at the same length), and a stale column set drew the
// trace where the old values lay.
TEST(TracePointMapperTest, ColumnsFollowAnAxisRefilledInPlace) {
    TracePointMapper mapper;
    std::vector<double> x = {0.0, 0.001, 0.002, 0.003};
    const std::vector<double> y(x.size(), 0.0);
    MapPointsArgs a;
    a.Mode = 0;
    a.XScale = 1000;  // px per second
    a.X = x;
    a.Y = y;
    const QPolygon before = mapper.MapPoints(a);
    ASSERT_EQ(before.size(), 4);
    for (double& v : x) v += 0.002;  // the same buffer and length, new values
    const QPolygon after = mapper.MapPoints(a);
    ASSERT_EQ(after.size(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i].x(), before[i].x() + 2) << i;
}
