// Drag handles on the plot: the throttled drag protocol and each cursor family's reports.
#include "eqwizard/cursors/correctionpoint.h"
#include "eqwizard/cursors/markerhandle.h"
#include "eqwizard/cursors/verticaldragline.h"
#include "eqwizard/plotengine/plotpicture.h"
#include "eqwizard/plotengine/tests/plotfixture.h"
#include "platform/twips.h"

using namespace PlotTest;
using namespace PlotCore;

namespace {
// A drag runs as press, move, clock advance, release. A move by itself reports nothing; the plot
// acts on it when the manual clock advances, so every check of a moved value needs an Advance
// before it. The first test sends real mouse events, the others emit the handle's signals
// directly, with the distances in twips.
class PlotCursorsTest : public PlotFixture {
protected:
    // Builds a new plot, so signal spies and handle pointers must be taken after this call, while
    // rows and bands are filled before it. The wait matters because isVisible is false for
    // children of a window that is not shown. A fatal assertion returns from this helper only; the
    // calling test goes on.
    void Show(qint16 kind) {
        MakePlot(kind);
        AddAllCurves();
        plot->PlotEnabled(true);
        plot->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(plot.get()));
    }
    // Twips that move a handle by px pixels.
    float Tw(double px) const { return float(px / plot->pixelsPerTwipX()); }
};
}  // namespace

TEST_F(PlotCursorsTest, CutWindowDragIsThrottledToOneStepPerTick) {
    Show(kTime);
    VerticalDragLine* stop = plot->LabelDragWindow(1);
    ASSERT_TRUE(stop->isVisible());  // time trace 2 shown
    QSignalSpy spy(plot.get(), &DesignPlot::UpdateIrCutWindow);
    // The press is made at the centre of the part of the widget that takes the mouse, and the
    // moves below are offsets from that same point.
    const QPoint grab = stop->GrabRect().center();
    QTest::mousePress(stop, Qt::LeftButton, {}, grab);
    ASSERT_TRUE(plot->LabelShowAxis()->isVisible());
    for (int i = 1; i <= 3; ++i) {  // three moves within 5 ms, far to the right
        QTest::mouseMove(stop, grab + QPoint(100 * i, 0));
        clock->Advance(1);
    }
    EXPECT_EQ(spy.count(), 0);
    // The 3 ms so far were too short for a step, while 10 ms are enough in the tests below. Three
    // moves are waiting, yet they merge into one report.
    clock->Advance(30);
    ASSERT_EQ(spy.count(), 1);
    // the stop edge stops at the response's last sample, 100 ms
    EXPECT_EQ(spy.at(0).at(0).toFloat(), -0.0025f);
    // The limit is IrLastTime from the fixture, 0.1 s, which comes before the end of the time axis
    // at 0.11 s.
    EXPECT_EQ(spy.at(0).at(1).toFloat(), 0.1f);
    // The label is in milliseconds, the signal and the view state in seconds: 100 - (-2.5) =
    // 102.5.
    EXPECT_EQ(plot->LabelShowAxis()->text(), "x0=-2.5ms; x1=100ms; Lenght=102.5ms");
    EXPECT_EQ(views.IrCutStop, 0.1);
    EXPECT_EQ(views.IrCutStart, -0.0025);  // the other edge untouched
    clock->Advance(30);
    EXPECT_EQ(spy.count(), 1);  // no new move, no new step
    // Released at the position of the last move, so the second report comes from the release and
    // not from a further step.
    QTest::mouseRelease(stop, Qt::LeftButton, {}, grab + QPoint(300, 0));
    ASSERT_EQ(spy.count(), 2);  // the release reports both edges
    EXPECT_FALSE(plot->LabelShowAxis()->isVisible());
    QTest::mouseMove(stop, grab + QPoint(350, 0));
    clock->Advance(30);
    EXPECT_EQ(spy.count(), 2);  // nothing after the release

    // the start edge stops 2 ms before the reference time
    VerticalDragLine* start = plot->LabelDragWindow(0);
    const QPoint g0 = start->GrabRect().center();
    QTest::mousePress(start, Qt::LeftButton, {}, g0);
    QTest::mouseMove(start, g0 + QPoint(400, 0));
    clock->Advance(10);
    // Checked before the release, so it is the clock step that wrote the edge. The limit is
    // IrRefTime 0 minus 0.002 s.
    EXPECT_EQ(views.IrCutStart, -0.002);
    QTest::mouseRelease(start, Qt::LeftButton, {}, g0 + QPoint(400, 0));

    // Only the start of the text is compared: the stop edge now carries a fraction that depends on
    // the plot width, whereas the start edge still reads exactly -2.
    lang.Decimal = ',';  // the press reads the stop edge back from its pixel column
    QTest::mousePress(stop, Qt::LeftButton, {}, stop->GrabRect().center());
    EXPECT_TRUE(plot->LabelShowAxis()->text().startsWith("x0=-2ms; x1=100,")) << plot->LabelShowAxis()->text().toStdString();
    QTest::mouseRelease(stop, Qt::LeftButton, {}, stop->GrabRect().center());
}

