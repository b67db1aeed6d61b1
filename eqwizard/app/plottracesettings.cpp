// eqwizard/app/plottracesettings.cpp — PlotTraceSettings: the toolbar's settings button opens the
// colour and trace dialog; new colours reach every plot; a trace reset puts the design and listen
// plots back to their default order and visibility and saves them.
#include "eqwizard/app/plottracesettings.h"

#include <vector>

#include "eqwizard/app/statefilestore.h"
#include "eqwizard/listen/listenplot.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/verify/verifyplot.h"
#include "eqwizard/widgets/colorpicker.h"
#include "eqwizard/widgets/kitenv.h"
#include "eqwizard/widgets/plotsettingsdialog.h"

namespace eqwizard {

void PlotTraceSettings::ApplyTraceColors() {
    std::vector<TraceColorTarget*> plots;
    for (DesignPlot* p : m_design) plots.push_back(p);
    for (ListenPlot* p : m_listen) plots.push_back(p);
    for (VerifyPlot* p : m_verify) plots.push_back(p);
    PlotShared::ApplyTraceColors(m_views, plots);
}

void PlotTraceSettings::ResetPlotTraces() {
    for (DesignPlot* p : m_design)
        if (p) p->ReInitPosTrace(4, 9, 6, 6, 6);
    for (ListenPlot* p : m_listen)
        if (p) p->ReInitPosTrace(2, 7, 4, 4, 4);
    StateFileStore::SavePlotTracesAll({m_design, m_listen});
}

void PlotTraceSettings::ShowPlotSettings() {
    QtColorPicker picker;
    AeqSettingsHost host;
    host.TraceColors = &m_views.TraceColors;
    host.ColorFile =
        StateFileStore::TmpPath(m_context.TmpFolder(), QStringLiteral("TraceColor.tmp"));
    host.Picker = &picker;
    host.ApplyTraceColors = [this] { ApplyTraceColors(); };
    host.ResetTraces = [this] { ResetPlotTraces(); };
    PlotSettingsDialog dialog(&m_env, host, &m_parent);
    dialog.exec();
}

}  // namespace eqwizard
