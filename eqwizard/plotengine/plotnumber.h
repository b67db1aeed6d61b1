// eqwizard/plotengine/plotnumber.h — the plots' number texts on top of the widget kit's number
// rules (decimal separator passed in, never the process locale): rounding and float texts.
#pragma once
#include <QChar>
#include <QString>
#include <optional>

namespace PlotCore {

// Number text of 15 significant digits, no trailing zeros, with the given separator.
QString NumText(double v, QChar dec);
// Banker's rounding to n decimals, then NumText.
QString NumText(double v, int decimals, QChar dec);
// Shortest fixed-point text that reads back as the same single-precision value.
QString FloatText(float v, QChar dec);
// The kit's number reading (sign, digits, one separator, exponent); nullopt when not a number.
std::optional<double> ParseNum(const QString& text, QChar dec);

}  // namespace PlotCore
