// rackpilot/link/numbertext.h — module NumberText: numbers read from and written as text.
#pragma once
#include <QChar>
#include <QString>
#include <QtGlobal>

namespace NumberText {

// A number with the decimal separator given (LocaleFacts::DecimalSeparator) and an optional
// decimal exponent ("1.5E3", "2.5E-1"). Malformed or non-finite text gives 0 with *ok false.
double ParseNumberText(const QString& text, QChar separator, bool* ok = nullptr);

QString TwoDigitText(int n);  // "07", "50"
QString ByteToHex(quint8 b);  // "0A"

}  // namespace NumberText
