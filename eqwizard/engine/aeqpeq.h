// eqwizard/engine/aeqpeq.h — the device's parametric band: its Q table, gain and Q codes, and
// the Bell section it runs at 48 kHz (peak/dip by the bilinear transform, with the band's Q
// widened for small gains as the device does).
#pragma once
#include <array>

#include "common/device/qvalues.h"
#include <complex>
#include <span>
#include <vector>

namespace Platform::Aeq {

// The device's Q values, index 0..105. A Bell band's Q code c (0..100) means
// kQValueTable[c + 5], Q 0.4 .. 128.
inline constexpr const std::array<double, 106>& kQValueTable = Platform::kDeviceQValues;
inline constexpr int kBellQOffset = 5;
inline constexpr int kMaxQCode = 100;
inline constexpr int kMaxGainCode = 60;  // gain dB = code * 0.5 - 15

double BellQ(int qCode);           // Q of a Bell band's Q code (clamped to 0..100)
double GainDb(int gainCode);       // code * 0.5 - 15
int NearestQCode(double q);        // nearest Bell Q code in log Q
int NearestGainCode(double db);    // clamped to 0..60

// Normalised biquad: H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};
// The device's Bell section at 48 kHz; gain 0 gives the unity section.
Biquad BellSection(double freqHz, double q, double gainDb);
std::complex<double> Response(const Biquad& s, double freqHz);
// Sum in dB of Bell bands (frequency, gain dB, Q) at the given frequencies.
struct BellBand {
    double freq = 1000, gainDb = 0, q = 1;
};
std::vector<double> BellBandsDb(const std::vector<BellBand>& bands, std::span<const double> freqs);

}  // namespace Platform::Aeq
