// The wizard window's geometry: plot stacks of every view at the floors (on a wizard window the
// test builds and shrinks), and in the running tool at the size it gives itself the page frame,
// viewport and scroll bar, a repeated layout that writes nothing, the nested layout when the
// design panels start scrolling, and the correction panel's frames; every step a user takes
// goes through the user-level driver.
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>

#include "common/widgets/paintedscrollbar.h"
#include "common/widgets/uilayout.h"
#include "eqwizard/app/designparams.h"
#include "eqwizard/app/processingimage.h"
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/listen/listenplot.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/verify/verifyplot.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/kitenv.h"
#include "eqwizard/widgets/kitgeom.h"
#include "eqwizard/widgets/panelstack.h"
#include "eqwizard/widgets/rotatedtab.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/twips.h"

namespace {

using namespace ToolTest;
using UiLayout::Height;
using UiLayout::Left;
using UiLayout::Top;
using UiLayout::Width;

// The plots of page shown in the wizard (on page 3 those of the view shown).
std::array<QWidget*, 3> Shown(const WizardWindow* w, int page) {
    std::array<QWidget*, 3> a{};
    for (std::size_t i = 0; i < 3; ++i)
        a[i] = page == 1                ? w->MeasurePlots[i]
               : page == 2              ? static_cast<QWidget*>(w->DesignPlots[i])
               : w->Listen.VerifyViewOn ? static_cast<QWidget*>(w->VerifyPlots[i])
                                        : static_cast<QWidget*>(w->ListenPlots[i]);
    return a;
}

int VisiblePlots(const WizardWindow* w) {
    int n = 0;
    for (std::size_t i = 0; i < 3; ++i)
        for (QWidget* p :
             {w->MeasurePlots[i], static_cast<QWidget*>(w->DesignPlots[i]),
              static_cast<QWidget*>(w->ListenPlots[i]), static_cast<QWidget*>(w->VerifyPlots[i])})
            n += p->isHidden() ? 0 : 1;
    return n;
}

class WizardLayoutTest : public ToolFolderTest {
protected:
    void SetUp() override {
        ToolFolderTest::SetUp();
        ASSERT_TRUE(WriteHandOver());
        tool = std::make_unique<EqWizardApp>([this](int code) { ended.push_back(code); });
        ASSERT_TRUE(tool->Start({"eqwizard", "12", QString::number(server->Port)},
                                home.filePath("Bin")));
        w = tool->Wizard();
        ASSERT_TRUE(Exposed(w));
    }
    void TearDown() override {
        tool.reset();
        ToolFolderTest::TearDown();
    }

