/*
 * Reads the system locale's decimal separator and reduces it to a 0 or 1 flag. Any separator other
 * than a point gives 1, not just a comma.
 */
#include "eqwizard/shell/localefacts.h"

#include <QLocale>

namespace eqwizard::LocaleFacts {

QString GetLocaleText(qint32 locale, qint32 infoType) {
    Q_UNUSED(locale);
    constexpr qint32 kDecimalSeparator = 14;
    if (infoType != kDecimalSeparator) return {};
    return QLocale::system().decimalPoint();
}

qint32 UserDecimalComma() {
    constexpr qint32 kDecimalSeparator = 14;
    return GetLocaleText(0, kDecimalSeparator) != QStringLiteral(".") ? 1 : 0;
}

}  // namespace eqwizard::LocaleFacts
