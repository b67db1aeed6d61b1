/*
 * Derives the decimal separator and the screen scale from values passed in; nothing is stored
 * here.
 */
#include "rackpilot/link/localefacts.h"

#include <QLocale>

namespace LocaleFacts {

QChar DecimalSeparator(const Facts& facts) {
    return facts.DecimalComma == 1 ? QLatin1Char(',') : QLatin1Char('.');
}

QChar DecimalSeparator(const QLocale& locale) {
    // The 96 only fills the parameter; the separator does not depend on it.
    return DecimalSeparator(InitLocale(96, locale.decimalPoint()));
}

Facts InitLocale(qint32 dotsPerInch, const QString& decimalSeparator) {
    Facts f;
    f.LogPixelsX = dotsPerInch;
    // Equals dots per inch / 96: 120 gives 1.25.
    f.ScreenScale = 0.75 / (72.0 / f.LogPixelsX);
    f.DecimalComma = decimalSeparator != QStringLiteral(".") ? 1 : 0;
    return f;
}
}  // namespace LocaleFacts
