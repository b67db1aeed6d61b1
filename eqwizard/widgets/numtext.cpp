#include "eqwizard/widgets/numtext.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/vbnum.h"

namespace eqwizard {

std::optional<double> ParseNumberText(const QString& text, QChar decimalSeparator) {
    const QString t = text.trimmed();
    std::string ascii;  // the number in C form, for strtod under the "C" rules below
    int i = 0;
    const int n = int(t.size());
    if (i < n && (t[i] == '+' || t[i] == '-')) ascii += char(t[i++].unicode());
    int digits = 0;
    bool separator = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (c >= '0' && c <= '9') {
            ascii += char(c.unicode());
            ++digits;
        } else if (c == decimalSeparator && !separator) {
            ascii += '.';
            separator = true;
        } else {
            break;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < n && (t[i] == 'E' || t[i] == 'e')) {
        ascii += 'e';
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ascii += char(t[i++].unicode());
        int expDigits = 0;
        for (; i < n && t[i] >= '0' && t[i] <= '9'; ++i, ++expDigits) ascii += char(t[i].unicode());
        if (expDigits == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    // from_chars reads the C form whatever LC_NUMERIC says (strtod would not).
    const char* first = ascii.data();
    if (*first == '+') ++first;  // from_chars takes no plus sign
    double v = 0;
    const auto [end, ec] = std::from_chars(first, ascii.data() + ascii.size(), v);
    if (ec != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString NumberText(double value, QChar decimalSeparator) {
    // The shared text form is printed through the C library, whose decimal point follows
    // LC_NUMERIC; it writes no group separators, so either mark is the decimal point.
    QString s = Platform::NumberToText(value, QChar('.'));
    s.replace(QChar(','), QChar('.'));
    s.replace(QChar('.'), decimalSeparator);
    return s;
}

}  // namespace eqwizard
