// rackpilot/link/starttables.h — constant tables built at start-up and never changed.
#pragma once
#include <QtGlobal>
#include <array>

namespace ModCommon {
// Q values of the PEQ bands, indexed by the band's Q index (0..105).
inline constexpr std::array<double, 106> ValueTable = {
    0.27, 0.3,  0.32, 0.35, 0.37, 0.4,  0.42, 0.45, 0.47, 0.5,  0.53, 0.56, 0.59, 0.63, 0.67,
    0.71, 0.75, 0.79, 0.84, 0.89, 0.94, 1.0,  1.06, 1.12, 1.19, 1.26, 1.3,  1.4,  1.5,  1.6,
    1.7,  1.8,  1.9,  2.0,  2.1,  2.2,  2.4,  2.5,  2.7,  2.8,  3.0,  3.2,  3.4,  3.6,  3.8,
    4.0,  4.2,  4.5,  4.8,  5.0,  5.3,  5.7,  6.0,  6.3,  6.7,  7.1,  7.6,  8.0,  8.5,  9.0,
    9.5,  10.1, 10.7, 11.3, 12.0, 12.7, 13.5, 14.0, 15.0, 16.0, 17.0, 18.0, 19.0, 20.0, 21.0,
    23.0, 24.0, 25.0, 27.0, 29.0, 30.0, 32.0, 34.0, 36.0, 38.0, 40.0, 43.0, 45.0, 48.0, 51.0,
    54.0, 57.0, 60.0, 64.0, 68.0, 72.0, 76.0, 81.0, 85.0, 91.0, 96.0, 102,  108,  114,  121,
    128};
inline constexpr std::array<quint8, 8> SetMask = {1, 2, 4, 8, 16, 32, 64, 128};
inline constexpr std::array<quint8, 8> ClearMask = {254, 253, 251, 247, 239, 223, 191, 127};
}  // namespace ModCommon
