// eqwizard/widgets/numtext.h — where the kit reads typed numbers and writes numbers
// as text, through the shared platform pair. Both take the decimal separator from the caller,
// never from the process locale.
#pragma once
#include <QChar>
#include <QString>
#include <optional>

namespace eqwizard {

// A number as the cells and fields take it: blanks around it, an optional sign, digits with at
// most one decimal separator (the given one), at least one digit, an optional exponent (E or e,
// optional sign, digits). Anything else is not a number.
std::optional<double> ParseNumberText(const QString& text, QChar decimalSeparator);

// A number as the cells and fields show it: up to 15 significant digits, no trailing zeros, the
// given decimal separator ("20000", "-15", "0.1" or "0,1").
QString NumberText(double value, QChar decimalSeparator);

}  // namespace eqwizard
