/*
 * Converts between a band's codes and its Q and gain, and computes the band's filter and response.
 * BellSection turns frequency, Q and gain into normalised coefficients, which Response and
 * BellBandsDb evaluate on the unit circle at kSampleRate. Nothing is kept between calls.
 */
#include "eqwizard/engine/aeqpeq.h"

#include "eqwizard/engine/aeqresponse.h"

#include <algorithm>
#include <cmath>

namespace Platform::Aeq {

double BellQ(int qCode) {
    return kQValueTable[std::size_t(std::clamp(qCode, 0, kMaxQCode) + kBellQOffset)];
}

double GainDb(int gainCode) { return gainCode * 0.5 - 15.0; }

int NearestQCode(double q) {
    int best = 0;
    double bestDistance = 1e300;
    for (int c = 0; c <= kMaxQCode; ++c) {
        // Log distance weighs equal ratios alike; the 1e-6 floor keeps the log finite for q at or
        // below zero.
        const double d = std::abs(std::log(BellQ(c)) - std::log(std::max(q, 1e-6)));
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

int NearestGainCode(double db) {
    // 12.3 dB gives 54.6, rounded to code 55, which GainDb reads back as 12.5 dB.
    return std::clamp(int(std::lround((db + 15.0) * 2.0)), 0, kMaxGainCode);
}

namespace {
// The device designs small boosts and cuts with a wider Q: a Newton polynomial through
// 3, 6, 9 and 12 dB, held below 3 dB.
double BellQFactor(double gainAbsDb) {
    // t gathers the product of the differences term by term, so at 6 dB all terms after the first
    // vanish and r is about 1.40.
    double t = gainAbsDb - 3;
    double r = 1.9799 - 0.19327634 * t;
    t *= gainAbsDb - 6;
    r += 0.01610636 * t;
    t *= gainAbsDb - 9;
    r -= 0.00052378412 * t;
    t *= gainAbsDb - 12;
    r -= 3.2736507e-05 * t;
    // Below 3 dB the polynomial climbs past its value at 3 dB, so it is capped there.
    return r > 1.9799 ? 1.9799 : r;
}
}  // namespace

Biquad BellSection(double freqHz, double q, double gainDb) {
    if (gainDb == 0 || q <= 0) return {};
    // The clamp keeps the angle below a quarter turn, where the tangent is positive and finite.
    const double k = std::tan(kPi * std::clamp(freqHz, 1.0, kSampleRate * 0.49) / kSampleRate);
    const double g = std::abs(gainDb);
    const double v = std::pow(10.0, g / 20.0);
    const double qe = q * BellQFactor(g);
    const double k2 = k * k;
    // A cut is the exact inverse of the boost of the same size.
    const double boostNum = 1 + v * k / qe + k2, plain = 1 + k / qe + k2;
    const double boostNum2 = 1 - v * k / qe + k2, plain2 = 1 - k / qe + k2;
    const bool boost = gainDb > 0;
    // Dividing everything by the leading denominator term makes a0 equal 1, as Biquad assumes. At
    // the centre frequency the boost's response comes down to v.
    const double den = boost ? plain : boostNum;
    Biquad s;
    s.b0 = (boost ? boostNum : plain) / den;
    s.b1 = 2 * (k2 - 1) / den;
    s.b2 = (boost ? boostNum2 : plain2) / den;
    s.a1 = 2 * (k2 - 1) / den;
    s.a2 = (boost ? plain2 : boostNum2) / den;
    return s;
}

std::complex<double> Response(const Biquad& s, double freqHz) {
    const double w = 2 * kPi * freqHz / kSampleRate;
    const std::complex<double> z1 = std::polar(1.0, -w), z2 = z1 * z1;
    return (s.b0 + s.b1 * z1 + s.b2 * z2) / (1.0 + s.a1 * z1 + s.a2 * z2);
}

std::vector<double> BellBandsDb(const std::vector<BellBand>& bands, std::span<const double> freqs) {
    std::vector<Biquad> sections;
    for (const BellBand& b : bands)
        if (b.gainDb != 0) sections.push_back(BellSection(b.freq, b.q, b.gainDb));
    std::vector<double> out(freqs.size(), 0.0);
    if (sections.empty()) return out;
    for (std::size_t k = 0; k < freqs.size(); ++k) {
        // One turn of the unit circle per frequency, shared by every section.
        const std::complex<double> z1 = std::polar(1.0, -2 * kPi * freqs[k] / kSampleRate),
                                   z2 = z1 * z1;
        double db = 0;
        // Adding dB multiplies the sections' responses. std::norm is the squared magnitude, hence
        // the factor 10; the floor holds each section at -200 dB or above and keeps the log
        // finite.
        for (const Biquad& s : sections)
            db += 10.0 * std::log10(std::max(std::norm((s.b0 + s.b1 * z1 + s.b2 * z2) /
                                                       (1.0 + s.a1 * z1 + s.a2 * z2)),
                                             1e-20));
        out[k] = db;
    }
    return out;
}

}  // namespace Platform::Aeq
