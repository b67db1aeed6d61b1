// tools/ampsim/processing.h — the sound the simulated amplifier makes of a signal: the impulse
// response (48 kHz) of the processing a channel's signal passes, computed from the program and
// settings in its memory: input gain, polarity, mute and PEQ, the output's source, then the
// output's gain, polarity, mute, delays, PEQ and target PEQ, crossover and FIR. Dynamics and
// gates are not modelled (the measurement runs with them off).
#pragma once
#include <QtGlobal>
#include <span>
#include <vector>

namespace AmpSim {

// Memory from address 0 up to here holds everything the processing reads.
std::size_t ProcessingMemorySize();

// The impulse response for channel 0..7: an output (4..7) hears every input it draws from, each
// through its input chain, then its own chain; an input (0..3) is heard on the first output that
// draws from it (only its own chain when none does). A muted channel or master mute is silence.
// Empty for a channel outside 0..7 or memory shorter than ProcessingMemorySize().
std::vector<double> ChannelImpulseResponse(std::span<const quint8> memory, int channel);

}  // namespace AmpSim
