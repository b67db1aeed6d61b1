// eqwizard/app/presetsavebuttons.h — PresetSaveButtons: the design page's two preset save buttons;
// each opens the name-entry dialog that saves the current target (or post EQ) as a preset under
// the typed name and makes it the current preset.
#pragma once
#include <QObject>

#include "eqwizard/shell/toolcontext.h"

class FlatPushButton;

namespace eqwizard {

class DesignPage;

class PresetSaveButtons : public QObject {
    Q_OBJECT
public:
    // The dialogs open over parent and make their files in the context's folders.
    PresetSaveButtons(const ToolContext& context, QWidget& parent)
        : m_context(context), m_parent(parent) {}

    // The buttons save through page (from now on); called again when the page is made anew.
    void Connect(FlatPushButton* saveTarget, FlatPushButton* savePost, DesignPage* page);
    void LabelSaveTarget_Click();
    void LabelSavePost_Click();
    // The name-entry dialog for the target (post: the post EQ); true when it saved.
    bool ShowPresetNameEntry(bool post);

private:
    const ToolContext& m_context;
    QWidget& m_parent;
    DesignPage* m_page = nullptr;
};

}  // namespace eqwizard
