/*
 * Picks the caption for a device code: both overloads check the range, and the QString one passes
 * a miss on with an empty list to get kUnknownCodeText.
 */
#include "rackpilot/blockcmd/blocktexts.h"

namespace BlockCommands {

QString CodeText(std::span<const std::string_view> names, int code) {
    const std::string_view text =
        code >= 0 && std::size_t(code) < names.size() ? names[std::size_t(code)] : kUnknownCodeText;
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString CodeText(std::span<const QString> names, int code) {
    if (code >= 0 && std::size_t(code) < names.size()) return names[std::size_t(code)];
    return CodeText(std::span<const std::string_view>(), code);
}

}  // namespace BlockCommands
