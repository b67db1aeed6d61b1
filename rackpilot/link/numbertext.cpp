/*
 * Converts between numbers and short text; parsing yields 0 and clears the optional flag on
 * failure, while the writers pad to two characters.
 */
#include "rackpilot/link/numbertext.h"

#include "platform/vbnum.h"

namespace NumberText {

double ParseNumberText(const QString& text, QChar separator, bool* ok) {
    const auto v = Platform::ParseNumber(text, separator);
    if (ok) *ok = v.has_value();
    return v.value_or(0);
}

QString TwoDigitText(int n) {
    return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

QString ByteToHex(quint8 b) {
    return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
}

}  // namespace NumberText