    std::vector<int> ended;
    std::unique_ptr<EqWizardApp> tool;
    WizardWindow* w = nullptr;
};

// The layout below its floors, on a wizard window the test builds and makes far too small
// (the tool's own window keeps the size it gives itself).
class WizardFloorsTest : public ToolFolderTest {
protected:
    void SetUp() override {
        ToolFolderTest::SetUp();
        context.BaseFolder = QStringLiteral(EQWIZARD_DATA_DIR);
        context.AeqFolder = home.filePath("AEQ");
        context.LoadLanguage(0);
        ASSERT_TRUE(QDir().mkpath(home.filePath("AEQ/Tmp")));
        wizard = std::make_unique<WizardWindow>(context, WizardServices{});
        w = wizard.get();
        w->Form_Load();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        w->resize(200, 150);  // every length takes its floor
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        wizard.reset();
        ToolFolderTest::TearDown();
    }
    ToolContext context;  // the folders the window reads; it outlives the window
    std::unique_ptr<WizardWindow> wizard;
    WizardWindow* w = nullptr;
};

TEST_F(WizardFloorsTest, PlotStacksAtTheFloorsOnEveryPageAndView) {
    struct View {
        qint16 index;
        int plots;
        double height;
    };
    const View kViews[] = {{0, 1, 8790}, {1, 2, 4365}, {2, 3, 2890}};
    struct PageCase {
        int page;
        qint16 verify;
    };
    const PageCase kPages[] = {{1, 0}, {2, 0}, {3, 0}, {3, 1}};
    const qint64 writesBefore = KitGeom::WriteCount(w);
    for (const PageCase& pc : kPages) {
        for (const View& v : kViews) {
            SCOPED_TRACE(testing::Message() << "page " << pc.page << " verify " << pc.verify
                                            << " view " << v.index);
            w->Navigation.CurrentPage = qint16(pc.page);
            w->Listen.VerifyViewOn = pc.verify;
            w->PlotState.PlotViewIndex = v.index;
            w->Layout.plotResize();
            const auto a = Shown(w, pc.page);
            EXPECT_EQ(VisiblePlots(w), v.plots);
            for (int i = 0; i < v.plots; ++i) {
                QWidget* p = a[std::size_t(i)];
                EXPECT_FALSE(p->isHidden());
                EXPECT_EQ(Height(p), v.height);
                EXPECT_EQ(Width(p), 13800);
                EXPECT_EQ(Left(p), Left(a[0]));
                EXPECT_EQ(Top(p), 810 + i * (v.height + 60));
            }
            QWidget* frame = w->PageFrame(pc.page);
            EXPECT_EQ(Top(frame), 810);
            EXPECT_EQ(Height(frame), 8790);
            EXPECT_EQ(Left(a[0]), Left(frame) + Width(frame) + 60);
            if (pc.page == 3) {
                EXPECT_EQ(Left(w->VerifyPlots[0]), Left(w->ListenPlots[0]));
            }
            // Plot i of every array shares its top.
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_EQ(Top(w->MeasurePlots[i]), Top(a[i]));
                EXPECT_EQ(Top(w->DesignPlots[i]), Top(a[i]));
                EXPECT_EQ(Top(w->VerifyPlots[i]), Top(a[i]));
            }
            QWidget* viewport = pc.page == 1   ? w->Stacks.FrameParamFixMeasure
                                : pc.page == 2 ? w->Stacks.FrameParamFix
                                               : w->Stacks.FrameParamFixListen;
            EXPECT_EQ(Height(viewport), 8715);
            QWidget* scroll = pc.page == 1   ? static_cast<QWidget*>(w->Stacks.MeasureScroll)
                              : pc.page == 2 ? static_cast<QWidget*>(w->Stacks.DesignScroll)
                                             : static_cast<QWidget*>(w->Stacks.ListenScroll);
            EXPECT_EQ(Height(scroll), 8730);

            // Nothing changed: the second pass writes nothing.
            const qint64 writes = KitGeom::WriteCount(w);
            w->Layout.plotResize();
            EXPECT_EQ(KitGeom::WriteCount(w), writes);
        }
    }
    // The views' layouts wrote to the window's controls, and the tally counted them.
    EXPECT_GT(KitGeom::WriteCount(w), writesBefore);
    // The toolbar keeps its floor width; the welcome page hides every plot.
    QWidget* toolbar = w->Image("ToolbarUpload")->parentWidget();
    EXPECT_EQ(Width(toolbar), 18390);
    const double b = (Platform::PxToTwips(w->frameGeometry().width()) -
                      Platform::PxToTwips(w->width())) / 2;
    EXPECT_EQ(Left(w->ImageProcessing), 18390 - Width(w->ImageProcessing) - 240 - b);
    EXPECT_EQ(Left(w->FrameSession), Left(w->Image("ToolbarUpload")) - 4245 - 60);
    w->Navigation.CurrentPage = 0;
    w->Layout.plotResize();
    EXPECT_EQ(VisiblePlots(w), 0);
    EXPECT_EQ(Height(w->PageFrame(0)), 9390);
    EXPECT_EQ(Width(w->PageFrame(0)), 18390);
    QLabel* note = w->Label("CaptionWelcomeNote");
    EXPECT_EQ(Top(note), 9390 - Height(note) - 600);
    w->DesignForm.AeqTypeParams.AeqMode = 1;
    w->Layout.plotResize();
    EXPECT_EQ(Top(note), 10400 - Height(note) - 600);
}

