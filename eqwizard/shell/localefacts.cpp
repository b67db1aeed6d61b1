#include "eqwizard/shell/localefacts.h"

#include <QLocale>

namespace eqwizard::LocaleFacts {

qint32 DecimalComma = 0;

QString GetLocaleText(qint32 locale, qint32 infoType) {
    Q_UNUSED(locale);
    constexpr qint32 kDecimalSeparator = 14;
    if (infoType != kDecimalSeparator) return {};
    return QLocale::system().decimalPoint();
}

}  // namespace eqwizard::LocaleFacts
