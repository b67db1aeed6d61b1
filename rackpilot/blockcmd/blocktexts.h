// rackpilot/blockcmd/blocktexts.h — the captions the block routines show, and the one way a
// device code picks its caption.
#pragma once
#include <QString>
#include <array>
#include <span>
#include <string_view>

#include "rackpilot/link/languagetexts.h"

namespace BlockCommands {
// Shown for a device code that has no entry in its list.
inline constexpr std::string_view kUnknownCodeText = "?";

// Entry code of a list, or kUnknownCodeText when the code lies outside it.
QString CodeText(std::span<const std::string_view> names, int code);
QString CodeText(std::span<const QString> names, int code);
}  // namespace BlockCommands
