// What is heard before the sound, and where the sound starts.
#include "eqwizard/engine/aeqphase.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Platform;
using namespace Platform::Aeq;

// The energy of the response times the filter before the response's onset plus the
// filter's largest tap, re the whole: a pre-echo of 0.1 ten samples ahead of a unit tap
// gives 0.01 / 1.01; energy after the main tap, or ahead of the response's own onset in the
// response itself, does not count.
TEST(AeqPhaseGuard, PreOnsetMeasuresWhatComesBeforeTheSound) {
    struct Case {
        const char* name;
        std::vector<double> response;  // samples from t = onset
        long onset;
        std::vector<double> taps;
        double expectedDb;
    };
    const Case cases[] = {
        {"pre-echo", {1.0}, 0, {0.1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0}, 10 * std::log10(0.01 / 1.01)},
        {"echo after the main tap", {1.0}, 0, {1.0, 0, 0.5}, kFloorDb},
        {"response starting ahead of t = 0", {0.3, 0, 0, 1.0}, -3, {1.0}, kFloorDb},
        {"both sides of the main tap",
         {1.0},
         0,
         {0.5, 0, 0, 0, 1.0, 0, 0.5},
         10 * std::log10(0.25 / 1.5)},
        {"pre-echo of an early response",
         {0.3, 0, 0, 1.0},
         -3,
         {0.1, 0, 0, 0, 1.0},
         10 * std::log10((0.0009 + 0.01) / (0.0009 + 0.01 + 0.09 + 1.0))},
    };
    constexpr std::size_t n = 64;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Spectrum response = SpectrumAt(c.response, std::size_t(-c.onset), n);
        EXPECT_NEAR(PreOnsetDb(response, c.taps, n, c.onset), c.expectedDb, 1e-6);
        EXPECT_NEAR(PreOnsetMeter(response, n, c.onset).Db(c.taps), c.expectedDb, 1e-6);
    }
}

// The meter's short transforms give the figure of the whole one: on a decaying response that
// starts ahead of t = 0, for filters from a few taps to half the transform, with the main tap
// early, midway and last.
TEST(AeqPhaseGuard, PreOnsetMeterAgreesWithTheWholeTransform) {
    constexpr std::size_t n = 4096;
    constexpr long onset = -37;
    std::vector<double> samples(1500);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::exp(-double(i) / 300) * std::sin(0.37 * double(i * i % 101));
    const Spectrum response = SpectrumAt(samples, std::size_t(-onset), n);
    const PreOnsetMeter meter(response, n, onset);
    for (std::size_t taps : {3, 100, 512, 1000, 2048, 2500}) {
        for (double at : {0.1, 0.5, 1.0}) {
            SCOPED_TRACE(testing::Message() << taps << " taps, main tap at " << at);
            std::vector<double> h(taps);
            for (std::size_t i = 0; i < taps; ++i) h[i] = 0.05 * std::cos(1.3 * double(i));
            h[std::min(taps - 1, std::size_t(at * double(taps)))] = 1;
            EXPECT_NEAR(meter.Db(h), PreOnsetDb(response, h, n, onset), 1e-9);
        }
    }
}

// The onset is the first sample within 30 dB of the largest in the 2 ms ahead of the direct
// sound; with a noise estimate it must also stand five times above the noise, so a noise peak
// ahead of the sound is not taken for it.
TEST(AeqPhaseGuard, DirectSoundOnsetIsNotANoisePeak) {
    ImpulseResponse ir;
    ir.samples.assign(400, 0.0);
    ir.reference = 200;
    ir.samples[200] = 1.0;
    ir.samples[198] = 0.2;
    ir.samples[197] = 0.04;    // -28 dB: within 30 dB
    ir.samples[160] = -0.035;  // a noise peak 40 samples ahead
    ir.samples[50] = 0.5;      // far ahead: outside the search
    struct Case {
        double noiseRms;
        long onset;
    };
    // No noise estimate; noise low enough that the peak stands out; loud noise; noise above the
    // direct sound itself (the direct sound is its own onset then).
    for (const Case& c : {Case{0, -40}, Case{0.0075, -3}, Case{0.02, -2}, Case{0.5, 0}}) {
        SCOPED_TRACE(c.noiseRms);
        EXPECT_EQ(DirectSoundOnset(ir, c.noiseRms), c.onset);
    }
}

