/*
 * Looks up a crossover slope code in a constant table of first- and second-order sections and
 * evaluates the cascade's complex response. SlopeResponse computes coefficients for each section
 * at one shared corner frequency and multiplies the section responses together. Nothing is stored
 * between calls.
 */
#include "rackpilot/dspmath/xoverslopes.h"

#include <array>
#include <cmath>
#include <numbers>

namespace Platform {
namespace {

// Count is the number of leading Sections in use; the rest are zero-filled and stay outside the
// returned span.
struct Slope {
    int Count;
    std::array<SlopeSection, 4> Sections;
};

// 0.7 (code 9) and 2.583 (code 11) are the device's values, not the textbook ones.
constexpr std::array<Slope, 13> kSlopes = {{
    {0, {}},                                             // 0 bypass
    {1, {{{1, 1.0}}}},                                   // 1 -6 dB/oct BW
    {1, {{{2, 0.707}}}},                                 // 2 -12 dB/oct BW
    {2, {{{1, 1.0}, {1, 1.0}}}},                         // 3 -12 dB/oct LR
    {1, {{{2, 0.48}}}},                                  // 4 -12 dB/oct BS
    {2, {{{1, 1.0}, {2, 1.0}}}},                         // 5 -18 dB/oct BW
    {2, {{{2, 0.54}, {2, 1.3}}}},                        // 6 -24 dB/oct BW
    {2, {{{2, 0.707}, {2, 0.707}}}},                     // 7 -24 dB/oct LR
    {2, {{{2, 0.54}, {2, 0.806}}}},                      // 8 -24 dB/oct BS
    {3, {{{2, 0.518}, {2, 0.7}, {2, 1.932}}}},           // 9 -36 dB/oct BW
    {3, {{{2, 0.54}, {2, 0.707}, {2, 1.3}}}},            // 10 -36 dB/oct LR
    {4, {{{2, 0.51}, {2, 0.6}, {2, 0.9}, {2, 2.583}}}},  // 11 -48 dB/oct BW
    {4, {{{2, 0.54}, {2, 0.54}, {2, 1.3}, {2, 1.3}}}},   // 12 -48 dB/oct LR
}};

constexpr double kPi = 3.14159265358979;
constexpr double kTwoPi = 6.28318530717958;

}  // namespace

// The span points into the static table, so it stays valid after the call.
std::span<const SlopeSection> CrossoverSlopeSections(int code) {
    if (code < 1 || code >= int(kSlopes.size())) return {};
    const Slope& s = kSlopes[code];
    return std::span<const SlopeSection>(s.Sections.data(), s.Count);
}

PassSection PassSectionCoefs(qint16 order, bool lowPass, double frequency, double q,
                             double sampleRate) {
    PassSection s;
    if (order == 0) {
        s.B0 = 1.0;
        return s;
    }
    if (order == 1) {  // Q unused
        // The tangent prewarps the corner for the bilinear transform. At a quarter of the sample
        // rate k is 1 and c is 0, so the low-pass becomes 0.5 + 0.5 z^-1.
        const double k = std::tan(kPi * frequency / sampleRate);
        const double c = (k - 1.0) / (k + 1.0);
        s.Fb1 = -c;
        s.B0 = lowPass ? (c + 1.0) * 0.5 : (1.0 - c) * 0.5;
        s.B1 = lowPass ? (c + 1.0) * 0.5 : (1.0 - c) * (-0.5);
        return s;
    }
    if (order == 2) {
        const double w0 = kTwoPi * frequency / sampleRate;
        const double c = std::cos(w0);
        const double alpha = std::sin(w0) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        // Feedback terms are stored negated and divided by a0, matching the minus signs in
        // SectionResponse's denominator. q must not be zero.
        s.Fb1 = 2.0 * c / a0;
        s.Fb2 = -(1.0 - alpha) / a0;
        const double edge = lowPass ? (1.0 - c) : (1.0 + c);
        s.B0 = (edge / 2.0) / a0;
        s.B1 = (lowPass ? edge : -edge) / a0;
        s.B2 = (edge / 2.0) / a0;
        return s;
    }
    return s;
}

std::complex<double> SectionResponse(const PassSection& s, double omega) {
    const std::complex<double> z1 = std::polar(1.0, -omega);
    const std::complex<double> z2 = z1 * z1;
    return (s.B0 + s.B1 * z1 + s.B2 * z2) / (1.0 - s.Fb1 * z1 - s.Fb2 * z2);
}

// At the corner a second-order section's gain equals its Q, so code 7 gives 0.707 * 0.707, about
// 0.5 or -6 dB.
std::complex<double> SlopeResponse(int code, bool lowPass, double frequency, double sampleRate,
                                   double omega) {
    std::complex<double> h = 1.0;
    for (const SlopeSection& s : CrossoverSlopeSections(code))
        h *= SectionResponse(PassSectionCoefs(s.Order, lowPass, frequency, s.Q, sampleRate), omega);
    return h;
}

}  // namespace Platform
