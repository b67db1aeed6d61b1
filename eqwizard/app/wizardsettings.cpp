// eqwizard/app/wizardsettings.cpp — WizardWindow's plot settings: the toolbar's settings button
// opens the colour and trace dialog; new colours reach every plot; a trace reset puts the design
// and listen plots back to their default order and visibility and saves them.
#include <vector>

#include "eqwizard/app/statefilestore.h"
#include "eqwizard/app/wizardwindow.h"
#include "eqwizard/listen/listenplot.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/verify/verifyplot.h"
#include "eqwizard/widgets/colorpicker.h"
#include "eqwizard/widgets/plotsettingsdialog.h"

namespace eqwizard {

void WizardWindow::ApplyTraceColors() {
    std::vector<TraceColorTarget*> plots;
    for (DesignPlot* p : DesignPlots) plots.push_back(p);
    for (ListenPlot* p : ListenPlots) plots.push_back(p);
    for (VerifyPlot* p : VerifyPlots) plots.push_back(p);
    PlotShared::ApplyTraceColors(plots);
}

void WizardWindow::ResetPlotTraces() {
    for (DesignPlot* p : DesignPlots)
        if (p) p->ReInitPosTrace(4, 9, 6, 6, 6);
    for (ListenPlot* p : ListenPlots)
        if (p) p->ReInitPosTrace(2, 7, 4, 4, 4);
    StateFileStore::SavePlotTracesAll(TracePlotSet());
}

void WizardWindow::ShowPlotSettings() {
    QtColorPicker picker;
    AeqSettingsHost host;
    host.TraceColors = &PlotShared::TraceColors;
    host.ColorFile = StateFileStore::TmpPath(QStringLiteral("TraceColor.tmp"));
    host.Picker = &picker;
    host.ApplyTraceColors = [this] { ApplyTraceColors(); };
    host.ResetTraces = [this] { ResetPlotTraces(); };
    PlotSettingsDialog dialog(&DesignEnv, host, this);
    dialog.exec();
}

}  // namespace eqwizard
