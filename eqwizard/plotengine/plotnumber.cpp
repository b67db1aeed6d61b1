// eqwizard/plotengine/plotnumber.cpp — number texts with an explicit decimal separator.
#include "eqwizard/plotengine/plotnumber.h"

#include "eqwizard/widgets/numtext.h"
#include "platform/vbnum.h"

#include <charconv>
#include <cmath>

namespace PlotCore {

// Formats and reads plot numbers through the widget kit's routines with the caller's decimal
// separator, and converts floats itself.
QString NumText(double v, QChar dec) { return eqwizard::NumberText(v, dec); }

QString NumText(double v, int decimals, QChar dec) {
    return eqwizard::NumberText(Platform::RoundHalfEven(v, decimals), dec);
}

QString FloatText(float v, QChar dec) {
    // Fixed notation has no exponent, so the buffer must hold long texts; the largest float alone
    // has 39 digits.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    QString t = QString::fromLatin1(buf, res.ptr - buf);
    // Negative zero would otherwise show its sign.
    if (t == "-0") t = "0";
    return t.replace('.', dec);
}

std::optional<double> ParseNum(const QString& text, QChar dec) {
    return eqwizard::ParseNumberText(text, dec);
}

}  // namespace PlotCore
