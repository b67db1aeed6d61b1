// Range tools of the plot: typed limits through the boxes, zoom history, adapt, to-original,
// zoom buttons, pan and rubber band, driven by widget events and the manual drag clock.
#include "eqwizard/plotengine/tests/plotfixture.h"

#include "eqwizard/plotengine/plotimages.h"
#include "eqwizard/plotengine/plotpicture.h"
#include "platform/testsupport/testdialogs.h"

using namespace PlotTest;
using namespace PlotCore;

namespace {
// Drives a shown plot with keys, mouse events and direct handler calls, then reads the outcome
// from the range records in views, the limit boxes and the history of the kind. Show has to come
// first in a test, since it makes the plot that Type and the clicks act on. Drags also need a step
// of the manual clock between move and release. The records in views outlive a single plot, so
// tests that loop put the ranges back with SetResultRanges or write them anew.
class PlotToolsTest : public PlotFixture {
protected:
    // Selecting the old text first makes the typed keys replace it. The keys arrive one by one, so
    // the box's handling of single keys runs as well, and Return confirms the entry.
    void Type(int box, const QString& text) {
        QLineEdit* e = plot->TextAxisLimit(box);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }
    void Show(qint16 kind) {
        MakePlot(kind);
        plot->PlotEnabled(true);
        plot->show();
        // Waits for the window, as focus and mouse events need it on screen. A failure here leaves
        // just Show and not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(plot.get()));
    }
};
}  // namespace

TEST_F(PlotToolsTest, TypedLimitsTable) {
    struct Case {
        qint16 kind;
        QChar dec;
        int box;
        QString typed;
        // In the unit of the record, which for time is seconds while the boxes show milliseconds:
        // 2500 typed is limited to 2.0 stored and "2000" shown.
        double stored;          // the record's edited limit
        QString lower, upper;   // the boxes afterwards
    };
    // Limits that would cross are pulled back to keep a gap: 20 typed as lower limit under an
    // upper of 15 becomes 14, and -3000 ms over a lower limit of -10 ms becomes -8. The unwrapped
    // phase stores two decimals but shows one, so 12.367 is kept as 12.37 and shown as 12.4.
    const Case cases[] = {
        {kMagn, '.', 0, "20", 14, "14", "15"},
        {kMagn, ',', 0, "20", 14, "14", "15"},
        {kTime, '.', 1, "2500", 2.0, "-10", "2000"},
        {kTime, '.', 1, "-3000", -0.008, "-10", "-8"},
        {kTime, ',', 1, "12.3", 0.0123, "-10", "12,3"},  // "." typed becomes ","
        {kUnwrap, '.', 1, "12.367", 12.37, "-720", "12.4"},
        {kUnwrap, ',', 1, "12,367", 12.37, "-720", "12,4"},
        {kGroupDly, '.', 1, "1.26", 1.3, "-10", "1.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        lang.Decimal = c.dec;
        Show(c.kind);
        Type(c.box, c.typed);
        const RangeRecord& r = c.kind == kTime     ? views.TimeRanges[0]
                               : c.kind == kMagn   ? views.MagnRanges[0]
                               : c.kind == kUnwrap ? views.UnwrapRanges[0]
                                                   : views.GroupDlyRanges[0];
        // Box 0 edits the lower limit and box 1 the upper; they stand for the X limits on the time
        // kind and for the Y limits on the others.
        const double got = c.kind == kTime ? (c.box == 0 ? r.XMin : r.XMax) : (c.box == 0 ? r.YMin : r.YMax);
        EXPECT_NEAR(got, c.stored, 1e-12);
        EXPECT_EQ(plot->TextAxisLimit(0)->text(), c.lower);
        EXPECT_EQ(plot->TextAxisLimit(1)->text(), c.upper);
        // Top is the index of the current entry. The start range sits at 0, so 1 means the edit
        // added a single step.
        EXPECT_EQ(plot->History(c.kind).Top(), 1);  // pushed once
        EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
        // Without this the next case would start from the limits just typed, and its untouched box
        // would not show the expected value.
        SetResultRanges();
    }
}

// Covers the two moments at which input is refused: a lone sign may still become a number and is
// judged at Return, while a letter is refused as it is typed.
TEST_F(PlotToolsTest, WrongValueShowsTheMessageAndRestoresTheBoxes) {
    Show(kMagn);
    for (const QString& typed : {QString("-"), QString("x")}) {
        SCOPED_TRACE(typed.toStdString());
        // Clears the messages of the pass before, so the count of 1 below belongs to this input.
        TestSupport::MessageBoxes().Clear();
        if (typed == "-") {
            Type(0, typed);  // a sign alone, confirmed
        } else {
            plot->TextAxisLimit(0)->setFocus();
            // The accepted "1" changes the box first, so the check for "-15" proves that the old
            // text came back. No Return is sent, as the message must appear without it.
            QTest::keyClicks(plot->TextAxisLimit(0), "1" + typed);  // a letter is refused at once
        }
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, "Wrong value");
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title, "Plot");
        EXPECT_EQ(plot->TextAxisLimit(0)->text(), "-15");
        EXPECT_EQ(views.MagnRanges[0].YMin, -15);
        // A refused value leaves no undo step behind.
        EXPECT_EQ(plot->History(kMagn).Top(), 0);
    }
}

