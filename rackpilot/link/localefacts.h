// rackpilot/link/localefacts.h — module LocaleFacts: locale facts the number fields follow and the
// screen scale.
#pragma once
#include <QChar>
#include <QString>
#include <QtGlobal>

class QLocale;

namespace LocaleFacts {

// Read once at start-up. The composition root owns the one value and hands it by const
// reference to the windows and fields that read it.
struct Facts {
    qint32 DecimalComma = 0;   // 1 when the locale's decimal separator is not ".", else 0
    qint32 LogPixelsX = 96;    // horizontal dots per inch of the screen
    double ScreenScale = 1.0;  // dots per inch / 96
};

// The separator number texts use: "," when DecimalComma is 1, else ".".
QChar DecimalSeparator(const Facts& facts);
// The separator of a widget's locale by the same rule: "," unless its decimal point is ".".
QChar DecimalSeparator(const QLocale& locale);

// The three values from the screen's dots per inch and the locale's decimal separator.
Facts InitLocale(qint32 dotsPerInch, const QString& decimalSeparator);
}  // namespace LocaleFacts
