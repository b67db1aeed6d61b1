// rackpilot/link/languagetable.h — module LanguageTable: the user texts of the language file
// RackLanguages.ini (UTF-8; CR LF, LF or CR line ends) by key, in English and Chinese.
#pragma once
#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace LanguageTable {

// The texts of one language file and the language they are shown in.
struct Table {
    qint16 Language = 0;         // 0 English, 1 Chinese
    QStringList Lines;           // every line of the file, trimmed
    QStringList Keys;            // the keys of the Chinese section, in file order
    QStringList TextsEn;         // English text by position in the English section
    QStringList TextsCn;         // Chinese text by key index
    bool ChineseUsable = false;  // the Chinese text of "StrDEVICE" is "设备"

    // Text of key (exact, case-sensitive; the first of duplicated keys) in Language; "" for an
    // unknown key or one whose position lies beyond either text list.
    QString Text(const QString& key) const;
    QString Text(const char* key) const { return Text(QString::fromLatin1(key)); }
};

// Reads dataFolder + "/RackLanguages.ini". Without the file every text list holds 501 single
// spaces. The table shows language only when its Chinese texts are usable, else English: the main
// window enables its language button by ChineseUsable.
Table LoadLanguageFile(const QString& dataFolder, qint16 language = 0);

// Keys of the first section of table.Lines whose header line starts with "[" and contains section.
QStringList SectionKeys(const Table& table, const QString& section);

// table's texts by key literal, for code that shows many: `const TextOf S{table}; S("StrOK")`.
struct TextOf {
    const Table& Of;
    QString operator()(const char* key) const { return Of.Text(key); }
    QString operator()(const QString& key) const { return Of.Text(key); }
};

}  // namespace LanguageTable