TEST_F(WizardLayoutTest, ScrollBarAppearingRunsOneNestedLayout) {
    ASSERT_TRUE(ShowPage(w, 2));
    ASSERT_TRUE(UserDriver::Click(w->Image("ImagePlotView(0)")));
    ASSERT_EQ(w->PlotState.PlotViewIndex, 0);
    ASSERT_TRUE(w->Stacks.DesignScroll->isHidden());
    const double narrowEdge = Left(w->DesignPlots[0]);
    // Panels opened from the lowest up until their content is taller than the viewport: the
    // open that makes the stack scroll runs one nested layout.
    int opened = -1;
    qint64 before = 0;
    for (int i = 5; i >= 0 && w->Stacks.DesignScroll->isHidden(); --i) {
        before = w->Layout.PlotResizeCalls;
        ASSERT_TRUE(UserDriver::Click(w->Stacks.ImageWinOpen[std::size_t(i)]));
        ASSERT_EQ(w->Stacks.DesignPanels->Table[std::size_t(i)].State, 1);
        opened = i;
    }
    ASSERT_FALSE(w->Stacks.DesignScroll->isHidden()) << "every panel open, and no scroll bar";
    EXPECT_EQ(w->Layout.PlotResizeCalls, before + 1);
    EXPECT_EQ(Left(w->DesignPlots[0]), Left(w->PageFrame(2)) + Width(w->PageFrame(2)) + 60);
    EXPECT_GT(Left(w->DesignPlots[0]), narrowEdge);
    // A scroll step (a click on the bar's down arrow) moves the stack by 135 twips and runs no
    // layout.
    ASSERT_EQ(w->Stacks.DesignScroll->ScrollValue(), 0);
    const QRectF down = w->Stacks.DesignScroll->ArrowArea(0);
    const QPoint arrow(UiLayout::Px(down.center().x()), UiLayout::Px(down.center().y()));
    ASSERT_TRUE(UserDriver::Click(w->Stacks.DesignScroll, arrow));
    ASSERT_TRUE(UserDriver::Click(w->Stacks.DesignScroll, arrow));
    EXPECT_EQ(w->Stacks.DesignScroll->ScrollValue(), 2);
    EXPECT_EQ(Top(w->Stacks.FrameParamMovable), -270);
    EXPECT_EQ(w->Layout.PlotResizeCalls, before + 1);
    // Closing that panel again (a double click on its title) hides the bar and lays out once
    // more.
    ASSERT_TRUE(UserDriver::DoubleClick(w->Stacks.LabelParamTitle[std::size_t(opened)]));
    EXPECT_EQ(w->Stacks.DesignPanels->Table[std::size_t(opened)].State, 0);
    EXPECT_TRUE(w->Stacks.DesignScroll->isHidden());
    EXPECT_EQ(Top(w->Stacks.FrameParamMovable), 0);
    EXPECT_EQ(w->Layout.PlotResizeCalls, before + 2);
    EXPECT_EQ(Left(w->DesignPlots[0]), narrowEdge);
}

// The correction type and the MAGN/PHASE options chosen with the mouse: the panel shows the
// frames of the type, stacked, and registers the height of what it shows.
TEST_F(WizardLayoutTest, CorrectionPanelShowsTheFramesOfTheType) {
    struct Case {
        qint32 type;
        bool magn, phase;
        bool magnShown, phaseShown, firShown, iirShown;
    };
    const Case kCases[] = {
        {0, true, true, true, true, true, false},   {0, false, true, false, true, true, false},
        {1, true, true, true, false, false, true},  {2, true, true, true, true, true, true},
        {2, false, true, false, true, true, true},
    };
    ASSERT_TRUE(w->PageDesign);
    DesignPage& d = *w->PageDesign;
    auto& p = w->DesignForm.AeqTypeParams;
    ASSERT_TRUE(OpenPanel(w, 2, 4));
    const auto bottom = [](const QWidget* x) { return Top(x) + Height(x); };
    const double optionBottom = bottom(w->Label("LabelOptionCorr(0)"));
    // Sets an option with a click on its caption when it differs.
    const auto option = [&](int i, bool on) {
        const auto* c = i == 0 ? p.MagnCorr.get() : p.PhaseCorr.get();
        if (c->Enabled != on) {
            ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelOptionCorr[std::size_t(i)]));
        }
        ASSERT_EQ(c->Enabled, on);
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.type << c.magn << c.phase);
        ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelSelCorr[std::size_t(c.type)]));
        ASSERT_EQ(p.CorrType, c.type);
        option(1, c.phase);
        option(0, c.magn);
        EXPECT_EQ(w->PanelLayout.FrameMagn->isVisible(), c.magnShown);
        EXPECT_EQ(w->PanelLayout.FramePhase->isVisible(), c.phaseShown);
        EXPECT_EQ(w->PanelLayout.FrameFir->isVisible(), c.firShown);
        EXPECT_EQ(w->PanelLayout.FrameIir->isVisible(), c.iirShown);
        if (c.phaseShown && !c.magnShown) {
            EXPECT_EQ(Top(w->PanelLayout.FramePhase), optionBottom + 100);
        }
        if (c.magnShown) {
            EXPECT_EQ(Top(w->Controls.LabelShow[0]), bottom(w->PanelLayout.GridAEQMagn));
        }
        double last = 0;
        for (QWidget* f : {w->PanelLayout.FrameMagn, w->PanelLayout.FramePhase,
                           w->PanelLayout.FrameFir, w->PanelLayout.FrameIir})
            if (!f->isHidden()) last = bottom(f);
        EXPECT_EQ(w->Stacks.DesignPanels->Table[4].Height[1], last + 200);
        const qint64 writes = KitGeom::WriteCount(w);
        w->PanelLayout.LayoutCorrPanel();  // a second pass writes nothing
        EXPECT_EQ(KitGeom::WriteCount(w), writes);
    }
    // A magnitude band added (a row typed, then ADD) makes the grid taller: the show-points
    // button moves down with it and the panel grows by as much.
    ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelSelCorr[0]));
    option(0, true);
    const double panel = w->Stacks.DesignPanels->Table[4].Height[1];
    const double grid = Height(w->PanelLayout.GridAEQMagn);
    ASSERT_TRUE(TypeRow(w, d.CorrBands.GridAEQMagn, 0, {"2000", nullptr, "50"}));
    ASSERT_TRUE(UserDriver::Click(d.CorrBands.GridAEQMagn->ButtonWidget(0)));
    const double grown = Height(w->PanelLayout.GridAEQMagn) - grid;
    ASSERT_GT(grown, 0);
    EXPECT_EQ(Top(w->Controls.LabelShow[0]), bottom(w->PanelLayout.GridAEQMagn));
    EXPECT_EQ(w->Stacks.DesignPanels->Table[4].Height[1], panel + grown);
    // As many IIR filters as the channel takes: no reset option, the grid moves up.
    ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelSelCorr[1]));
    const qint32 most = w->Device.GetPeqBandCount(w->Device.AeqChannel);
    ASSERT_TRUE(UserDriver::Type(d.Iir.TextnFilterIIR, QString::number(most)));
    ASSERT_EQ(p.Iir->FilterCount, most);
    EXPECT_TRUE(w->Label("LabelOptionIIR")->isHidden());
    EXPECT_EQ(Top(w->PanelLayout.GridIIRAeq), bottom(w->Label("CaptionIirFilterCount")) + 200);
}

}  // namespace

