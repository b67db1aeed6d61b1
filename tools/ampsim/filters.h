// tools/ampsim/filters.h — the simulated amplifier's filters at 48 kHz: one second-order section
// per PEQ band of each of the 17 band types, and the chains of sections of the crossover slopes,
// designed as the amplifier documents them; and a section run over a signal.
#pragma once
#include <QtGlobal>
#include <vector>

namespace AmpSim {

inline constexpr double kSampleRate = 48000.0;

// H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
struct Section {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

// The band's Q from its type and Q index (Bell, band pass and notch, all-pass and the rest
// each read the index their own way).
double BandQ(quint8 type, quint8 qIndex);
// The section of a PEQ band of type 0..16 at freq Hz with its Q and gain; a type outside
// 0..16 passes the signal unchanged.
Section BandSection(quint8 type, double freq, double q, double gainDb);
// The sections of crossover slope code 0..22 (none for the codes without IIR sections).
std::vector<Section> SlopeSections(quint8 slope, bool lowPass, double freq);

// Runs x through the section in place (direct form I, zero initial state).
void RunSection(const Section& s, std::vector<double>& x);
// The section's magnitude in dB at freq Hz.
double SectionGainDb(const Section& s, double freq);

}  // namespace AmpSim