TEST_F(PlotCursorsTest, CutWindowIgnoredOffTheTimePlot) {
    Show(kMagn);
    QSignalSpy spy(plot.get(), &DesignPlot::UpdateIrCutWindow);
    // Emitting the signals reaches the plot's handlers whether or not the line can be clicked on
    // this kind, so the test covers the handlers' own check of the kind, from press to release.
    emit plot->LabelDragWindow(0)->mMouseDown(1, 0, 0, 0);
    emit plot->LabelDragWindow(0)->mMouseMove(1, 0, 300, 0);
    clock->Advance(10);
    emit plot->LabelDragWindow(0)->mMouseUp(1, 0, 300, 0);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(plot->LabelShowAxis()->isVisible());
}

TEST_F(PlotCursorsTest, TargetMarkerReportsRoundedFrequencyAndGain) {
    rows.TargetPeqRows.Rows.resize(10);
    rows.TargetPeqRows.LastRow = 0;
    // The same band is given twice, as grid texts here and as numbers in TargetPeqBands below.
    // Keep the two in step.
    rows.TargetPeqRows.Rows[0] = {"1000", "0", "1", -1, -1, -1};
    rows.TargetPeqBands[0] = {true, 1000, 0, 1};
    Show(kMagn);
    plot->CursorsShown(true);
    MarkerHandle* m = plot->LabelTarget(0);
    ASSERT_TRUE(m->isVisible());
    QSignalSpy sel(plot.get(), &DesignPlot::SendPEQSelected);
    QSignalSpy peq(plot.get(), &DesignPlot::SendPEQ);
    QSignalSpy done(plot.get(), &DesignPlot::SendFocusToTargetPEQ);
    const PlotTransform& t = plot->Transform();
    const double h = m->width() / 2.0;
    // The marker stands on a whole pixel column, so the offset is measured from the rounded
    // column. Measured from the exact one, the reported frequency would be off by up to half a
    // pixel.
    const double x0 = std::round(t.FreqToX(1000, 0, t.PicWidth)), y0 = t.GainToPixelY(0);
    // The targets lie between round values on purpose: 1000.04 Hz must be reported as 1000 and
    // -3.46 dB as -3.5.
    const double dx = t.FreqToX(1000.04, 0, t.PicWidth) - x0, dy = t.GainToPixelY(-3.46) - y0;
    // Half a pixel of slack for a marker whose centre falls between two columns, plus a little for
    // floating point.
    ASSERT_NEAR(m->x() + h, x0, 0.51);
    emit m->MouseDown(1, 0, 0, 0);
    EXPECT_EQ(sel.count(), 1);
    emit m->MouseMove(1, 0, Tw(dx), Tw(dy));
    clock->Advance(10);
    ASSERT_EQ(peq.count(), 1);
    EXPECT_EQ(peq.at(0).at(0).value<qint16>(), 0);
    EXPECT_DOUBLE_EQ(peq.at(0).at(1).toDouble(), 1000.0);
    EXPECT_DOUBLE_EQ(peq.at(0).at(2).toDouble(), -3.5);
    EXPECT_EQ(plot->LabelShowAxis()->text(), "1000Hz; -3.5dB");
    // far up and right: stops at +15 dB and on the pixel of 20 kHz
    emit m->MouseMove(1, 0, Tw(5000), Tw(-5000));
    clock->Advance(10);
    // 15 dB is the top of the magnitude range set by the fixture. The 20 kHz limit lies inside the
    // axis, which runs to 22 kHz, and is read back from a pixel, hence the relative tolerance.
    EXPECT_DOUBLE_EQ(peq.last().at(2).toDouble(), 15.0);
    EXPECT_NEAR(peq.last().at(1).toDouble(), 20000, 20000 * 0.003);
    emit m->MouseUp(1, 0, 0, 0);
    EXPECT_EQ(done.count(), 1);
    EXPECT_FALSE(plot->LabelShowAxis()->isVisible());
}

