// eqwizard/app/wizardlayout.cpp — WizardWindow's geometry: the plots and panel stacks it builds at
// load, the resize handler, plotResize for every page and plot view, the panel stacks' toggles
// and scrolling, and the correction panel's layout.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <utility>

#include "common/widgets/paintedscrollbar.h"
#include "common/widgets/uilayout.h"
#include "eqwizard/app/designparams.h"
#include "eqwizard/app/layoutwrites.h"
#include "eqwizard/app/processingimage.h"
#include "eqwizard/app/sessionpanel.h"
#include "eqwizard/app/wizardwindow.h"
#include "eqwizard/listen/listencurves.h"
#include "eqwizard/listen/listenplot.h"
#include "eqwizard/measure/measureplot.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/plotengine/tracepointmapper.h"
#include "eqwizard/results/aeqresults.h"
#include "eqwizard/results/resultplot.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/localefacts.h"
#include "eqwizard/shell/toolfolders.h"
#include "eqwizard/shell/toolstartup.h"
#include "eqwizard/shell/wizardlanguagetable.h"
#include "eqwizard/shell/wizardlanguagetexts.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/verify/verifyplot.h"
#include "eqwizard/widgets/kitgeom.h"
#include "eqwizard/widgets/panelstack.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "eqwizard/widgets/wizardupdownstepper.h"
#include "platform/color.h"
#include "platform/scrolledview.h"
#include "platform/twips.h"

