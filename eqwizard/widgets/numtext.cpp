/*
 * Forwards to the platform's number parser and formatter, handing on the separator that the caller
 * chose.
 */
#include "eqwizard/widgets/numtext.h"

#include "platform/vbnum.h"

namespace eqwizard {

std::optional<double> ParseNumberText(const QString& text, QChar decimalSeparator) {
    return Platform::ParseNumber(text, decimalSeparator);
}

QString NumberText(double value, QChar decimalSeparator) {
    return Platform::NumberToText(value, decimalSeparator);
}

}  // namespace eqwizard