TEST_F(PlotCursorsTest, CorrectionPointReportsWholeHertzAndPercent) {
    views.ShowCorrPoints = {-1, 0};
    rows.MagnCorrRows.Rows.resize(10);
    // Row 2 is filled and the rows before it stay empty, so the index in the report proves that a
    // point is tied to its row and not to its place among the visible points.
    rows.MagnCorrRows.Rows[2] = {"1000", "1/3", "50", -1, -1, 0};
    Show(kMagn);
    plot->ShowCursorAeqCorrCur();
    CorrectionPoint* p = plot->LabelCorrCur(2);
    ASSERT_TRUE(p->isVisible());
    EXPECT_FALSE(plot->LabelCorrCur(3)->isVisible());  // no values, no point
    QSignalSpy val(plot.get(), &DesignPlot::SendAeqCorrCurVal);
    const PlotTransform& t = plot->Transform();
    const double h = plot->Pic()->height();
    const double x0 = std::round(t.FreqToX(1000, 0, t.PicWidth));
    // 999.6 Hz must round to 1000 and 74.6 % to 75. The vertical offset starts from 50 %, the
    // value in the row.
    const double dx = t.FreqToX(999.6, 0, t.PicWidth) - x0;
    const double dy = PlotTransform::PercentToPixelY(74.6, h) - PlotTransform::PercentToPixelY(50, h);
    emit p->mMouseDown(1, 0, 0, 0);
    // The argument selects which set of points is asked about; this point counts as held for false
    // only.
    EXPECT_TRUE(plot->CorrPointHeld(false));
    EXPECT_FALSE(plot->CorrPointHeld(true));
    EXPECT_EQ(p->Look(), 1);
    emit p->mMouseMove(1, 0, Tw(dx), Tw(dy));
    clock->Advance(10);
    ASSERT_EQ(val.count(), 1);
    EXPECT_EQ(val.at(0).at(0).value<qint16>(), 2);
    EXPECT_DOUBLE_EQ(val.at(0).at(1).toDouble(), 1000);
    EXPECT_DOUBLE_EQ(val.at(0).at(2).toDouble(), 75);
    EXPECT_EQ(plot->LabelShowAxis()->text(), "1000Hz; 75%");
    // past the bounds: 20 Hz and 0 %
    emit p->mMouseMove(1, 0, Tw(-5000), Tw(5000));
    clock->Advance(10);
    // The lower frequency limit is reported exactly, while the percentage is read back from a
    // pixel row and gets half a percent of slack.
    EXPECT_DOUBLE_EQ(val.last().at(1).toDouble(), 20);
    EXPECT_NEAR(val.last().at(2).toDouble(), 0, 0.5);
    emit p->mMouseUp(1, 0, 0, 0);
    EXPECT_FALSE(plot->CorrPointHeld(false));
    plot->MenuPlotType(kTime);
    EXPECT_FALSE(p->isVisible());
}

