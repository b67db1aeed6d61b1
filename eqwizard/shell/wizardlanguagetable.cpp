#include "eqwizard/shell/wizardlanguagetable.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <utility>

#include "eqwizard/shell/wizardcommonhelpers.h"
#include "platform/savefile.h"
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

constexpr int kMissingTableSize = 501;  // indexes 0..500

QList<std::pair<QString, QString>> SectionEntries(const QStringList& lines,
                                                  const QString& section) {
    QList<std::pair<QString, QString>> out;
    qsizetype i = 0;
    while (i < lines.size() &&
           !(lines[i].startsWith(QLatin1Char('[')) && lines[i].contains(section)))
        ++i;
    for (++i; i < lines.size() && !lines[i].startsWith(QLatin1Char('[')) &&
              out.size() < Platform::kMaxTextTableKeys;
         ++i) {
        const QStringList parts = lines[i].split(QLatin1Char('='));
        if (parts.size() < 2) continue;
        out.append({parts[0].trimmed(), parts[1].trimmed()});
    }
    return out;
}

void SetMissingTable() {
    LanguageLines.clear();
    LangKeys = LangTextsCN = LangTextsEN = QStringList(kMissingTableSize, QStringLiteral(" "));
}

}  // namespace

QStringList SectionKeys(const QStringList& lines, const QString& section) {
    QStringList out;
    for (const auto& e : SectionEntries(lines, section)) out << e.first;
    return out;
}

QStringList SectionTexts(const QStringList& lines, const QString& section) {
    QStringList out;
    for (const auto& e : SectionEntries(lines, section)) out << e.second;
    return out;
}

void LoadLanguageFile() {
    const QString path = CommonHelpers::BaseFolder + QStringLiteral("/RackLanguagesAeq.ini");
    const auto bytes = Platform::ReadWholeFile(path, Platform::kMaxTextTableBytes);
    if (!bytes) {
        if (QFileInfo(path).size() > Platform::kMaxTextTableBytes)
            qWarning().noquote() << "Language table" << path << "not read: larger than"
                                 << Platform::kMaxTextTableBytes << "bytes";
        SetMissingTable();
        return;
    }
    QStringList lines = Platform::SplitLines(
        QString::fromUtf8(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size())));
    for (QString& l : lines) l = l.trimmed();
    const QString cn = QStringLiteral("StringCN");
    const QString en = QStringLiteral("StringEN");
    QStringList keys = SectionKeys(lines, cn);
    QStringList textsCn = SectionTexts(lines, cn);
    QStringList textsEn = SectionTexts(lines, en);
    // A file without entries in either section is taken as missing.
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
