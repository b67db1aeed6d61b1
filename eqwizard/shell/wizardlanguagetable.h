// eqwizard/shell/wizardlanguagetable.h — eqwizard::LanguageTable: the tool's language table
// RackLanguagesAeq.ini (UTF-8; CR LF, LF or CR line ends) and the lookup of its texts by key.
//
// Section "StringCN" gives the keys and the Chinese texts; section "StringEN" gives the English
// texts by position only (its n-th entry belongs to the n-th key of "StringCN"). A header is a
// line starting with "[" that contains the section name; the first such line counts.
#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace eqwizard {

struct LanguageTable {
    QStringList LanguageLines;  // the trimmed lines of the file
    QStringList LangKeys;       // one key per entry line of "StringCN"
    QStringList LangTextsCN;    // Chinese text per entry line of "StringCN"
    QStringList LangTextsEN;    // English text per entry line of "StringEN"
    qint16 LanguageIndex = 0;   // 1 Chinese, anything else English (from the hand-over file)

    // Text of key (exact, case-sensitive; the first of duplicated keys) in the current language;
    // "" for an unknown key or a position the language's list does not reach.
    QString GetLangText(const QString& key) const;
    bool Chinese() const { return LanguageIndex == 1; }
};

// Reads baseFolder + "/RackLanguagesAeq.ini" (ToolContext::BaseFolder) with the language index
// languageIndex. A missing or unreadable file, or one without entries in either section, gives
// 501 single blanks in each list.
LanguageTable LoadLanguageFile(const QString& baseFolder, qint16 languageIndex = 0);

}  // namespace eqwizard