TEST_F(PlotCursorsTest, SegmentSlopeFollowsTheStopHandleAndStaysWithin100) {
    rows.TargetSegRows.Rows.resize(1);
    // Start frequency, stop frequency and slope in dB per octave. From 100 to 400 Hz are two
    // octaves, so the stop handle stands 6 dB below the start.
    rows.TargetSegRows.Rows[0] = {"100", "400", "-3", -1, -1, -1};
    Show(kMagn);
    plot->SetCursorSeg(0);
    const PlotTransform& t = plot->Transform();
    MarkerHandle* stop = plot->LabelSeg(1);
    ASSERT_TRUE(stop->isVisible());
    const double h = stop->width() / 2.0;
    EXPECT_NEAR(stop->y() + h, YToPixel(-6, views.MagnRanges[0], plot->Pic()->height()),
                0.51);  // 2 oct x -3
    QSignalSpy seg(plot.get(), &DesignPlot::CursorSegChanged);
    QSignalSpy focus(plot.get(), &DesignPlot::SendFocusToGridSeg);
    // stop handle to 200 Hz and +12 dB above the start: slope 12
    const double dx = t.FreqToX(200, 0, t.PicWidth) - t.FreqToX(400, 0, t.PicWidth);
    const double dy = YToPixel(12, views.MagnRanges[0], plot->Pic()->height()) -
                      YToPixel(-6, views.MagnRanges[0], plot->Pic()->height());
    emit stop->MouseDown(1, 0, 0, 0);
    EXPECT_TRUE(plot->SegmentHeld());
    emit stop->MouseMove(1, 0, Tw(dx), Tw(dy));
    clock->Advance(10);
    // The report carries texts: argument 2 is the stop frequency, argument 3 the slope. One octave
    // from 100 to 200 Hz with a 12 dB rise gives 12.
    ASSERT_EQ(seg.count(), 1);
    EXPECT_NEAR(seg.at(0).at(3).toString().toDouble(), 12, 0.15);  // read back from pixels
    EXPECT_NEAR(seg.at(0).at(2).toString().toDouble(), 200, 1);
    // stop handle almost on the start frequency: the slope is held at 100 by moving it back
    const double dx2 = t.FreqToX(100.5, 0, t.PicWidth) - t.FreqToX(200, 0, t.PicWidth);
    // Offsets count from where the handle stands now, which is 200 Hz after the previous step.
    // Unlimited, 12 dB between 100 and 100.5 Hz would be about 1670 dB per octave; for a slope of
    // 100 the stop must stay 0.12 octaves away, near 109 Hz.
    emit stop->MouseMove(1, 0, Tw(dx2), 0);
    clock->Advance(10);
    // One step may raise more than one report here, so the last one is judged. The lower bound of
    // 50 shows that the slope was limited and not reset.
    ASSERT_GE(seg.count(), 2);
    const double slope = seg.last().at(3).toString().toDouble();
    EXPECT_LE(std::abs(slope), 100);
    EXPECT_GT(slope, 50);
    emit stop->MouseUp(1, 0, 0, 0);
    EXPECT_EQ(focus.count(), 1);
    EXPECT_EQ(focus.at(0).at(0).value<qint16>(), 0);
    EXPECT_FALSE(plot->SegmentHeld());
}

