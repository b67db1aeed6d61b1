// common/bridge/bridgetoken.h — the per-launch secret that admits eqwizard to the bridge.
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <optional>

namespace Platform {

using BridgeToken = std::array<quint8, 16>;

// Environment variable that carries the token (32 hex digits) to the launched tool.
constexpr char kBridgeTokenEnv[] = "RACKPILOT_BRIDGE_TOKEN";

// 128 bits from the system's cryptographic random source.
BridgeToken NewBridgeToken();

// 32 lower-case hex digits.
QByteArray BridgeTokenToHex(const BridgeToken& token);

// Exactly 32 hex digits (either case); anything else fails.
std::optional<BridgeToken> BridgeTokenFromHex(QByteArrayView hex);

// Compares in a time that does not depend on where the tokens differ.
bool SameBridgeToken(const BridgeToken& a, const BridgeToken& b);

}  // namespace Platform
