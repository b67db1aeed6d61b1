#include "rackpilot/link/languagetable.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include "platform/savefile.h"
#include "platform/textlines.h"
#include "rackpilot/link/installpaths.h"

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
    LanguageButtonEnabled = {};
}
std::function<void(bool)> LanguageButtonEnabled;

namespace {
constexpr int kEmptyTableSize = 501;

// Entries (key, text) of the first section whose header contains section. The text is what
// lies between the first and a second "=".
QList<std::pair<QString, QString>> SectionEntries(const QString& section) {
    QList<std::pair<QString, QString>> out;
    qsizetype i = 0;
    while (i < Lines.size() &&
           !(Lines[i].startsWith(QLatin1Char('[')) && Lines[i].contains(section)))
        ++i;
    if (i == Lines.size()) return out;
    for (++i; i < Lines.size() && !Lines[i].startsWith(QLatin1Char('[')) &&
              out.size() < Platform::kMaxTextTableKeys;
         ++i) {
        const QStringList parts = Lines[i].split(QLatin1Char('='));
        if (parts.size() < 2) continue;
        out.append({parts[0].trimmed(), parts[1].trimmed()});
    }
    return out;
}

QStringList Texts(const QString& section) {
    QStringList out;
    for (const auto& e : SectionEntries(section)) out << e.second;
    return out;
}
}  // namespace

QStringList ReadLines(const QString& path) {
    const auto bytes = Platform::ReadWholeFile(path, Platform::kMaxTextTableBytes);
    if (!bytes) {
        if (QFileInfo(path).size() > Platform::kMaxTextTableBytes)
            qWarning().noquote() << "Language table" << path << "not read: larger than"
                                 << Platform::kMaxTextTableBytes << "bytes";
        return {};
    }
    QStringList lines = Platform::SplitLines(
        QString::fromUtf8(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size())));
    for (QString& l : lines) l = l.trimmed();
    return lines;
}

QStringList SectionKeys(const QString& section) {
    QStringList out;
    for (const auto& e : SectionEntries(section)) out << e.first;
    return out;
}

QStringList SectionTextsEn() { return Texts(QStringLiteral("StringEN")); }
QStringList SectionTextsCn() { return Texts(QStringLiteral("StringCN")); }

void LoadLanguageFile() {
    const QString path = CommonHelpers::DataPath + QStringLiteral("/RackLanguages.ini");
    if (!QFile::exists(path)) {
        Lines.clear();
        Keys = TextsEn = TextsCn = QStringList(kEmptyTableSize, QStringLiteral(" "));
    } else {
        Lines = ReadLines(path);
        Keys = SectionKeys(QStringLiteral("StringCN"));
        TextsEn = SectionTextsEn();
        TextsCn = SectionTextsCn();
    }
    const qint16 kept = Language;
    Language = 1;
    const bool chinese = GetString(QStringLiteral("StrDEVICE")) == QStringLiteral("设备");
    Language = chinese ? kept : 0;
    if (LanguageButtonEnabled) LanguageButtonEnabled(chinese);
}

QString GetString(const QString& key) {
    const qsizetype i = Keys.indexOf(key);
    if (i < 0 || i >= TextsEn.size() || i >= TextsCn.size()) return QString();
    return Language == 1 ? TextsCn[i] : TextsEn[i];
}

}  // namespace LanguageTable
