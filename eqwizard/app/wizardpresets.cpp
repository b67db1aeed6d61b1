// eqwizard/app/wizardpresets.cpp — FrmWizard's design-page preset save buttons: the name-entry
// dialog in its target or post-target mode, writing through the design page.
#include "eqwizard/app/frmwizard.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/store/frmaeqsavefile.h"
#include "eqwizard/widgets/modaeqcommon.h"
#include "eqwizard/widgets/ucbutton.h"

namespace eqwizard {

void FrmWizard::ConnectPresetSaveButtons() {
    if (UCLabelSaveTarget)
        connect(UCLabelSaveTarget, &UCButton::Click, this, &FrmWizard::UCLabelSaveTarget_Click,
                Qt::UniqueConnection);
    if (UCLabelSavePost)
        connect(UCLabelSavePost, &UCButton::Click, this, &FrmWizard::UCLabelSavePost_Click,
                Qt::UniqueConnection);
}

void FrmWizard::UCLabelSaveTarget_Click() { ShowPresetNameEntry(false); }
void FrmWizard::UCLabelSavePost_Click() { ShowPresetNameEntry(true); }

bool FrmWizard::ShowPresetNameEntry(bool post) {
    if (!PageDesign) return false;
    DesignPage& page = *PageDesign;
    ModAEQCommon::DialogMode = post ? 1 : 0;
    FrmAEQSaveFile dialog(this);
    dialog.PresetNames = post ? page.PostTargetPresetNames : page.TargetPresetNames;
    dialog.SavePreset = [&page, post](const QString& name) {
        return post ? page.SavePostTargetPreset(name) : page.SaveTargetPreset(name);
    };
    dialog.Form_Load();
    dialog.exec();
    return dialog.Done;
}

}  // namespace eqwizard