namespace {

TEST_F(WizardLayoutTest, DesignPageStartsFromTheDefaultsWithAnEmptyStateFolder) {
    const DesignPageStart& d = w->DesignStart;
    const auto row0 = [](const GridRows& g) {
        return std::array<QString, 3>{g.Rows[0].Col1, g.Rows[0].Col2, g.Rows[0].Col3};
    };
    for (const GridRows* g : {&d.SmoothMagn, &d.SmoothPhase}) {
        EXPECT_EQ(row0(*g), (std::array<QString, 3>{"0", "24000", "OFF"}));
        EXPECT_EQ(g->LastRow, 0);
        EXPECT_EQ(g->MaxRow, 30);
        EXPECT_EQ(g->Rows[0].RowAdded, -1);
        EXPECT_EQ(g->Rows[1].RowAdded, 0);
    }
    for (const GridRows* g : {&d.CorrMagn, &d.CorrPhase}) {
        EXPECT_EQ(row0(*g), (std::array<QString, 3>{"1000", "1/3", "100"}));
        EXPECT_EQ(g->MaxRow, 9);
    }
    EXPECT_EQ(d.Iir.LastRow, -1);
    EXPECT_EQ(d.Iir.Rows.size(), 50u);
    EXPECT_EQ(d.Boost, 20);
    EXPECT_EQ(d.TapsText, "512");
    EXPECT_EQ(d.LatencyLimitMs, 9.7);
    EXPECT_EQ(d.FreqMinMaxTexts, (std::array<QString, 4>{"300", "8000", "300", "8000"}));
    EXPECT_EQ(w->TextFreqMinMax[1]->text(), "8000");
    EXPECT_EQ(w->TextLatency->text(), d.LatencyText);
    EXPECT_FALSE(d.CutWindowTexts.has_value());  // the engine chooses the window
    // The panel tables: design panels closed with their open heights, the others open.
    EXPECT_EQ(w->Stacks.DesignPanels->Table[0].Height[1], 2040);
    EXPECT_EQ(w->Stacks.DesignPanels->Table[0].State, 0);
    EXPECT_EQ(w->Stacks.MeasurePanels->Table[0].Height[1], 3030);
    EXPECT_EQ(w->Stacks.MeasurePanels->Table[2].State, 1);
    // The session panel's open height comes from its own layout: it ends below the link image.
    EXPECT_EQ(w->Stacks.ListenPanels->Table[1].Height[1], 5550);
    // Plot i of each family shows kind i, drawing off until the first result.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w->DesignPlots[std::size_t(i)]->PlotTypeIndex(), i);
        EXPECT_EQ(w->VerifyPlots[std::size_t(i)]->PlotTypeIndex(), i);
    }
    EXPECT_EQ(w->PlotState.PlotViewIndex, 2);  // three plots without Device.tmp
}

}  // namespace

