// How the edit window shares its room, as a user meets it on a laptop (1366x768, the test main's
// screen) and on a larger screen (1600x1000, run by CTest with TEST_SCREEN): the toolbar, the
// on-line state and the page bar stay in sight while a page scrolls; every control of every page
// is within reach with the plot docked; the plot keeps a readable share on the channel pages and
// gives its room back on the level and routing pages; the response import fits the screen.
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>

#include "rackpilot/app/tests/editprogramfixture.h"
#include "rackpilot/dspmath/importresponsedialog.h"
#include "rackpilot/plots/channelplotwindow.h"
#include "rackpilot/plots/responseplot.h"
#include "rackpilot/widgets/editpagebar.h"

namespace {

constexpr int kPlotLeast = 240;  // px: below it the plot lays out no whole picture

class EditLayoutTest : public EditProgramTest {
protected:
    // Whole in sight as the window stands: inside the window and every container holding it.
    static testing::AssertionResult InSight(QWidget* w) {
        if (!w->isVisible()) return testing::AssertionFailure() << "not shown";
        QWidget* top = w->window();
        const QRect mine(w->mapTo(top, QPoint(0, 0)), w->size());
        for (QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
            if (!QRect(p->mapTo(top, QPoint(0, 0)), p->size()).contains(mine))
                return testing::AssertionFailure()
                       << UserDriver::Describe(w).toStdString() << " is cut by "
                       << UserDriver::Describe(p).toStdString();
        if (!top->rect().contains(mine))
            return testing::AssertionFailure()
                   << UserDriver::Describe(w).toStdString() << " lies outside its window";
        return testing::AssertionSuccess();
    }

    // What must stay in sight whatever the page shows: the toolbar, the on-line state, the
    // page bar.
    std::vector<QWidget*> Fixed() {
        std::vector<QWidget*> out;
        for (QLabel* image : W().ToolbarImages)
            if (image && image->isVisible()) out.push_back(image);
        out.push_back(W().LabelStatusEdit);
        out.push_back(W().PageBar);
        return out;
    }

    // The lowest control on the page shown: a user scrolls down to it.
    QWidget* Lowest() {
        QWidget* page = nullptr;
        for (QWidget* f : W().FramePage)
            if (f->isVisible()) page = f;
        EXPECT_NE(page, nullptr);
        QWidget* lowest = nullptr;
        int bottom = -1;
        for (QWidget* c : page->findChildren<QWidget*>()) {
            if (!c->isVisible() || !c->isEnabled() ||
                !c->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
                continue;
            const int b = c->mapTo(page, QPoint(0, c->height())).y();
            if (b > bottom) {
                bottom = b;
                lowest = c;
            }
        }
        return lowest;
    }

    bool LargeScreen() { return W().screen()->availableGeometry().height() >= 1000; }
};

// Page by page: the sweep reaches every control with the plot docked (scrolling the page where
// it must), and after it has scrolled the page to its lowest control the toolbar, the on-line
// state and the page bar are still whole in sight.
TEST_F(EditLayoutTest, EveryControlOfEveryPageIsReachedWhileTheToolbarAndStateStayInSight) {
    ConnectAndEdit();
    ASSERT_NE(W().PlotWindow(), nullptr);
    EXPECT_EQ(W().PlotWindow()->parentWidget(), W().FrameParPlot);  // docked
    EXPECT_EQ(UserDriver::ShownText(W().LabelStatusEdit), "ONLINE");
    for (qint16 page = 0; page < 10; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        ShowEditPage(page);
        EXPECT_TRUE(UserDriver::Sweep(&W()));
        QWidget* lowest = Lowest();
        ASSERT_NE(lowest, nullptr);
        ASSERT_TRUE(UserDriver::ScrollIntoView(lowest));
        EXPECT_TRUE(InSight(lowest));
        for (QWidget* fixed : Fixed()) EXPECT_TRUE(InSight(fixed));
    }
}

// On a channel page the docked plot keeps at least a readable share, whole in sight beside
// the page; on a screen 1000 px high the page is whole as well, with nothing to scroll. On the
// level and routing pages, which have no channel to plot, the plot frame is gone and the pages
// take all of the splitter's room; back on a channel page the plot takes back its share.
TEST_F(EditLayoutTest, ThePlotKeepsItsShareOnChannelPagesAndGivesItBackElsewhere) {
    ConnectAndEdit();
    ChannelPlotWindow* plot = W().PlotWindow();
    ASSERT_NE(plot, nullptr);
    for (const qint16 page : {qint16(4), qint16(8), qint16(9), qint16(0)}) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        ShowEditPage(page);
        QCoreApplication::processEvents();
        if (page >= 8) {
            EXPECT_FALSE(W().FrameParPlot->isVisible());
            EXPECT_EQ(W().PageArea->height(), W().PlotSplit->height());
            continue;
        }
        ASSERT_TRUE(W().FrameParPlot->isVisible());
        EXPECT_EQ(plot->parentWidget(), W().FrameParPlot);
        EXPECT_GE(W().FrameParPlot->height(), kPlotLeast);
        EXPECT_TRUE(InSight(plot->Plot()->Pic));
        EXPECT_TRUE(InSight(plot->LabelCursor));
        if (LargeScreen()) {
            EXPECT_GE(W().PageArea->viewport()->height(), W().Body->height());
            EXPECT_FALSE(W().PageArea->verticalScrollBar()->isVisible());
        }
    }
    // The user's own share, dragged on the splitter's handle, comes back after a page without
    // the plot.
    const int before = W().FrameParPlot->height();
    QWidget* handle = W().PlotSplit->handle(1);
    const QPoint grip(handle->width() / 2, handle->height() / 2);
    ASSERT_TRUE(UserDriver::Drag(handle, grip, grip - QPoint(0, 20)));
    const int share = W().FrameParPlot->height();
    EXPECT_EQ(share, before + 20);
    ShowEditPage(9);
    ShowEditPage(1);
    EXPECT_EQ(W().FrameParPlot->height(), share);
}

// The response import opens whole on the screen, its body scrolling where the screen is lower
// than its two previews, and with the keyboard on its load button, which names what it does.
TEST_F(EditLayoutTest, TheResponseImportFitsTheScreenAndOpensOnItsNamedLoadButton) {
    ConnectAndEdit();
    ShowEditPage(0);
    ChannelPlotWindow* plot = W().PlotWindow();
    ASSERT_NE(plot, nullptr);
    bool seen = false;
    ASSERT_TRUE(UserDriver::ClickIntoDialog(plot->LabelExtIr[1], [&](QWidget* d) {
        auto* dialog = qobject_cast<ImportResponseDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_TRUE(dialog->screen()->availableGeometry().contains(dialog->frameGeometry()));
        QWidget* focus = dialog->focusWidget();
        EXPECT_EQ(focus, dialog->ImageBtn);
        EXPECT_TRUE(UserDriver::ShownText(focus).contains(QRegularExpression("\\w\\w")))
            << UserDriver::ShownText(focus).toStdString();
        EXPECT_TRUE(UserDriver::Sweep(dialog));
        dialog->reject();
    }));
    EXPECT_TRUE(seen);
}

}  // namespace
