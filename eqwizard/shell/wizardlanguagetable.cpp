#include "eqwizard/shell/wizardlanguagetable.h"

#include <utility>

#include "common/text/languagefile.h"
#include "platform/textlines.h"

namespace eqwizard::LanguageTable {

QStringList LanguageLines;
QStringList LangKeys;
QStringList LangTextsCN;
QStringList LangTextsEN;
qint16 LanguageIndex = 0;

void ResetState() {
    LanguageLines.clear();
    LangKeys.clear();
    LangTextsCN.clear();
    LangTextsEN.clear();
    LanguageIndex = 0;
}

namespace {

void SetMissingTable() {
    LanguageLines.clear();
    LangKeys = LangTextsCN = LangTextsEN =
        QStringList(LanguageFile::kMissingTableSize, QStringLiteral(" "));
}

}  // namespace

void LoadLanguageFile(const QString& baseFolder) {
    QStringList lines =
        LanguageFile::ReadLines(baseFolder + QStringLiteral("/RackLanguagesAeq.ini"));
    const QString cn = QStringLiteral("StringCN");
    QStringList keys = LanguageFile::SectionKeys(lines, cn);
    QStringList textsCn = LanguageFile::SectionTexts(lines, cn);
    QStringList textsEn = LanguageFile::SectionTexts(lines, QStringLiteral("StringEN"));
    // A file that cannot be read, or one without entries in either section, is taken as missing.
    if (keys.isEmpty() || textsEn.isEmpty()) {
        SetMissingTable();
        return;
    }
    LanguageLines = std::move(lines);
    LangKeys = std::move(keys);
    LangTextsCN = std::move(textsCn);
    LangTextsEN = std::move(textsEn);
}

QString GetLangText(const QString& key) {
    const qsizetype i = LangKeys.indexOf(key);
    if (i < 0 || i >= Platform::kMaxTextTableKeys) return QString();
    const QStringList& texts = LanguageIndex == 1 ? LangTextsCN : LangTextsEN;
    return i < texts.size() ? texts[i] : QString();
}

}  // namespace eqwizard::LanguageTable
