// eqwizard/plotengine/plotnumber.cpp — number texts with an explicit decimal separator.
#include "eqwizard/plotengine/plotnumber.h"

#include "platform/vbnum.h"

#include <charconv>
#include <cmath>

namespace PlotCore {

QString NumText(double v, QChar dec) { return Platform::NumberToText(v, dec); }

QString NumText(double v, int decimals, QChar dec) {
    return Platform::NumberToText(Platform::RoundHalfEven(v, decimals), dec);
}

QString FloatText(float v, QChar dec) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    QString t = QString::fromLatin1(buf, res.ptr - buf);
    if (t == "-0") t = "0";
    return t.replace('.', dec);
}

std::optional<double> ParseNum(const QString& text, QChar dec) {
    const QString t = text.trimmed();
    QString ascii;
    bool digits = false, sep = false, exp = false, expDigits = false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            ascii += c;
            (exp ? expDigits : digits) = true;
        } else if ((c == '-' || c == '+') && (i == 0 || (exp && (t[i - 1] == 'e' || t[i - 1] == 'E')))) {
            ascii += c;
        } else if (c == dec && !sep && !exp) {
            ascii += '.';
            sep = true;
        } else if ((c == 'e' || c == 'E') && digits && !exp) {
            ascii += 'e';
            exp = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits || (exp && !expDigits)) return std::nullopt;
    bool ok = false;
    const double v = ascii.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace PlotCore
