/*
 * Reads the language file into parallel lists and looks texts up by key. Keys come from the
 * Chinese section alone, and their position also selects the English text, so both sections must
 * list their entries in the same order.
 */
#include "rackpilot/link/languagetable.h"

#include <QFile>

#include "common/text/languagefile.h"

namespace LanguageTable {

namespace {
const QString kChineseDevice = QStringLiteral("设备");
}  // namespace

QString Table::Text(const QString& key) const {
    const qsizetype i = Keys.indexOf(key);
    if (i < 0 || i >= TextsEn.size() || i >= TextsCn.size()) return QString();
    // Any Language other than 1 reads the English list.
    return Language == 1 ? TextsCn[i] : TextsEn[i];
}

QStringList SectionKeys(const Table& table, const QString& section) {
    return LanguageFile::SectionKeys(table.Lines, section);
}

Table LoadLanguageFile(const QString& dataFolder, qint16 language) {
    Table t;
    const QString path = dataFolder + QStringLiteral("/RackLanguages.ini");
    if (!QFile::exists(path)) {
        // The keys are blanks too, so a lookup of a real key finds nothing and returns an empty
        // string.
        t.Keys = t.TextsEn = t.TextsCn =
            QStringList(LanguageFile::kMissingTableSize, QStringLiteral(" "));
    } else {
        t.Lines = LanguageFile::ReadLines(path);
        t.Keys = SectionKeys(t, QStringLiteral("StringCN"));
        t.TextsEn = LanguageFile::SectionTexts(t.Lines, QStringLiteral("StringEN"));
        t.TextsCn = LanguageFile::SectionTexts(t.Lines, QStringLiteral("StringCN"));
    }
    // Set to Chinese only for the probe below, since Text reads the list that Language selects.
    // Without the file the probe gets "" and the table ends up in English.
    t.Language = 1;
    t.ChineseUsable = t.Text("StrDEVICE") == kChineseDevice;
    t.Language = t.ChineseUsable ? language : 0;
    return t;
}

}  // namespace LanguageTable
