// eqwizard/app/wizardplots.h — WizardPlots: the plots of the measure, design, listen and verify
// pages built at their start places with the plot language and point mapper they borrow, set up
// for their kinds, and released while those still live.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "eqwizard/shell/toolcontext.h"

class QWidget;
class DesignPlot;
class ListenPlot;
class VerifyPlot;
class PlotLanguage;
class TracePointMapper;
struct PlotViewState;
struct ListenState;

namespace eqwizard {

class ResultPlot;

class WizardPlots {
public:
    // The window's plot arrays, which Build fills: the measure plots (also as the result refresh
    // sees them), the design plots (the refresh sees them through adapters), listen and verify.
    struct Arrays {
        std::array<QWidget*, 3>& Measure;
        std::array<ResultPlot*, 3>& MeasureResults;
        std::array<DesignPlot*, 3>& Design;
        std::array<ResultPlot*, 3>& DesignResults;
        std::array<ListenPlot*, 3>& Listen;
        std::array<VerifyPlot*, 3>& Verify;
    };
    // The plots share views (the trace catalogue and review ranges set up here); the listen and
    // verify plots draw the curves of listen.
    WizardPlots(const ToolContext& context, Arrays plots, PlotViewState& views,
                const ListenState& listen);
    ~WizardPlots();

    // The plots on canvas, hidden at their start places, with the trace state kept in Tmp.
    void Build(QWidget* canvas);
    // Index, trace counts, kind 3 for the start, drawing off; then plot i shows kind i (time,
    // magnitude, phase).
    void InitPlotControls();
    // Deletes the plots while the plot language and the point mapper they borrow still live.
    void Release();

private:
    const ToolContext& m_context;
    Arrays m_plots;
    PlotViewState& m_views;
    const ListenState& m_listen;
    std::unique_ptr<PlotLanguage> m_plotLang;
    std::unique_ptr<TracePointMapper> m_mapper;
    std::vector<std::unique_ptr<ResultPlot>> m_designResults;
};

}  // namespace eqwizard
