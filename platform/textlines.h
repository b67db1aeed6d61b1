// platform/textlines.h — splits text files into lines whatever their line ends.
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

}  // namespace Platform
