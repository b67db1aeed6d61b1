// eqwizard/app/plottracesettings.h — PlotTraceSettings: the toolbar's plot settings (the colour
// and trace dialog), the trace colours applied to every design, listen and verify plot, and the
// design and listen plots' traces put back to their defaults and saved.
#pragma once
#include <array>

#include "eqwizard/shell/toolcontext.h"

class QWidget;
class DesignPlot;
class ListenPlot;
class VerifyPlot;
struct PlotViewState;

namespace eqwizard {

struct KitEnv;

class PlotTraceSettings {
public:
    // Works on the window's plot arrays (filled when the plots are built); the dialog opens
    // over parent with the texts of env.
    PlotTraceSettings(const ToolContext& context, const std::array<DesignPlot*, 3>& design,
                      const std::array<ListenPlot*, 3>& listen,
                      const std::array<VerifyPlot*, 3>& verify, PlotViewState& views, KitEnv& env,
                      QWidget& parent)
        : m_context(context),
          m_design(design),
          m_listen(listen),
          m_verify(verify),
          m_views(views),
          m_env(env),
          m_parent(parent) {}

    // The colour and trace dialog, modal.
    void ShowPlotSettings();
    // The current trace colours into the design, listen and verify plots.
    void ApplyTraceColors();
    // Default trace order and visibility on the design and listen plots, then saved.
    void ResetPlotTraces();

private:
    const ToolContext& m_context;
    const std::array<DesignPlot*, 3>& m_design;
    const std::array<ListenPlot*, 3>& m_listen;
    const std::array<VerifyPlot*, 3>& m_verify;
    PlotViewState& m_views;  // the trace colours
    KitEnv& m_env;
    QWidget& m_parent;
};

}  // namespace eqwizard
