#include "rackpilot/link/languagestate.h"

#include "platform/qttexts.h"
#include "rackpilot/link/languagetable.h"

void LanguageState::Rebuild() {
    Platform::UseQtDialogLanguage(LanguageTable::Language != 0);
    Texts = BuildLanguageTexts();
}
