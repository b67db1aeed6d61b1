/*
 * Translates between Windows-1252 bytes and UTF-16 characters through one 32-entry table for 0x80
 * to 0x9F; outside that range byte and character have the same value. Decoding accepts any byte,
 * while encoding can fail, and the string functions work one character at a time through the two
 * single-character ones.
 */
#include "platform/cp1252.h"

#include <array>

namespace Platform {
namespace {
// Characters of bytes 0x80..0x9F; 0 marks an unassigned byte (kept as its control character).
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

QChar Cp1252ToChar(quint8 b) {
    if (b < 0x80 || b >= 0xA0) return QChar(char16_t(b));
    const char16_t c = kHigh[b - 0x80];
    // 0x80 becomes U+20AC, while the unassigned 0x81 stays U+0081.
    return QChar(c ? c : char16_t(b));
}

QString DecodeCp1252(std::span<const quint8> bytes) {
    QString s;
    s.reserve(qsizetype(bytes.size()));
    for (quint8 b : bytes) s.append(Cp1252ToChar(b));
    return s;
}

QString DecodeCp1252Name(std::span<const quint8> bytes) {
    std::size_t n = 0;
    while (n < bytes.size() && bytes[n] != 0) ++n;
    // Without a zero byte, n reaches the full size and the whole field is text.
    return DecodeCp1252(bytes.first(n));
}

std::optional<quint8> CharToCp1252(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return quint8(u);
    for (int i = 0; i < 32; ++i) {
        // Applies the same fallback as Cp1252ToChar, so U+0081 encodes to 0x81. U+0080 matches no
        // entry, as byte 0x80 belongs to U+20AC, and gives nullopt.
        const char16_t mapped = kHigh[i] ? kHigh[i] : char16_t(0x80 + i);
        if (mapped == u) return quint8(0x80 + i);
    }
    return std::nullopt;
}

std::optional<std::vector<quint8>> EncodeCp1252(const QString& text) {
    std::vector<quint8> out;
    out.reserve(std::size_t(text.size()));
    for (QChar c : text) {
        const auto b = CharToCp1252(c);
        if (!b) return std::nullopt;
        out.push_back(*b);
    }
    return out;
}

bool IsCp1252(const QString& text) {
    for (QChar c : text)
        if (!CharToCp1252(c)) return false;
    return true;
}

}  // namespace Platform