TEST_F(PlotToolsTest, UndoRedoOfZoomButtons) {
    Show(kMagn);
    views.MagnRanges[0].YMin = -20;
    views.MagnRanges[0].YMax = 10;
    // The limits were written straight into the record, past the history. Starting the history
    // anew makes -20..10 its first entry, the one that undo must end on.
    plot->ReInitUndo();
    QTest::mouseClick(plot->ImageZoomX(1), Qt::LeftButton);  // zoom in about 0
    EXPECT_EQ(views.MagnRanges[0].YMin, -10);
    EXPECT_EQ(views.MagnRanges[0].YMax, 5);
    // Each zoom halves both limits: -20..10, then -10..5, then -5..2.5.
    QTest::mouseClick(plot->ImageZoomX(1), Qt::LeftButton);
    EXPECT_EQ(views.MagnRanges[0].YMin, -5);
    // One click more than there are steps, so the last one meets the bottom of the history and
    // must change nothing. The redo loop below does the same at the top.
    for (int i = 0; i < 3; ++i) QTest::mouseClick(plot->ImageUndoRedo(0), Qt::LeftButton);
    EXPECT_EQ(views.MagnRanges[0].YMin, -20);
    EXPECT_EQ(plot->TextAxisLimit(0)->text(), "-20");
    for (int i = 0; i < 3; ++i) QTest::mouseClick(plot->ImageUndoRedo(1), Qt::LeftButton);
    EXPECT_EQ(views.MagnRanges[0].YMin, -5);
    EXPECT_EQ(plot->ImageUndoRedo(1)->PictureIndex(), 0);  // released look after the click

    struct Case { qint16 kind; double lo, hi; bool zoomIn; bool taken; };
    // Pairs around the span limits: 0..0.1 s may double to 0.2, but 0..8 s may not grow. The
    // unwrapped phase halves from 180 to 90 and then stays, and spans of 0.15 ms and 0.15 dB are
    // not narrowed further.
    const Case limits[] = {{kTime, 0, 0.00015, true, false}, {kTime, 0, 0.1, false, true},
                           {kTime, 0, 8, false, false},      {kMagn, 0, 0.15, true, false},
                           {kUnwrap, -180, 180, true, true},  {kUnwrap, -90, 90, true, false}};
    for (const Case& c : limits) {
        SCOPED_TRACE(c.hi);
        plot->MenuPlotType(c.kind);
        // A reference into views, so r shows the limits after the handler has run without being
        // fetched again.
        RangeRecord& r = c.kind == kTime   ? views.TimeRanges[0]
                         : c.kind == kMagn ? views.MagnRanges[0]
                                           : views.UnwrapRanges[0];
        if (c.kind == kTime) r.XMin = c.lo, r.XMax = c.hi;
        else r.YMin = c.lo, r.YMax = c.hi;
        plot->ImageZoomX_MouseDown(c.zoomIn ? 1 : 0);
        const double hi = c.kind == kTime ? r.XMax : r.YMax;
        // A taken zoom multiplies the upper limit by 0.5 or 2, a refused one leaves it exactly as
        // it was.
        EXPECT_EQ(hi, c.taken ? c.hi * (c.zoomIn ? 0.5 : 2) : c.hi);
    }
}

