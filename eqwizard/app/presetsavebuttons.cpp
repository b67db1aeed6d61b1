// eqwizard/app/presetsavebuttons.cpp — PresetSaveButtons: the name-entry dialog in its target or
// post-target mode, writing through the design page.
#include "eqwizard/app/presetsavebuttons.h"

#include "eqwizard/design/designpage.h"
#include "eqwizard/store/nameentrydialog.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"

namespace eqwizard {

// Calling this again with the same buttons is allowed: the unique connections keep one click from
// opening two dialogs.
void PresetSaveButtons::Connect(FlatPushButton* saveTarget, FlatPushButton* savePost,
                                DesignPage* page) {
    m_page = page;
    if (saveTarget)
        connect(saveTarget, &FlatPushButton::Click, this, &PresetSaveButtons::LabelSaveTarget_Click,
                Qt::UniqueConnection);
    if (savePost)
        connect(savePost, &FlatPushButton::Click, this, &PresetSaveButtons::LabelSavePost_Click,
                Qt::UniqueConnection);
}

void PresetSaveButtons::LabelSaveTarget_Click() { ShowPresetNameEntry(false); }
void PresetSaveButtons::LabelSavePost_Click() { ShowPresetNameEntry(true); }

bool PresetSaveButtons::ShowPresetNameEntry(bool post) {
    // Without a page from Connect there is nothing to save through, so the answer is false and no
    // dialog opens.
    if (!m_page) return false;
    DesignPage& page = *m_page;
    NameEntryDialog dialog(post ? 1 : 0, m_context, &m_parent);
    dialog.PresetNames = post ? page.Presets.PostTargetPresetNames : page.Presets.TargetPresetNames;
    // The call holds page by reference, so the page must outlive the dialog; exec returns only
    // when the dialog is closed.
    dialog.SavePreset = [&page, post](const QString& name) {
        return post ? page.Presets.SavePostTargetPreset(name) : page.Presets.SaveTargetPreset(name);
    };
    // The preset names and the save call are set before the form loads and runs; Done is read
    // after it closes.
    dialog.Form_Load();
    dialog.exec();
    return dialog.Done;
}

}  // namespace eqwizard
