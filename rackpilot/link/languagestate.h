// rackpilot/link/languagestate.h — LanguageState: the texts of the language the program shows.
// The main window owns the one instance; its windows and parts hold Texts by const reference,
// so a language switch reaches them all.
#pragma once

#include "rackpilot/link/languagetexts.h"

struct LanguageState {
    LanguageTexts Texts;

    // Builds Texts in LanguageTable::Language and sets the language of the system's own dialogs.
    void Rebuild();
};
