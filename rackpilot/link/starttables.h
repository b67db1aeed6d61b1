// rackpilot/link/starttables.h — constant tables the program reads but never changes.
#pragma once
#include <QtGlobal>
#include <array>
#include <string_view>

namespace ChannelMarks {
// Channel colours as Windows colour values (red in the low byte), index 0..7.
inline constexpr std::array<quint32, 8> ConstTableA = {0x0000FF, 0xFF0000, 0xFF00FF, 0x00FFFF,
                                                       0xC0C000, 0x00FF00, 0xC00000, 0x0080FF};

// Channel captions: inputs 0..3, outputs 4..7, then left and right.
inline constexpr std::array<std::string_view, 10> ChannelLetters = {"A", "B", "C", "D", "1",
                                                                    "2", "3", "4", "L", "R"};
}  // namespace ChannelMarks

namespace DeviceSlots {
// Default frequency (high x 256 + low Hz) of input PEQ bands 0..11.
inline constexpr std::array<quint8, 12> InPeqDefaultsHi = {0, 0, 0, 0, 0, 1, 3, 6, 12, 25, 50, 15};
inline constexpr std::array<quint8, 12> InPeqDefaultsLo = {250, 25, 50,  100, 200, 144,
                                                           32,  64, 128, 0,   0,   160};

// Output band defaults, entry band + 22 x EQ mode: 0..21 the 22 bands of mode 0, 22..36 the 15
// bands and 37..43 the 7 target bands of mode 1: the Q index, the frequency's high and low byte.
inline constexpr std::array<quint8, 44> OutPeqDefaultsQ = {
    56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56,
    56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 21, 21, 21, 21, 21, 21, 21};
inline constexpr std::array<quint8, 44> OutPeqDefaultsHi = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 3,  5,  7,  10, 15, 21, 31, 44, 62, 78,
    0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 3, 7, 15, 31, 62, 0,  0,  0,  1,  3,  7,  15};
inline constexpr std::array<quint8, 44> OutPeqDefaultsLo = {
    20,  25,  31,  45,  62,  90,  125, 180, 250, 94,  244, 188, 232, 120, 208,
    240, 160, 224, 64,  36,  128, 32,  31,  45,  62,  90,  125, 180, 250, 94,
    244, 188, 232, 208, 160, 64,  128, 62,  125, 250, 244, 232, 208, 160};
}  // namespace DeviceSlots

namespace DeviceTables {
// Amplifier model names by model code 0..8.
inline constexpr std::array<std::string_view, 9> ModelNames = {
    "Valdor 4-600", "Valdor 4-600 TR", "Valdor 4-300",  "Valdor 2-600", "Valdor 2-300 TR",
    "Valdor 2-300", "Valdor 2-1200",   "Valdor 2-2000", "Valdor 4-1000"};
// Speaker-load names by load code 0..4, the same in every language.
inline constexpr std::array<std::string_view, 5> LoadNames = {"8 Ohm", "100V (Hi-Z)", "70V (Hi-Z)",
                                                              "4 Ohm", "2 Ohm"};
}  // namespace DeviceTables
