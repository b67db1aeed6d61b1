// The design plots' drag handles in the running tool: each shows on its plot for the row the
// user selected, at that row's values; dragging it changes the row and the engine computes once.
// The IR cut window's stop edge dragged on the time plot becomes the window the panel shows, the
// engine uses and the plot draws. A correction band's width comes from the menu of its cell. The
// Target trace draws every target edit, the first one typed before the first result included.
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <cmath>
#include <functional>

#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/cursors/correctionpoint.h"
#include "eqwizard/cursors/markerhandle.h"
#include "eqwizard/cursors/verticaldragline.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotimages.h"
#include "eqwizard/plotengine/plotpicture.h"
#include "eqwizard/plotengine/plotraster.h"
#include "eqwizard/plotengine/traceselector.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/numtext.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/engine/aeqresponse.h"
#include "platform/audio/simulatedinterface.h"
#include "platform/color.h"
#include "platform/twips.h"

namespace {

using namespace ToolTest;

constexpr int kTime = 0, kMagn = 1;
constexpr int kTargetTrace = 4, kPostEqTrace = 7;

double Number(const QString& text) { return ParseNumberText(text, QChar('.')).value_or(NAN); }

// The centre of a handle in its plot's picture; lines stand for the frequency at their middle.
QPointF Centre(QWidget* handle) {
    return QPointF(handle->x() + handle->width() / 2, handle->y() + handle->height() / 2);
}

class DesignHandlesTest : public ToolFolderTest {
protected:
    // Starts the tool on the design page with every design panel open, after its first result.
    WizardWindow* Start() {
        tool = StartTool();
        WizardWindow* w = tool->Wizard();
        if (!w || !w->PageDesign) return nullptr;
        EXPECT_TRUE(Exposed(w));
        EXPECT_TRUE(OpenDesignPanels(w));
        EXPECT_TRUE(Settled(w));
        return w;
    }
    // The engine is idle and its last result is drawn.
    testing::AssertionResult Settled(WizardWindow* w) {
        if (QTest::qWaitFor(
                [&] {
                    return !tool->Engine()->Busy() && w->Intake.PlotRefreshes > 0 &&
                           !w->Intake.TimerPlot.isActive();
                },
                60000))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the engine's result did not arrive";
    }
    // Ticks trace of the plot's legend, as a user clicks its tick box.
    static testing::AssertionResult TickTrace(DesignPlot* plot, int trace) {
        TraceSelector* legend = plot->TraceLegend();
        const QPoint tick(Platform::TwipsToPx(60 + 1700),
                          Platform::TwipsToPx(legend->RowTopTwips(trace) + 120));
        return UserDriver::Click(legend, tick);
    }
    // Holds handle at grab (its own pixels), moves the pointer by `by` over the plot's picture,
    // waits for the drag step to move the handle and lets go there.
    static testing::AssertionResult DragHandle(DesignPlot* plot, QWidget* handle, QPoint grab,
                                               QPoint by) {
        auto r = UserDriver::Press(handle, grab);
        if (!r) return r << " (press)";
        const QPoint from = handle->pos();
        r = UserDriver::Hover(plot->Pic(), handle->mapTo(plot->Pic(), grab) + by);
        if (!r) return r << " (move)";
        if (!QTest::qWaitFor([&] { return handle->pos() != from; }, 2000))
            return testing::AssertionFailure() << "the handle did not follow the pointer";
        return UserDriver::Release(handle, grab);
    }
    // A picture of the window for a person to look at, when REVIEW_DIR is set.
    static void Keep(WizardWindow* w, const QString& name) {
        const QString dir = QString::fromLocal8Bit(qgetenv("REVIEW_DIR"));
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

    std::unique_ptr<EqWizardApp> tool;
};

// The level the traces drawn on a magnitude plot show for trace at frequency f: the topmost
// pixel of the trace's colour in that column of the plot's scene (without the handles over it),
// read back on the plot's scale; NaN when none is drawn there.
double DrawnLevel(DesignPlot* plot, int trace, double f) {
    QImage img(plot->Pic()->size(), QImage::Format_RGB32);
    {
        QPainter painter(&img);
        plot->RenderPicture(painter);
    }
    const auto& t = plot->Transform();
    const int x = int(std::lround(t.FreqToX(f, 0, plot->Pic()->width())));
    const quint32 c = plot->Traces().Kind(kMagn).Colors[std::size_t(trace)].Color;
    const QRgb wide = Platform::ColorFromVb(c).rgb(),
               thin = Platform::ColorFromVb(DarkenColor(c)).rgb();
    for (int y = 0; y < img.height(); ++y) {
        const QRgb p = img.pixel(x, y);
        if (qRgb(qRed(p), qGreen(p), qBlue(p)) == qRgb(qRed(wide), qGreen(wide), qBlue(wide)) ||
            qRgb(qRed(p), qGreen(p), qBlue(p)) == qRgb(qRed(thin), qGreen(thin), qBlue(thin)))
            return t.YToValue(y) - t.LabelOffsetY;
    }
    return NAN;
}

// The user types a target band while the first result is still being computed, shows the
// Target trace alone and then edits the band's gain: the trace draws the bell of each edit.
TEST_F(DesignHandlesTest, TargetTraceDrawsEveryTargetEdit) {
    tool = StartTool();
    WizardWindow* w = tool->Wizard();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Exposed(w));
    DesignPage& d = *w->PageDesign;
    ASSERT_TRUE(OpenPanel(w, 2, 3));
    ASSERT_EQ(w->Intake.PlotRefreshes, 0);  // no result drawn yet
    ASSERT_TRUE(TypeRow(w, d.Peq.GridEQTarget, 0, {"1000", "6", "2"}));
    ASSERT_TRUE(Settled(w));
    DesignPlot* magn = w->DesignPlots[kMagn];
    ASSERT_EQ(magn->PlotTypeIndex(), kMagn);
    // Shown by default: 3 "IR-CS" and 9 "IR-CS Equalized", which lie over the target.
    for (int trace : {kTargetTrace, 3, 9}) ASSERT_TRUE(TickTrace(magn, trace)) << trace;
    const double dbPerPx = 1 / magn->Transform().PxPerUnitY;
    EXPECT_NEAR(DrawnLevel(magn, kTargetTrace, 1000), 6, 2 * dbPerPx);
    EXPECT_NEAR(DrawnLevel(magn, kTargetTrace, 100), 0, 2 * dbPerPx);

