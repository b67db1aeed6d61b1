#include "platform/vbnum.h"

#include <QLocale>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Platform {
namespace {
// Rounds a non-negative y, treating values within tol of a half as the half.
double RoundMagnitude(double y, double tol) {
    const double r = std::floor(y);
    const double diff = y - r;
    if (diff > 0.5 + tol) return r + 1;
    if (diff < 0.5 - tol) return r;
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
    if (y >= 9007199254740992.0) return x;  // no digits below that precision
    // A few ulps absorb the error of the scaling, so decimal halves stay halves.
    const double tol = 64 * std::numeric_limits<double>::epsilon() * std::max(y, 1.0);
    const double m = RoundMagnitude(y, tol) / scale;
    return x < 0 ? -m : m;
}

double Int(double x) { return std::floor(x); }

QString NumberToText(double x, QChar decimalSeparator) {
    if (x == 0) return QStringLiteral("0");  // also -0
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15G", x);
    QString s = QString::fromLatin1(buf);
    // %G switches to exponent form with two digits at least, as "1E+15" and "1E-05".
    s.replace(QLatin1Char('.'), decimalSeparator);
    return s;
}

QString NumberToText(double x) {
    const QString dp = QLocale().decimalPoint();
    return NumberToText(x, dp.isEmpty() ? QChar('.') : dp.front());
}

std::optional<qint16> ToInt16(double x) {
    if (std::isnan(x)) return std::nullopt;
    const double r = RoundHalfEven(x);
    if (r < -32768.0 || r > 32767.0) return std::nullopt;
    return qint16(r);
}

}  // namespace Platform
