// eqwizard/app/wizardsettings.cpp — FrmWizard's plot settings: the toolbar's settings button opens
// the colour and trace dialog; new colours reach every plot; a trace reset puts the design and
// listen plots back to their default order and visibility and saves them.
#include <vector>

#include "eqwizard/app/frmwizard.h"
#include "eqwizard/app/modaeqproject.h"
#include "eqwizard/listen/ucplotlisten.h"
#include "eqwizard/plotengine/modaeqplotcalcolate.h"
#include "eqwizard/plotengine/ucplotcalcolate.h"
#include "eqwizard/verify/ucplotverify.h"
#include "eqwizard/widgets/colorpicker.h"
#include "eqwizard/widgets/frmaeqsettings.h"

namespace eqwizard {

void FrmWizard::ApplyTraceColors() {
    std::vector<TraceColorTarget*> plots;
    for (UCPlotCalcolate* p : UCPlot1) plots.push_back(p);
    for (UCPlotListen* p : UCPlotListen1) plots.push_back(p);
    for (UCPlotVerify* p : UCPlotVerify1) plots.push_back(p);
    ModAEQPlotCalcolate::ApplyTraceColors(plots);
}

void FrmWizard::ResetPlotTraces() {
    for (UCPlotCalcolate* p : UCPlot1)
        if (p) p->ReInitPosTrace(4, 9, 6, 6, 6);
    for (UCPlotListen* p : UCPlotListen1)
        if (p) p->ReInitPosTrace(2, 7, 4, 4, 4);
    ModAEQProject::SavePlotTracesAll(TracePlotSet());
}

void FrmWizard::ShowPlotSettings() {
    QtColorPicker picker;
    AeqSettingsHost host;
    host.TraceColors = &ModAEQPlotCalcolate::TraceColors;
    host.ColorFile = ModAEQProject::TmpPath(QStringLiteral("TraceColor.tmp"));
    host.Picker = &picker;
    host.ApplyTraceColors = [this] { ApplyTraceColors(); };
    host.ResetTraces = [this] { ResetPlotTraces(); };
    FrmAEQSettings dialog(&DesignEnv, host, this);
    dialog.exec();
}

}  // namespace eqwizard
