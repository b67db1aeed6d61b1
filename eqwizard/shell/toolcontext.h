// eqwizard/shell/toolcontext.h — ToolContext: what the tool learns at start-up and keeps for the
// run (its folders, the hand-over file, the user's decimal separator, its language table and the
// texts built from it). The composition root builds
// and owns it and hands it by const reference to the window and the parts that read it.
#pragma once
#include <QChar>
#include <QString>
#include <QtGlobal>

#include "eqwizard/shell/wizardlanguagetable.h"
#include "eqwizard/shell/wizardlanguagetexts.h"

namespace eqwizard {

struct ToolContext {
    QString BaseFolder;       // the shipped data (the language table), above the tool's own Bin
    QString AeqFolder;        // the user's AEQ folder: Tmp, Sessions, Project and the presets
    QString HandOverPath;     // the hand-over file rackpilot writes (Bin/bin.ini)
    qint32 DecimalComma = 0;  // 1 when the user's decimal separator is not "."
    LanguageTable Language;   // the language table; its index follows each hand-over file read
    LanguageTexts Texts;      // the vocabulary built from it once, kept on a later index change

    // Loads the language table from BaseFolder at languageIndex, builds the texts from it and
    // sets the language of the system's own dialogs.
    void LoadLanguage(qint16 languageIndex);

    // The separator numbers are read and written with.
    QChar DecimalSeparator() const { return DecimalComma ? QChar(',') : QChar('.'); }
    // The state files' folder: AeqFolder + "/Tmp".
    QString TmpFolder() const { return AeqFolder + QStringLiteral("/Tmp"); }
};

}  // namespace eqwizard
