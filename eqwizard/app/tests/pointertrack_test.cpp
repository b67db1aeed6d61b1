// The running tool follows the pointer: a measure plot's read-out shows while the pointer moves
// over the plot and goes at the next tick once the pointer has left it. The pointer moves over
// the window as a user's does (the window gets the moves, the screen's pointer follows).
#include <QCursor>
#include <QRegularExpression>

#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/cursors/verticaldragline.h"
#include "eqwizard/measure/measureplot.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotpicture.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/testsupport/userdriver.h"

namespace {

using namespace ToolTest;

TEST_F(ToolFolderTest, MeasurePlotReadoutGoesOnceThePointerLeftThePlot) {
    const auto tool = StartTool();
    ASSERT_FALSE(HasFailure());
    WizardWindow* w = tool->Wizard();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(UserDriver::WaitShown(w));
    // Tracking starts once the first engine results are drawn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Intake.PlotsReadoutReady; }, 10000));
    ASSERT_TRUE(UserDriver::Click(w->Controls.BtnSelPage[1]));

    auto* plot = qobject_cast<MeasurePlot*>(w->MeasurePlots[0]);
    ASSERT_NE(plot, nullptr);
    ASSERT_TRUE(UserDriver::Reachable(plot->Pic()));
    QLabel* readout = plot->LabelShowAxis();
    ASSERT_TRUE(UserDriver::Hover(plot->Pic(), plot->Pic()->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return readout->isVisible(); }, 2000));
    // Ticks while the pointer stays over the plot keep it.
    w->TimerMouseDisplay_Timer();
    EXPECT_TRUE(readout->isVisible());

    // The pointer over the page's panels: the next tick takes the read-out away.
    ASSERT_TRUE(UserDriver::Hover(w->PageFrame(1), QPoint(20, 20)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !readout->isVisible(); }, 3000));
}

// The design plots' read-out shows its whole text, right-aligned on the picture: the level with
// the frequency (time) under the pointer, and the three figures of the cut window while an edge
// is held.
TEST_F(ToolFolderTest, DesignPlotReadoutShowsItsWholeText) {
    const auto tool = StartTool();
    ASSERT_FALSE(HasFailure());
    WizardWindow* w = tool->Wizard();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(UserDriver::WaitShown(w));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Intake.PlotsReadoutReady; }, 10000));
    ASSERT_TRUE(UserDriver::Click(w->Controls.BtnSelPage[2]));

    const auto expectWhole = [](DesignPlot* plot, const QRegularExpression& form) {
        QLabel* readout = plot->LabelShowAxis();
        ASSERT_TRUE(QTest::qWaitFor([&] { return readout->isVisible(); }, 2000));
        const QString text = readout->text();
        EXPECT_TRUE(form.match(text).hasMatch()) << text.toStdString();
        EXPECT_GE(readout->contentsRect().width(), readout->fontMetrics().horizontalAdvance(text))
            << text.toStdString();
        const QRect pic = plot->Pic()->geometry();
        EXPECT_EQ(readout->geometry().right(), pic.right());
        EXPECT_GE(readout->x(), pic.left());
    };
    struct Case {
        int plot;
        const char* form;
    };
    const Case kCases[] = {
        {0, R"(^y:-?[0-9.]+(dB)?; x:-?[0-9.]+ms$)"},
        {1, R"(^y:-?[0-9.]+dB; x:[0-9]+Hz$)"},
        {2, R"(^y:-?[0-9.]+'; x:[0-9]+Hz$)"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.plot);
        DesignPlot* plot = w->DesignPlots[std::size_t(c.plot)];
        ASSERT_TRUE(UserDriver::Hover(plot->Pic(), plot->Pic()->rect().center()));
        expectWhole(plot, QRegularExpression(QString::fromLatin1(c.form)));
    }

    // The cut window's stop edge taken by its grab arrow on the impulse-response plot: the
    // read-out the press shows is seen as the edge reports the press.
    DesignPlot* time = w->DesignPlots[0];
    VerticalDragLine* stop = nullptr;
    for (VerticalDragLine* l : time->Pic()->findChildren<VerticalDragLine*>())
        if (l->isVisible() && (!stop || l->x() > stop->x())) stop = l;
    ASSERT_NE(stop, nullptr);
    QLabel* readout = time->LabelShowAxis();
    QString held;
    int heldWidth = 0;
    QObject::connect(stop, &VerticalDragLine::mMouseDown, readout, [&] {
        held = readout->isVisible() ? readout->text() : QString();
        heldWidth = readout->contentsRect().width();
    });
    const QPoint grab = stop->GrabRect().center();
    ASSERT_TRUE(UserDriver::Drag(stop, grab, grab));
    EXPECT_TRUE(QRegularExpression(R"(^x0=-?[0-9.]+ms; x1=[0-9.]+ms; Lenght=[0-9.]+ms$)")
                    .match(held)
                    .hasMatch())
        << held.toStdString();
    EXPECT_GE(heldWidth, readout->fontMetrics().horizontalAdvance(held)) << held.toStdString();
    EXPECT_FALSE(readout->isVisible());  // gone with the release
}

}  // namespace
