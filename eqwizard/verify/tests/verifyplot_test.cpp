// The verify plot: legend, grid and tick labels, drawing of the before / after / equalized
// fixture, typed limits, automatic range, button and area zoom (apart from the listen plot's
// ranges), and review pictures of every kind.
#include "eqwizard/verify/verifyplot.h"

#include "eqwizard/listen/listenplot.h"
#include "eqwizard/listen/tests/reviewfixture.h"

namespace ReviewTest {
namespace {

// Binds the shared fixture to the verify plot: the same kVerifyCounts is used to build a plot and
// to deliver its curves, so the two stay consistent.
class VerifyPlotTest : public ReviewFixture {
protected:
    std::unique_ptr<VerifyPlot> MakeVerify(qint16 idx, qint16 kind) {
        return Make<VerifyPlot>(idx, kind, kVerifyCounts);
    }
    void DeliverVerify(VerifyPlot& p) { Deliver(p, kVerifyCounts, &VerifyPlot::AddCurve_Verify); }
    // Texts of the visible labels in index order, not from left to right; hidden labels are
    // skipped, so the list length is the number of ticks shown.
    static QStringList XLabels(ReviewPlot& p) {
        QStringList s;
        for (int i = 0; i < 21; ++i)
            if (p.LabelX(i)->isVisible()) s << p.LabelX(i)->text();
        return s;
    }
};

TEST_F(VerifyPlotTest, LegendRowsClicksAndCollapse) {
    FillListenCurves();
    FillVerifyCurves();
    auto p = MakeVerify(0, kTime);
    DeliverVerify(*p);
    TraceSelector& legend = *p->Legend();
    // The time kind has three rows and the magnitude kind six, so the expected heights differ by
    // three rows of 220: 980 + 660 = 1640.
    EXPECT_EQ(legend.ExpandedHeightTwips(), 980);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(legend.RowTopTwips(i), 225 + 220 * i);
    EXPECT_FALSE(legend.RowVisible(3));
    p->MenuPlotType(kMagn);
    EXPECT_EQ(legend.ExpandedHeightTwips(), 1640);
    QSignalSpy spy(&legend, &TraceSelector::UpdateTraceList);
    QTest::mouseClick(&legend, Qt::LeftButton, {}, RowPoint(legend, 3));  // the row at position 3
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(1).toInt(), 3);
    // Positions is indexed by trace. Trace 3 moves to position 0, traces 0, 1 and 2 each step back
    // by one, and 4 and 5 stay.
    EXPECT_EQ(p->Traces().Kind(kMagn).Positions, (std::vector<qint16>{1, 2, 3, 0, 4, 5}));
    EXPECT_EQ(legend.Positions(), (std::vector<qint16>{1, 2, 3, 0, 4, 5}));
    // A tick click: only that trace's shown flag, order and selection stay.
    QTest::mouseClick(&legend, Qt::LeftButton, {}, TickPoint(legend, 4));
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(p->Traces().Kind(kMagn).Table[4].Shown, 0);
    EXPECT_EQ(p->Traces().Kind(kMagn).Positions[3], 0);
    EXPECT_EQ(legend.SelectedTrace(), 3);
    // Another kind and back: the same order, trace 3 still first.
    p->MenuPlotType(kPhase);
    p->MenuPlotType(kMagn);
    EXPECT_EQ(legend.SelectedTrace(), 3);
    // Collapses the legend; the change of kind below has to open it again.
    legend.ToggleEditMode();
    EXPECT_EQ(legend.HeightTwips(), 210);
    p->MenuPlotType(kTime);
    EXPECT_TRUE(legend.Expanded());
    // A null language is accepted, since the long names do not depend on it. "IR-CS" alone is only
    // a prefix of known names and must give an empty string.
    EXPECT_EQ(VerifyPlot::TraceLongName("IR-CS After", nullptr), "IR Cut Smooth After");
    EXPECT_EQ(VerifyPlot::TraceLongName("IR-CS", nullptr), "");
}

TEST_F(VerifyPlotTest, TimeGridStepsAndLabels) {
    auto p = MakeVerify(0, kTime);
    DeliverVerify(*p);
    // Labels are filled from 0 upward and then from -10 downward. The range of -100 to 100 ms at a
    // step of 10 uses 1 + 10 + 10 = 21 labels, the whole set.
    QStringList expected;
    for (int i = 0; i <= 10; ++i) expected << QString::number(i * 10);
    for (int i = 1; i <= 10; ++i) expected << QString::number(-i * 10);
    EXPECT_EQ(XLabels(*p), expected);
    struct Case {
        double spanS;
        QString step;
    };
    // Two pairs on either side of a step change. 20 ms at step 1 and 4 s at step 200 each need
    // exactly 21 labels; a slightly longer span moves to the next step.
    for (const Case& c : {Case{0.020, "1"}, Case{0.0205, "5"}, Case{4.0, "200"}, Case{4.001, "400"}}) {
        SCOPED_TRACE(c.spanS);
        views.VerifyRangeTime[0].XMin = 0;
        views.VerifyRangeTime[0].XMax = c.spanS;
        // The range was written straight into views, so the plot has to be told to draw again
        // before its labels are read.
        p->PlotEnabled(true);
        // An assertion rather than an expectation, because the next line indexes the second label.
        ASSERT_GE(XLabels(*p).size(), 2);
        EXPECT_EQ(XLabels(*p)[1], c.step);
    }
    // A range without 0: ticks from the first multiple inside it, all inside the picture.
    views.VerifyRangeTime[0].XMin = 0.02;
    views.VerifyRangeTime[0].XMax = 0.04;
    p->PlotEnabled(true);
    expected.clear();
    // 20 to 40 ms at a step of 1 again fills all 21 labels, which is why the loop below can check
    // every label without asking whether it is visible.
    for (int ms = 20; ms <= 40; ++ms) expected << QString::number(ms);
    EXPECT_EQ(XLabels(*p), expected);
    for (int i = 0; i < 21; ++i) {
        const QLabel* l = p->LabelX(i);
        // The centre of the label marks the tick. Halving the width drops a fraction, hence the
        // one pixel of tolerance at both edges.
        const int centre = l->x() + l->width() / 2;
        EXPECT_GE(centre, p->Pic()->x() - 1);
        EXPECT_LE(centre, p->Pic()->x() + p->Pic()->width() + 1);
    }
    // Logarithmic amplitude: 0 dB at the top, -200 dB at the bottom.
    EXPECT_EQ(p->LabelY(0)->text(), "0");
    EXPECT_EQ(p->LabelY(6)->text(), "-200");
}

TEST_F(VerifyPlotTest, GroupDelayTicksInsideARangeWithoutZero) {
    auto p = MakeVerify(0, kGroupDly);
    // Set before the curves are delivered, so the first drawing already uses it. With a step of 2
    // the ticks run from 20 to 44; 46 would lie outside the upper limit of 45.
    views.VerifyRangeGroupDly[0].YMin = 20;
    views.VerifyRangeGroupDly[0].YMax = 45;
    DeliverVerify(*p);
    QStringList shown;
    for (int i = 0; i < 16; ++i)
        if (p->LabelY(i)->isVisible()) shown << p->LabelY(i)->text();
    EXPECT_EQ(shown, QStringList({"20", "22", "24", "26", "28", "30", "32", "34", "36", "38", "40", "42", "44"}));
}

TEST_F(VerifyPlotTest, DrawsTheFrontTraceFullAndTheOthersDarkened) {
    // Before lies at 0 dB, Equalized at -3 and After at -6, so each pair of traces has a pixel row
    // of its own to sample.
    FillListenCurves(0, -3);
    FillVerifyCurves(-6);
    auto p = MakeVerify(0, kMagn);
    DeliverVerify(*p);
    const QImage img = Picture(*p);
    const int x = img.width() / 2;
    // Uses the plot engine's own mapping from dB to pixels, rounded to the nearest row, so the
    // expected row follows the current range and picture height.
    auto row = [&](double db) {
        return int(std::lround(YToPixel(db, views.VerifyRangeMagn[0], img.height())));
    };
    // Trace colours are stored as &HBBGGRR and must be converted before they can be compared with
    // image pixels.
    const auto vb = [](quint32 c) { return Platform::ColorFromVb(c).rgb(); };
    // Trace 0 (IR-C Before) at position 0: own colour, two pixels.
    EXPECT_EQ(img.pixel(x, row(0)), vb(views.VerifyColorsMagn[0]));
    EXPECT_EQ(img.pixel(x, row(0) + 1), vb(views.VerifyColorsMagn[0]));
    // After at -6 dB: trace 1 drawn over trace 3, darkened, one pixel.
    EXPECT_EQ(img.pixel(x, row(-6)), vb(DarkenColor(views.VerifyColorsMagn[1])));
    // The row beneath must differ, which proves that a trace behind the front one is a single
    // pixel thick.
    EXPECT_NE(img.pixel(x, row(-6) + 1), vb(DarkenColor(views.VerifyColorsMagn[1])));
    // Equalized at -3 dB: trace 4 drawn over trace 5.
    EXPECT_EQ(img.pixel(x, row(-3)), vb(DarkenColor(views.VerifyColorsMagn[4])));
    // Both After traces hidden: nothing of theirs at -6 dB.
    for (int t : {1, 3}) QTest::mouseClick(p->Legend(), Qt::LeftButton, {}, TickPoint(*p->Legend(), t));
    // A second grab is needed because img still holds the picture from before the clicks.
    const QImage hidden = Picture(*p);
    // Checks both colours: trace 3 was covered by trace 1 before, so hiding only trace 1 would
    // have uncovered it.
    for (int t : {1, 3})
        EXPECT_NE(hidden.pixel(x, row(-6)),
                  vb(DarkenColor(views.VerifyColorsMagn[std::size_t(t)])));
    // Drawing off: the legend goes, the picture keeps what it had.
    p->PlotEnabled(false);
    EXPECT_FALSE(p->Legend()->isVisible());
}

TEST_F(VerifyPlotTest, TypedLimitsRoundTimeToTenMillisecondsAndRefuseOtherKeys) {
    auto p = MakeVerify(0, kTime);
    DeliverVerify(*p);
    struct Case {
        qint16 kind;
        // 0 is the box of the lower limit, 1 that of the upper.
        int box;
        QString typed, shown;
        double stored;
    };
    // Time is typed in ms and stored in seconds: 17 rounds to 20 and is stored as 0.02, while 5000
    // is held at 2000. A magnitude limit typed past its partner stops one dB short of it: an upper
    // limit of -20 over a lower one of -15 becomes -14. The unwrapped phase shows one decimal but
    // stores two.
    const Case cases[] = {
        {kTime, 1, "17", "20", 0.02},       {kTime, 1, "12.4", "10", 0.01},
        {kTime, 1, "5000", "2000", 2.0},    {kTime, 0, "-3000", "-2000", -2.0},
        {kMagn, 1, "-20", "-14", -14},      {kMagn, 0, "20", "14", 14},
        {kGroupDly, 1, "3.46", "3.5", 3.5}, {kUnwrap, 1, "100.256", "100.3", 100.26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Restores the default ranges so that no case sees limits typed by an earlier one.
        // Assigning in place keeps the addresses that the plot's family points to.
        views = PlotViewState();
        p->MenuPlotType(c.kind);
        // Empties the undo history, so the single entry expected below comes from this case alone.
        p->ReInitUndo();
        Type(*p, c.box, c.typed);
        EXPECT_EQ(p->TextAxisLimit(c.box)->text(), c.shown);
        const RangeRecord& r = p->Rec(c.kind);
        EXPECT_NEAR(c.kind == kTime ? (c.box ? r.XMax : r.XMin) : (c.box ? r.YMax : r.YMin), c.stored, 1e-12);
        EXPECT_EQ(p->History(c.kind).Top(), 1);
    }
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    // Two limits in one 10 ms step never make an empty range.
    views = PlotViewState();
    p->MenuPlotType(kTime);
    // 96 would round to 100, which is already the upper limit, so plain rounding would leave an
    // empty range.
    Type(*p, 0, "96");
    EXPECT_LT(views.VerifyRangeTime[0].XMin, views.VerifyRangeTime[0].XMax);
    // A letter and Ctrl+V: the message, nothing inserted, the stored limits shown.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Cleared on each attempt so that the count of one belongs to that attempt.
        TestSupport::MessageBoxes().Clear();
        p->TextAxisLimit(1)->setFocus();
        if (attempt == 0)
            QTest::keyClicks(p->TextAxisLimit(1), "a");
        else
            QTest::keyClick(p->TextAxisLimit(1), Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, " Wrong value");
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title, "PLOT");
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Icon, Platform::MsgIcon::None);
        // The upper limit is still the default 0.1 s, shown as 100 ms.
        EXPECT_EQ(p->TextAxisLimit(1)->text(), "100");
    }
    // Under a decimal comma a full stop types a comma.
    lang.Decimal = ',';
    p->TextAxisLimit(1)->setFocus();
    p->TextAxisLimit(1)->selectAll();
    QTest::keyClicks(p->TextAxisLimit(1), "1.5");
    EXPECT_EQ(p->TextAxisLimit(1)->text(), "1,5");
}

