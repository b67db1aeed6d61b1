// The measurement plot: typed axis limits by kind, a refused key, and the measured response
// drawn only once a result was handed over.
#include "eqwizard/measure/measureplot.h"

#include "eqwizard/listen/tests/reviewfixture.h"

namespace {

using namespace ReviewTest;

// Builds a measurement plot of a chosen kind on the fixture's view state and drives it as typing
// or a result hand-over would. One test types into the two limit boxes and follows each value to
// the box text and to the range record in views. The other fills the result curves in views and
// looks for the trace colour in the rendered picture, before and after the curves are added.
class MeasurePlotTest : public ReviewFixture {
protected:
    std::unique_ptr<MeasurePlot> MakePlot(qint16 kind) {
        return Make<MeasurePlot>(0, kind, TraceCounts{0, 0, 0, 0, 0});
    }
};

TEST_F(MeasurePlotTest, TypedLimitsAreSeparatedClampedAndRounded) {
    struct Case {
        qint16 kind;
        int box;
        QString other, typed, shown;
        double stored;  // seconds for time
    };
    // Magnitude 600 in the lower box with 10 in the upper becomes 10 - 1 = 9, while in the upper
    // box it stops at the bound of 500. Time is typed in ms and kept in seconds, more coarsely
    // than the box shows it.
    const Case cases[] = {
        {kTime, 1, "0", "123.456", "123.46", 0.12},
        {kMagn, 0, "10", "600", "9", 9},
        {kMagn, 1, "-10", "600", "500", 500},
        {kGroupDly, 1, "-10", "12.36", "12.4", 12.4},
        {kUnwrap, 1, "-180", "123.456", "123.46", 123.46},
    };
    auto p = MakePlot(kMagn);
    for (const Case& c : cases) {
        SCOPED_TRACE((c.typed + " kind " + QString::number(c.kind)).toStdString());
        views = PlotViewState();
        views.MeasTimeRange = views.MeasMagnRange = views.MeasUnwrapRange =
            views.MeasGroupDlyRange = {};
        p->MenuPlotType(c.kind);
        // The other box is filled first because the order check compares the typed value with it.
        Type(*p, 1 - c.box, c.other);
        Type(*p, c.box, c.typed);
        EXPECT_EQ(p->TextAxisLimit(c.box)->text(), c.shown);
        const RangeRecord& r = p->Rec(c.kind);
        // Addresses are compared, not values: Rec has to hand out the shared record itself.
        EXPECT_EQ(&r, c.kind == kTime     ? &views.MeasTimeRange[0]
                      : c.kind == kMagn   ? &views.MeasMagnRange[0]
                      : c.kind == kUnwrap ? &views.MeasUnwrapRange[0]
                                          : &views.MeasGroupDlyRange[0]);
        const double v = c.kind == kTime ? (c.box ? r.XMax : r.XMin) : (c.box ? r.YMax : r.YMin);
        EXPECT_NEAR(v, c.stored, 1e-12);
        EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    }
    // A letter is refused with the wrong-value message and does not reach the box.
    p->MenuPlotType(kMagn);
    const QString before = p->TextAxisLimit(0)->text();
    p->TextAxisLimit(0)->setFocus();
    QTest::keyClicks(p->TextAxisLimit(0), "a");
    // An ASSERT, because the next lines index the first message.
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, "Wrong value");
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title, "Plot");
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Icon, Platform::MsgIcon::Exclamation);
    EXPECT_EQ(p->TextAxisLimit(0)->text(), before);
}

TEST_F(MeasurePlotTest, TheResponseIsDrawnOnceAResultWasHandedOver) {
    AeqResultCurveSet& c = views.AeqResultCurves;
    c.FreqIrLog = FreqLog(400);
    c.FreqIrLin = FreqLin(400);
    c.MagnIr = Flat(400, 0);
    c.PhaseIr = c.UnwrapIr = c.GroupDlyIr = Flat(400, 1);
    std::vector<double> db;
    Impulse(400, 0, 0.9, c.IrTime, c.IrLin, db);
    c.IrDb = db;
    views.MeasMagnRange[0] = {10, 22000, 0, 0, -15, 15, 0};  // as the intake leaves it
    auto p = MakePlot(kMagn);
    p->PlotEnabled(true);
    // The same colour entry is passed to AddCurve below, so an exact pixel match identifies the
    // trace.
    const QColor magn = Platform::ColorFromVb(views.DesignColorsMagn[0]);
    const auto holds = [&](const QImage& img) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == magn) return true;
        return false;
    };
    // The curves are already in views and drawing is on, so filled data alone must not bring out
    // the trace.
    EXPECT_FALSE(holds(Picture(*p)));  // grid only
    // The deferred refresh's hand-over: drawing off, trace 0 of every kind, drawing on.
    eqwizard::ResultPlot& rp = *p;
    rp.PlotEnabled(false);
    for (qint16 k : {0, 1, 2, 4, 3}) rp.AddCurve(0, k, qint32(views.DesignColorsMagn[0]));
    rp.PlotEnabled(true);
    EXPECT_TRUE(holds(Picture(*p)));
    EXPECT_FALSE(p->Legend()->isVisible());
}

}  // namespace
