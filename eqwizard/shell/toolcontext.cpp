/*
 * Builds the table before the texts and the dialog language, because both are derived from it.
 */
#include "eqwizard/shell/toolcontext.h"

#include "platform/qttexts.h"

namespace eqwizard {

void ToolContext::LoadLanguage(qint16 languageIndex) {
    Language = LoadLanguageFile(BaseFolder, languageIndex);
    Texts = BuildLanguageTexts(Language);
    Platform::UseQtDialogLanguage(Language.Chinese());
}

}  // namespace eqwizard
