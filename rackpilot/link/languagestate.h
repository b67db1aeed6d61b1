// rackpilot/link/languagestate.h — LanguageState: the language table and the texts of the language
// the program shows. The main window owns the one instance; its windows and parts hold Texts by
// const reference, so a language switch reaches them all.
#pragma once

#include <QString>
#include <QtGlobal>

#include "rackpilot/link/languagetexts.h"

struct LanguageState {
    LanguageTexts Texts;  // the captions, and in Texts.Table the table they come from

    const LanguageTable::Table& Table() const { return Texts.Table; }

    // Reads the language file in dataFolder to show in language (English when its Chinese texts
    // are not usable) and builds Texts from it. Returns whether the Chinese texts are usable.
    bool Load(const QString& dataFolder, qint16 language);
    // Shows language from now on: rebuilds Texts in it.
    void SetLanguage(qint16 language);
    // Builds Texts from Table() and sets the language of the system's own dialogs.
    void Rebuild();
};
