#include "eqwizard/engine/aeqresponse.h"
#include "eqwizard/engine/aeqsmooth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace Platform::Aeq;

namespace {
// Magnitude (dB) of the comb 1 + 0.5 z^-d on a 32768-point grid.
std::vector<double> Comb(std::size_t d) {
    std::vector<double> x(32768, 0.0);
    x[0] = 1;
    x[d] = 0.5;
    return MagnitudeDb(SpectrumAt(x, 0, x.size()));
}
}  // namespace

// 1/3-octave smoothing of a comb (teeth 200 Hz apart, ±3.5 dB) leaves the mean power
// 10 log10(1.25) = 0.97 dB. A window W Hz wide leaves at most a power ripple of
// 0.8 / (pi W / 200) of it, which bounds the smoothed curve at every frequency.
TEST(AeqSmooth, ThirdOctaveSmoothingOfACombStaysWithinTheExpectedRipple) {
    const std::vector<double> comb = Comb(240);
    const double df = 48000.0 / 32768;
    const std::vector<double> s = SmoothMagnitudeDb(comb, df, {{0, 24000, 1.0 / 3}});
    double rawRipple = 0;
    for (std::size_t k = std::size_t(2000 / df); k < std::size_t(20000 / df); ++k) {
        const double f = double(k) * df;
        const double width = f * (std::exp2(1.0 / 6) - std::exp2(-1.0 / 6));
        const double bound = 10 * std::log10(1 + 0.8 / (3.14159265358979 * width / 200));
        rawRipple = std::max(rawRipple, std::abs(comb[k] - 0.969));
        ASSERT_LE(std::abs(s[k] - 0.969), bound + 0.05) << f;
    }
    EXPECT_GT(rawRipple, 3.0);
}

// Bands choose the width per frequency; outside every band and with "OFF" nothing changes.
TEST(AeqSmooth, BandsSelectTheWidth) {
    const std::vector<double> comb = Comb(240);
    const double df = 48000.0 / 32768;
    const std::vector<SmoothBand> bands = MakeSmoothBands(std::vector<double>{0, 5000},
                                                          std::vector<double>{4000, 10000},
                                                          std::vector<double>{0, 1});
    const std::vector<double> s = SmoothMagnitudeDb(comb, df, bands);
    for (double f : {1000.0, 3000.0, 15000.0}) {
        const std::size_t k = std::size_t(f / df);
        EXPECT_NEAR(s[k], comb[k], 1e-9) << f;
    }
    const std::size_t k = std::size_t(7000 / df);
    EXPECT_NEAR(s[k], 0.969, 0.1);
}

// The plain average smooths values linearly (for unwrapped phase) and keeps a straight line.
TEST(AeqSmooth, LinearSmoothingKeepsAConstant) {
    const std::vector<double> v(1000, -2.5);
    const std::vector<double> s = SmoothLinear(v, 24.0, {{0, 24000, 1.0}});
    for (double x : s) EXPECT_DOUBLE_EQ(x, -2.5);
}