TEST_F(VerifyPlotTest, AutomaticRangeAndZoomButtonLimits) {
    auto p = MakeVerify(0, kMagn);
    DeliverVerify(*p);
    struct Case {
        qint16 kind;
        double lo, hi, yMin, yMax;
    };
    // The magnitude results agree with adding 1 and rounding halves to the even number: 1.5 + 1 =
    // 2.5 gives 2, 2.5 + 1 = 3.5 gives 4. The lower limit starts from 0, so a minimum of 3 still
    // gives -1. Unwrapped limits move to the next multiple of 180 beyond the extreme, even from an
    // exact one: 180 gives 360 and 0 gives -180.
    const Case cases[] = {
        {kMagn, 3, 8, -1, 9},        {kMagn, 0, 1.5, -1, 2},       {kMagn, 0, 2.5, -1, 4},
        {kUnwrap, -190, 400, -360, 540}, {kUnwrap, -180, 180, -360, 360}, {kUnwrap, 10, 20, -180, 180},
        {kGroupDly, -3, 12, -10, 20}, {kGroupDly, -50, -40, -60, -20}, {kGroupDly, 2, 8, -10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("kind %1 %2..%3").arg(c.kind).arg(c.lo).arg(c.hi).toStdString());
        ListenResultArrays& b = listenCurves;
        VerifyResultArrays& a = verifyCurves;
        // All six traces of the three kinds get the same two values, so the result does not depend
        // on which arrays are searched first.
        const std::vector<double> v = {c.lo, c.hi};
        for (auto* arr : {&b.IrcMagn, &a.IrcAfterMagn, &b.IrcsMagn, &a.IrcsAfterMagn, &b.IrcEqMagn,
                          &b.IrcsEqMagn, &b.IrcPhaseUnWr, &a.IrcAfterPhaseUnWr, &b.IrcsPhaseUnWr,
                          &a.IrcsAfterPhaseUnWr, &b.IrcEqPhaseUnWr, &b.IrcsEqPhaseUnWr, &b.IrcGroupDly,
                          &a.IrcAfterGroupDly, &b.IrcsGroupDly, &a.IrcsAfterGroupDly, &b.IrcEqGroupDly,
                          &b.IrcsEqGroupDly})
            *arr = v;
        p->MenuPlotType(c.kind);
        QTest::mouseClick(p->Toolbar().Adapt, Qt::LeftButton);
        // Exact comparison is fine here, as the expected limits are whole numbers.
        EXPECT_EQ(p->Rec(c.kind).YMin, c.yMin);
        EXPECT_EQ(p->Rec(c.kind).YMax, c.yMax);
    }
    struct Zoom {
        qint16 kind;
        double lo, hi;
        bool zoomIn;
        double newLo, newHi;  // equal to lo, hi when refused
    };
    // Zooming multiplies both limits by one half or by two, around 0 and not around the middle of
    // the range: -30 to 10 becomes -15 to 5, where halving around the centre would give -20 to 0.
    // The rows with unchanged limits are steps that would go beyond what the kind allows.
    const Zoom zooms[] = {
        {kTime, 0, 0.0002, true, 0, 0.0001},  {kTime, 0, 0.0001, true, 0, 0.0001},
        {kTime, -10, 10, false, -20, 20},     {kMagn, -30, 10, true, -15, 5},
        {kMagn, -400, 200, false, -400, 200}, {kUnwrap, -180, 180, true, -90, 90},
        {kUnwrap, -90, 90, true, -90, 90},    {kGroupDly, 0, 1, true, 0, 1},
    };
    for (const Zoom& z : zooms) {
        SCOPED_TRACE(QString("zoom kind %1 %2..%3").arg(z.kind).arg(z.lo).arg(z.hi).toStdString());
        p->MenuPlotType(z.kind);
        RangeRecord& r = p->Rec(z.kind);
        (z.kind == kTime ? r.XMin : r.YMin) = z.lo;
        (z.kind == kTime ? r.XMax : r.YMax) = z.hi;
        // Button 1 zooms in and button 0 out. The same pair acts on the X limits for time and on
        // the Y limits for the other kinds.
        QTest::mouseClick(p->Toolbar().ZoomX[z.zoomIn ? 1 : 0], Qt::LeftButton);
        EXPECT_DOUBLE_EQ(z.kind == kTime ? r.XMin : r.YMin, z.newLo);
        EXPECT_DOUBLE_EQ(z.kind == kTime ? r.XMax : r.YMax, z.newHi);
    }
}

