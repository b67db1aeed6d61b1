// common/device/tests/hexbytes.h — bytes written and compared as hex text in tests.
#pragma once
#include <QString>
#include <QStringList>
#include <ostream>
#include <span>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// "F0 46 00" -> bytes; whitespace between bytes is free.
inline std::vector<quint8> FromHex(const QString& hex) {
    std::vector<quint8> out;
    for (const QString& b : hex.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out.push_back(quint8(b.toUInt(nullptr, 16)));
    return out;
}

inline QString ToHex(std::span<const quint8> bytes) {
    QStringList parts;
    for (quint8 b : bytes) parts << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char(' '));
}
