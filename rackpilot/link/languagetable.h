// rackpilot/link/languagetable.h — module LanguageTable: the user texts of the language file
// RackLanguages.ini (UTF-8; CR LF, LF or CR line ends) by key, in English and Chinese.
#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace LanguageTable {
extern qint16 Language;      // 0 English, 1 Chinese
extern QStringList Lines;    // every line of the file, trimmed
extern QStringList Keys;     // the keys of the Chinese section, in file order
extern QStringList TextsEn;  // English text by position in the English section
extern QStringList TextsCn;  // Chinese text by key index

// Every variable above back to its start-up value (English, no texts).
void ResetState();

// Reads dataFolder + "/RackLanguages.ini". Without the file every table holds 501 single spaces.
// Then keeps Language only when the Chinese text of "StrDEVICE" is "设备", else sets it to 0.
// Returns whether the Chinese texts are usable: the main window enables its language button by it.
bool LoadLanguageFile(const QString& dataFolder);

// Text of key (exact, case-sensitive) in the current language; "" for an unknown key or one
// whose position lies beyond either text list.
QString GetString(const QString& key);

// Keys of the first section of Lines whose header line starts with "[" and contains section.
QStringList SectionKeys(const QString& section);
}  // namespace LanguageTable
