#include "rackpilot/link/languagetable.h"

#include <QFile>

#include "common/text/languagefile.h"

namespace LanguageTable {

qint16 Language = 0;
QStringList Lines;
QStringList Keys;
QStringList TextsEn;
QStringList TextsCn;

void ResetState() {
    Language = 0;
    Lines.clear();
    Keys.clear();
    TextsEn.clear();
    TextsCn.clear();
}

QStringList SectionKeys(const QString& section) {
    return LanguageFile::SectionKeys(Lines, section);
}

bool LoadLanguageFile(const QString& dataFolder) {
    const QString path = dataFolder + QStringLiteral("/RackLanguages.ini");
    if (!QFile::exists(path)) {
        Lines.clear();
        Keys = TextsEn = TextsCn =
            QStringList(LanguageFile::kMissingTableSize, QStringLiteral(" "));
    } else {
        Lines = LanguageFile::ReadLines(path);
        Keys = SectionKeys(QStringLiteral("StringCN"));
        TextsEn = LanguageFile::SectionTexts(Lines, QStringLiteral("StringEN"));
        TextsCn = LanguageFile::SectionTexts(Lines, QStringLiteral("StringCN"));
    }
    const qint16 kept = Language;
    Language = 1;
    const bool chinese = GetString(QStringLiteral("StrDEVICE")) == QStringLiteral("设备");
    Language = chinese ? kept : 0;
    return chinese;
}

QString GetString(const QString& key) {
    const qsizetype i = Keys.indexOf(key);
    if (i < 0 || i >= TextsEn.size() || i >= TextsCn.size()) return QString();
    return Language == 1 ? TextsCn[i] : TextsEn[i];
}

}  // namespace LanguageTable
