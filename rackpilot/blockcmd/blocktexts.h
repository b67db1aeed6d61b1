// rackpilot/blockcmd/blocktexts.h — the captions the block routines show, and the one way a
// device code picks its caption.
#pragma once
#include <QString>
#include <array>
#include <span>
#include <string_view>

namespace ModLanguageStrings {
// Texts of "StrOFF" / "StrON", "StrMUTE" and "StrINV"; English until a language is set.
extern std::array<QString, 2> OffOnNames;
extern QString Mute;
extern QString Inv;

// Output source codes 0..7, input sources, EQ modes: the same texts in every language.
inline constexpr std::array<std::string_view, 8> SourceNames = {
    "IN-A", "IN-B", "IN-A + IN-B", "(IN-A + IN-B) / 2",
    "IN-C", "IN-D", "IN-C + IN-D", "(IN-C + IN-D) / 2"};
inline constexpr std::array<std::string_view, 2> InputSourceNames = {"ANALOG", "DANTE"};
inline constexpr std::array<std::string_view, 2> EqModeNames = {"22 PEQ", "15 PEQ + 7 PEQ TARGET"};
}  // namespace ModLanguageStrings

namespace ModEditDevice {
// Shown for a device code that has no entry in its list.
inline constexpr std::string_view kUnknownCodeText = "?";

// Entry code of a list, or kUnknownCodeText when the code lies outside it.
QString CodeText(std::span<const std::string_view> names, int code);
QString CodeText(std::span<const QString> names, int code);
}  // namespace ModEditDevice
