// eqwizard/plotengine/plotnumber.h — number texts of the plots with the decimal separator
// passed in (never the process locale): shown values and typed limits.
#pragma once
#include <QChar>
#include <QString>
#include <optional>

namespace PlotCore {

// VB number text (15 significant digits, no trailing zeros) with the given separator.
QString NumText(double v, QChar dec);
// Banker's rounding to n decimals, then NumText.
QString NumText(double v, int decimals, QChar dec);
// Shortest fixed-point text that reads back as the same single-precision value.
QString FloatText(float v, QChar dec);
// A plain decimal number: optional sign, digits, at most one separator (dec), optional
// exponent. Empty text, a sign alone, group separators or other characters give nullopt.
std::optional<double> ParseNum(const QString& text, QChar dec);

}  // namespace PlotCore