TEST_F(PlotToolsTest, AdaptAndToOriginal) {
    Show(kMagn);
    // no trace above its start values: the fit would be reversed, the default range is taken
    for (int i = 0; i < 10; ++i) views.TraceMaxDb[i] = -20, views.TraceMinDb[i] = 20;
    plot->ImageAdapt_MouseDown();
    EXPECT_EQ(views.MagnRanges[0].YMin, -15);
    EXPECT_EQ(views.MagnRanges[0].YMax, 15);
    // Only this trace now has a maximum above its minimum. The fit leaves room on both sides: 12.5
    // gives an upper limit of 14 and -30.5 a lower one of -32.
    views.TraceMaxDb[3] = 12.5;
    views.TraceMinDb[3] = -30.5;
    plot->ImageAdapt_MouseDown();
    EXPECT_EQ(views.MagnRanges[0].YMax, 14);
    EXPECT_EQ(views.MagnRanges[0].YMin, -32);
    EXPECT_EQ(plot->History(kMagn).Top(), 0);  // one entry: undo changes nothing
    plot->ImageUndoRedo_MouseDown(0);
    EXPECT_EQ(views.MagnRanges[0].YMin, -32);
    plot->ImageToOriginal_Click();
    EXPECT_EQ(views.MagnRanges[0].YMin, -15);

    // unwrapped phase: all three plots get the fitted range; this plot's history holds it
    FillCurves();
    plot->MenuPlotType(kUnwrap);
    plot->ImageAdapt_MouseDown();
    const RangeRecord u = views.UnwrapRanges[0];
    // The fitted limits must be whole multiples of 180 degrees, whatever the curves hold.
    EXPECT_EQ(std::fmod(u.YMin, 180), 0);
    EXPECT_EQ(std::fmod(u.YMax, 180), 0);
    EXPECT_LT(u.YMin, u.YMax);
    EXPECT_EQ(views.UnwrapRanges[2].YMin, u.YMin);
    ASSERT_EQ(plot->History(kUnwrap).Entries().size(), 1u);
    EXPECT_EQ(plot->History(kUnwrap).Entries()[0].YMin, float(u.YMin));
    // group delay with every value at or above 0: the lower limit still lies below them
    auto& c = views.AeqResultCurves;
    // All six curves are set to 0 with their lengths kept, so no other value can widen the fit.
    // The expected -10..10 shows that equal values still give a range with a width.
    for (auto* a : {&c.GroupDlyIr, &c.GroupDlyIrc, &c.GroupDlyIrcs, &c.GroupDlyAeq, &c.GroupDlyIrcEq, &c.GroupDlyIrcsEq})
        a->assign(a->size(), 0);
    plot->MenuPlotType(kGroupDly);
    plot->ImageAdapt_MouseDown();
    EXPECT_EQ(views.GroupDlyRanges[0].YMin, -10);
    EXPECT_EQ(views.GroupDlyRanges[0].YMax, 10);

    // time kind before any response: the range stays
    plot->MenuPlotType(kTime);
    // Equal first and last times leave no span to fit, so the old limits of -10 and 110 ms must
    // stay.
    views.IrFirstTime = views.IrLastTime = 0;
    plot->ImageAdapt_MouseDown();
    EXPECT_EQ(views.TimeRanges[0].XMin, -0.01);
    EXPECT_EQ(views.TimeRanges[0].XMax, 0.11);
}

