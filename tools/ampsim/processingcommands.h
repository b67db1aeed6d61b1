// tools/ampsim/processingcommands.h — what the simulated amplifier does with a processing or
// settings command: the value goes to its memory where the program and settings blocks keep it,
// so a block read, a store and a recall see it.
#pragma once
#include <QtGlobal>
#include <span>

namespace AmpSim {

// Applies the 13-byte frame f (F0 46 id cmd p1..p8 F7) to memory (the whole device memory).
// Commands that change no stored value (locate, commit, FIR load, ...) and parameters out of
// range leave it as it was.
void ApplyProcessingCommand(std::span<quint8> memory, std::span<const quint8> f);

}  // namespace AmpSim