    ASSERT_TRUE(TypeRow(w, d.Peq.GridEQTarget, 0, {nullptr, "-4", nullptr}));
    ASSERT_TRUE(Settled(w));
    EXPECT_NEAR(DrawnLevel(magn, kTargetTrace, 1000), -4, 2 * dbPerPx);
}

// Each handle family: what the user does so the handle shows, where it then stands, and what a
// drag of it changes.
TEST_F(DesignHandlesTest, EachHandleShowsForItsRowAndItsDragChangesTheRowOnce) {
    WizardWindow* w = Start();
    ASSERT_NE(w, nullptr);
    DesignPage& d = *w->PageDesign;
    DesignPlot* magn = w->DesignPlots[kMagn];
    ASSERT_EQ(magn->PlotTypeIndex(), kMagn);
    const Platform::AeqEngine& engine = *tool->Engine();
    const Platform::AeqInputs& in = engine.Inputs();
    const auto& t = magn->Transform();
    const double width = magn->Pic()->width(), height = magn->Pic()->height();
    const auto x = [&](double f) { return t.FreqToX(f, 0, width); };
    // The level of a picture row on the magnitude scale, relative to the target's offset.
    const auto level = [&](double py) { return t.YToValue(py) - t.LabelOffsetY; };
    const auto row = [](const GridRows& r, int i) { return r.Rows[std::size_t(i)]; };

    struct Case {
        const char* name;
        std::function<void()> select;  // the user's steps that make the handle show
        std::function<QWidget*()> handle;
        std::function<QPointF()> at;    // where it then shows (centre in the picture)
        QPoint by;                      // the drag
        std::function<void(QPointF)> changed;  // checks after the drag, given the new centre
    };
    const Case cases[] = {
        {"target PEQ marker",
         [&] {
             ASSERT_TRUE(UserDriver::Reachable(d.Peq.GridEQTarget->Cell(0, 1)));
             ASSERT_TRUE(TickTrace(magn, kTargetTrace));
             ASSERT_TRUE(TypeRow(w, d.Peq.GridEQTarget, 0, {"1000", "-6", "2"}));
         },
         [&] { return static_cast<QWidget*>(magn->LabelTarget(0)); },
         [&] { return QPointF(x(1000), t.GainToPixelY(-6)); }, QPoint(40, -20),
         [&](QPointF c) {
             const GridRow r = row(d.Rows.TargetPeqRows, 0);
             EXPECT_NEAR(x(Number(r.Col1)), c.x(), 1.0);
             EXPECT_NEAR(t.GainToPixelY(Number(r.Col2)), c.y(), 1.0);
             EXPECT_EQ(r.Col3, "2");
             EXPECT_EQ(magn->LabelTarget(0)->FillColor(), w->PlotState.TraceColors[8]);
             EXPECT_TRUE(magn->FrameScaleInternal()->isVisible());  // the EQ scale of the markers
             EXPECT_NEAR(in.target.Bands()[0]->Frequency, Number(r.Col1), 0.6);
             EXPECT_NEAR(in.target.Bands()[0]->Gain, Number(r.Col2), 0.06);
         }},
        {"post-EQ marker",
         [&] {
             ASSERT_TRUE(UserDriver::Reachable(d.Peq.GridEQpostTarget->Cell(0, 1)));
             ASSERT_TRUE(TickTrace(magn, kPostEqTrace));
             ASSERT_TRUE(TypeRow(w, d.Peq.GridEQpostTarget, 0, {"300", "4", "1"}));
         },
         [&] { return static_cast<QWidget*>(magn->LabelTargetPost(0)); },
         [&] { return QPointF(x(300), t.GainToPixelY(4)); },
         QPoint(0, 25),  // straight down: the frequency stays
         [&](QPointF c) {
             const GridRow r = row(d.Rows.PostEqRows, 0);
             EXPECT_EQ(r.Col1, "300");
             EXPECT_NEAR(t.GainToPixelY(Number(r.Col2)), c.y(), 1.0);
             EXPECT_EQ(magn->LabelTargetPost(0)->FillColor(), w->PlotState.TraceColors[9]);
             EXPECT_NEAR(in.postEq.Bands()[0]->Frequency, Number(r.Col1), 0.6);
         }},
        {"segment stop handle",
         [&] {
             ASSERT_TRUE(TypeRow(w, d.Target.GridTargetSeg, 0, {"1000", "4000", "-3"}));
         },
         [&] { return static_cast<QWidget*>(magn->LabelSeg(1)); },
         // two octaves at -3 dB per octave: -6 dB
         [&] { return QPointF(x(4000), t.ValueToY(t.LabelOffsetY - 6)); }, QPoint(30, -12),
         [&](QPointF c) {
             const GridRow r = row(d.Rows.TargetSegRows, 0);
             EXPECT_EQ(r.Col1, "1000");  // the start handle was not in hand
             EXPECT_NEAR(x(Number(r.Col2)), c.x(), 1.0);
             const double start = level(Centre(magn->LabelSeg(0)).y());
             const double slope = (level(c.y()) - start) / std::log2(Number(r.Col2) / 1000);
             EXPECT_NEAR(Number(r.Col3), slope, 0.11);
             ASSERT_EQ(in.target.SegStops().size(), 1u);
             EXPECT_EQ(in.target.SegStops()[0], Number(r.Col2));
             EXPECT_EQ(in.target.SegSlopes()[0], Number(r.Col3));
         }},
        {"smoothing start edge",
         [&] {
             ASSERT_TRUE(TypeRow(w, d.Smoothing.GridSmoothMagn, 0, {"100", "2000", nullptr}));
         },
         [&] { return static_cast<QWidget*>(magn->LabelSmooth(0)); },
         [&] { return QPointF(x(100), height / 2); }, QPoint(35, 0),
         [&](QPointF c) {
             const GridRow r = row(d.Rows.SmoothMagnRows, 0);
             EXPECT_NEAR(x(Number(r.Col1)), c.x(), 1.0);
             EXPECT_EQ(r.Col2, "2000");
             ASSERT_EQ(in.smoothMagn.BandStart().size(), 1u);
             EXPECT_EQ(in.smoothMagn.BandStart()[0], Number(r.Col1));
         }},
        {"correction range low line",
         [&] { ASSERT_TRUE(UserDriver::Click(w->Controls.LabelShow[0])); },
         [&] { return static_cast<QWidget*>(magn->LabelCorrMagn(0)); },
         [&] { return QPointF(x(Number(d.Ranges.TextFreqMinMax[0]->text())), height / 2); }, QPoint(45, 0),
         [&](QPointF c) {
             const double low = Number(d.Ranges.TextFreqMinMax[0]->text());
             EXPECT_NEAR(x(low), c.x(), 1.0);
             EXPECT_FALSE(in.magnCorr.AutoRange);
             EXPECT_EQ(in.magnCorr.MinFreq, low);
         }},
        {"correction range high line beside the legend",
         [&] {
             ASSERT_TRUE(UserDriver::Type(d.Ranges.TextFreqMinMax[1], "15000"));
             ASSERT_TRUE(Settled(w));
             // The legend lies where the line's grab arrow stands.
             VerticalDragLine* high = magn->LabelCorrMagn(1);
             ASSERT_TRUE(magn->TraceLegend()->isVisible());
             ASSERT_TRUE(magn->TraceLegend()->geometry().intersects(
                 high->GrabRect().translated(high->pos())));
         },
         [&] { return static_cast<QWidget*>(magn->LabelCorrMagn(1)); },
         [&] { return QPointF(x(15000), height / 2); }, QPoint(-110, 0),  // off the legend
         [&](QPointF c) {
             const double high = Number(d.Ranges.TextFreqMinMax[1]->text());
             EXPECT_LT(high, 15000);
             EXPECT_NEAR(x(high), c.x(), 1.0);
             EXPECT_FALSE(in.magnCorr.AutoRange);
             EXPECT_EQ(in.magnCorr.MaxFreq, high);
         }},
        {"correction point", [&] { ASSERT_TRUE(UserDriver::Click(d.CorrBands.GridAEQMagn->Cell(0, 1))); },
         [&] { return static_cast<QWidget*>(magn->LabelCorrCur(0)); },
         [&] { return QPointF(x(1000), PlotCore::PlotTransform::PercentToPixelY(100, height)); },
         QPoint(0, 20),  // straight down: the frequency stays
         [&](QPointF c) {
             const GridRow r = row(d.Rows.MagnCorrRows, 0);
             EXPECT_EQ(r.Col1, "1000");
             EXPECT_NEAR(PlotCore::PlotTransform::PercentToPixelY(Number(r.Col3), height), c.y(), 1.0);
             EXPECT_EQ(magn->LabelCorrCur(0)->Look(), 1);
             ASSERT_FALSE(in.magnCorr.Bands().empty());
             EXPECT_NEAR(in.magnCorr.Bands()[0]->Frequency, Number(r.Col1), 0.6);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.select();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Settled(w));
        QWidget* h = c.handle();
        // The handle shows where its row puts it (the picture's pixels, rounded).
        ASSERT_TRUE(UserDriver::Reachable(h));
        const QPointF at = c.at();
        EXPECT_NEAR(Centre(h).x(), at.x(), 1.0);
        if (!qobject_cast<VerticalDragLine*>(h)) {
            EXPECT_NEAR(Centre(h).y(), at.y(), 1.0);
        }
        Keep(w, QStringLiteral("designhandle-%1").arg(QString::fromLatin1(c.name).replace(' ', '-')));

        const quint64 generation = engine.Generation();
        const QRect grab = qobject_cast<VerticalDragLine*>(h)
                               ? qobject_cast<VerticalDragLine*>(h)->GrabRect()
                               : h->rect();
        ASSERT_TRUE(DragHandle(magn, h, grab.center(), c.by));
        const QPointF moved = Centre(h);
        EXPECT_NEAR(moved.x(), at.x() + c.by.x(), 1.0);
        EXPECT_EQ(engine.Generation(), generation + 1);
        c.changed(moved);
        ASSERT_TRUE(Settled(w));
        // After the engine's result the handle still stands where it was let go.
        EXPECT_TRUE(UserDriver::Reachable(h));
        EXPECT_NEAR(Centre(h).x(), moved.x(), 1.0);
    }
}

// The corrected response follows a correction point while the pointer drags it: with the
// pointer moving every 16 ms (a 60 Hz mouse) and never resting, the plot draws new corrected
// curves before the button is let go.
TEST_F(DesignHandlesTest, CorrectedCurveFollowsAPointDragBeforeRelease) {
    WizardWindow* w = Start();
    ASSERT_NE(w, nullptr);
    DesignPage& d = *w->PageDesign;
    DesignPlot* magn = w->DesignPlots[kMagn];
    // The simulated loudspeaker's measurement, imported as a user does.
    std::vector<double> f, db, deg;
    ASSERT_TRUE(Platform::Aeq::SamplesToResponse(Platform::SyntheticLoudspeaker(), f, db, deg));
    ASSERT_TRUE(ImportResponse(w, home.filePath("IR"), QStringLiteral("Speaker"), f, db, deg));
    ASSERT_TRUE(OpenDesignPanels(w));
    ASSERT_TRUE(UserDriver::Click(w->Controls.LabelShow[0]));
    // A band on the loudspeaker's rise around 2 kHz, where the correction cuts.
    ASSERT_TRUE(TypeRow(w, d.CorrBands.GridAEQMagn, 0, {"2000", nullptr, "100"}));
    ASSERT_TRUE(UserDriver::Click(d.CorrBands.GridAEQMagn->Cell(0, 1)));
    ASSERT_TRUE(Settled(w));
    CorrectionPoint* point = magn->LabelCorrCur(0);
    ASSERT_TRUE(UserDriver::Reachable(point));
    const std::vector<double> before = w->PlotState.AeqResultCurves.MagnIrcsEq;
    const int refreshes = w->Intake.PlotRefreshes;
    const quint64 generation = tool->Engine()->Generation();
    const QPoint grab = point->rect().center();
    const QPoint from = point->mapTo(magn->Pic(), grab);
    ASSERT_TRUE(UserDriver::Press(point, grab));
    bool drawn = false;
    for (int move = 1; move <= 600 && !drawn; ++move) {
        // Down and back up, 3 to 30 pixels below the grab: the amount changes with every move.
        ASSERT_TRUE(UserDriver::Hover(magn->Pic(), from + QPoint(0, 3 + (move % 10) * 3)));
        QTest::qWait(16);
        drawn = w->Intake.PlotRefreshes > refreshes &&
                w->PlotState.AeqResultCurves.MagnIrcsEq != before;
    }
    EXPECT_TRUE(drawn);
    EXPECT_GT(tool->Engine()->Generation(), generation + 1);  // the engine was asked on the way
    Keep(w, QStringLiteral("designhandle-corrected-curve-during-drag"));
    ASSERT_TRUE(UserDriver::Release(point, grab));
    ASSERT_TRUE(Settled(w));
    const double amount = Number(d.Rows.MagnCorrRows.Rows[0].Col3);
    EXPECT_LT(amount, 100);
    ASSERT_FALSE(tool->Engine()->Inputs().magnCorr.Bands().empty());
    EXPECT_NEAR(tool->Engine()->Inputs().magnCorr.Bands()[0]->Amount * 100, amount, 0.6);
}

// A correction band's width is chosen from the menu its cell opens; the menu stays open after
// the click until an item is chosen, and the choice reaches the engine once.
TEST_F(DesignHandlesTest, ACorrectionBandsWidthIsChosenFromTheMenuOfItsCell) {
    WizardWindow* w = Start();
    ASSERT_NE(w, nullptr);
    DesignPage& d = *w->PageDesign;
    GridTab* grid = d.CorrBands.GridAEQMagn;
    ASSERT_TRUE(UserDriver::Reachable(grid->Cell(0, 2)));
    const QString wanted = grid->CellText(0, 2) == "1/2" ? "1/6" : "1/2";
    const quint64 generation = tool->Engine()->Generation();
    QStringList offered;
    UserDriver::WhenPopup([&](QWidget* popup) {
        if (auto* menu = qobject_cast<QMenu*>(popup))
            for (QAction* a : menu->actions()) offered << a->text();
        EXPECT_TRUE(UserDriver::ChooseMenuItem(wanted + " Oct"));
    });
    ASSERT_TRUE(UserDriver::Click(grid->Cell(0, 2)));
    EXPECT_EQ(offered, QStringList({"1 Oct", "1/2 Oct", "1/3 Oct", "1/6 Oct"}));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(grid->CellText(0, 2), wanted);
    EXPECT_EQ(d.Rows.MagnCorrRows.Rows[0].Col2, wanted);
    ASSERT_TRUE(Settled(w));
    EXPECT_EQ(tool->Engine()->Generation(), generation + 1);
}

// Band rows kept from the last run offer their markers from the start: selecting a kept row
// shows its marker without any edit first.
TEST_F(DesignHandlesTest, KeptBandRowsShowTheirMarkersAtTheNextStart) {
    {
        WizardWindow* w = Start();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(TypeRow(w, w->PageDesign->Peq.GridEQTarget, 0, {"500", "3", "1"}));
        ASSERT_TRUE(TypeRow(w, w->PageDesign->Peq.GridEQpostTarget, 0, {"2000", "-4", "1"}));
        ASSERT_TRUE(Settled(w));
        w->close();
        tool.reset();
    }
    WizardWindow* w = Start();
    ASSERT_NE(w, nullptr);
    DesignPage& d = *w->PageDesign;
    DesignPlot* magn = w->DesignPlots[kMagn];
    const auto& t = magn->Transform();
    const double width = magn->Pic()->width();
    struct Case {
        const char* name;
        int trace;
        GridTab* grid;
        MarkerHandle* marker;
        double freq, gain;
    };
    const Case cases[] = {{"target", kTargetTrace, d.Peq.GridEQTarget, magn->LabelTarget(0), 500, 3},
                          {"post EQ", kPostEqTrace, d.Peq.GridEQpostTarget, magn->LabelTargetPost(0), 2000, -4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(UserDriver::Reachable(c.grid->Cell(0, 1)));
        ASSERT_TRUE(TickTrace(magn, c.trace));
        EXPECT_FALSE(c.marker->isVisible());  // no row selected yet
        ASSERT_TRUE(UserDriver::Click(c.grid->Cell(0, 1)));
        ASSERT_NE(magn->Traces().Kind(kMagn).Table[std::size_t(c.trace)].Shown, 0);
        ASSERT_TRUE(UserDriver::Reachable(c.marker));
        EXPECT_NEAR(Centre(c.marker).x(), t.FreqToX(c.freq, 0, width), 1.0);
        EXPECT_NEAR(Centre(c.marker).y(), t.GainToPixelY(c.gain), 1.0);
    }
}

// The stop edge of the cut window dragged from 100 to 75 ms on a time axis of four pixels per
// millisecond: the panel, the engine and the plot all take the window.
TEST_F(DesignHandlesTest, DraggedCutWindowIsTheWindowInUse) {
    WizardWindow* w = Start();
    ASSERT_NE(w, nullptr);
    DesignPage& d = *w->PageDesign;
    DesignPlot* time = w->DesignPlots[kTime];
    ASSERT_EQ(time->PlotTypeIndex(), kTime);
    const Platform::AeqEngine& engine = *tool->Engine();
    ASSERT_EQ(d.IrCut.TextIrCutWin[1]->text(), "100");
    const QString start = d.IrCut.TextIrCutWin[0]->text();

    // The user types the axis limits: -50 ms, and the width of the picture at 4 px per ms.
    const double width = time->Pic()->width();
    ASSERT_TRUE(UserDriver::Type(time->TextAxisLimit(0), QStringLiteral("-50")));
    ASSERT_TRUE(UserDriver::Type(time->TextAxisLimit(1), NumberText(-50 + width / 4, QChar('.'))));
    const auto& r = w->PlotState.TimeRanges[0];
    ASSERT_DOUBLE_EQ(r.XMin, -0.05);
    const auto px = [&](double s) {
        return PlotCore::PlotTransform::TimeToX(s, r.XMin, r.XMax, time->TimeShift(), width);
    };
    VerticalDragLine* stop = time->LabelDragWindow(1);
    ASSERT_TRUE(UserDriver::Reachable(stop, stop->GrabRect().center()));
    EXPECT_NEAR(Centre(stop).x(), px(0.1), 0.5);

    const quint64 generation = engine.Generation();
    ASSERT_TRUE(DragHandle(time, stop, stop->GrabRect().center(), QPoint(-100, 0)));
    EXPECT_EQ(d.IrCut.TextIrCutWin[1]->text(), "75");
    EXPECT_EQ(d.IrCut.TextIrCutWin[0]->text(), start);
    EXPECT_EQ(d.IrCut.LabelIrCutWin->text(), NumberText(75 - Number(start), QChar('.')));
    EXPECT_EQ(engine.Generation(), generation + 1);
    const Platform::IrCutParam& cut = engine.Inputs().irCut;
    EXPECT_FALSE(cut.AutoWindow);
    EXPECT_NEAR(cut.Stop0, 0.075, 1e-7);
    EXPECT_NEAR(cut.Start0, Number(start) / 1000, 1e-7);

    ASSERT_TRUE(Settled(w));
    EXPECT_EQ(d.IrCut.TextIrCutWin[1]->text(), "75");
    // The plot draws the window in use: its edge and the end of the window trace at 75 ms.
    EXPECT_NEAR(w->PlotState.IrCutStop, 0.075, 1e-7);
    EXPECT_NEAR(Centre(stop).x(), px(0.075), 0.5);
    ASSERT_FALSE(w->PlotState.AeqResultCurves.WinTime.empty());
    EXPECT_NEAR(w->PlotState.AeqResultCurves.WinTime.back(), 0.075, 1.0 / 48000);
    Keep(w, QStringLiteral("designhandle-cut-window"));
}

// An edge of the cut window at an end of the time axis: its handle stays inside the picture
// with its line on the edge, so the user grabs it whole and drags the window inwards.
TEST_F(DesignHandlesTest, CutWindowEdgeAtAnAxisEndIsGrabbedWhole) {
    WizardWindow* w = Start();
    ASSERT_NE(w, nullptr);
    DesignPage& d = *w->PageDesign;
    DesignPlot* time = w->DesignPlots[kTime];
    ASSERT_EQ(time->PlotTypeIndex(), kTime);
    const double start = Number(d.IrCut.TextIrCutWin[0]->text());
    const double stop = Number(d.IrCut.TextIrCutWin[1]->text());
    ASSERT_LT(start, stop);
    const int width = time->Pic()->width();
    struct Case {
        const char* name;
        int edge;
        double axisMin, axisMax;  // ms, typed into the axis boxes
        int column;               // where the edge stands in the picture
        int by;                   // the drag, inwards
    };
    const Case cases[] = {{"stop edge at the right end", 1, stop - 40, stop, width, -60},
                          {"start edge at the left end", 0, start, start + 4, 0, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(UserDriver::Type(time->TextAxisLimit(0), NumberText(c.axisMin, QChar('.'))));
        ASSERT_TRUE(UserDriver::Type(time->TextAxisLimit(1), NumberText(c.axisMax, QChar('.'))));
        VerticalDragLine* edge = time->LabelDragWindow(c.edge);
        ASSERT_TRUE(edge->isVisible());
        EXPECT_TRUE(time->Pic()->rect().contains(edge->geometry()))
            << UserDriver::Describe(edge).toStdString();
        EXPECT_NEAR(edge->x() + edge->LineX(), c.column, 1);
        for (const QPoint corner : {edge->GrabRect().topLeft(), edge->GrabRect().bottomRight()})
            EXPECT_TRUE(UserDriver::Reachable(edge, corner));
        QLineEdit* box = d.IrCut.TextIrCutWin[std::size_t(c.edge)];
        const QString before = box->text();
        ASSERT_TRUE(DragHandle(time, edge, edge->GrabRect().center(), QPoint(c.by, 0)));
        EXPECT_NE(box->text(), before);
        // The edge followed the pointer: moved by the drag's pixels on this axis.
        const double msPerPx = (c.axisMax - c.axisMin) / width;
        EXPECT_NEAR(Number(box->text()), Number(before) + c.by * msPerPx, 1.5 * msPerPx);
        EXPECT_TRUE(time->Pic()->rect().contains(edge->geometry()));
        EXPECT_NEAR(edge->x() + edge->LineX(),
                    PlotCore::PlotTransform::TimeToX(
                        Number(box->text()) / 1000, w->PlotState.TimeRanges[0].XMin,
                        w->PlotState.TimeRanges[0].XMax, time->TimeShift(), width),
                    1);
        ASSERT_TRUE(Settled(w));
    }
    Keep(w, QStringLiteral("designhandle-cut-window-ends"));
}

// The frequency lines at an end of the magnitude axis (10 Hz to 22 kHz): each control stays
// inside the picture and above the legend with its line on its frequency, is grabbed whole and
// follows the pointer inwards.
TEST_F(DesignHandlesTest, FrequencyLinesAtAnAxisEndAreGrabbedWhole) {
    WizardWindow* w = Start();
    ASSERT_NE(w, nullptr);
    DesignPage& d = *w->PageDesign;
    DesignPlot* magn = w->DesignPlots[kMagn];
    ASSERT_EQ(magn->PlotTypeIndex(), kMagn);
    const auto& t = magn->Transform();
    const int width = magn->Pic()->width();
    const auto column = [&](double f) { return t.FreqToX(f, magn->LinLog(kMagn), width); };
    const auto smoothRow = [&](const char* start, const char* stop) {
        return [&d, w, start, stop] {
            ASSERT_TRUE(TypeRow(w, d.Smoothing.GridSmoothMagn, 0, {start, stop, nullptr}));
        };
    };
    const auto smooth = [&](int col) {
        const GridRow r = d.Rows.SmoothMagnRows.Rows[0];
        return Number(col == 1 ? r.Col1 : r.Col2);
    };
    struct Case {
        const char* name;
        std::function<void()> show;
        VerticalDragLine* line;
        std::function<double()> value;  // the frequency the line stands for
        int by;                         // the drag, inwards
    };
    const Case cases[] = {
        {"smoothing start at the left end", smoothRow("10", "2000"), magn->LabelSmooth(0),
         [&] { return smooth(1); }, 30},
        {"smoothing stop at the right end, beside the legend", smoothRow("100", "22000"),
         magn->LabelSmooth(1), [&] { return smooth(2); }, -30},
        // On the linear scale the lowest correction frequency stands on the left end.
        {"range low line on the linear scale",
         [&] {
             ASSERT_TRUE(UserDriver::Click(magn->ImageLinLog(1)));
             ASSERT_EQ(magn->LinLog(kMagn), 1);
             ASSERT_TRUE(UserDriver::Click(w->Controls.LabelShow[0]));
         },
         magn->LabelCorrMagn(0), [&] { return Number(d.Ranges.TextFreqMinMax[0]->text()); }, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Settled(w));
        VerticalDragLine* line = c.line;
        ASSERT_TRUE(line->isVisible());
        const double at = column(c.value());
        ASSERT_TRUE(at < 2 || at > width - 2) << at;  // at an end of the axis
        EXPECT_TRUE(magn->Pic()->rect().contains(line->geometry()))
            << UserDriver::Describe(line).toStdString();
        EXPECT_NEAR(line->x() + line->LineX(), at, 1);
        for (const QPoint corner : {line->GrabRect().topLeft(), line->GrabRect().bottomRight()})
            EXPECT_TRUE(UserDriver::Reachable(line, corner));
        ASSERT_TRUE(DragHandle(magn, line, line->GrabRect().center(), QPoint(c.by, 0)));
        // The line followed the pointer, and its value is the frequency it stands on.
        EXPECT_NEAR(line->x() + line->LineX(), at + c.by, 1);
        EXPECT_NEAR(column(c.value()), at + c.by, 1.5);
        EXPECT_TRUE(magn->Pic()->rect().contains(line->geometry()));
        ASSERT_TRUE(Settled(w));
    }
    // A smoothing line dragged past the end, the pointer let go beside the plot, stops there, in
    // reach, and drags back.
    smoothRow("100", "2000")();
    ASSERT_TRUE(Settled(w));
    VerticalDragLine* stop = magn->LabelSmooth(1);
    const QPoint grab = stop->GrabRect().center();
    ASSERT_TRUE(UserDriver::Press(stop, grab));
    const QPoint beside =
        magn->Pic()->mapTo(w, QPoint(width + 10, stop->mapTo(magn->Pic(), grab).y()));
    ASSERT_TRUE(UserDriver::Hover(w, beside));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stop->x() + stop->LineX() >= width - 1; }, 2000));
    ASSERT_TRUE(UserDriver::Release(stop, grab));
    ASSERT_TRUE(Settled(w));
    EXPECT_NEAR(stop->x() + stop->LineX(), width, 1);
    EXPECT_NEAR(column(smooth(2)), width, 1.5);
    EXPECT_TRUE(UserDriver::Reachable(stop, stop->GrabRect().center()));
    ASSERT_TRUE(DragHandle(magn, stop, stop->GrabRect().center(), QPoint(-40, 0)));
    EXPECT_NEAR(column(smooth(2)), width - 40, 1.5);
    Keep(w, QStringLiteral("designhandle-frequency-line-ends"));
}

// The segment and the correction points stand on their rows whatever the magnitude plot's
// scale: after a zoom and after a change of the plot view they are placed again, and a drag then
// reads its values against the scale it is drawn on.
TEST_F(DesignHandlesTest, SegmentAndPointsFollowAZoomAndAViewChange) {
    WizardWindow* w = Start();
    ASSERT_NE(w, nullptr);
    DesignPage& d = *w->PageDesign;
    DesignPlot* magn = w->DesignPlots[kMagn];
    const auto& t = magn->Transform();
    ASSERT_TRUE(UserDriver::Click(w->Controls.LabelShow[0]));
    ASSERT_TRUE(TypeRow(w, d.CorrBands.GridAEQMagn, 0, {"2000", nullptr, "50"}));
    ASSERT_TRUE(TypeRow(w, d.Target.GridTargetSeg, 0, {"1000", "4000", "-3"}));
    ASSERT_TRUE(UserDriver::Click(d.Target.GridTargetSeg->Cell(0, 1)));
    ASSERT_TRUE(Settled(w));
    MarkerHandle* stop = magn->LabelSeg(1);
    CorrectionPoint* point = magn->LabelCorrCur(0);
    const auto onRows = [&] {
        const double width = magn->Pic()->width(), height = magn->Pic()->height();
        EXPECT_NEAR(Centre(stop).x(), t.FreqToX(4000, 0, width), 1.0);
        EXPECT_NEAR(Centre(stop).y(), t.ValueToY(t.LabelOffsetY - 6), 1.0);
        EXPECT_NEAR(Centre(point).y(), PlotCore::PlotTransform::PercentToPixelY(50, height), 1.0);
    };
    struct Step {
        const char* name;
        std::function<void()> take;
    };
    const Step steps[] = {
        {"zoom in", [&] { ASSERT_TRUE(UserDriver::Click(magn->ImageZoomX(1))); }},
        {"two plots", [&] { ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ImagePlotView(1)")))); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const auto span = [&] {
            return magn->Pic()->height() /
                   (w->PlotState.MagnRanges[kMagn].YMax - w->PlotState.MagnRanges[kMagn].YMin);
        };
        const double scale = span();
        s.take();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Settled(w));
        ASSERT_NE(span(), scale);  // pixels per dB
        ASSERT_TRUE(UserDriver::Reachable(stop));
        ASSERT_TRUE(UserDriver::Reachable(point));
        onRows();
    }
    // A small step to the right keeps the level: the slope follows the longer span only.
    ASSERT_TRUE(DragHandle(magn, stop, stop->rect().center(), QPoint(4, 0)));
    const GridRow r = d.Rows.TargetSegRows.Rows[0];
    const double octaves = std::log2(Number(r.Col2) / 1000);
    EXPECT_GT(Number(r.Col2), 4000);
    EXPECT_NEAR(Number(r.Col3), -6 / octaves, 0.11);
    EXPECT_EQ(tool->Engine()->Inputs().target.SegSlopes()[0], Number(r.Col3));
}

// In the one-plot view the user turns the plot to the magnitude: a band typed into the target
// grid shows its marker there, and the marker drags the band.
TEST_F(DesignHandlesTest, OnePlotViewShowsTheMarkersOfATypedBand) {
    WizardWindow* w = Start();
    ASSERT_NE(w, nullptr);
    DesignPage& d = *w->PageDesign;
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ImagePlotView(0)"))));
    ASSERT_TRUE(Settled(w));
    DesignPlot* plot = w->DesignPlots[0];
    bool chosen = false;
    UserDriver::WhenPopup([&](QWidget*) { chosen = bool(UserDriver::ChooseMenuItem("MAGNITUDE")); });
    ASSERT_TRUE(UserDriver::Click(plot->LabelPlotType()));
    ASSERT_TRUE(chosen);
    ASSERT_EQ(plot->PlotTypeIndex(), kMagn);
    ASSERT_TRUE(TickTrace(plot, kTargetTrace));
    ASSERT_TRUE(TypeRow(w, d.Peq.GridEQTarget, 0, {"1000", "-6", "2"}));
    ASSERT_TRUE(Settled(w));
    MarkerHandle* marker = plot->LabelTarget(0);
    ASSERT_TRUE(UserDriver::Reachable(marker));
    const auto& t = plot->Transform();
    EXPECT_NEAR(Centre(marker).x(), t.FreqToX(1000, 0, plot->Pic()->width()), 1.0);
    EXPECT_NEAR(Centre(marker).y(), t.GainToPixelY(-6), 1.0);
    const quint64 generation = tool->Engine()->Generation();
    ASSERT_TRUE(DragHandle(plot, marker, marker->rect().center(), QPoint(40, -20)));
    EXPECT_EQ(tool->Engine()->Generation(), generation + 1);
    const GridRow r = d.Rows.TargetPeqRows.Rows[0];
    EXPECT_GT(Number(r.Col1), 1000);
    EXPECT_GT(Number(r.Col2), -6);
    EXPECT_NEAR(tool->Engine()->Inputs().target.Bands()[0]->Gain, Number(r.Col2), 0.06);
}

// The window destroyed while shown, the keyboard in a time-axis box: the box's focus-out as the
// window closes reaches a plot whose language and point mapper are still there (a read of freed
// memory in the sanitized build otherwise).
TEST_F(DesignHandlesTest, WindowDestroyedWithTheKeyboardInAnAxisBox) {
    WizardWindow* w = Start();
    ASSERT_NE(w, nullptr);
    QLineEdit* box = w->DesignPlots[kTime]->TextAxisLimit(0);
    ASSERT_TRUE(UserDriver::Click(box));
    ASSERT_TRUE(box->hasFocus());
    tool.reset();
}

}  // namespace
