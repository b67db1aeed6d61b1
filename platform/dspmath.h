// platform/dspmath.h — our numeric routines in place of the DSP maker's math library. Arrays are
// double; count is the number of elements to process. Each returns 0, or -1 without writing
// anything when count is negative or larger than an array.
#pragma once
#include <QtGlobal>
#include <span>

namespace Platform {

// Prepares the library; ours holds no state, so this only exists for the start-up sequence.
void DspMathLibInit();

// Amplitude of 0 (or below kLinTodBFloorAmplitude, negative or NaN) gives kLinTodBFloorDb.
inline constexpr double kLinTodBFloorAmplitude = 1e-10;
inline constexpr double kLinTodBFloorDb = -200.0;
// out(k) = 20 log10(in(k)); in and out may be the same array.
qint32 LinTodB(std::span<const double> in, std::span<double> out, qint32 count);

// out = in (radians) made continuous along k by removing jumps of whole turns (2 pi). mode 0 is
// the only mode. in and out may be the same array.
qint32 fdUnwrapPhase(std::span<const double> in, std::span<double> out, qint32 mode, qint32 count);

}  // namespace Platform
