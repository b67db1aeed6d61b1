// tools/ampsim/factorystate.h — an amplifier as it leaves the factory: a program that passes the
// signal unchanged (0 dB, every PEQ and FIR bypassed, no crossover slope, flat FIRs), the four
// outputs fed by inputs A to D, and out of standby.
#pragma once
#include <QtGlobal>
#include <vector>

namespace AmpSim {

class Simulator;

// The factory program block (1152 bytes, device order).
std::vector<quint8> FactoryProgram();
// The taps of one flat FIR (a unit impulse), as the memory holds them (1536 bytes).
std::vector<quint8> FlatFirTaps();
// Puts the factory program in the live program and as what a factory recall loads, flat FIRs in
// every output, and the factory settings beside identity and passwords.
void LoadFactoryState(Simulator& sim);

}  // namespace AmpSim
