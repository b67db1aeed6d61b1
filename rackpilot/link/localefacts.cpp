#include "rackpilot/link/localefacts.h"

namespace LocaleFacts {
qint32 DecimalComma = 0;
qint32 LogPixelsX = 96;
double ScreenScale = 1.0;

QChar DecimalSeparator() { return DecimalComma == 1 ? QLatin1Char(',') : QLatin1Char('.'); }

void InitLocale(qint32 dotsPerInch, const QString& decimalSeparator) {
    LogPixelsX = dotsPerInch;
    ScreenScale = 0.75 / (72.0 / LogPixelsX);
    DecimalComma = decimalSeparator != QStringLiteral(".") ? 1 : 0;
}
}  // namespace LocaleFacts
