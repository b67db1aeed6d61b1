// platform/vbnum.h — number rules the stored values and displays follow: banker's rounding,
// Int as floor, the number-to-text form and the one number reader, and checked 16-bit
// conversion. Text forms never depend on the process locale: the separator is passed in.
#pragma once
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

namespace Platform {

// Nearest integer, halves to the even one: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -2.5 -> -2.
double RoundHalfEven(double x);

// Nearest multiple of 10^-decimals (decimals 0..15), halves to the even digit. A value that is a
// half in decimal (2.675 at 2 decimals) counts as a half although its binary form is not.
double RoundHalfEven(double x, int decimals);

// Largest integer not above x: Int(-1.5) = -2.
double Int(double x);

// Text of a number: up to 15 significant digits, no trailing zeros, exponent form (1E+15,
// 1E-05) outside 1e-4..1e15, and the given decimal separator.
QString NumberToText(double x, QChar decimalSeparator);
// The same with the decimal separator of Qt's default locale.
QString NumberToText(double x);

// Reads a number written with decimalSeparator: blanks around it are ignored; an optional sign,
// digits with at most one separator (at least one digit), then, when exponent is true, an
// optional E or e with an optional sign and digits. No group separators. Anything else, and
// values beyond the double range, give nullopt.
std::optional<double> ParseNumber(QStringView text, QChar decimalSeparator, bool exponent = true);

// Banker's-rounded 16-bit integer; nullopt when the result does not fit -32768..32767 (or x is
// not a number) where a plain conversion would silently wrap.
std::optional<qint16> ToInt16(double x);

}  // namespace Platform
