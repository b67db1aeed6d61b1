/*
 * Splits the file's lines into three parallel lists and looks texts up by position. Keys and
 * Chinese texts come from the same section; English texts are matched to those keys by index
 * alone, so both sections must keep the same entry order.
 */
#include "eqwizard/shell/wizardlanguagetable.h"

#include <utility>

#include "common/text/languagefile.h"
#include "platform/textlines.h"

namespace eqwizard {

LanguageTable LoadLanguageFile(const QString& baseFolder, qint16 languageIndex) {
    LanguageTable table;
    table.LanguageIndex = languageIndex;
    QStringList lines =
        LanguageFile::ReadLines(baseFolder + QStringLiteral("/RackLanguagesAeq.ini"));
    const QString cn = QStringLiteral("StringCN");
    QStringList keys = LanguageFile::SectionKeys(lines, cn);
    QStringList textsCn = LanguageFile::SectionTexts(lines, cn);
    QStringList textsEn = LanguageFile::SectionTexts(lines, QStringLiteral("StringEN"));
    // A file that cannot be read, or one without entries in either section, is taken as missing.
    if (keys.isEmpty() || textsEn.isEmpty()) {
        // The keys become blanks too, so a real key is not found and gives "", while the key " "
        // matches at index 0 and gives " ". LanguageLines stays empty.
        table.LangKeys = table.LangTextsCN = table.LangTextsEN =
            QStringList(LanguageFile::kMissingTableSize, QStringLiteral(" "));
        return table;
    }
    table.LanguageLines = std::move(lines);
    table.LangKeys = std::move(keys);
    table.LangTextsCN = std::move(textsCn);
    table.LangTextsEN = std::move(textsEn);
    return table;
}

QString LanguageTable::GetLangText(const QString& key) const {
    const qsizetype i = LangKeys.indexOf(key);
    if (i < 0 || i >= Platform::kMaxTextTableKeys) return QString();
    const QStringList& texts = Chinese() ? LangTextsCN : LangTextsEN;
    // The lists may differ in length, so the key's position is checked against the chosen one.
    return i < texts.size() ? texts[i] : QString();
}

}  // namespace eqwizard