namespace {

// Types the last row of grid (frequency 100 * (row + 1), gain 1, Q 1), then ADD for the next,
// until rows rows are in use and typed.
testing::AssertionResult FillRows(WizardWindow* w, GridTab* g, int rows) {
    for (int guard = 0; guard < 2 * rows + 2; ++guard) {
        const int last = g->RowsInUse() - 1;
        if (last >= 0) {
            const QByteArray f = QByteArray::number(100 * (last + 1));
            auto r = TypeRow(w, g, last, {f.constData(), "1", "1"});
            if (!r) return r;
            if (g->RowsInUse() >= rows) break;
        }
        auto r = UserDriver::Click(g->ButtonWidget(0));
        if (!r) return r << " (ADD)";
        if (g->RowsInUse() != last + 2)
            return testing::AssertionFailure() << "ADD gave " << g->RowsInUse() << " rows";
    }
    if (g->RowsInUse() != rows)
        return testing::AssertionFailure() << g->RowsInUse() << " rows in use, not " << rows;
    return testing::AssertionSuccess();
}

// The pixel of control c at (x, y) twips, for the pointer.
QPoint PxAt(double x, double y) { return {Platform::TwipsToPx(x), Platform::TwipsToPx(y)}; }

// The pointer as a user moves it: over a grid of six rows in use the wheel scrolls the grid,
// over one of five (or below a grid's wheel area) the panel stack, outside the panels nothing;
// the choice is made at the housekeeping tick and held while the stack scrolls.
TEST_F(WizardLayoutTest, PointerChoosesTheWheelTargetAndTheWheelScrollsIt) {
    ASSERT_TRUE(w->PageDesign);
    DesignPage& d = *w->PageDesign;
    ASSERT_TRUE(ShowPage(w, 2));
    ASSERT_TRUE(UserDriver::Click(w->Image("ImagePlotView(0)")));
    ASSERT_TRUE(OpenDesignPanels(w));
    ASSERT_FALSE(w->Stacks.DesignScroll->isHidden());
    GridTab* six = d.Peq.GridEQTarget;
    GridTab* five = d.Peq.GridEQpostTarget;
    ASSERT_TRUE(FillRows(w, six, 6));
    ASSERT_TRUE(FillRows(w, five, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Intake.PlotsReadoutReady; }, 60000));

