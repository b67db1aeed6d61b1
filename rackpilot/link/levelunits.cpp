/*
 * Turns a dBu level into volts and into watts for three loads, and works out the 13 thresholds of
 * a slot's output meters. The conversions keep no state and start from the unrounded voltage, so
 * rounding happens once, at the end. The thresholds are computed anew on each call from the slot's
 * model code and the gain byte of its program image.
 */
#include "rackpilot/link/levelunits.h"

#include <cmath>

#include "platform/vbnum.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicetables.h"

namespace LevelUnits {

namespace {
constexpr int kAmpGain = 1026;  // program image byte of the gain setting

double Vrms(double dbu) { return 0.7746 * std::pow(10.0, dbu / 20.0); }

// The decimals are chosen before rounding: 9.996 still takes 2 and gives 10.
double RoundWatts(double p) {
    const double a = std::fabs(p);
    return Platform::RoundHalfEven(p, a < 10 ? 2 : a < 100 ? 1 : 0);
}
}  // namespace

double DbuToVrms(double dbu) { return Platform::RoundHalfEven(Vrms(dbu), 2); }
// The factor is 1 / ohms: 20 dBu is 7.746 V, squared 60.0, and x 0.5 gives 30 W.
double DbuToWatt2Ohm(double dbu) { return RoundWatts(Vrms(dbu) * Vrms(dbu) * 0.5); }
double DbuToWatt4Ohm(double dbu) { return RoundWatts(Vrms(dbu) * Vrms(dbu) * 0.25); }
double DbuToWatt8Ohm(double dbu) { return RoundWatts(Vrms(dbu) * Vrms(dbu) * 0.125); }

std::array<qint16, 13> GetAmpGainDb(qint16 slot) {
    struct Gains {
        int g0, g1, g2;
    };
    // Per model code: the three amplifier gains in dB.
    constexpr std::array<Gains, 9> kGains = {{{23, 29, 35},
                                              {18, 24, 30},
                                              {21, 27, 33},
                                              {27, 33, 39},
                                              {18, 24, 30},
                                              {21, 27, 33},
                                              {29, 35, 41},
                                              {31, 37, 43},
                                              {26, 32, 38}}};
    std::array<qint16, 13> out{};
    if (!DeviceTables::IsValidSlot(slot)) return out;
    const int code = DeviceTables::DeviceTable[slot].ModelCode;
    // A model code outside 0..8 gets zero gains, leaving only the base of 18 or 12.
    const Gains g = (code >= 0 && code < int(kGains.size())) ? kGains[code] : Gains{0, 0, 0};
    const quint8 setting = DeviceTables::ProgramImages[slot][kAmpGain];
    const bool b0 = BitBytes::GetBit(0, setting), b1 = BitBytes::GetBit(1, setting),
               b2 = BitBytes::GetBit(2, setting);
    // b2 counts only when b0 is set. Model 0 with both set gives 18 + 23 = 41.
    const int G = b0 ? 18 + (b2 ? g.g0 : !b1 ? g.g1 : g.g2) : 12 + (!b1 ? g.g1 : g.g2);
    // Steps of 3 dB up to entry 8, then of 6 dB: 41 falls to 17 at entry 8 and to -7 at entry 12.
    for (int i = 0; i < 13; ++i) out[i] = qint16(i <= 8 ? G - 3 * i : G - 24 - 6 * (i - 8));
    return out;
}

}  // namespace LevelUnits