TEST_F(PlotCursorsTest, SmoothingAndRangeLines) {
    rows.SmoothMagnRows.Rows.resize(31);
    rows.SmoothMagnRows.Rows[4] = {"100", "2000", "1/3", -1, -1, -1};
    rows.SmoothMagnRows.CurrentRow = 4;
    // The first pair places the two LabelCorrMagn lines.
    rows.TextFreqMinMax = {"20", "20000", "20", "20000"};
    views.ShowCorrPoints = {-1, 0};
    Show(kMagn);
    plot->SetFocusCorrMagn();
    plot->SetFocusSmoothMagn(4);
    VerticalDragLine* lo = plot->LabelSmooth(0);
    ASSERT_TRUE(lo->isVisible());
    QSignalSpy smooth(plot.get(), &DesignPlot::SendSmoothVal);
    QSignalSpy gridFocus(plot.get(), &DesignPlot::SendFocusToGridSmoothMagn);
    emit lo->mMouseDown(1, 0, 0, 0);
    // the lines stand on whole pixels, so the edges read back within a pixel's width
    const QStringList edges = plot->LabelShowAxis()->text().split("Hz; ");
    ASSERT_EQ(edges.size(), 2);
    EXPECT_NEAR(edges[0].toDouble(), 100, 1);
    // Splitting "100Hz; 2000Hz" at "Hz; " leaves the unit on the second part only, so it is
    // removed before the conversion.
    EXPECT_NEAR(QString(edges[1]).remove("Hz").toDouble(), 2000, 2000 * 0.004);
    EXPECT_EQ(smooth.count(), 0);
    emit lo->mMouseMove(1, 0, Tw(2000), 0);  // past the upper line
    clock->Advance(10);
    ASSERT_EQ(smooth.count(), 1);
    EXPECT_EQ(smooth.at(0).at(0).value<qint16>(), 0);
    // The arguments are the line's index, the lower edge and the upper edge. A lower line pushed
    // past the upper one stops on it, so both edges are equal and never swap.
    EXPECT_DOUBLE_EQ(smooth.at(0).at(1).toDouble(), smooth.at(0).at(2).toDouble());
    emit lo->mMouseUp(1, 0, 0, 0);
    ASSERT_EQ(gridFocus.count(), 1);
    EXPECT_EQ(gridFocus.at(0).at(0).value<qint16>(), 4);

    // the correction range stays within 20 Hz .. 20 kHz; releasing a magnitude line raises nothing
    VerticalDragLine* cl = plot->LabelCorrMagn(0);
    ASSERT_TRUE(cl->isVisible());
    QSignalSpy corr(plot.get(), &DesignPlot::SendCorrMagnVal);
    emit cl->mMouseDown(1, 0, 0, 0);
    emit cl->mMouseMove(1, 0, Tw(-3000), 0);
    clock->Advance(10);
    ASSERT_EQ(corr.count(), 1);
    // The limit is 20 Hz although the axis starts at 10 Hz.
    EXPECT_DOUBLE_EQ(corr.at(0).at(1).toDouble(), 20);
    emit cl->mMouseUp(1, 0, 0, 0);

    plot->MenuPlotType(kPhase);
    QSignalSpy phaseRange(plot.get(), &DesignPlot::SendCorrPhaseVal);
    QSignalSpy phaseEnd(plot.get(), &DesignPlot::SendFocusToCorrPhase);
    // The first flag belongs to the magnitude controls, the second to the phase ones. They are
    // swapped before the kind changes, so kUnwrap is entered with the phase controls on.
    views.ShowCorrPoints = {0, -1};
    plot->MenuPlotType(kUnwrap);
    VerticalDragLine* pl = plot->LabelCorrPhase(1);
    emit pl->mMouseDown(1, 0, 0, 0);
    emit pl->mMouseMove(1, 0, Tw(-100), 0);
    clock->Advance(10);
    emit pl->mMouseUp(1, 0, 0, 0);
    // Counted after the release: the release does not repeat the range, it raises the focus signal
    // instead. The 0 in that signal is not the line's index, which is 1.
    ASSERT_EQ(phaseRange.count(), 1);
    EXPECT_EQ(phaseRange.at(0).at(0).value<qint16>(), 1);
    ASSERT_EQ(phaseEnd.count(), 1);
    EXPECT_EQ(phaseEnd.at(0).at(0).value<qint16>(), 0);
}