    // The pointer moved over c at (x, y) px; the targets as the next tick chose them.
    const auto pointAt = [&](QWidget* c, QPoint at) {
        EXPECT_TRUE(UserDriver::Reachable(c));
        EXPECT_TRUE(UserDriver::Hover(c, at));
        const qint64 ticks = w->Pointer->PointerTicks;
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->Pointer->PointerTicks > ticks + 1; }, 2000));
    };
    struct Case {
        const char* what;
        QWidget* over;
        QPoint at;
        bool panels, grid;
    };
    // The grid's wheel area ends 150 twips above its bottom edge.
    const int edge = int(std::floor((Height(six) - 150) / 15));
    const Case kCases[] = {
        {"six rows: the grid", six, PxAt(200, 600), false, true},
        {"bottom edge counts", six, QPoint(PxAt(200, 0).x(), edge), false, true},
        {"below the edge", six, QPoint(PxAt(200, 0).x(), edge + 1), true, false},
        {"five rows: the panels", five, PxAt(200, 600), true, false},
        {"outside the panel area", w->DesignPlots[0], PxAt(2000, 2000), false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        pointAt(c.over, c.at);
        EXPECT_EQ(w->Pointer->WheelOnPanels, c.panels);
        EXPECT_EQ(w->Pointer->WheelOnGridEQTarget, c.grid);
        EXPECT_FALSE(w->Pointer->WheelOnGridEQpostTarget);
    }

    // A plot's read-out goes at the first tick after the pointer left it.
    pointAt(w->DesignPlots[0], PxAt(3000, 2000));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return w->DesignPlots[0]->LabelShowAxis()->isVisible(); }, 2000));
    pointAt(five, PxAt(200, 600));
    for (auto* p : w->DesignPlots) EXPECT_FALSE(p->LabelShowAxis()->isVisible());

    // Over the panels a notch down moves the stack two steps, a notch up back.
    ASSERT_TRUE(w->Pointer->WheelOnPanels);
    const qint32 v = w->Stacks.DesignScroll->ScrollValue();
    ASSERT_LE(v + 2, w->Stacks.DesignScroll->ScrollMax());
    ASSERT_TRUE(UserDriver::Wheel(five, -1, PxAt(200, 600)));
    EXPECT_EQ(w->Stacks.DesignScroll->ScrollValue(), v + 2);
    EXPECT_EQ(Top(w->Stacks.FrameParamMovable), -135.0 * (v + 2));
    EXPECT_TRUE(w->Pointer->PanelScrollBusy);
    // While the stack scrolls the target stays, even over another grid.
    const QPoint overSix = PxAt(200, 600);
    ASSERT_TRUE(UserDriver::Reachable(six));
    ASSERT_TRUE(UserDriver::Hover(six, overSix));
    const qint64 ticks = w->Pointer->PointerTicks;
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Pointer->PointerTicks > ticks + 1; }, 2000));
    EXPECT_TRUE(!w->Pointer->PanelScrollBusy || w->Pointer->WheelOnPanels);
    // Once it came to rest, the grid under the pointer takes the wheel: one notch moves the grid
    // one row and not the stack.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !w->Pointer->PanelScrollBusy && w->Pointer->WheelOnGridEQTarget; }, 3000));
    const qint32 stack = w->Stacks.DesignScroll->ScrollValue();
    const qint32 rowBefore = six->ScrollBar()->ScrollValue();
    ASSERT_GT(six->ScrollBar()->ScrollMax(), 0);
    const int notch = rowBefore > 0 ? 1 : -1;  // towards the other end
    ASSERT_TRUE(UserDriver::Wheel(six, notch, overSix));
    EXPECT_EQ(w->Stacks.DesignScroll->ScrollValue(), stack);
    EXPECT_EQ(six->ScrollBar()->ScrollValue(), rowBefore - notch);

    // The tab of a lower panel opens it and scrolls it to the top of the view.
    ASSERT_TRUE(UserDriver::DoubleClick(w->Stacks.LabelParamTitle[4]));
    ASSERT_EQ(w->Stacks.DesignPanels->Table[4].State, 0);
    ASSERT_TRUE(UserDriver::Click(w->Tabs->PictureVertical[4]));
    EXPECT_EQ(w->Stacks.DesignPanels->Table[4].State, 1);
    const double panelTop = Top(w->Stacks.FrameParam[4]);
    const qint32 top = std::min(qint32(panelTop / 135), w->Stacks.DesignScroll->ScrollMax());
    EXPECT_EQ(w->Stacks.DesignScroll->ScrollValue(), top);
    EXPECT_EQ(Top(w->Stacks.FrameParamMovable), -135.0 * top);
}

}  // namespace