// Noise mixed into a response moves its smoothed level most where the response has little
// energy per band (the low end of a loudspeaker). The noise-aware smoother widens there: two
// measurements differing only in their noise come out closer than with the user's smoothing,
// the knee of the roll-off stays well within what the noise moves, and without noise nothing
// changes.
TEST(AeqSmooth, NoiseAwareSmoothingMovesLessWithTheNoiseAndKeepsTheKnee) {
    constexpr std::size_t n = 32768;
    constexpr double fs = 48000, df = fs / n;
    // Second-order high-pass at 100 Hz (Q 0.7), its impulse response.
    const double w = 2 * 3.14159265358979 * 100 / fs, alpha = std::sin(w) / (2 * 0.7), c = std::cos(w);
    const double a0 = 1 + alpha, b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, b2 = b0;
    const double a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    std::vector<double> clean(n, 0.0);
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = i == 0 ? 1.0 : 0.0;
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        clean[i] = y;
    }
    const double sigma = 3e-4;
    const auto noisy = [&](unsigned seed) {
        std::mt19937 rng(seed);
        std::normal_distribution<double> noise(0.0, sigma);
        std::vector<double> x = clean;
        for (double& v : x) v += noise(rng);
        return MagnitudeDb(SpectrumAt(x, 0, n));
    };
    const std::vector<SmoothBand> sixth{{0, 24000, 1.0 / 6}};
    const std::vector<double> a = noisy(1), b = noisy(2), cleanDb = MagnitudeDb(SpectrumAt(clean, 0, n));
    const NoiseAwareSmoother sa(a, df, n, sigma, sixth), sb(b, df, n, sigma, sixth);
    const std::vector<double> plainA = SmoothMagnitudeDb(a, df, sixth), plainB = SmoothMagnitudeDb(b, df, sixth);
    const std::vector<double> awareA = sa.Apply(a), awareB = sb.Apply(b);
    const std::vector<double> knee = NoiseAwareSmoother(cleanDb, df, n, sigma, sixth).Apply(cleanDb);
    const std::vector<double> cleanSmooth = SmoothMagnitudeDb(cleanDb, df, sixth);
    double plainMove = 0, awareMove = 0, kneeError = 0;
    for (std::size_t k = std::size_t(80 / df); k < std::size_t(1000 / df); ++k) {
        plainMove = std::max(plainMove, std::abs(plainA[k] - plainB[k]));
        awareMove = std::max(awareMove, std::abs(awareA[k] - awareB[k]));
        kneeError = std::max(kneeError, std::abs(knee[k] - cleanSmooth[k]));
    }
    EXPECT_GT(plainMove, 0.3);
    EXPECT_LT(awareMove, 0.8 * plainMove);
    EXPECT_LT(kneeError, 0.5 * awareMove);
    const NoiseAwareSmoother quiet(cleanDb, df, n, 0.0, sixth);
    const std::vector<double> same = quiet.Apply(cleanDb);
    for (std::size_t k = 0; k < n / 2 + 1; k += 97) ASSERT_EQ(same[k], cleanSmooth[k]) << k;

    // A change added to the measurement (a correction) is smoothed at the user's width only;
    // the measurement's part keeps its noise-aware curve.
    std::vector<double> changed = a, change(a.size());
    for (std::size_t k = 1; k < a.size(); ++k) {
        const double octaves = std::log2(double(k) * df / 300);
        change[k] = 3 * std::exp(-octaves * octaves / 0.02) - 2 * octaves;
        changed[k] += change[k];
    }
    const std::vector<double> plainChanged = SmoothMagnitudeDb(changed, df, sixth), awareChanged = sa.Apply(changed);
    for (std::size_t k = 1; k < a.size(); k += 7)
        ASSERT_NEAR(awareChanged[k] - awareA[k], plainChanged[k] - plainA[k], 1e-9) << k;

    // So a correction refined until the smoothed corrected measurement is flat (as the
    // engine refines its corrections) keeps the widening's gain: the corrections from the two
    // measurements differ less than their user-smoothed curves.
    const auto refined = [&](const NoiseAwareSmoother& s, const std::vector<double>& m) {
        std::vector<double> corr = s.Apply(m), corrected(m.size());
        for (double& v : corr) v = -v;
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t k = 0; k < m.size(); ++k) corrected[k] = m[k] + corr[k];
            corrected = s.Apply(corrected);
            for (std::size_t k = 0; k < m.size(); ++k) corr[k] -= 0.6 * corrected[k];
        }
        return corr;
    };
    const std::vector<double> corrA = refined(sa, a), corrB = refined(sb, b);
    double corrMove = 0;
    for (std::size_t k = std::size_t(80 / df); k < std::size_t(1000 / df); ++k)
        corrMove = std::max(corrMove, std::abs(corrA[k] - corrB[k]));
    EXPECT_LT(corrMove, 0.9 * plainMove);
}

// The fit widens as far as its predicted error falls: over a smooth response up to the
// octave, over ripple the user's smoothing still shows (an echo 1 ms late: 1 kHz apart)
// far less, the same noise predicted for both.
TEST(AeqSmooth, NoiseAwareSmoothingWidensOverASmoothResponseNotOverRipple) {
    constexpr std::size_t n = 32768;
    constexpr double df = 48000.0 / n;
    std::vector<double> flatIr(n, 0.0);
    flatIr[0] = 1;
    const std::vector<double> flat = MagnitudeDb(SpectrumAt(flatIr, 0, n)), echo = Comb(48);
    const std::vector<SmoothBand> sixth{{0, 24000, 1.0 / 6}};
    const double sigma = 3e-3;  // spread about 0.5 dB at 2 kHz
    const NoiseAwareSmoother smooth(flat, df, n, sigma, sixth), rippled(echo, df, n, sigma, sixth);
    double smoothLeast = 1e9, rippledMost = 0;
    for (std::size_t k = std::size_t(1500 / df); k < std::size_t(3000 / df); ++k) {
        smoothLeast = std::min(smoothLeast, smooth.Widening()[k]);
        rippledMost = std::max(rippledMost, rippled.Widening()[k]);
    }
    EXPECT_NEAR(smoothLeast, 1 - 1.0 / 6, 1e-6);
    EXPECT_LT(rippledMost, 0.25 * smoothLeast);
}

// Any band width the user may type: a vanishing one and one wider than the octave the fit
// may reach both come out finite, the fit never wider than the octave.
TEST(AeqSmooth, NoiseAwareSmoothingTakesAnyBandWidth) {
    const std::vector<double> echo = Comb(48);
    const std::vector<SmoothBand> bands{{0, 1000, 1e-9}, {1000, 24000, 3}};
    const NoiseAwareSmoother s(echo, 48000.0 / 32768, 32768, 0.05, bands);
    const std::vector<double> out = s.Apply(echo);
    for (std::size_t k = 0; k < out.size(); ++k) {
        ASSERT_TRUE(std::isfinite(out[k])) << k;
        ASSERT_LE(s.Widening()[k], kNoiseMaxWidthOctaves) << k;
    }
}
