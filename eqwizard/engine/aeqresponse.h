// eqwizard/engine/aeqresponse.h — impulse response <-> response conversions and the curves
// derived from a spectrum. Conventions (docs/aeq-engine.md): 48000 Hz; time axes in s with
// t = 0 at the reference sample (the main peak); frequency axes uniform from 0 Hz to
// 24000 Hz; magnitudes in dB; phases in radians; group delays in ms.
#pragma once
#include <QString>

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

namespace Platform::Aeq {

inline constexpr double kSampleRate = 48000.0;
inline constexpr double kPi = 3.14159265358979323846;
// Longest impulse response taken: about 43.7 s at 48 kHz.
inline constexpr std::size_t kMaxIrSamples = std::size_t(1) << 21;
// Most points of a response handed over as frequency, magnitude and phase arrays.
inline constexpr std::size_t kMaxResponsePoints = (std::size_t(1) << 20) + 1;
// Floor of every dB value: silence and exact zeros show here instead of -inf.
inline constexpr double kFloorDb = -200.0;
inline constexpr double kMaxLevelDb = 1000.0;  // |level| a response may have: 1e50 in amplitude
// Loudest level a usable measurement's response reaches at least: a response that stays below
// it holds nothing but silence or noise, and a correction designed from it would only boost.
inline constexpr double kSilentLevelDb = -100.0;
// |phase| a response may have, in degrees: an unwrapped phase of the longest impulse response
// at 24 kHz stays far below it, and every phase inside converts to finite radians whose cosine
// and sine keep their precision.
inline constexpr double kMaxPhaseDeg = 1e10;

using Spectrum = std::vector<std::complex<double>>;

// Makes a half spectrum one that real samples can have: its bins at 0 Hz and at the top real,
// their signs kept.
void KeepEndsReal(Spectrum& s);

std::size_t NextPowerOfTwo(std::size_t n);

// Index of the main peak: the largest positive sample, unless half the largest negative
// excursion is bigger and comes no later. Ties keep the earlier index. 0 for empty input.
std::size_t FindIrPeakIndex(std::span<const double> s);

// Index of the direct sound: the first arrival whose magnitude comes within
// kDirectSoundDb of the largest one (at most kDirectSoundLookBack before it), at that
// arrival's largest magnitude within kDirectSoundSpan. The same for x and -x, for any scale
// and delay. 0 for empty input.
inline constexpr double kDirectSoundDb = 15;
inline constexpr std::size_t kDirectSoundLookBack = 4800;  // 100 ms
inline constexpr std::size_t kDirectSoundSpan = 48;        // 1 ms
std::size_t FindDirectSoundIndex(std::span<const double> s);

// Empty when the samples can be used; otherwise the reason (empty, too long, not finite,
// all zero).
QString CheckSamples(std::span<const double> s);
// The same for a response as frequency (Hz), magnitude (dB) and phase (degrees) arrays; its
// loudest magnitude must reach kSilentLevelDb.
QString CheckResponse(std::span<const double> freq, std::span<const double> magDb,
                      std::span<const double> phaseDeg);

// Samples at 48 kHz to the response arrays of an impulse-response file: frequency (Hz),
// magnitude (dB) and phase (degrees, wrapped), with the direct sound moved to t = 0. The FFT
// length is the next power of two of the sample count. False (outputs emptied, the reason in
// *error when given) when CheckSamples refuses the samples or CheckResponse their response.
bool SamplesToResponse(std::span<const double> samples, std::vector<double>& freq,
                       std::vector<double>& magDb, std::vector<double>& phaseDeg,
                       QString* error = nullptr);

// An impulse response with its reference sample: samples[reference] lies at t = 0.
struct ImpulseResponse {
    std::vector<double> samples;
    std::size_t reference = 0;
    double FirstTime() const { return -double(reference) / kSampleRate; }
};

// Rebuilds the impulse response from checked response arrays. Arrays on a uniform axis
// 0..24000 Hz are used as they are; any other axis is interpolated onto a uniform one
// (magnitude in dB and unwrapped phase, linear in frequency). The direct sound becomes the
// reference; a quarter of the length lies before it.
ImpulseResponse ResponseToIr(std::span<const double> freq, std::span<const double> magDb,
                             std::span<const double> phaseDeg);

// Spectrum (n/2 + 1 bins) of x with sample x[reference] at t = 0: the samples before it wrap
// to the end of the transform. n >= x.size().
Spectrum SpectrumAt(std::span<const double> x, std::size_t reference, std::size_t n);
// Impulse response of n samples from a spectrum of n/2 + 1 bins.
std::vector<double> SpectrumToSamples(const Spectrum& bins, std::size_t n);

std::vector<double> MagnitudeDb(const Spectrum& s);
std::vector<double> PhaseRad(const Spectrum& s);  // wrapped to (-pi, pi]
std::vector<double> UnwrapPhase(std::span<const double> wrapped);
std::vector<double> WrapPhase(std::span<const double> unwrapped);
// -dphi/domega in ms; point 0 copies point 1. freq in Hz, unwrapped phase in radians.
std::vector<double> GroupDelayMs(std::span<const double> freq, std::span<const double> unwrapped);
// 20 log10 |x| in dB, floored at kFloorDb.
std::vector<double> AmpToLog(std::span<const double> linear);
// n times from first, one sample apart.
std::vector<double> MakeTimeAxis(std::size_t n, double first);
// n frequencies from 0 to 24000 Hz for the linear scale; the logarithmic-scale axis is the
// same except point 0, which lies half a step above 0 Hz so that it has a logarithm.
void MakeFreqAxes(std::size_t n, std::vector<double>& lin, std::vector<double>& log);

}  // namespace Platform::Aeq
