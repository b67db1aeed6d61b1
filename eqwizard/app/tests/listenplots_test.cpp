// The listen plots after a session file is loaded: zoom histories starting from the file's
// ranges, and each plot's tools (kind menu, typed limits, zoom all, back to start, scale and
// legend) answering clicks on that plot alone.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <algorithm>

#include "eqwizard/app/tests/sessionpanelfixture.h"
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/listen/gridtabfile.h"
#include "eqwizard/listen/listenplot.h"
#include "eqwizard/measure/listenfileinfo.h"
#include "eqwizard/plotengine/plotimages.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "eqwizard/plotengine/tracetables.h"
#include "eqwizard/store/aeqprojectfile.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/store/nameentrydialog.h"
#include "eqwizard/store/sessionstore.h"
#include "eqwizard/widgets/captionlabel.h"
#include "eqwizard/widgets/panelstack.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/savefile.h"
#include "platform/testsupport/testdialogs.h"
#include "platform/twips.h"
#include "platform/vbnum.h"

namespace {
using namespace ToolTest;

// A file loaded for listening starts every listen plot's zoom history from its ranges: the limit
// boxes show the axis, and undo after a zoom returns to it, no further.
TEST_F(SessionPanelTest, AListenLoadStartsTheZoomHistoriesFromTheFilesRanges) {
    Store("S1", "a", 0);
    SessionStore::CurrentSessionName = "S1";
    w->SessionBox.ListSessionsMenu();
    ShowListenPage();
    ClickRow("a");
    ListenPlot* plot = w->ListenPlots[0];
    ASSERT_EQ(plot->PlotTypeIndex(), 0);  // time
    const PlotCore::RangeRecord loaded = plot->Rec(0);
    EXPECT_EQ(loaded.XMin, w->PlotState.ListenTimeOriginal[0]);
    EXPECT_EQ(loaded.XMax, w->PlotState.ListenTimeOriginal[1]);
    ASSERT_NE(loaded.XMin, -0.1);  // not the start-up range
    const auto boxesShow = [plot](double lo, double hi) {
        const auto value = [](const QLineEdit* box) {
            return QString(box->text()).replace(',', '.').toDouble();
        };
        EXPECT_NEAR(value(plot->TextAxisLimit(0)), lo * 1000, 0.01);
        EXPECT_NEAR(value(plot->TextAxisLimit(1)), hi * 1000, 0.01);
    };
    boxesShow(loaded.XMin, loaded.XMax);

    ASSERT_TRUE(UserDriver::Click(plot->Toolbar().ZoomX[1]));  // zoom in
    EXPECT_LT(plot->Rec(0).XMax - plot->Rec(0).XMin, loaded.XMax - loaded.XMin);
    boxesShow(plot->Rec(0).XMin, plot->Rec(0).XMax);
    for (int undo = 0; undo < 2; ++undo) {
        SCOPED_TRACE(undo);
        ASSERT_TRUE(UserDriver::Click(plot->Toolbar().UndoRedo[0]));
        EXPECT_NEAR(plot->Rec(0).XMin, loaded.XMin, 1e-6);
        EXPECT_NEAR(plot->Rec(0).XMax, loaded.XMax, 1e-6);
        boxesShow(loaded.XMin, loaded.XMax);
    }
}

// Each of the three listen plots works by its own controls on the listen page: the kind chosen
// from its caption menu, limits typed into its boxes (the gap rule, a refused key with its
// message), undo, the zoom-all and back-to-start buttons, its scale buttons and a legend check.
// No other plot moves.
TEST_F(SessionPanelTest, ListenPlotToolsAnswerClicksAndTypedLimitsOnEachPlot) {
    Store("S1", "a", 4);
    SessionStore::CurrentSessionName = "S1";
    w->SessionBox.ListSessionsMenu();
    ShowListenPage();
    ClickRow("a");
    ASSERT_TRUE(w->Listen.ListenLoaded);
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ImagePlotView(2)"))));
    const auto& plots = w->ListenPlots;
    const QString magnitude = plots[0]->Language().PlotTypeNames[1];
    // Extremes of every magnitude trace of the file, shown or not.
    const ListenResultArrays& c = w->Listen.ListenResults;
    double hi = 0, lo = 0;
    for (const auto* a : {&c.IrcMagn, &c.IrcsMagn, &c.TargetMagn, &c.AeqMagn, &c.IrcEqMagn,
                          &c.PostEqMagn, &c.TargetPostEqMagn, &c.IrcsEqMagn})
        for (double v : *a) hi = std::max(hi, v), lo = std::min(lo, v);
    ASSERT_GT(hi, 3);  // the file's level lifts its curves above the start range's middle

    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ListenPlot* p = plots[i];
        std::array<PlotCore::RangeRecord, 3> others;
        for (std::size_t k = 0; k < 3; ++k) others[k] = plots[k]->Rec(1);
        if (p->PlotTypeIndex() != 1) {
            UserDriver::WhenPopup(
                [&](QWidget*) { EXPECT_TRUE(UserDriver::ChooseMenuItem(magnitude)); });
            ASSERT_TRUE(UserDriver::Click(p->LabelPlotType()));
        }
        ASSERT_EQ(p->PlotTypeIndex(), 1);
        EXPECT_EQ(p->LabelPlotTypeFix()->text(), magnitude);
        ASSERT_TRUE(p->TextAxisLimit(0)->isVisible());

        // Typed limits: the lower one stored; an upper one at or below it keeps a 1 dB gap.
        ASSERT_TRUE(UserDriver::Type(p->TextAxisLimit(0), "-20"));
        EXPECT_EQ(p->Rec(1).YMin, -20);
        EXPECT_EQ(p->TextAxisLimit(0)->text(), "-20");
        ASSERT_TRUE(UserDriver::Type(p->TextAxisLimit(1), "-30"));
        EXPECT_EQ(p->Rec(1).YMax, -19);
        EXPECT_EQ(p->TextAxisLimit(1)->text(), "-19");
        TestSupport::MessageBoxes().Clear();
        ASSERT_TRUE(UserDriver::Type(p->TextAxisLimit(0), "x", false));
        EXPECT_EQ(Texts(), std::vector<QString>{" Wrong value"});
        EXPECT_EQ(p->TextAxisLimit(0)->text(), "-20");
        EXPECT_EQ(p->Rec(1).YMin, -20);
        ASSERT_TRUE(UserDriver::Click(p->Toolbar().UndoRedo[0]));
        EXPECT_EQ(p->Rec(1).YMax, 15);
        EXPECT_EQ(p->TextAxisLimit(1)->text(), "15");

        // Zoom all fits every trace of the kind; back to start is -15 .. +15 dB.
        ASSERT_TRUE(UserDriver::Click(p->Toolbar().Adapt));
        EXPECT_EQ(p->Rec(1).YMin, Platform::RoundHalfEven(lo - 1, 0));
        EXPECT_EQ(p->Rec(1).YMax, Platform::RoundHalfEven(hi + 1, 0));
        ASSERT_TRUE(UserDriver::Click(p->Toolbar().ToOriginal));
        EXPECT_EQ(p->Rec(1).YMin, -15);
        EXPECT_EQ(p->Rec(1).YMax, 15);
        EXPECT_EQ(p->TextAxisLimit(0)->text(), "-15");

        // The zoom tool: a quick drag over the picture zooms into the rows it covered, to where
        // the button went up.
        ASSERT_TRUE(UserDriver::Click(p->Toolbar().Zoom));
        ASSERT_TRUE(p->ZoomToolOn());
        const int h = p->Pic()->height();
        ASSERT_TRUE(UserDriver::Drag(p->Pic(), QPoint(40, h / 4), QPoint(60, h / 2)));
        EXPECT_NEAR(p->Rec(1).YMax, 7.5, 0.5);
        EXPECT_NEAR(p->Rec(1).YMin, 0, 0.5);
        ASSERT_TRUE(UserDriver::Click(p->Toolbar().Zoom));
        ASSERT_FALSE(p->ZoomToolOn());
        ASSERT_TRUE(UserDriver::Click(p->Toolbar().ToOriginal));

        // The linear scale, on this plot's magnitude only.
        ASSERT_TRUE(UserDriver::Click(p->Toolbar().LinLog[1]));
        EXPECT_EQ(p->LinLog(1), 1);
        EXPECT_EQ(p->LinLog(2), 0);
        ASSERT_TRUE(UserDriver::Click(p->Toolbar().LinLog[0]));
        EXPECT_EQ(p->LinLog(1), 0);

        // The front trace's check in the legend hides it and the picture changes.
        const KindTraces& t = p->Traces().Kind(1);
        const auto front =
            std::size_t(std::find(t.Positions.begin(), t.Positions.end(), 0) - t.Positions.begin());
        ASSERT_LT(front, t.Table.size());
        const qint16 shown = t.Table[front].Shown;
        const QImage before = p->grab().toImage();
        const QPoint check(Platform::TwipsToPx(60 + 1665 + 97), Platform::TwipsToPx(225 + 127));
        ASSERT_TRUE(UserDriver::Click(p->Legend(), check));
        EXPECT_NE(p->Traces().Kind(1).Table[front].Shown, shown);
        EXPECT_NE(p->grab().toImage(), before);

        for (std::size_t k = 0; k < 3; ++k)
            if (k != i) {
                EXPECT_EQ(plots[k]->Rec(1).YMin, others[k].YMin) << k;
                EXPECT_EQ(plots[k]->Rec(1).YMax, others[k].YMax) << k;
            }
    }
}

}  // namespace
