/*
 * Rounds, prints and parses numbers by fixed rules. Both RoundHalfEven forms work on the magnitude
 * through RoundMagnitude and put the sign back afterwards, so negative values mirror positive
 * ones. Text goes through to_chars and from_chars, which ignore the locale, with the separator
 * swapped on the way out and in.
 */
#include "platform/vbnum.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace Platform {
namespace {
// Rounds a non-negative y, treating values within tol of a half as the half.
double RoundMagnitude(double y, double tol) {
    const double r = std::floor(y);
    const double diff = y - r;
    if (diff > 0.5 + tol) return r + 1;
    if (diff < 0.5 - tol) return r;
    // A half goes to the even neighbour: 2.5 has r = 2 and gives 2, while 3.5 has r = 3 and gives
    // 4.
    return std::fmod(r, 2.0) == 0.0 ? r : r + 1;
}
}  // namespace

double RoundHalfEven(double x) {
    if (!std::isfinite(x)) return x;
    const double m = RoundMagnitude(std::fabs(x), 0.0);
    return x < 0 ? -m : m;
}

double RoundHalfEven(double x, int decimals) {
    if (decimals <= 0 || !std::isfinite(x)) return RoundHalfEven(x);
    decimals = std::min(decimals, 15);
    const double scale = std::pow(10.0, decimals);
    const double y = std::fabs(x) * scale;
    // From 2^53 on a double has no fraction left to round. A product that overflowed to infinity
    // also leaves here, with x unchanged.
    if (y >= 9007199254740992.0) return x;  // no digits below that precision
    // A few ulps absorb the error of the scaling, so decimal halves stay halves.
    const double tol = 64 * std::numeric_limits<double>::epsilon() * std::max(y, 1.0);
    // 1.255 at 2 decimals scales to just under 125.5. The tolerance makes it a half, 125 is odd,
    // and the result is 1.26 instead of 1.25.
    const double m = RoundMagnitude(y, tol) / scale;
    return x < 0 ? -m : m;
}

double Int(double x) { return std::floor(x); }

QString NumberToText(double x, QChar decimalSeparator) {
    if (x == 0) return QStringLiteral("0");  // also -0
    // to_chars follows printf's %.15g, but never the process locale: "1e+15", "1e-05".
    char buf[40];
    // Fifteen digits with sign, point, leading zeros and exponent fit in 40 characters, so r.ec is
    // not checked.
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15);
    QString s = QString::fromLatin1(buf, r.ptr - buf).toUpper();
    s.replace(QLatin1Char('.'), decimalSeparator);
    return s;
}

QString NumberToText(double x) {
    const QString dp = QLocale().decimalPoint();
    return NumberToText(x, dp.isEmpty() ? QChar('.') : dp.front());
}

std::optional<double> ParseNumber(QStringView text, QChar decimalSeparator, bool exponent) {
    const QStringView t = text.trimmed();
    std::string ascii;  // the number with "." as separator, for from_chars
    qsizetype i = 0;
    const auto digitsFrom = [&] {
        const qsizetype start = i;
        while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') ascii += char(t[i++].unicode());
        return i - start;
    };
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        // A plus is skipped but not copied, because from_chars accepts no leading plus.
        if (t[i] == u'-') ascii += '-';
        ++i;
    }
    qsizetype digits = digitsFrom();
    if (i < t.size() && t[i] == decimalSeparator) {
        ascii += '.';
        ++i;
        digits += digitsFrom();
    }
    // Digits on both sides of the separator count together, so "5." and ".5" pass with a point as
    // separator, but a lone separator does not.
    if (digits == 0) return std::nullopt;
    if (exponent && i < t.size() && (t[i] == u'E' || t[i] == u'e')) {
        ascii += 'e';
        ++i;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ascii += char(t[i++].unicode());
        if (digitsFrom() == 0) return std::nullopt;
    }
    // Leftover characters, such as a second separator or an exponent when exponent is false,
    // reject the whole text.
    if (i != t.size()) return std::nullopt;
    double v = 0;
    const auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    if (r.ec != std::errc() || r.ptr != ascii.data() + ascii.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<qint16> ToInt16(double x) {
    if (std::isnan(x)) return std::nullopt;
    const double r = RoundHalfEven(x);
    // The range is tested after rounding: 32767.4 becomes 32767 and fits, 32767.5 becomes 32768
    // and does not.
    if (r < -32768.0 || r > 32767.0) return std::nullopt;
    return qint16(r);
}

}  // namespace Platform
