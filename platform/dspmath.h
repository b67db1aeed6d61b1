// platform/dspmath.h — numeric routines over whole curves: dB conversion and phase
// wrapping. Arrays are double; count is the number of
// elements to process. Each returns 0, or -1 without writing anything when count is negative or
// larger than an array. in and out may be the same array. No state; safe to call from any thread.
#pragma once
#include <QtGlobal>
#include <span>

namespace Platform {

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

// Resamples a measured response onto the bins k x sampleRate / (points - 1), k = 0.. (points 16385
// at 48000 Hz: 2.9296875 Hz apart, the plot grid). Rows are frequency (Hz), magnitude (dB) and
// phase (degrees); rows with a non-finite value or a negative frequency are skipped and the rest
// taken in frequency order. magnitudeOut gets the linear magnitude and phaseOut the continuous
// phase in radians, interpolated linearly in frequency (dB and unwrapped phase) and held
// constant beyond the first and last row. Only the bins that fit both outputs are written.
// -1, writing nothing, when rowCount does not fit the inputs or no row is usable.
qint32 fdInterpolateMeasure(std::span<const double> frequency, std::span<const double> magnitudeDb,
                            std::span<const double> phaseDeg, qint32 rowCount,
                            std::span<double> magnitudeOut, std::span<double> phaseOut,
                            qint32 points, qint32 sampleRate);

// Fractional-octave smoothing on the same bins (as many as all four arrays hold): each bin between
// lowHz and highHz becomes the power mean of the magnitude (linear) and the mean of the phase
// (radians, continuous) over the bins within widthOctaves centred on it in log frequency; other
// bins are copied. mode -1 is the only mode. Width 0 copies. -1, writing nothing, for a negative or
// non-finite width or limit, points below 2, or inputs whose power or phase sum overflows.
qint32 fdSmoothing(std::span<const double> magnitudeIn, std::span<const double> phaseIn,
                   std::span<double> magnitudeOut, std::span<double> phaseOut, double widthOctaves,
                   qint32 mode, double lowHz, double highHz, qint32 sampleRate, qint32 points);

}  // namespace Platform