TEST_F(PlotToolsTest, ToolModesAndTheirPictures) {
    Show(kTime);
    plot->ImageZoom_Click();
    EXPECT_TRUE(plot->ZoomToolOn());
    // The tools exclude each other: switching on shift ends zoom. A second click on the active
    // tool, further down, leaves both off.
    plot->ImageShift_Click();
    EXPECT_FALSE(plot->ZoomToolOn());
    EXPECT_TRUE(plot->ShiftToolOn());
    EXPECT_EQ(plot->ImageShift()->PictureIndex(), 3);  // active horizontal arrow on the time kind
    plot->MenuPlotType(kMagn);
    // The tool stays on when the kind changes, but its picture follows the axis that it moves.
    EXPECT_EQ(plot->ImageShift()->PictureIndex(), 1);
    plot->ImageShift_Click();
    EXPECT_FALSE(plot->ShiftToolOn());
    EXPECT_FALSE(plot->ZoomToolOn());
    plot->MenuPlotType(kPhase);
    EXPECT_FALSE(plot->ImageZoom()->isEnabled());
    // Asks whether the box itself is hidden within the plot, which isVisible would mix up with the
    // state of the window.
    EXPECT_FALSE(plot->TextAxisLimit(0)->isVisibleTo(plot.get()));
    EXPECT_EQ(plot->ImageAxisLimit(0)->PictureIndex(), 3);
    lang.Language = 1;
    // The language was changed on a live plot; choosing a kind afterwards is what brings the new
    // tool tips in.
    plot->MenuPlotType(kMagn);
    EXPECT_EQ(plot->ImageUndoRedo(0)->toolTip(), QString::fromUtf8("撤消"));
    EXPECT_EQ(plot->ImageLinLog(0)->toolTip(), "Y Log");
}

TEST_F(PlotToolsTest, ShiftStepReadoutAndAreaZoom) {
    Show(kMagn);
    PlotPictureBox* pic = plot->Pic();
    // read-out under the pointer (no tool)
    QTest::mouseMove(pic, QPoint(pic->width() / 2, pic->height() / 2));
    ASSERT_TRUE(plot->LabelShowAxis()->isVisible());
    EXPECT_TRUE(plot->LabelShowAxis()->text().startsWith("y:0dB; x:")) << plot->LabelShowAxis()->text().toStdString();
    EXPECT_EQ(plot->LabelShowAxis()->x() + plot->LabelShowAxis()->width(), pic->x() + pic->width());

    // a shift step of 20 px down with 30 dB over the picture height
    plot->ImageShift_Click();
    // Pixels per dB at the start range, used to turn a wanted shift of 2 dB into a mouse path.
    const double k = pic->height() / 30.0;
    QTest::mousePress(pic, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(pic, QPoint(100, 100 + int(std::lround(2 * k))));
    // The move takes effect on a clock step, so this has to come before the release. Dragging down
    // by 2 dB gives -2, within the error of rounding the path to whole pixels.
    clock->Advance(10);
    QTest::mouseRelease(pic, Qt::LeftButton, {}, QPoint(100, 100 + int(std::lround(2 * k))));
    EXPECT_NEAR(plot->MagnShift(), -2, 0.05);
    EXPECT_FALSE(plot->LabelShowAxis()->isVisible());
    EXPECT_EQ(views.MagnRanges[0].YMin, -15);  // the range is not touched

    // rubber band bottom-to-top equals top-to-bottom; the shift is cleared
    plot->ImageToOriginal_Click();  // clears the shift
    plot->ImageZoom_Click();
    for (bool upwards : {false, true}) {
        SCOPED_TRACE(upwards);
        // The pass before has zoomed to about -5..10. The rows below are computed from the record,
        // so the full range must be back before they are.
        SetResultRanges();
        const int a = int(std::lround(PlotCore::YToPixel(10, views.MagnRanges[0], pic->height())));
        const int b = int(std::lround(PlotCore::YToPixel(-5, views.MagnRanges[0], pic->height())));
        QTest::mousePress(pic, Qt::LeftButton, {}, QPoint(200, upwards ? b : a));
        QTest::mouseMove(pic, QPoint(200, upwards ? a : b));
        clock->Advance(10);
        // The band shows while the button is held and must be gone after the release.
        EXPECT_TRUE(plot->LineAreaSelectVisible());
        QTest::mouseRelease(pic, Qt::LeftButton, {}, QPoint(200, upwards ? a : b));
        // Mouse rows are whole pixels, so the limits are met to a fraction of a dB and not
        // exactly.
        EXPECT_NEAR(views.MagnRanges[0].YMax, 10, 0.11);
        EXPECT_NEAR(views.MagnRanges[0].YMin, -5, 0.11);
        EXPECT_EQ(plot->MagnShift(), 0);
        EXPECT_FALSE(plot->LineAreaSelectVisible());
    }
}