namespace {

// The target, post-EQ and smoothing panels stack their controls, register the height of their
// content and follow their grids as rows come and go; a second layout writes nothing.
TEST_F(WizardLayoutTest, DesignPanelsStackTheirControlsAndFollowTheirGrids) {
    ASSERT_TRUE(w->PageDesign);
    DesignPage& d = *w->PageDesign;
    const auto bottom = [](const QWidget* x) { return Top(x) + Height(x); };
    QLabel* segments = w->Label("CaptionTargetSegments");
    QLabel* peq = w->Label("CaptionTargetPeq");
    EXPECT_EQ(segments->parentWidget(), w->Stacks.FrameParam[3]);
    EXPECT_EQ(d.Target.GridTargetSeg->parentWidget(), w->Stacks.FrameParam[3]);
    EXPECT_EQ(Top(segments), bottom(w->Controls.LabelFileList) + 100);
    EXPECT_EQ(Top(d.Target.GridTargetSeg), bottom(segments) + 40);
    EXPECT_EQ(Top(peq), bottom(d.Target.GridTargetSeg) + 100);
    EXPECT_EQ(Top(d.Peq.GridEQTarget), bottom(peq) + 40);
    EXPECT_EQ(Top(w->Controls.LabelSaveTarget), bottom(d.Peq.GridEQTarget) + 100);
    EXPECT_EQ(w->Stacks.DesignPanels->Table[3].Height[1],
              float(bottom(w->Controls.LabelSaveTarget) + 100));

    QLabel* postPeq = w->Label("CaptionPostEqPeq");
    EXPECT_EQ(d.Peq.GridEQpostTarget->parentWidget(), w->Stacks.FrameParam[5]);
    EXPECT_EQ(Top(postPeq), bottom(w->Controls.LabelFileListPPeq) + 60);
    EXPECT_EQ(Top(d.Peq.GridEQpostTarget), bottom(postPeq) + 40);
    EXPECT_EQ(w->Stacks.DesignPanels->Table[5].Height[1],
              float(bottom(w->Controls.LabelSavePost) + 100));

    QLabel* magn = w->Label("CaptionSmoothMagnitude");
    QLabel* phase = w->Label("CaptionSmoothPhase");
    EXPECT_EQ(d.Smoothing.GridSmoothPhase->parentWidget(), w->Stacks.FrameParam[2]);
    EXPECT_EQ(Top(magn), 330);
    EXPECT_EQ(Top(d.Smoothing.GridSmoothMagn), bottom(magn) + 20);
    EXPECT_EQ(Top(phase), bottom(d.Smoothing.GridSmoothMagn) + 150);
    EXPECT_EQ(Top(d.Smoothing.GridSmoothPhase), bottom(phase) + 20);
    const double h = bottom(d.Smoothing.GridSmoothPhase) + 100;
    EXPECT_EQ(w->Stacks.DesignPanels->Table[2].Height[1], float((std::floor(h / 240) + 1) * 240));

    qint64 writes = KitGeom::WriteCount(w);
    w->PanelLayout.LayoutTargetPanel();
    w->PanelLayout.LayoutPostEqPanel();
    w->PanelLayout.LayoutSmoothPanel();
    EXPECT_EQ(KitGeom::WriteCount(w), writes);

    // A committed segment row and ADD: the grid grows, the controls below it move down and the
    // panel grows by as much.
    ASSERT_TRUE(OpenPanel(w, 2, 3));
    const double gridBefore = Height(d.Target.GridTargetSeg);
    const double saveBefore = Top(w->Controls.LabelSaveTarget);
    const float panelBefore = w->Stacks.DesignPanels->Table[3].Height[1];
    ASSERT_TRUE(TypeRow(w, d.Target.GridTargetSeg, 0, {"100", "1000", "-3"}));
    ASSERT_TRUE(UserDriver::Click(d.Target.GridTargetSeg->ButtonWidget(0)));
    const double grown = Height(d.Target.GridTargetSeg) - gridBefore;
    EXPECT_GT(grown, 0);
    EXPECT_EQ(Top(w->Controls.LabelSaveTarget), saveBefore + grown);
    EXPECT_EQ(w->Stacks.DesignPanels->Table[3].Height[1], float(panelBefore + grown));
}

// Every control of the design panels and of the correction frames lies inside its frame and
// below the panel's title row, and none covers another (a box behind its caption aside).
TEST_F(WizardLayoutTest, DesignPanelControlsFitTheirFramesWithoutOverlap) {
    // FIR + IIR with both options and one IIR filter: every frame of the correction panel shows.
    auto& p = w->DesignForm.AeqTypeParams;
    ASSERT_TRUE(OpenDesignPanels(w));
    ASSERT_TRUE(w->PageDesign);
    DesignPage& d = *w->PageDesign;
    ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelSelCorr[2]));
    for (int i = 0; i < 2; ++i)
        if (!(i == 0 ? p.MagnCorr : p.PhaseCorr)->Enabled) {
            ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelOptionCorr[std::size_t(i)]));
        }
    ASSERT_TRUE(UserDriver::Type(d.Iir.TextnFilterIIR, "1"));
    ASSERT_EQ(p.CorrType, 2);
    ASSERT_TRUE(p.MagnCorr->Enabled && p.PhaseCorr->Enabled);
    ASSERT_EQ(p.Iir->FilterCount, 1);
    const QWidget* frames[] = {
        w->Stacks.FrameParam[1],   w->Stacks.FrameParam[2], w->Stacks.FrameParam[3],
        w->Stacks.FrameParam[4],   w->Stacks.FrameParam[5], w->PanelLayout.FrameMagn,
        w->PanelLayout.FramePhase, w->PanelLayout.FrameFir, w->PanelLayout.FrameIir};
    for (const QWidget* f : frames) {
        const bool panel = f->parentWidget() == w->Stacks.FrameParamMovable;
        SCOPED_TRACE(f->objectName().isEmpty() ? QString::number(quintptr(f)).toStdString()
                                               : f->objectName().toStdString());
        std::vector<std::pair<std::string, QRectF>> placed;
        for (const QWidget* c : f->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QRectF r = UiLayout::Rect(c);
            if (c->isHidden() || c->objectName().startsWith("Shape")) continue;
            if (panel && (r.top() < 240 || r.height() >= Height(f) - 1)) continue;  // title row, back
            const std::string name = c->objectName().isEmpty()
                                         ? std::string(c->metaObject()->className())
                                         : c->objectName().toStdString();
            EXPECT_GE(r.left(), 0) << name;
            EXPECT_LE(r.right(), Width(f) + 1) << name;
            for (const auto& [other, o] : placed)
                EXPECT_FALSE(r.intersects(o)) << name << " covers " << other;
            placed.emplace_back(name, r);
        }
        EXPECT_GE(placed.size(), 2u);
    }
}