namespace eqwizard {

using UiLayout::Height;
using UiLayout::Left;
using UiLayout::Top;
using UiLayout::Width;

namespace {

// The sizes here are in twips, 1440 to the inch, so 735 is 49 pixels at 96 dpi. Form_Resize and
// plotResize convert the window's pixel sizes before comparing them with these values.
constexpr double kToolBarHeight = 735;
constexpr quint32 kNoHelpColor = 0x8080FF;  // light red
constexpr double kToolBarMinWidth = 18390;
// Floors for the area right of and below the first plot's corner, applied before the margins come
// off. In a window smaller than this, the plots keep their minimum size and run past its edge.
constexpr double kMinAreaWidth = 14040;
constexpr double kMinAreaHeight = 9390;
// Least height of the start page when AeqMode is 1; other modes keep only the kMinAreaHeight
// floor.
constexpr double kNoteMinPage = 10400;
constexpr double kPlotGap = 60;
constexpr double kViewportWidth = DesignPanelLayout::kPanelWidth;
constexpr double kScrollWidth = 165;
constexpr double kPanelClosed = DesignPanelLayout::kPanelClosed;
// The side frame is 240 wider than the panel outline, which starts 30 right of the tab strip:
// a strip wider than 210 would push the outline and the scroll bar past the frame's edge.
constexpr double kTabStripWidth = 210;
constexpr double kSessionWidth = 4245, kSessionHeight = 495;

// Left and top of one plot as first placed, in twips.
struct PlotStart {
    double Left, Top;
};
// Start positions only. The rows are 3900 apart, which leaves 45 between plots 3855 high; once a
// plot page is laid out, LayoutPlotPage lines up the left edges of the plots it shows and puts
// kPlotGap between them.
constexpr PlotStart kPlotStart[3] = {{4380, 810}, {4410, 4710}, {4410, 8610}};
constexpr double kPlotWidth = 13095, kPlotHeight = 3855;

// Adapts a design plot to what the result refresh calls.
class DesignResultPlot : public ResultPlot {
public:
    explicit DesignResultPlot(DesignPlot* p) : m_p(p) {}
    bool PlotEnabled() const override { return m_p->PlotEnabled(); }
    void PlotEnabled(bool on) override { m_p->PlotEnabled(on); }
    void AddCurve(qint16 i, qint16 k, qint32 c) override { m_p->AddCurve(i, k, c); }
    void ReInitUndo() override { m_p->ReInitUndo(); }

private:
    // Borrowed, not owned: the plot must outlive this adapter, which is why ReleasePlots clears
    // the adapters before it deletes the design plots.
    DesignPlot* m_p;
};

}  // namespace

// ---- built at load ------------------------------------------------------------------------

void WizardWindow::BuildPlots() {
    // The plots become children of the canvas but keep references to the language, the mapper and
    // PlotState, so those are made and filled before the first plot is constructed. FrameToolBar
    // must exist already, as the session frame is built on it.
    QWidget* central = m_canvas;
    m_plotLang = std::make_unique<PlotLanguage>();
    m_plotLang->LoadFile(ToolFolders::BaseFolder + QStringLiteral("/RackLanguagesAeq.ini"));
    // Only language index 1 selects the plots' language 1; every other index falls back to 0.
    m_plotLang->Language = LanguageTable::LanguageIndex == 1 ? 1 : 0;
    m_plotLang->Decimal = LocaleFacts::DecimalComma ? QChar(',') : QChar('.');
    FillPlotTypeNames(*m_plotLang);
    PlotShared::InitTraceCatalog(PlotState);
    m_mapper = std::make_unique<TracePointMapper>();
    const QString tmp = ToolFolders::AeqFolder + QStringLiteral("/Tmp");
    for (int i = 0; i < 3; ++i) {
        const std::size_t k = std::size_t(i);
        // A measure plot gets its index, trace counts and kind right here, while the other three
        // families get theirs later in InitPlotControls.
        auto* measure = new MeasurePlot(*m_plotLang, *m_mapper, PlotState, central);
        measure->setObjectName(QStringLiteral("MeasurePlots(%1)").arg(i));
        measure->PlotIndex(qint16(i));
        measure->InitCurve(0, 0, 0, 0, 0);
        measure->InitPlot(qint16(i), qint16(i), false);
        measure->PlotTypeIndex(qint16(i));
        MeasurePlots[k] = measure;
        // The measure plot serves as its own result plot. The design plot needs the adapter:
        // m_designResults owns it and DesignPlotResults holds only the raw pointer.
        MeasurePlotResults[k] = measure;
        auto* design = new DesignPlot(*m_plotLang, *m_mapper, PlotState, central);
        design->SetTraceStateFolder(tmp);
        DesignPlots[k] = design;
        m_designResults.push_back(std::make_unique<DesignResultPlot>(design));
        DesignPlotResults[k] = m_designResults.back().get();
        ListenPlots[k] = new ListenPlot(*m_plotLang, *m_mapper, PlotState, central);
        ListenPlots[k]->SetTraceStateFolder(tmp);
        VerifyPlots[k] = new VerifyPlot(*m_plotLang, *m_mapper, PlotState, central);
        QWidget* all[4] = {MeasurePlots[k], DesignPlots[k], ListenPlots[k], VerifyPlots[k]};
        for (QWidget* w : all) {
            // The third measure plot starts 30 taller than the rest, 3885 against 3855. The
            // difference lasts until LayoutPlotPage gives the shown plots one common height.
            const double h = (w == MeasurePlots[k] && i == 2) ? 3885 : kPlotHeight;
            UiLayout::Place(w, kPlotStart[i].Left, kPlotStart[i].Top, kPlotWidth, h);
            // Plots start hidden; LayoutPlotPage shows those that the current page and view need.
            w->hide();
        }
    }
    // Made last on purpose: resizeEvent takes an existing FrameSession as the sign that the plots
    // are there to lay out.
    FrameSession = new QWidget(FrameToolBar);
    FrameSession->setObjectName(QStringLiteral("FrameSession"));
    UiLayout::Place(FrameSession, 0, 120, kSessionWidth, kSessionHeight);
}

// The members the plots borrow go before the Qt children do, and a window destroyed while
// shown still sends its plots focus-out and hide events as it closes.
void WizardWindow::ReleasePlots() {
    // The raw result pointers go first, then the adapters, then the plots they point to, so that
    // at no step does a pointer in these arrays lead to a deleted object.
    MeasurePlotResults = {};
    DesignPlotResults = {};
    m_designResults.clear();
    for (int i = 0; i < 3; ++i) {
        const std::size_t k = std::size_t(i);
        // std::exchange empties the array slot before the destructor runs, so a handler reached by
        // an event sent during the deletion finds null instead of a half-destroyed plot. Deleting
        // a child also takes it off its Qt parent, so the canvas does not delete it again.
        delete std::exchange(MeasurePlots[k], nullptr);
        delete std::exchange(DesignPlots[k], nullptr);
        delete std::exchange(ListenPlots[k], nullptr);
        delete std::exchange(VerifyPlots[k], nullptr);
    }
}

// Builds one page's column of panels and the stack that arranges them. The viewport clips, the
// movable widget inside it carries the panel frames, and the scroll bar sits beside them on the
// page. The widgets are owned through their Qt parents. frames and titles must have room for as
// many pointers as there are panels; icons may be null. The panels have no usable heights until
// RegisterPanel is called for each.
std::unique_ptr<PanelStack> WizardWindow::MakePanelStack(QWidget* page, int panels,
                                                         QWidget*& viewport, QWidget*& mobile,
                                                         PaintedScrollBar*& scroll,
                                                         QWidget** frames, QLabel** titles,
                                                         QLabel** icons) {
    PanelStackControls c;
    c.SideFrame = page;
    c.OuterBorder = new QWidget(page);
    viewport = new QWidget(page);
    // The start height is 9390 - 675 = 8715, the same as LayoutPlotPage reaches at its floor: 9390
    // - 600 for the plots, less 75 for the viewport.
    UiLayout::Place(viewport, 60, 30, kViewportWidth, kMinAreaHeight - 675);
    mobile = new QWidget(viewport);
    UiLayout::Place(mobile, 0, 0, kViewportWidth, 1000);
    scroll = new PaintedScrollBar(page);
    Platform::MarkScrolledView(viewport, scroll);
    // The height of 1000 is provisional: LayoutPlotPage sets the bar to the viewport's height plus
    // 15.
    UiLayout::Place(scroll, 0, 30, kScrollWidth, 1000);
    scroll->hide();
    c.TabStrip = new QWidget(page);
    UiLayout::Place(c.TabStrip, 0, 30, kTabStripWidth, 1000);
    c.TabStrip->hide();
    c.Viewport = viewport;
    c.Movable = mobile;
    c.Scroll = scroll;
    for (int i = 0; i < panels; ++i) {
        PanelControls p;
        p.Frame = new QWidget(mobile);
        p.Shape = new QWidget(p.Frame);
        p.Title = new QLabel(p.Frame);
        UiLayout::Place(p.Title, 15, 15, kViewportWidth - 60, 210);
        // The icon overlaps the title's left end. As the later sibling it lies on top, so mouse
        // events there reach the icon and not the title; both have the window as event filter.
        auto* icon = new QLabel(p.Frame);
        UiLayout::Place(icon, 0, 15, 210, 210);
        icon->installEventFilter(this);
        p.Title->installEventFilter(this);
        p.Icon = icon;
        frames[i] = p.Frame;
        titles[i] = p.Title;
        if (icons) icons[i] = icon;
        c.Panels.push_back(p);
    }
    auto stack = std::make_unique<PanelStack>(std::move(c), false);
    // Layout runs both ways: the stack can call plotResize through this, and plotResize on a plot
    // page ends by re-stacking that page's panels. Keep this in mind when changing either side.
    // The lambda holds the window's pointer, so the stack must not outlive the window.
    stack->LayoutRoutine = [this] { plotResize(); };
    // An empty function rather than none, so that a call to it does nothing.
    stack->HighlightTab = [](int) {};
    return stack;
}

// Pages 1, 2 and 3 get stacks of 3, 6 and 2 panels. The counts must match the arrays passed in,
// because MakePanelStack writes that many pointers without knowing their size.
void WizardWindow::BuildPanelStacks() {
    QLabel* misTitles[3] = {};
    MeasurePanels = MakePanelStack(FramePages[1], 3, FrameParamFixMeasure, FrameParamMovableMeasure,
                                   MeasureScroll, FrameParamMeasure.data(), misTitles,
                                   ImageWinOpenMeasure.data());
    for (int i = 0; i < 3; ++i) LabelParamTitleMeasure[std::size_t(i)] = misTitles[i];
    DesignPanels = MakePanelStack(FramePages[2], 6, FrameParamFix, FrameParamMovable, DesignScroll,
                                  FrameParam.data(), LabelParamTitle.data(), ImageWinOpen.data());
    ListenPanels = MakePanelStack(FramePages[3], 2, FrameParamFixListen, FrameParamMovableListen,
                                  ListenScroll, FrameParamListen.data(),
                                  LabelParamTitleListen.data(), ImageWinOpenListen.data());
    for (int page = 1; page <= 3; ++page) {
        // The page number is captured by value, so one pair of handlers serves all three bars and
        // finds the right bar and stack from it.
        PaintedScrollBar* s = page == 1 ? MeasureScroll : page == 2 ? DesignScroll : ListenScroll;
        connect(s, &PaintedScrollBar::ValueChanged, this,
                [this, page](qint32 v) { PanelScroll_ValueChanged(page, v); });
        connect(s, &PaintedScrollBar::ValueScrollChanged, this,
                [this, page] { PanelScroll_ValueScrollChanged(page); });
    }
    // Registered closed until the start state gives their table.
    for (PanelStack* stack : {MeasurePanels.get(), DesignPanels.get(), ListenPanels.get()})
        for (int i = 0; i < int(stack->Table.size()); ++i)
            stack->RegisterPanel(i, 0, true, float(kViewportWidth), float(kPanelClosed),
                                 float(kPanelClosed), 0, QString());
}

// Needs the panel frames of BuildPanelStacks and the frames of PanelLayout: a box created with a
// null parent would be a window of its own. The boxes stay empty until ApplyDesignStart or a
// result fills them.
void WizardWindow::BuildResultBoxes() {
    // The boxes the result intake fills: taper and window texts in the IR window panel,
    // latency in the FIR frame, correction ranges in the band frames.
    TextTaper = new QLineEdit(FrameParam[1]);
    for (auto& t : TextIrCutWin) t = new QLineEdit(FrameParam[1]);
    LabelIrCutWin = new QLabel(FrameParam[1]);
    TextLatency = new QLineEdit(PanelLayout.FrameFir);
    // Boxes 0 and 1 go to the magnitude frame, 2 and 3 to the phase frame; ApplyDesignStart fills
    // them in the same order.
    for (int i = 0; i < 4; ++i)
        TextFreqMinMax[std::size_t(i)] =
            new QLineEdit(i < 2 ? PanelLayout.FrameMagn : PanelLayout.FramePhase);
}

// Replaces the closed entries from BuildPanelStacks with the start state's open flags, heights and
// captions. Each icon is set beside its entry, since FlipPanel later changes the two together and
// relies on their agreeing.
void WizardWindow::RegisterStartPanels() {
    const DesignPageStart& d = DesignStart;
    const auto reg = [](PanelStack& stack, int i, const PanelStart& p) {
        stack.RegisterPanel(i, p.Open, true, float(kViewportWidth), float(kPanelClosed),
                            p.OpenHeight, 0, p.Caption);
    };
    for (int i = 0; i < 6; ++i) {
        reg(*DesignPanels, i, d.DesignPanels[std::size_t(i)]);
        ImageWinOpen[std::size_t(i)]->setText(d.DesignPanels[std::size_t(i)].Open ? "-" : "+");
    }
    for (int i = 0; i < 3; ++i) {
        reg(*MeasurePanels, i, d.MeasurePanels[std::size_t(i)]);
        ImageWinOpenMeasure[std::size_t(i)]->setText(d.MeasurePanels[std::size_t(i)].Open ? "-"
                                                                                          : "+");
    }
    for (int i = 0; i < 2; ++i) {
        reg(*ListenPanels, i, d.ListenPanels[std::size_t(i)]);
        ImageWinOpenListen[std::size_t(i)]->setText(d.ListenPanels[std::size_t(i)].Open ? "-"
                                                                                          : "+");
    }
    // The correction and session panels' heights come from their own layouts (which re-stack).
    PanelLayout.LayoutCorrPanel();
    RestackPanelsMeasure();
    Sessions->LayoutSessionPanel();
}

// The plots of the four families: index, trace counts, kind 3 for the start, drawing off; then
// plot i shows kind i (time, magnitude, phase).
void WizardWindow::InitPlotControls() {
    // Covers the design, listen and verify plots. InitCurve comes before InitPlot for each plot,
    // with kind 3 set in between.
    for (int i = 0; i < 3; ++i) {
        const std::size_t k = std::size_t(i);
        const qint16 idx = qint16(i);
        DesignPlots[k]->PlotIndex(idx);
        DesignPlots[k]->InitCurve(4, 9, 6, 6, 6);
        DesignPlots[k]->PlotTypeIndex(3);
        DesignPlots[k]->InitPlot(idx, 0, false);
        ListenPlots[k]->PlotIndex(idx);
        ListenPlots[k]->InitCurve(2, 7, 4, 4, 4);
        ListenPlots[k]->PlotTypeIndex(3);
        ListenPlots[k]->InitPlot(idx, 0, false);
        VerifyPlots[k]->PlotIndex(idx);
        VerifyPlots[k]->InitCurve(2, 5, 5, 5, 5);
        VerifyPlots[k]->PlotTypeIndex(3);
        VerifyPlots[k]->InitPlot(idx, 0, false);
    }
    // A second pass, so that the final kinds are set only when all nine plots have been
    // initialised.
    for (int i = 0; i < 3; ++i) {
        DesignPlots[std::size_t(i)]->PlotTypeIndex(qint16(i));
        ListenPlots[std::size_t(i)]->PlotTypeIndex(qint16(i));
        VerifyPlots[std::size_t(i)]->PlotTypeIndex(qint16(i));
    }
    PlotShared::InitReviewRanges(PlotState);
}

// Writes the loaded start state into the controls and boxes. Controls from the Controls struct are
// checked for null, the text boxes are not, so BuildResultBoxes must have run.
void WizardWindow::ApplyDesignStart() {
    const DesignPageStart& d = DesignStart;
    if (Controls.ComboAEQMode)
        Controls.ComboAEQMode->cCaption(
            LanguageTexts::CorrectionModeTexts.value(StateFileStore::AeqTypeParams.AeqMode));
    if (Controls.UpDownBoost) Controls.UpDownBoost->SetValues(d.Boost);
    // The cut window texts can be absent; then the two boxes, their label and the taper's stepper
    // and text all stay as they are.
    if (d.CutWindowTexts) {
        TextIrCutWin[0]->setText((*d.CutWindowTexts)[0]);
        TextIrCutWin[1]->setText((*d.CutWindowTexts)[1]);
        LabelIrCutWin->setText((*d.CutWindowTexts)[2]);
        if (Controls.UpDownTaper && d.TaperSteps) Controls.UpDownTaper->SetValues(*d.TaperSteps);
        TextTaper->setText(d.TaperText);
    }
    if (Controls.UpDownTargetLevel) Controls.UpDownTargetLevel->SetValues(d.TargetLevelIndex);
    TextLatency->setText(d.LatencyText);
    for (std::size_t i = 0; i < 4; ++i) TextFreqMinMax[i]->setText(d.FreqMinMaxTexts[i]);
    // Entry i of AutoFreqStatus belongs to button i; a button that was not created is passed over.
    for (std::size_t i = 0; i < 2; ++i)
        if (Controls.LabelAutoFreq[i])
            Controls.LabelAutoFreq[i]->eStatus(d.AutoFreqStatus[i], LanguageTexts::EnableText);
    if (Controls.UpDownIirCount) Controls.UpDownIirCount->SetValues(d.FilterCount);
}

// ---- resize and plotResize ----------------------------------------------------------------

void WizardWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Qt can send a resize while the window is still being built. Until BuildPlots has finished,
    // only the base class handles it, as Form_Resize reads the plots' positions.
    if (FrameSession) Form_Resize();
}