// A new plot size or a switch to the linear scale keeps every line on its frequency: those
// placed from their rows and one the user dragged; a press on a line afterwards reads the same
// edges as before.
TEST_F(PlotCursorsTest, LinesKeepTheirFrequenciesThroughAResizeAndALinearScale) {
    rows.SmoothMagnRows.Rows.resize(31);
    rows.SmoothMagnRows.Rows[0] = {"100", "2000", "1/3", -1, -1, -1};
    rows.SmoothMagnRows.CurrentRow = 0;
    rows.TextFreqMinMax = {"300", "8000", "20", "20000"};
    views.ShowCorrPoints = {-1, 0};
    Show(kMagn);
    plot->SetFocusCorrMagn();
    plot->SetFocusSmoothMagn(0);
    VerticalDragLine* dragged = plot->LabelSmooth(1);
    emit dragged->mMouseDown(1, 0, 0, 0);
    emit dragged->mMouseMove(1, 0, Tw(40), 0);
    clock->Advance(10);
    emit dragged->mMouseUp(1, 0, 0, 0);
    // The column its line stands on (a control at an end of the axis is held inside the picture).
    const auto centre = [](VerticalDragLine* l) { return double(l->x() + l->LineX()); };
    // Scale and width are read at each call, so the expected column follows every resize and scale
    // change.
    const auto x = [&](double f) {
        return plot->Transform().FreqToX(f, plot->LinLog(kMagn), plot->Pic()->width());
    };
    // Read back from the column, on the logarithmic scale the plot starts with. The check below
    // proves that the drag really left the row's 2000 Hz.
    const double draggedFreq = plot->Transform().XToFreq(centre(dragged), 0, plot->Pic()->width());
    ASSERT_GT(draggedFreq, 2500);
    // Presses and releases without a move. The text is taken before the release, which hides the
    // label.
    const auto pressed = [&](VerticalDragLine* l) {
        emit l->mMouseDown(1, 0, 0, 0);
        const QString text = plot->LabelShowAxis()->text();
        emit l->mMouseUp(1, 0, 0, 0);
        return text;
    };
    const QString smoothEdges = pressed(dragged);
    const QString corrEdges = pressed(plot->LabelCorrMagn(0));

    struct Step {
        const char* name;
        std::function<void()> take;
    };
    const Step steps[] = {
        {"wider", [&] { plot->resize(plot->width() + 200, plot->height()); }},
        {"linear", [&] { plot->ImageLinLog_Click(1); }},
    };
    // The steps add up: the linear scale is tested on the plot already made wider.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.take();
        struct Case {
            VerticalDragLine* line;
            double freq;
        };
        const Case cases[] = {{plot->LabelSmooth(0), 100},
                              {dragged, draggedFreq},
                              {plot->LabelCorrMagn(0), 300},
                              {plot->LabelCorrMagn(1), 8000}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.freq);
            EXPECT_NEAR(centre(c.line), x(c.freq), 1.0);
        }
        // The texts must match exactly. An edge read anew from its column could differ by up to a
        // pixel's worth of hertz, so the press has to use the remembered frequency.
        EXPECT_EQ(pressed(dragged), smoothEdges);
        EXPECT_EQ(pressed(plot->LabelCorrMagn(0)), corrEdges);
    }
    // A drag step after the switch moves the edge by what the pointer moved on the new scale.
    QSignalSpy smooth(plot.get(), &DesignPlot::SendSmoothVal);
    emit dragged->mMouseDown(1, 0, 0, 0);
    emit dragged->mMouseMove(1, 0, Tw(10), 0);
    clock->Advance(10);
    emit dragged->mMouseUp(1, 0, 0, 0);
    ASSERT_EQ(smooth.count(), 1);
    // On the linear scale a pixel spans the same number of hertz everywhere, so the first one
    // serves for all. Ten pixels of drag must add ten such spans, with two allowed for rounding.
    const double perPixel = plot->Transform().XToFreq(1, 1, plot->Pic()->width()) -
                            plot->Transform().XToFreq(0, 1, plot->Pic()->width());
    EXPECT_NEAR(smooth.at(0).at(2).toDouble(), draggedFreq + 10 * perPixel, 2 * perPixel);
}
