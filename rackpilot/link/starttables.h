// rackpilot/link/starttables.h — constant tables the program reads but never changes.
#pragma once
#include <QtGlobal>
#include <array>
#include <string_view>

namespace ModCommon {
// Q values of the PEQ bands, indexed by the band's Q index (0..105).
inline constexpr std::array<double, 106> ValueTable = {
    0.27, 0.3,  0.32, 0.35, 0.37, 0.4,  0.42, 0.45, 0.47, 0.5,  0.53, 0.56, 0.59, 0.63, 0.67, 0.71,
    0.75, 0.79, 0.84, 0.89, 0.94, 1.0,  1.06, 1.12, 1.19, 1.26, 1.3,  1.4,  1.5,  1.6,  1.7,  1.8,
    1.9,  2.0,  2.1,  2.2,  2.4,  2.5,  2.7,  2.8,  3.0,  3.2,  3.4,  3.6,  3.8,  4.0,  4.2,  4.5,
    4.8,  5.0,  5.3,  5.7,  6.0,  6.3,  6.7,  7.1,  7.6,  8.0,  8.5,  9.0,  9.5,  10.1, 10.7, 11.3,
    12.0, 12.7, 13.5, 14.0, 15.0, 16.0, 17.0, 18.0, 19.0, 20.0, 21.0, 23.0, 24.0, 25.0, 27.0, 29.0,
    30.0, 32.0, 34.0, 36.0, 38.0, 40.0, 43.0, 45.0, 48.0, 51.0, 54.0, 57.0, 60.0, 64.0, 68.0, 72.0,
    76.0, 81.0, 85.0, 91.0, 96.0, 102,  108,  114,  121,  128};
inline constexpr std::array<quint8, 8> SetMask = {1, 2, 4, 8, 16, 32, 64, 128};
inline constexpr std::array<quint8, 8> ClearMask = {254, 253, 251, 247, 239, 223, 191, 127};

// Channel colours as Windows colour values (red in the low byte), index 0..7.
inline constexpr std::array<quint32, 8> ConstTableA = {0x0000FF, 0xFF0000, 0xFF00FF, 0x00FFFF,
                                                       0xC0C000, 0x00FF00, 0xC00000, 0x0080FF};

// Channel captions: inputs 0..3, outputs 4..7, then left and right.
inline constexpr std::array<std::string_view, 10> ChannelLetters = {"A", "B", "C", "D", "1",
                                                                    "2", "3", "4", "L", "R"};

// Smoothing widths of the IR import in octaves, by smoothing choice (0 = none).
inline constexpr std::array<double, 6> SmoothingTable = {0, 1, 0.5, 0.33, 0.166, 0.083};

// Indexed by output unit code - 2 (2 Vrms, 3 watts, 5 dBu); entry 2 belongs to no unit.
inline constexpr std::array<std::string_view, 4> OutputUnitNames = {
    "Output units: Volt rms", "Output units: Watt", "Output units: Watt", "Output units: dBu"};

// Default IP scan range: first address (0..3) and last address (4..7).
inline constexpr std::array<qint16, 8> SearchInit = {192, 168, 0, 1, 192, 168, 0, 253};
}  // namespace ModCommon

namespace ModDevice {
// Default frequency (high x 256 + low Hz) of input PEQ bands 0..11.
inline constexpr std::array<quint8, 12> InPeqDefaultsHi = {0, 0, 0, 0, 0, 1, 3, 6, 12, 25, 50, 15};
inline constexpr std::array<quint8, 12> InPeqDefaultsLo = {250, 25, 50,  100, 200, 144,
                                                           32,  64, 128, 0,   0,   160};

// Output band defaults, entry band + 22 x EQ mode: 0..21 the 22 bands of mode 0, 22..36 the 15
// bands and 37..43 the 7 target bands of mode 1. PeqDefaults1 = Q index, 2/3 = frequency bytes.
inline constexpr std::array<quint8, 44> PeqDefaults1 = {
    56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56,
    56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 21, 21, 21, 21, 21, 21, 21};
inline constexpr std::array<quint8, 44> PeqDefaults2 = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 3,  5,  7,  10, 15, 21, 31, 44, 62, 78,
    0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 3, 7, 15, 31, 62, 0,  0,  0,  1,  3,  7,  15};
inline constexpr std::array<quint8, 44> PeqDefaults3 = {
    20,  25,  31,  45,  62,  90,  125, 180, 250, 94,  244, 188, 232, 120, 208,
    240, 160, 224, 64,  36,  128, 32,  31,  45,  62,  90,  125, 180, 250, 94,
    244, 188, 232, 208, 160, 64,  128, 62,  125, 250, 244, 232, 208, 160};
}  // namespace ModDevice

namespace ModVar {
// Amplifier model names by model code 0..8.
inline constexpr std::array<std::string_view, 9> ModelNames = {
    "Valdor 4-600", "Valdor 4-600 TR", "Valdor 4-300",  "Valdor 2-600", "Valdor 2-300 TR",
    "Valdor 2-300", "Valdor 2-1200",   "Valdor 2-2000", "Valdor 4-1000"};
// Model list bounds of the add-device dialog, 0 after start-up.
extern qint16 ModelListLow;
extern qint16 ModelListHigh;
}  // namespace ModVar

namespace ModLanguageStrings {
// Speaker-load names by load code 0..4, the same in every language.
inline constexpr std::array<std::string_view, 5> LoadNames = {"8 Ohm", "100V (Hi-Z)", "70V (Hi-Z)",
                                                              "4 Ohm", "2 Ohm"};
}  // namespace ModLanguageStrings