void WizardWindow::Form_Resize() {
    // A minimized window keeps its last layout.
    if (isMinimized()) return;
    const double winW = Platform::PxToTwips(frameGeometry().width());
    // The toolbar gets its width before plotResize, which places the right-hand group and sizes
    // the start page from it. A window 15000 wide still gets a toolbar of 18390.
    UiLayout::Place(FrameToolBar, Left(FrameToolBar), Top(FrameToolBar),
                    winW >= kToolBarMinWidth ? winW : kToolBarMinWidth, kToolBarHeight);
    // The first design plot's top is the reference for all pages. It holds even while another page
    // is shown, since LayoutPlotPage copies the shown plots' tops to the hidden families.
    const double top = Top(DesignPlots[0]);
    for (QWidget* page : FramePages) LSetTop(page, top);
    LSetTop(MeasurePlots[0], top);
    plotResize();
}

void WizardWindow::plotResize() {
    ++PlotResizeCalls;
    const double winW = Platform::PxToTwips(frameGeometry().width());
    const double scaleW = Platform::PxToTwips(width());
    // b is half the difference between the frame's and the client area's width, the border on one
    // side. With a frame of 18390 and a client area of 18270 it is 60.
    const double b = (winW - scaleW) / 2;
    // The toolbar's right-hand group, right to left.
    QWidget* views[3] = {Image(QStringLiteral("ImagePlotView(0)")),
                         Image(QStringLiteral("ImagePlotView(1)")),
                         Image(QStringLiteral("ImagePlotView(2)"))};
    QWidget* upload = Image(QStringLiteral("ToolbarUpload"));
    // Each position is computed from the item placed just before, so these lines must keep their
    // order. With a toolbar of 18390, b = 60 and an image 400 wide, the first lands at 18390 - 400
    // - 240 - 60 = 17690.
    UiLayout::SetLeft(ImageProcessing, Width(FrameToolBar) - Width(ImageProcessing) - 240 - b);
    UiLayout::SetLeft(views[2], Left(ImageProcessing) - Width(views[2]) - 260);
    UiLayout::SetLeft(views[1], Left(views[2]) - Width(views[1]) - 45);
    UiLayout::SetLeft(views[0], Left(views[1]) - Width(views[0]) - 45);
    UiLayout::SetLeft(upload, Left(views[0]) - Width(upload) - 180);
    UiLayout::SetLeft(FrameSession, Left(upload) - Width(FrameSession) - 60);

    const qint16 page = WizardNavigation::CurrentPage;
    if (page == 0) {
        for (const auto* arr : {&MeasurePlots})
            for (QWidget* w : *arr) LShow(w, false);
        for (QWidget* w : DesignPlots) LShow(w, false);
        for (QWidget* w : ListenPlots) LShow(w, false);
        for (QWidget* w : VerifyPlots) LShow(w, false);
        const double winH = Platform::PxToTwips(frameGeometry().height());
        // The page reaches from the plots' top to the bottom of the window's frame, but is never
        // lower than 9390.
        double h = winH - Top(DesignPlots[0]);
        if (h < kMinAreaHeight) h = kMinAreaHeight;
        LSetHeight(FramePages[0], h);
        LSetWidth(FramePages[0], Width(FrameToolBar));
        // The title, as wide as its text, centres in the client area (the page is as wide as the
        // window's frame), so that a window narrower than the page still shows it whole.
        if (QLabel* title = Label(QStringLiteral("LabelTitle"))) {
            const double text = UiLayout::Twips(title->sizeHint().width());
            LSetWidth(title, text);
            // Taking off both borders leaves the client width: (18390 - 120 - 4000) / 2 = 7135 for
            // a text 4000 wide.
            LSetLeft(title, (Width(FramePages[0]) - 2 * b - text) / 2);
        }
        // p is the height the note is placed against. In mode 1 a page of 9390 is raised to 10400,
        // and the note's lower edge then lies at 10400 - 600 = 9800.
        double p = Height(FramePages[0]);
        if (StateFileStore::AeqTypeParams.AeqMode == 1 && p <= kNoteMinPage) p = kNoteMinPage;
        // The page holds its note also below its floor height.
        if (p > Height(FramePages[0])) LSetHeight(FramePages[0], p);
        if (QLabel* note = Label(QStringLiteral("CaptionWelcomeNote")))
            LSetTop(note, p - Height(note) - 600);
        return;
    }
    if (page >= 1 && page <= 3) LayoutPlotPage(page);
}

