// platform/textlines.h — splits text files into lines whatever their line ends, held in memory or
// read from the file in pieces.
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace Platform {

// Largest text table (a language table) read: ours are some 30 kB.
inline constexpr qint64 kMaxTextTableBytes = 1 << 20;
// Most entries a section of a text table gives (lookups index them with 16 bits); the entries
// after are not parsed.
inline constexpr qsizetype kMaxTextTableKeys = 32768;

// Lines ended by CR LF, LF or CR, mixed freely, without their ends. A final line without an end
// counts; a file that ends with a line end has no empty line after it.
QList<QByteArray> SplitLines(const QByteArray& text);
// The lines SplitLines gives, handed one by one to line (views into text, nothing copied) until
// it returns false. True when every line was handed over.
bool ForEachLine(QByteArrayView text, const std::function<bool(QByteArrayView)>& line);
QStringList SplitLines(const QString& text);

// Longest line a measurement tool's text export holds (a row of a few numbers, a title): a
// longer one is no export, and its reader refuses it before reading the rest of it.
inline constexpr qsizetype kMaxExportLineBytes = 4096;

// A walk over a text's lines: hands them one by one to its handler until it returns false; true
// when every line was handed over.
using LineHandler = std::function<bool(QByteArrayView)>;
using LineWalk = std::function<bool(const LineHandler&)>;
// The lines of text, which must outlive the walk.
LineWalk LinesOf(QByteArrayView text);
// The lines of the file at path as ForEachLine gives them, read in pieces of 64 KiB: no more than
// one piece and one line are held at a time. The walk is false, besides when the handler stops
// it, when the file cannot be read and at a line longer than maxLineBytes, which is not read
// further.
LineWalk LinesOfFile(const QString& path, qsizetype maxLineBytes);

}  // namespace Platform
