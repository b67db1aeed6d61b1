/*
 * Converts between Windows-1252 bytes and QString, one byte to one UTF-16 unit. Only bytes 0x80 to
 * 0x9F need kHighTable: decoding indexes it and encoding searches it, so both directions follow
 * from the same table.
 */
#include "platform/win1252.h"

#include <array>

namespace Platform {
namespace {
// Code points of bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

QString FromWin1252(std::span<const quint8> bytes) {
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (quint8 b : bytes)
        text.append(b >= 0x80 && b <= 0x9F ? QChar(kHighTable[b - 0x80]) : QChar(b));
    return text;
}

std::optional<quint8> Win1252Byte(QChar c) {
    const char16_t u = c.unicode();
    // U+0080 to U+009F are left to the search, since most of those bytes stand for other
    // characters: U+20AC is found at index 0 and gives 0x80.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return quint8(u);
    for (std::size_t i = 0; i < kHighTable.size(); ++i)
        if (kHighTable[i] == u) return quint8(0x80 + i);
    return std::nullopt;
}

std::optional<std::vector<quint8>> ToWin1252(const QString& text) {
    std::vector<quint8> bytes;
    bytes.reserve(std::size_t(text.size()));
    // A character beyond U+FFFF arrives as two surrogates, which have no byte, so the whole text
    // is refused.
    for (QChar c : text) {
        const auto b = Win1252Byte(c);
        if (!b) return std::nullopt;
        bytes.push_back(*b);
    }
    return bytes;
}

}  // namespace Platform
