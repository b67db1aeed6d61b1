// common/text/languagefile.h — reading a language table file: UTF-8 text, CR LF, LF or CR line
// ends, sections headed by a line that starts with "[" and contains the section's name, entries
// "key=text". Each program keeps its own table, file name and lookup on top of these.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace LanguageFile {

// Entries of each list a table without its file holds: indexes 0..500, each a single blank.
inline constexpr int kMissingTableSize = 501;

// The lines of the file at path, each trimmed; none when it cannot be read or is larger than
// Platform::kMaxTextTableBytes (that one is logged).
QStringList ReadLines(const QString& path);

// Entries (key, text) of the first section whose header contains section, at most
// Platform::kMaxTextTableKeys. An entry is a line with "=": the key is what comes before the
// first "=", the text what lies between the first and a second "=", both trimmed. None when no
// header matches.
QList<std::pair<QString, QString>> SectionEntries(const QStringList& lines, const QString& section);
QStringList SectionKeys(const QStringList& lines, const QString& section);
QStringList SectionTexts(const QStringList& lines, const QString& section);

}  // namespace LanguageFile
