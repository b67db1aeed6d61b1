/*
 * Computes the window's layout in twips from its frame size, the current page and the chosen plot
 * view. Form_Resize fixes the toolbar size and the common top edge, then hands over to plotResize,
 * which places the toolbar's right-hand group and lays out either the welcome page or, through
 * LayoutPlotPage, a plot page. Positions are chained: many are read back from a widget placed just
 * before, so the order of the writes matters. The top of the first design plot is the vertical
 * reference for all pages.
 */
#include "eqwizard/app/pagelayout.h"

#include <QLabel>
#include <vector>

#include "common/widgets/paintedscrollbar.h"
#include "common/widgets/uilayout.h"
#include "eqwizard/app/designformstate.h"
#include "eqwizard/app/fixedlabels.h"
#include "eqwizard/app/layoutwrites.h"
#include "eqwizard/app/processingimage.h"
#include "eqwizard/app/sidepanelstacks.h"
#include "eqwizard/listen/listenplot.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/verify/verifyplot.h"
#include "platform/twips.h"

namespace eqwizard {

using UiLayout::Height;
using UiLayout::Left;
using UiLayout::Top;
using UiLayout::Width;

namespace {

// Twips, like every length here. The minimums stop the layout from shrinking with a small window;
// the contents then extend past its edge.
constexpr double kToolBarHeight = 735;
constexpr double kToolBarMinWidth = 18390;
constexpr double kMinAreaWidth = 14040;
constexpr double kMinAreaHeight = 9390;
constexpr double kNoteMinPage = 10400;
constexpr double kPlotGap = 60;

}  // namespace

// A minimized window is skipped, so the layout keeps the sizes from before. The toolbar must have
// its width before plotResize runs, because the right-hand group and the welcome page are measured
// from it.
void PageLayout::Form_Resize() {
    const Parts& p = m_parts;
    if (p.Window.isMinimized()) return;
    const double winW = Platform::PxToTwips(p.Window.frameGeometry().width());
    UiLayout::Place(p.ToolBar, Left(p.ToolBar), Top(p.ToolBar),
                    winW >= kToolBarMinWidth ? winW : kToolBarMinWidth, kToolBarHeight);
    const double top = Top(p.DesignPlots[0]);
    for (QWidget* page : p.Pages) LSetTop(page, top);
    // Only the first measure plot is moved here; the ones below it are stacked from it in
    // LayoutPlotPage.
    LSetTop(p.MeasurePlots[0], top);
    plotResize();
}

void PageLayout::plotResize() {
    ++PlotResizeCalls;
    const Parts& p = m_parts;
    const double winW = Platform::PxToTwips(p.Window.frameGeometry().width());
    const double scaleW = Platform::PxToTwips(p.Window.width());
    // Half the difference between frame and client width, which is the border on one side. The
    // toolbar is sized from the frame, so this much of it must be left out at the right.
    const double b = (winW - scaleW) / 2;
    // The toolbar's right-hand group, right to left.
    QWidget* views[3] = {p.Labels.Image(QStringLiteral("ImagePlotView(0)")),
                         p.Labels.Image(QStringLiteral("ImagePlotView(1)")),
                         p.Labels.Image(QStringLiteral("ImagePlotView(2)"))};
    QWidget* upload = p.Labels.Image(QStringLiteral("ToolbarUpload"));
    // Each left edge is computed from the neighbour on its right, so that neighbour has to be
    // placed first. With a toolbar of 18390, a picture 500 wide and a border of 120, the picture
    // starts at 18390 - 500 - 240 - 120 = 17530.
    UiLayout::SetLeft(p.Processing, Width(p.ToolBar) - Width(p.Processing) - 240 - b);
    UiLayout::SetLeft(views[2], Left(p.Processing) - Width(views[2]) - 260);
    UiLayout::SetLeft(views[1], Left(views[2]) - Width(views[1]) - 45);
    UiLayout::SetLeft(views[0], Left(views[1]) - Width(views[0]) - 45);
    UiLayout::SetLeft(upload, Left(views[0]) - Width(upload) - 180);
    UiLayout::SetLeft(p.FrameSession, Left(upload) - Width(p.FrameSession) - 60);

    const qint16 page = m_parts.Navigation.CurrentPage;
    if (page == 0) {
        for (QWidget* w : p.MeasurePlots) LShow(w, false);
        for (QWidget* w : p.DesignPlots) LShow(w, false);
        for (QWidget* w : p.ListenPlots) LShow(w, false);
        for (QWidget* w : p.VerifyPlots) LShow(w, false);
        QWidget* welcome = p.Pages[0];
        const double winH = Platform::PxToTwips(p.Window.frameGeometry().height());
        // The page reaches from the plots' top edge to the bottom of the window frame, but is
        // never lower than 9390.
        double h = winH - Top(p.DesignPlots[0]);
        if (h < kMinAreaHeight) h = kMinAreaHeight;
        LSetHeight(welcome, h);
        LSetWidth(welcome, Width(p.ToolBar));
        // The title, as wide as its text, centres in the client area (the page is as wide as the
        // window's frame), so that a window narrower than the page still shows it whole.
        if (QLabel* title = p.Labels.Label(QStringLiteral("LabelTitle"))) {
            const double text = UiLayout::Twips(title->sizeHint().width());
            LSetWidth(title, text);
            // Both borders are taken off before centring: a page of 18390 with borders of 120 and
            // a text of 6000 puts the title at (18390 - 240 - 6000) / 2 = 6075.
            LSetLeft(title, (Width(welcome) - 2 * b - text) / 2);
        }
        // In mode 1 the page needs at least 10400. A page of 9390 is then raised to 10400, and a
        // note 300 high sits at 10400 - 300 - 600 = 9500.
        double floor = Height(welcome);
        if (m_parts.DesignForm.AeqTypeParams.AeqMode == 1 && floor <= kNoteMinPage)
            floor = kNoteMinPage;
        // The page holds its note also below its floor height.
        if (floor > Height(welcome)) LSetHeight(welcome, floor);
        if (QLabel* note = p.Labels.Label(QStringLiteral("CaptionWelcomeNote")))
            LSetTop(note, floor - Height(note) - 600);
        return;
    }
    if (page >= 1 && page <= 3) LayoutPlotPage(page);
}

// Expects a page from 1 to 3, as plotResize checks. It picks that page's plots, frame, viewport
// and scroll area, places the plots, then derives the frame's height from them.
void PageLayout::LayoutPlotPage(int page) {
    const Parts& p = m_parts;
    SidePanelStacks& st = p.Stacks;
    using Plots = std::array<QWidget*, 3>;
    // Copies the differently typed plot arrays into arrays of QWidget pointers, so that one code
    // path serves every page.
    const auto widgets = [](const auto& arr) {
        Plots out{};
        for (std::size_t i = 0; i < 3; ++i) out[i] = arr[i];
        return out;
    };
    const Plots mis = widgets(p.MeasurePlots), design = widgets(p.DesignPlots),
                listen = widgets(p.ListenPlots), verify = widgets(p.VerifyPlots);
    const bool verifyOn = p.Listen.VerifyViewOn != 0;
    const Plots& a = page == 1 ? mis : page == 2 ? design : (verifyOn ? verify : listen);
    QWidget* f = p.Pages[std::size_t(page)];
    QWidget* v = page == 1   ? st.FrameParamFixMeasure
                 : page == 2 ? st.FrameParamFix
                             : st.FrameParamFixListen;
    QWidget* s = page == 1   ? static_cast<QWidget*>(st.MeasureScroll)
                 : page == 2 ? static_cast<QWidget*>(st.DesignScroll)
                             : static_cast<QWidget*>(st.ListenScroll);

    // The plots start 60 to the right of the page's frame, so the frame's width decides how much
    // is left for them.
    const double edge = Left(f) + Width(f) + kPlotGap;
    if (page == 3) {
        // Both views of the listen page get the same left edge, whichever is showing.
        LSetLeft(listen[0], edge);
        LSetLeft(verify[0], Left(listen[0]));
    } else {
        LSetLeft(a[0], edge);
    }
    std::vector<const Plots*> others;
    for (const Plots* o : {&mis, &design, &listen, &verify})
        if (o != &a) others.push_back(o);
    // Of the other arrays, the ones of other pages are hidden (page 3: also the view not shown).
    for (const Plots* o : others)
        for (QWidget* w : *o) LShow(w, false);

    const double winW = Platform::PxToTwips(p.Window.frameGeometry().width());
    const double winH = Platform::PxToTwips(p.Window.frameGeometry().height());
    // The width is measured from the left edge just written, so this has to follow the horizontal
    // placement.
    double w = winW - Left(a[0]);
    if (w < kMinAreaWidth) w = kMinAreaWidth;
    double h = winH - Top(a[0]);
    if (h < kMinAreaHeight) h = kMinAreaHeight;

    const qint16 view = p.PlotState.PlotViewIndex;
    // View 1 shows two plots, view 2 three, and any other value one.
    const int shown = view == 1 ? 2 : view == 2 ? 3 : 1;
    for (int i = 0; i < 3; ++i) LShow(a[std::size_t(i)], i < shown);
    // The deductions make each view fill the same height, h - 600, gaps of 60 included. For h =
    // 9390: one plot of 8790, two of 4365 plus one gap, or three of 2890 plus two gaps, each 8790
    // in total.
    const double plotH = view == 1 ? h / 2 - 330 : view == 2 ? h / 3 - 240 : h - 600;
    LSetHeight(a[0], plotH);
    LSetWidth(a[0], w - 240);
    // Goes downwards, since each plot's top is taken from the one above it, already placed. Plots
    // beyond the shown count keep their old size.
    for (int k = 1; k < shown; ++k) {
        QWidget* plot = a[std::size_t(k)];
        QWidget* above = a[std::size_t(k - 1)];
        LSetHeight(plot, Height(a[0]));
        LSetWidth(plot, Width(a[0]));
        LSetTop(plot, Top(above) + Height(above) + kPlotGap);
        LSetLeft(plot, Left(a[0]));
    }
    const double frameH =
        Top(a[std::size_t(shown - 1)]) + Height(a[std::size_t(shown - 1)]) - Top(a[0]);
    // The hidden arrays take over the same tops, which also keeps the first design plot usable as
    // the vertical reference while another page is shown.
    for (const Plots* o : others)
        for (int i = 0; i < 3; ++i) LSetTop((*o)[std::size_t(i)], Top(a[std::size_t(i)]));

    // Frame, viewport and scroll area are sized in that order, each from the one before: a frame
    // of 8790 gives a viewport of 8715 and a scroll area of 8730. The panels are re-stacked only
    // after that, when the viewport has its new height.
    LSetHeight(f, frameH);
    LSetTop(v, 30);
    LSetHeight(v, Height(f) - 75);
    LSetHeight(s, Height(v) + 15);
    if (page == 1)
        st.RestackPanelsMeasure();
    else if (page == 2)
        st.RestackPanels();
    else
        st.RestackPanelsListen();
}

}  // namespace eqwizard