// The excess phase is read through the longest window the noise allows; a little more noise
// shortens that window a little, so the phase a mixed-phase design corrects moves a little,
// not by what halving the window would move it (a reflection 3 ms late leaving the window).
TEST(AeqPhase, ExcessPhaseMovesLittleWithALittleMoreNoise) {
    ImpulseResponse ir;
    ir.samples.assign(16384, 0.0);
    ir.reference = 1000;
    for (std::size_t i = 0; i < 100; ++i)  // a short direct sound
        ir.samples[ir.reference + i] = std::exp(-double(i) / 5) * (i % 2 ? -0.3 : 1.0);
    ir.samples[ir.reference + 144] += 0.5;  // a reflection 3 ms late
    const std::size_t n = 16384;
    const std::vector<SmoothBand> third{{0, 24000, 1.0 / 3}};
    const std::vector<double> weight(n / 2 + 1, 1.0);
    const auto excess = [&](double noiseRms) {
        return ExcessPhase(ir, -0.001, 0, noiseRms, n, third).Through(1, weight);
    };
    // From next to no noise to noise that leaves only the shortest windows, 5 % a step.
    double largest = 0, largestAt = 0;
    std::vector<double> before = excess(1e-4);
    for (double noise = 1.05e-4; noise < 0.3; noise *= 1.05) {
        const std::vector<double> after = excess(noise);
        for (std::size_t k = 1; k < before.size(); ++k) {
            const double move = std::abs(std::remainder(after[k] - before[k], 2 * kPi));
            if (move > largest) largest = move, largestAt = noise;
        }
        before = after;
    }
    EXPECT_LT(largest, 0.05) << "at noise " << largestAt;
}

// How far up a correction reaches, on an excess phase with something to correct in every
// third-octave band: a minimum-phase correction (any latency) reaches nowhere; one that undoes
// it all, delayed, reaches the top band inside the range; one that undoes it only below 1 kHz
// reaches about 1 kHz (within a band); one that doubles it reaches nowhere.
TEST(AeqPhase, ReachIsMeasuredBandByBand) {
    const std::size_t n = 32768, bins = n / 2 + 1;
    const double df = kSampleRate / double(n), latency = 300;
    std::vector<double> excess(bins);
    for (std::size_t k = 0; k < bins; ++k)  // an all-pass-like swing, a turn per decade
        excess[k] = std::sin(2 * kPi * std::log10(std::max(double(k) * df, 1.0))) * 1.5;
    const auto correction = [&](double upToHz, double amount) {
        Spectrum c(bins);
        for (std::size_t k = 0; k < bins; ++k) {
            const double f = double(k) * df;
            const double phase = (f <= upToHz ? -amount * excess[k] : 0.0) -
                                 2 * kPi * double(k) * latency / double(n);
            c[k] = std::polar(1.0 + 0.5 * std::sin(f / 700), phase);
        }
        return c;
    };
    const double lo = 100, hi = 16000;
    EXPECT_EQ(MeasurePhaseReach(excess, correction(0, 1), n, latency, lo, hi).upToHz, 0);
    const PhaseReach all = MeasurePhaseReach(excess, correction(24000, 1), n, latency, lo, hi);
    EXPECT_GT(all.upToHz, 0.8 * hi);
    EXPECT_LE(all.upToHz, hi);
    const double part = MeasurePhaseReach(excess, correction(1000, 1), n, latency, lo, hi).upToHz;
    EXPECT_GT(part, 1000 * std::exp2(-1.0 / 3));
    EXPECT_LT(part, 1000 * std::exp2(1.0 / 3));
    EXPECT_EQ(MeasurePhaseReach(excess, correction(24000, -1), n, latency, lo, hi).upToHz, 0);
}
