// platform/dspmathlib.h — dB conversion and phase wrapping over whole curves.
// Every function reads in.size() values and writes the same number into out, which must hold at
// least as many (only the first min(in.size(), out.size()) values are converted otherwise).
// in and out may be the same array. No state; safe to call from any thread.
#pragma once
#include <span>

namespace DspMathLib {

// The dB value given for an amplitude of 0, a negative amplitude or NaN, and the lowest value
// any amplitude converts to: amplitudes below 1e-20 read as this floor, never as -inf.
inline constexpr double kDbFloor = -400.0;

// out(k) = 20 * log10(in(k)), at least kDbFloor.
void LinTodB(std::span<const double> in, std::span<double> out);
// The same conversion, used for the imported responses.
void fdMagnToMagndB(std::span<const double> in, std::span<double> out);

// Removes the whole-turn jumps of a phase in radians: out(0) = in(0), and each later point is
// shifted by the multiple of 2*pi that brings it within half a turn of the point before.
void fdUnwrapPhase(std::span<const double> in, std::span<double> out);

// Folds each phase in radians into (-pi, pi]; half a turn shows as +pi.
void fdWrapPhase(std::span<const double> in, std::span<double> out);

}  // namespace DspMathLib
