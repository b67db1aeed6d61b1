/*
 * Reads a language table into trimmed lines and picks one section out of them. ReadLines does the
 * file access and SectionEntries the parsing; SectionKeys and SectionTexts are taken from its
 * result, so for the same arguments their indexes match.
 */
#include "common/text/languagefile.h"

#include <QDebug>
#include <QFileInfo>

#include "platform/savefile.h"
#include "platform/textlines.h"

namespace LanguageFile {

QStringList ReadLines(const QString& path) {
    const auto bytes = Platform::ReadWholeFile(path, Platform::kMaxTextTableBytes);
    if (!bytes) {
        // A missing file has size 0 and so gives an empty list without a warning.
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

QList<std::pair<QString, QString>> SectionEntries(const QStringList& lines,
                                                  const QString& section) {
    QList<std::pair<QString, QString>> out;
    qsizetype i = 0;
    // Relies on trimmed lines: an indented "[" would not count. The name may match part of a
    // header, so "Main" also finds an earlier "[MainMenu]".
    while (i < lines.size() &&
           !(lines[i].startsWith(QLatin1Char('[')) && lines[i].contains(section)))
        ++i;
    if (i == lines.size()) return out;
    for (++i; i < lines.size() && !lines[i].startsWith(QLatin1Char('[')) &&
              out.size() < Platform::kMaxTextTableKeys;
         ++i) {
        const QStringList parts = lines[i].split(QLatin1Char('='));
        // Lines without "=" are skipped and do not count towards the limit.
        if (parts.size() < 2) continue;
        out.append({parts[0].trimmed(), parts[1].trimmed()});
    }
    return out;
}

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

}  // namespace LanguageFile