TEST_F(VerifyPlotTest, AreaZoomChangesOnlyItsOwnFamilysRanges) {
    FillListenCurves();
    FillVerifyCurves();
    auto v = MakeVerify(0, kTime);
    DeliverVerify(*v);
    // Both plots work on the same views object, so a zoom that wrote to the wrong family's range
    // would show up here.
    auto l = Make<ListenPlot>(0, kTime, kListenCounts);
    Deliver(*l, kListenCounts, &ListenPlot::AddCurve_Listen);
    const int w = v->Pic()->width(), h = v->Pic()->height();
    QTest::mouseClick(v->Toolbar().Zoom, Qt::LeftButton);
    EXPECT_TRUE(v->ZoomToolOn());
    // A quarter to three quarters of the width of a -0.1 to 0.1 s range selects -0.05 to 0.05 s.
    // clocks[0] goes with the verify plot, clocks[1] with the listen plot.
    Drag(*v, clocks[0], QPoint(w / 4, h / 2), QPoint(3 * w / 4, h / 2));
    // The time covered by one pixel, which is as exactly as a drag can hit a limit.
    const double secPerPx = 0.2 / w;
    EXPECT_NEAR(views.VerifyRangeTime[0].XMin, -0.05, secPerPx);
    EXPECT_NEAR(views.VerifyRangeTime[0].XMax, 0.05, secPerPx);
    // Compared exactly: the listen range must still hold its untouched default.
    EXPECT_EQ(views.ListenTimeRange[0].XMin, -0.1);
    EXPECT_EQ(v->History(kTime).Top(), 1);
    EXPECT_FALSE(v->LineAreaSelectVisible());
    // Dragging right to left gives the same ordered range on the listen plot.
    QTest::mouseClick(l->Toolbar().Zoom, Qt::LeftButton);
    Drag(*l, clocks[1], QPoint(3 * w / 4, h / 2), QPoint(w / 4, h / 2));
    EXPECT_NEAR(views.ListenTimeRange[0].XMin, -0.05, secPerPx);
    EXPECT_NEAR(views.ListenTimeRange[0].XMax, 0.05, secPerPx);
    EXPECT_NEAR(views.VerifyRangeTime[0].XMin, -0.05, secPerPx);
    EXPECT_EQ(l->History(kTime).Top(), 1);
    // The listen zoom must not have added an undo step to the verify plot.
    EXPECT_EQ(v->History(kTime).Top(), 1);
    // A magnitude area zoom under a shift clears the shift.
    v->MenuPlotType(kMagn);
    // Choosing the shift tool releases the zoom tool, so the same kind of drag now moves the
    // curves.
    QTest::mouseClick(v->Toolbar().Shift, Qt::LeftButton);
    EXPECT_FALSE(v->ZoomToolOn());
    Drag(*v, clocks[0], QPoint(100, 100), QPoint(100, 80));
    EXPECT_NE(v->MagnShift(), 0);
    QTest::mouseClick(v->Toolbar().Zoom, Qt::LeftButton);
    // Only the vertical extent differs between the two points, since an area zoom of magnitude
    // selects a Y range. Dragging downward must still give YMin below YMax.
    Drag(*v, clocks[0], QPoint(100, h / 4), QPoint(100, 3 * h / 4));
    EXPECT_EQ(v->MagnShift(), 0);
    EXPECT_LT(views.VerifyRangeMagn[0].YMin, views.VerifyRangeMagn[0].YMax);
    // The read-out follows the pointer; the release hides it.
    QTest::mouseMove(v->Pic(), QPoint(w / 2, h / 2));
    EXPECT_TRUE(v->LabelShowAxis()->isVisible());
    EXPECT_TRUE(v->LabelShowAxis()->text().startsWith("y:"));
    // Called directly in place of a mouse release.
    v->hideLabelShowAxis();
    EXPECT_FALSE(v->LabelShowAxis()->isVisible());
}

// Writes ten pictures, five kinds in two languages. The check made here is only that each file is
// saved; what the pictures show is not compared with anything.
TEST_F(VerifyPlotTest, ReviewPictures) {
    QDir().mkpath(PLOT_REVIEW_DIR);
    FillListenCurves(0, -3, 1024);
    FillVerifyCurves(-6, 800);
    for (qint16 language : {0, 1}) {
        lang.Language = language;
        // The type names depend on the language, so they are refilled before the plots of that
        // language are built.
        FillPlotTypeNames(lang);
        for (qint16 kind = 0; kind <= 4; ++kind) {
            // A new plot for each picture, so nothing carries over from the previous kind.
            auto p = MakeVerify(0, kind);
            DeliverVerify(*p);
            const QString file = QString("%1/verify-kind%2-%3.png").arg(PLOT_REVIEW_DIR).arg(kind).arg(language == 0 ? "en" : "zh");
            EXPECT_TRUE(p->grab().save(file)) << file.toStdString();
        }
    }
}

}  // namespace
}  // namespace ReviewTest