// Lays out one of the pages 1 to 3: picks the plot family to show, hides the others, sizes the
// shown plots for the view, then fits the side frame, viewport and scroll bar to them and
// re-stacks the panels. Positions are read back from the widgets, so the steps depend on each
// other's order.
void WizardWindow::LayoutPlotPage(int page) {
    using Plots = std::array<QWidget*, 3>;
    // Copies each family's typed pointers into a common QWidget array, so that the rest of the
    // method handles the four families alike.
    const auto widgets = [](const auto& arr) {
        Plots out{};
        for (std::size_t i = 0; i < 3; ++i) out[i] = arr[i];
        return out;
    };
    const Plots mis = widgets(MeasurePlots), design = widgets(DesignPlots),
                listen = widgets(ListenPlots), verify = widgets(VerifyPlots);
    const bool verifyOn = ListenCurves::VerifyViewOn != 0;
    // Must stay a reference to one of the four arrays: the loop below tells the shown family from
    // the others by address, and a copy would match none of them.
    const Plots& a = page == 1 ? mis : page == 2 ? design : (verifyOn ? verify : listen);
    QWidget* f = FramePages[std::size_t(page)];
    QWidget* v = page == 1 ? FrameParamFixMeasure : page == 2 ? FrameParamFix : FrameParamFixListen;
    QWidget* s = page == 1   ? static_cast<QWidget*>(MeasureScroll)
                 : page == 2 ? static_cast<QWidget*>(DesignScroll)
                             : static_cast<QWidget*>(ListenScroll);

    const double edge = Left(f) + Width(f) + kPlotGap;
    if (page == 3) {
        // Both views of the listen page get the same left edge, whichever is shown.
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

    const double winW = Platform::PxToTwips(frameGeometry().width());
    const double winH = Platform::PxToTwips(frameGeometry().height());
    // Uses the left edge set above. A window 20000 wide with the plots at 4380 leaves 15620, so a
    // plot is 15380 wide; a window 15000 wide falls to the floor of 14040, giving 13800.
    double w = winW - Left(a[0]);
    if (w < kMinAreaWidth) w = kMinAreaWidth;
    double h = winH - Top(a[0]);
    if (h < kMinAreaHeight) h = kMinAreaHeight;

    const qint16 view = PlotState.PlotViewIndex;
    // View 1 shows two plots, view 2 three, and any other value one.
    const int shown = view == 1 ? 2 : view == 2 ? 3 : 1;
    for (int i = 0; i < 3; ++i) LShow(a[std::size_t(i)], i < shown);
    // The deductions make every view equally tall, gaps included: 2 * (h/2 - 330) + 60 and 3 *
    // (h/3 - 240) + 120 both come to h - 600. At h = 9390 the plots are 8790, 4365 or 2890 high
    // and fill 8790 in total. A change to kPlotGap needs new deductions here.
    const double plotH = view == 1 ? h / 2 - 330 : view == 2 ? h / 3 - 240 : h - 600;
    LSetHeight(a[0], plotH);
    LSetWidth(a[0], w - 240);
    // Goes from top to bottom, as each plot is placed under the finished edge of the one above.
    for (int k = 1; k < shown; ++k) {
        QWidget* p = a[std::size_t(k)];
        QWidget* above = a[std::size_t(k - 1)];
        LSetHeight(p, Height(a[0]));
        LSetWidth(p, Width(a[0]));
        LSetTop(p, Top(above) + Height(above) + kPlotGap);
        LSetLeft(p, Left(a[0]));
    }
    // From the first plot's top to the last shown plot's bottom, so the side frame ends level with
    // the plots.
    const double frameH = Top(a[std::size_t(shown - 1)]) + Height(a[std::size_t(shown - 1)]) -
                          Top(a[0]);
    // Keeps the hidden families on the same rows; Form_Resize and plotResize read the first design
    // plot's top on every page.
    for (const Plots* o : others)
        for (int i = 0; i < 3; ++i) LSetTop((*o)[std::size_t(i)], Top(a[std::size_t(i)]));

    LSetHeight(f, frameH);
    LSetTop(v, 30);
    LSetHeight(v, Height(f) - 75);
    LSetHeight(s, Height(v) + 15);
    if (page == 1)
        RestackPanelsMeasure();
    else if (page == 2) RestackPanels();
    else RestackPanelsListen();
}

// ---- panel stacks -------------------------------------------------------------------------

void WizardWindow::RestackPanels() { DesignPanels->RestackPanels(); }
void WizardWindow::RestackPanelsMeasure() { MeasurePanels->RestackPanels(); }
void WizardWindow::RestackPanelsListen() { ListenPanels->RestackPanels(); }

namespace {
// Opens panel Index of stack when closed and closes it when open, its icon showing "-" or "+";
// false for an Index out of range.
template <std::size_t N>
bool FlipPanel(PanelStack& stack, const std::array<QLabel*, N>& icons, int Index) {
    // The check is against the number of icons, so the stack's table must hold at least as many
    // entries.
    if (Index < 0 || Index >= int(N)) return false;
    PanelDescriptor& d = stack.Table[std::size_t(Index)];
    // State is 1 for open and 0 for closed, so 1 - State swaps them. Nothing moves yet: the caller
    // has to re-stack.
    d.State = qint16(1 - d.State);
    icons[std::size_t(Index)]->setText(d.State == 1 ? QStringLiteral("-") : QStringLiteral("+"));
    return true;
}
}  // namespace

void WizardWindow::ImageWinOpen_Click(int Index) {
    // The focus is noted before anything changes, because re-stacking can hide the box that has
    // it, and Qt then moves the focus elsewhere.
    QWidget* const focus = QApplication::focusWidget();
    if (!FlipPanel(*DesignPanels, ImageWinOpen, Index)) return;
    if (Index == 2)
        PanelLayout.LayoutTargetPanel();  // it re-stacks
    else RestackPanels();
    FocusAfterPanelToggle(*DesignPanels, Index, focus);
}

void WizardWindow::ImageWinOpenListen_Click(int Index) {
    QWidget* const focus = QApplication::focusWidget();
    if (!FlipPanel(*ListenPanels, ImageWinOpenListen, Index)) return;
    RestackPanelsListen();
    FocusAfterPanelToggle(*ListenPanels, Index, focus);
}

void WizardWindow::ImageWinOpenMeasure_Click(int Index) {
    QWidget* const focus = QApplication::focusWidget();
    if (!FlipPanel(*MeasurePanels, ImageWinOpenMeasure, Index)) return;
    RestackPanelsMeasure();
    FocusAfterPanelToggle(*MeasurePanels, Index, focus);
}

// Hands the focus to the page when the toggle moved it, or when it still lies inside the panel
// just closed. Opening a panel without disturbing the focus leaves it where it was.
void WizardWindow::FocusAfterPanelToggle(const PanelStack& stack, int index, QWidget* before) {
    // A closed panel took the focus with it (Qt passed it on along the focus chain) or keeps it
    // in a box now out of sight: the page takes it.
    const auto& panels = stack.Controls().Panels;
    const std::size_t i = std::size_t(index);
    QWidget* const frame = i < panels.size() ? panels[i].Frame : nullptr;
    QWidget* const now = QApplication::focusWidget();
    const bool closed = i < stack.Table.size() && stack.Table[i].State == 0;
    if (now != before || (closed && frame && now && frame->isAncestorOf(now))) Pages->FocusPage();
}

void WizardWindow::PanelScroll_ValueChanged(int page, qint32 Value) {
    PaintedScrollBar* s = page == 1 ? MeasureScroll : page == 2 ? DesignScroll : ListenScroll;
    // The value goes to the bar first: RestackPanels takes no argument, and the bar is what the
    // stack was given to scroll by.
    s->ScrollValue(Value);
    PanelScroll_ValueScrollChanged(page);
}

// Re-stacks only the panels of the page whose bar moved; the plots are not laid out again from
// here.
void WizardWindow::PanelScroll_ValueScrollChanged(int page) {
    if (page == 1)
        RestackPanelsMeasure();
    else if (page == 2) RestackPanels();
    else if (page == 3) RestackPanelsListen();
}

}  // namespace eqwizard
