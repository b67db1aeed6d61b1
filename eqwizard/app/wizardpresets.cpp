// eqwizard/app/wizardpresets.cpp — WizardWindow's design-page preset save buttons: the name-entry
// dialog in its target or post-target mode, writing through the design page.
#include "eqwizard/app/wizardwindow.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/store/nameentrydialog.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"

namespace eqwizard {

// Can be called again without harm: a unique connection is not added twice, whereas a doubled one
// would open the dialog twice per click. A button that doesn't exist is skipped.
void WizardWindow::ConnectPresetSaveButtons() {
    if (LabelSaveTarget)
        connect(LabelSaveTarget, &FlatPushButton::Click, this, &WizardWindow::LabelSaveTarget_Click,
                Qt::UniqueConnection);
    if (LabelSavePost)
        connect(LabelSavePost, &FlatPushButton::Click, this, &WizardWindow::LabelSavePost_Click,
                Qt::UniqueConnection);
}

void WizardWindow::LabelSaveTarget_Click() { ShowPresetNameEntry(false); }
void WizardWindow::LabelSavePost_Click() { ShowPresetNameEntry(true); }

// Runs the dialog modally and returns its Done flag, not the result of exec. Without a design page
// it returns false and shows nothing.
bool WizardWindow::ShowPresetNameEntry(bool post) {
    if (!PageDesign) return false;
    DesignPage& page = *PageDesign;
    NameEntryDialog dialog(post ? 1 : 0, this);
    dialog.PresetNames = post ? page.Presets.PostTargetPresetNames : page.Presets.TargetPresetNames;
    // page is captured by reference, which holds because exec returns before this function ends.
    // Names and callback are set before Form_Load so that both are in place when it runs.
    dialog.SavePreset = [&page, post](const QString& name) {
        return post ? page.Presets.SavePostTargetPreset(name) : page.Presets.SaveTargetPreset(name);
    };
    dialog.Form_Load();
    dialog.exec();
    return dialog.Done;
}

}  // namespace eqwizard