// The labels both the window and the design page need exist once: the window creates and
// places them, the page reacts on them.
TEST_F(WizardLayoutTest, WindowLabelsAreThePagesLabels) {
    ASSERT_TRUE(w->PageDesign);
    DesignPage& d = *w->PageDesign;
    EXPECT_EQ(d.Iir.ImgOptionIIR, w->PanelLayout.ImgOptionIIR);
    EXPECT_EQ(d.Iir.LabelOptionIIR, w->Label("LabelOptionIIR"));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(d.CorrType.LabelOptionCorr[std::size_t(i)], w->Label(QStringLiteral("LabelOptionCorr(%1)").arg(i)));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(d.Mode.LabelGeo[std::size_t(i)], w->Label(QStringLiteral("LabelGeo(%1)").arg(i)));
    EXPECT_EQ(d.Fir.LabelCheckMinError, w->Label("LabelCheckMinError"));
    for (const char* name : {"LabelOptionIIR", "ImgOptionIIR", "LabelCheckMinError"})
        EXPECT_EQ(w->findChildren<QLabel*>(QString::fromLatin1(name)).size(), 1) << name;
    // A click on the placed label toggles the option.
    // (The option shows with an IIR correction in the open correction panel.)
    ASSERT_TRUE(OpenPanel(w, 2, 4));
    ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelSelCorr[2]));
    const qint16 before = d.Iir.IirResetUnused;
    ASSERT_TRUE(UserDriver::Click(w->Label("LabelOptionIIR")));
    EXPECT_EQ(d.Iir.IirResetUnused, 1 - before);
    ASSERT_TRUE(UserDriver::Click(w->PanelLayout.ImgOptionIIR));
    EXPECT_EQ(d.Iir.IirResetUnused, before);
}

// In AEQ mode 1 the welcome page shows the geometry choice with its two set-up pictures: one
// per geometry, and a second one shared by the two P.A. geometries.
TEST_F(WizardLayoutTest, GeometryPicturesFollowTheChosenLoudspeaker) {
    ASSERT_TRUE(w->PageDesign);
    DesignPage& d = *w->PageDesign;
    // The mode chosen in the welcome page's selector.
    const auto chooseMode = [this](int mode) {
        ASSERT_TRUE(UserDriver::Click(w->Controls.ComboAEQMode));
        ASSERT_TRUE(QTest::qWaitFor([this] { return w->GenericMenu->isVisible(); }, 2000));
        ASSERT_TRUE(UserDriver::ChooseMenuItem(
            w->Context.Language.GetLangText(QStringLiteral("strCorrectionMode_%1").arg(mode))));
        ASSERT_EQ(w->DesignForm.AeqTypeParams.AeqMode, mode);
    };
    chooseMode(0);
    for (QLabel* image : d.Mode.ImageGeo) {
        EXPECT_EQ(image->parentWidget(), w->PageFrame(0));
        EXPECT_TRUE(image->isHidden());
    }
    chooseMode(1);
    std::array<QImage, 3> first, second;
    for (int g = 0; g < 3; ++g) {
        ASSERT_TRUE(UserDriver::Click(d.Mode.LabelGeo[std::size_t(g)]));
        EXPECT_EQ(d.Mode.Geometry, g);
        first[std::size_t(g)] = d.Mode.ImageGeo[0]->pixmap().toImage();
        second[std::size_t(g)] = d.Mode.ImageGeo[1]->pixmap().toImage();
        EXPECT_FALSE(first[std::size_t(g)].isNull());
        EXPECT_FALSE(d.Mode.ImageGeo[0]->isHidden());
        EXPECT_FALSE(d.Mode.ImageGeo[1]->isHidden());
    }
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[1], first[2]);
    EXPECT_EQ(second[0], second[1]);
    EXPECT_NE(second[1], second[2]);
    EXPECT_EQ(d.Mode.LabelGeo[2]->ForeColor(), kColorChosen);
    EXPECT_EQ(d.Mode.LabelGeo[0]->ForeColor(), kColorUnavailable);
}

}  // namespace
