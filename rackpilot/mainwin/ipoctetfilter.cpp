/*
 * Keeps each box of an IPv4 address within its own range: IpOctetValue turns the text into a
 * rounded number, and IpOctetFilter uses that number only to choose between the text, a limit and
 * nothing.
 */
#include "rackpilot/mainwin/ipoctetfilter.h"

#include <QLocale>
#include <array>

#include "platform/vbnum.h"
#include "rackpilot/link/localefacts.h"
#include "rackpilot/link/numbertext.h"

namespace {
struct Limits {
    int Low, High;
};
constexpr std::array<Limits, 4> kLimits = {{{1, 223}, {0, 255}, {0, 255}, {1, 254}}};
}  // namespace

std::optional<double> IpOctetValue(const QString& text) {
    bool ok = false;
    // The separator of the locale every box takes.
    const double v =
        NumberText::ParseNumberText(text, LocaleFacts::DecimalSeparator(QLocale()), &ok);
    if (!ok || text.trimmed().isEmpty()) return std::nullopt;
    return Platform::RoundHalfEven(v);
}

QString IpOctetFilter(int box, const QString& text) {
    const auto v = IpOctetValue(text);
    if (!v) return QString();
    // An index outside 0..3 takes the limits of the nearest box.
    const Limits& l = kLimits[std::size_t(qBound(0, box, 3))];
    if (*v < l.Low) return QString::number(l.Low);
    if (*v > l.High) return QString::number(l.High);
    return text;
}
