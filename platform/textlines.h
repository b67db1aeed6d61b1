// platform/textlines.h — splits text files into lines whatever their line ends.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace Platform {

// Lines ended by CR LF, LF or CR, mixed freely, without their ends. A final line without an end
// counts; a file that ends with a line end has no empty line after it.
QList<QByteArray> SplitLines(const QByteArray& text);
QStringList SplitLines(const QString& text);

}  // namespace Platform
