// rackpilot/link/localefacts.h — module LocaleFacts: locale facts the number fields follow and the
// screen scale.
#pragma once
#include <QString>
#include <QtGlobal>

namespace LocaleFacts {
extern qint32 DecimalComma;  // 1 when the locale's decimal separator is not ".", else 0
extern qint32 LogPixelsX;    // horizontal dots per inch of the screen
extern double ScreenScale;   // dots per inch / 96

// The separator number texts use: "," when DecimalComma is 1, else ".".
QChar DecimalSeparator();

// Sets the three values from the screen's dots per inch and the locale's decimal separator.
void InitLocale(qint32 dotsPerInch, const QString& decimalSeparator);
}  // namespace LocaleFacts
