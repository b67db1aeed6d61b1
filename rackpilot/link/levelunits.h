// rackpilot/link/levelunits.h — module LevelUnits: the names of the units output levels are shown
// in, levels from dBu in volts and watts, and the segment thresholds of a slot's output meters.
#pragma once
#include <QtGlobal>
#include <array>
#include <string_view>

namespace LevelUnits {

// Indexed by output unit code - 2 (2 Vrms, 3 watts, 5 dBu); entry 2 belongs to no unit.
inline constexpr std::array<std::string_view, 4> OutputUnitNames = {
    "Output units: Volt rms", "Output units: Watt", "Output units: Watt", "Output units: dBu"};

// Levels from dBu. Vrms to 2 decimals; watts to 2 decimals below 10 W, 1 decimal below 100 W,
// whole watts from 100 W; halves to the even digit.
double DbuToVrms(double dbu);
double DbuToWatt2Ohm(double dbu);
double DbuToWatt4Ohm(double dbu);
double DbuToWatt8Ohm(double dbu);

// The 13 segment thresholds (dB) of the slot's output meters, from its model and gain setting.
std::array<qint16, 13> GetAmpGainDb(qint16 slot);

}  // namespace LevelUnits
