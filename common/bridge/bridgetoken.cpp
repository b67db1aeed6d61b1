// common/bridge/bridgetoken.cpp
#include "common/bridge/bridgetoken.h"

#include <QRandomGenerator>

namespace Platform {

namespace {
// Makes a token from 16 random bytes, turns it into hex text and back, and compares two tokens;
// parsing relies on -1 marking a character that is no hex digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

BridgeToken NewBridgeToken() {
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    BridgeToken t{};
    // Each word gives four bytes, lowest first: t[5] is bits 8 to 15 of words[1].
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = quint8(words[i / 4] >> (8 * (i % 4)));
    return t;
}

QByteArray BridgeTokenToHex(const BridgeToken& token) {
    return QByteArray(reinterpret_cast<const char*>(token.data()), qsizetype(token.size()))
        .toHex();
}

std::optional<BridgeToken> BridgeTokenFromHex(QByteArrayView hex) {
    BridgeToken t{};
    // Checked first because the loop indexes hex up to 31.
    if (hex.size() != qsizetype(2 * t.size())) return std::nullopt;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const int hi = HexDigit(hex[qsizetype(2 * i)]);
        const int lo = HexDigit(hex[qsizetype(2 * i + 1)]);
        if (hi < 0 || lo < 0) return std::nullopt;
        t[i] = quint8(hi * 16 + lo);
    }
    return t;
}

bool SameBridgeToken(const BridgeToken& a, const BridgeToken& b) {
    quint8 diff = 0;
    // A differing bit stays set in diff, so the loop needs no early exit.
    for (std::size_t i = 0; i < a.size(); ++i) diff |= quint8(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace Platform
