// platform/aeq/aeqpeq.h — the device's parametric band: its Q table, gain and Q codes, and
// the Bell section it runs at 48 kHz (peak/dip by the bilinear transform, with the band's Q
// widened for small gains as the device does).
#pragma once
#include <array>
#include <complex>
#include <span>
#include <vector>

namespace Platform::Aeq {

// The device's Q values, index 0..105. A Bell band's Q code c (0..100) means
// kQValueTable[c + 5], Q 0.4 .. 128.
inline constexpr std::array<double, 106> kQValueTable = {
    0.27, 0.3,  0.32, 0.35, 0.37, 0.4,  0.42, 0.45, 0.47, 0.5,  0.53, 0.56, 0.59, 0.63, 0.67,
    0.71, 0.75, 0.79, 0.84, 0.89, 0.94, 1,    1.06, 1.12, 1.19, 1.26, 1.3,  1.4,  1.5,  1.6,
    1.7,  1.8,  1.9,  2,    2.1,  2.2,  2.4,  2.5,  2.7,  2.8,  3,    3.2,  3.4,  3.6,  3.8,
    4,    4.2,  4.5,  4.8,  5,    5.3,  5.7,  6,    6.3,  6.7,  7.1,  7.6,  8,    8.5,  9,
    9.5,  10.1, 10.7, 11.3, 12,   12.7, 13.5, 14,   15,   16,   17,   18,   19,   20,   21,
    23,   24,   25,   27,   29,   30,   32,   34,   36,   38,   40,   43,   45,   48,   51,
    54,   57,   60,   64,   68,   72,   76,   81,   85,   91,   96,   102,  108,  114,  121,
    128};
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
