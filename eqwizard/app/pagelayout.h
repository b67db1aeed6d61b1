// eqwizard/app/pagelayout.h — PageLayout: the window's pages laid out for its size and plot view:
// the toolbar's width and right-hand group, the welcome page's height, title and note, and on a
// plot page its plots, frame and panel viewport, then the page's panels re-stacked.
#pragma once
#include <QtGlobal>
#include <array>

class QWidget;
class DesignPlot;
class ListenPlot;
class VerifyPlot;
struct PlotViewState;
struct ListenState;

namespace eqwizard {

struct DesignFormState;

struct WizardNavigation;
class FixedLabels;
class ProcessingImage;
class SidePanelStacks;

class PageLayout {
public:
    // What the layout places; the window's, filled as the window is built (hence references to
    // the pointers).
    struct Parts {
        const QWidget& Window;  // its frame and width set the sizes
        const FixedLabels& Labels;
        QWidget*& ToolBar;
        const std::array<QWidget*, 4>& Pages;
        ProcessingImage*& Processing;
        QWidget*& FrameSession;
        const std::array<QWidget*, 3>& MeasurePlots;
        const std::array<DesignPlot*, 3>& DesignPlots;
        const std::array<ListenPlot*, 3>& ListenPlots;
        const std::array<VerifyPlot*, 3>& VerifyPlots;
        SidePanelStacks& Stacks;
        const PlotViewState& PlotState;  // the plot view chosen
        const ListenState& Listen;       // whether the listen page shows its verify plots
        const WizardNavigation& Navigation;  // the page shown
        const DesignFormState& DesignForm;   // the mode chosen
    };
    explicit PageLayout(Parts parts) : m_parts(parts) {}

    // The resize handler: the toolbar and the page frames keep their places, then plotResize.
    void Form_Resize();
    // The toolbar's right-hand group, then the page on show: the welcome page's height, title
    // and note, or a plot page's plots, frame, viewport and scroll bar with its panels
    // re-stacked (which run plotResize once more when their scroll bar came or went).
    void plotResize();

    qint64 PlotResizeCalls = 0;  // plotResize runs, which a test reads

private:
    void LayoutPlotPage(int page);

    Parts m_parts;
};

}  // namespace eqwizard
