// platform/audio/sweepmath.h — exponential sweep, its regularised inverse and the
// deconvolution of a recorded sweep into an impulse response. All signals are at 48000 Hz.
#pragma once
#include <cstddef>
#include <span>
#include <vector>

namespace Platform {

constexpr int kAudioSampleRate = 48000;

struct SweepParams {
    double Seconds = 5.0;     // sweep length
    double StartHz = 10.0;    // first instantaneous frequency
    double StopHz = 22000.0;  // last instantaneous frequency
    double Amplitude = 0.5;   // peak, 1 = full scale
};

// Exponential sine sweep of round(Seconds * 48000) samples; a half-Hann fade-in over the first
// 5 % and a fade-out over the last 1 % keep its ends click-free.
std::vector<double> ExpSweep(const SweepParams& p);

// Inverse filter of `sweep`: the sweep convolved with it gives a unit impulse, flat from
// 1.5 * StartHz to 0.9 * StopHz and falling off outside, so noise beyond the sweep's band is not
// amplified. Its length m is the power of two at or above 2 * sweep.size(); the impulse lies at
// index sweep.size() + (m - sweep.size()) / 2.
std::vector<double> InverseSweep(std::span<const double> sweep, const SweepParams& p);

// Linear convolution of a and b (size a + b - 1; empty when either is empty), by FFT.
std::vector<double> Convolve(std::span<const double> a, std::span<const double> b);

// Index of the sample with the largest magnitude (the first of equals); 0 for an empty span.
std::size_t FindPeak(std::span<const double> x);

// Impulse response of the system that turned the played sweep into `recording`.
// `referencePeak` is the peak index of the sweep convolved with `inverse` (the filter's own
// delay), `offset` the index in `recording` at which the sweep started to play. Returns
// `length` samples from that time zero; samples beyond the recording are zero.
std::vector<double> Deconvolve(std::span<const double> recording, std::span<const double> inverse,
                               std::size_t referencePeak, std::size_t offset, std::size_t length);

}  // namespace Platform
