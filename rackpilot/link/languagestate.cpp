/*
 * Loads the language table and rebuilds the captions from it on each switch, replacing the
 * contents of Texts in place so that references to it stay valid.
 */
#include "rackpilot/link/languagestate.h"

#include "platform/qttexts.h"
#include "rackpilot/link/languagetable.h"

bool LanguageState::Load(const QString& dataFolder, qint16 language) {
    Texts.Table = LanguageTable::LoadLanguageFile(dataFolder, language);
    Rebuild();
    return Texts.Table.ChineseUsable;
}

void LanguageState::SetLanguage(qint16 language) {
    Texts.Table.Language = language;
    Rebuild();
}

void LanguageState::Rebuild() {
    Platform::UseQtDialogLanguage(Texts.Table.Language != 0);
    // The new texts are complete, with their own copy of the table, before the assignment
    // overwrites the argument.
    Texts = BuildLanguageTexts(Texts.Table);
}
