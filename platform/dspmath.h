// platform/dspmath.h — our numeric routines in place of the DSP maker's math library: dB
// conversion and phase wrapping over whole curves. Arrays are double; count is the number of
// elements to process. Each returns 0, or -1 without writing anything when count is negative or larger than an array.
// in and out may be the same array. No state; safe to call from any thread.
#pragma once
#include <QtGlobal>
#include <span>

namespace Platform {

// Prepares the library; ours holds no state, so this only exists for the start-up sequence.
void DspMathLibInit();

// Amplitude of 0 (or below kLinTodBFloorAmplitude, negative or NaN) gives kLinTodBFloorDb.
inline constexpr double kLinTodBFloorAmplitude = 1e-10;
inline constexpr double kLinTodBFloorDb = -200.0;

// out(k) = 20 log10(in(k)).
qint32 LinTodB(std::span<const double> in, std::span<double> out, qint32 count);
// The same conversion, for the imported responses.
qint32 fdMagnToMagndB(std::span<const double> in, std::span<double> out, qint32 count);

// out = in (radians) made continuous along k by removing jumps of whole turns (2 pi): each point
// is shifted by the multiple of 2 pi that brings it within half a turn of the point before. mode
// 0 is the only mode. A non-finite point is copied and shifts nothing after it.
qint32 fdUnwrapPhase(std::span<const double> in, std::span<double> out, qint32 mode, qint32 count);

// out(k) = in(k) folded into (-pi, pi] radians; half a turn shows as +pi.
qint32 fdWrapPhase(std::span<const double> in, std::span<double> out, qint32 count);

}  // namespace Platform
