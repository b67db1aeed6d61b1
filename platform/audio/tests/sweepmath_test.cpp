/*
 * Checks the sweep mathematics and the block convolver against cases whose answer is known
 * beforehand. Deconvolution is tried on a synthetic recording, made by convolving the sweep with a
 * chosen response, so the result can be compared with that response in time and in spectrum.
 * Convolve is itself checked on small input, since the streaming test takes it as the reference
 * for PartitionedConvolver.
 */
#include "platform/audio/sweepmath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/audio/partitionedconvolver.h"
#include "platform/fft.h"

using namespace Platform;

namespace {

double Db(std::complex<double> v) { return 20.0 * std::log10(std::abs(v)); }

// A response with a known delay, a reflection and some high-frequency roll-off.
std::vector<double> KnownResponse(std::size_t delay) {
    std::vector<double> h(delay + 400, 0.0);
    h[delay] = 0.6;
    h[delay + 1] = 0.2;
    h[delay + 300] = -0.15;
    return h;
}

}  // namespace

TEST(SweepMathTest, DeconvolutionReturnsTheResponseFlatInBand) {
    SweepParams p;
    p.Seconds = 0.5;
    const auto sweep = ExpSweep(p);
    ASSERT_EQ(sweep.size(), 24000u);
    const auto inverse = InverseSweep(sweep, p);
    // The sweep convolved with its inverse gives a pulse whose index marks time zero, and
    // Deconvolve needs it to place the response. With equal lengths it would be 24000; extra
    // inverse samples move it by half their number.
    const std::size_t referencePeak = FindPeak(Convolve(sweep, inverse));
    EXPECT_EQ(referencePeak, sweep.size() + (inverse.size() - sweep.size()) / 2);

    constexpr std::size_t kOffset = 1000, kDelay = 480, kLength = 12000;
    const auto h = KnownResponse(kDelay);
    // The recording opens with 1000 silent samples, as if playback started late. Passing kOffset
    // to Deconvolve takes them out again, so the peak is expected at 480 and not 1480.
    std::vector<double> recording(kOffset, 0.0);
    const auto played = Convolve(sweep, h);
    recording.insert(recording.end(), played.begin(), played.end());
    recording.resize(recording.size() + kLength, 0.0);

    const auto ir = Deconvolve(recording, inverse, referencePeak, kOffset, kLength);
    ASSERT_EQ(ir.size(), kLength);
    EXPECT_EQ(FindPeak(ir), kDelay);
    const auto measured = RealFft(ir, 32768);
    const auto truth = RealFft(h, 32768);
    double worst = 0.0;
    for (std::size_t k = 0; k < measured.size(); ++k) {
        const double f = double(k) * kAudioSampleRate / 32768.0;
        if (f < 50.0 || f > 18000.0) continue;
        worst = std::max(worst, std::abs(Db(measured[k]) - Db(truth[k])));
    }
    EXPECT_LT(worst, 0.25);  // the band edges' ringing before time zero is cut off
}

TEST(SweepMathTest, SweepStaysWithinAmplitudeAndStartsAndEndsSilent) {
    SweepParams p;
    p.Seconds = 1.0;
    const auto sweep = ExpSweep(p);
    double peak = 0.0;
    for (double v : sweep) peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, p.Amplitude);
    EXPECT_GT(peak, 0.99 * p.Amplitude);
    EXPECT_EQ(sweep.front(), 0.0);
    EXPECT_LT(std::abs(sweep.back()), 1e-3);
}

TEST(SweepMathTest, ConvolveAndPeakOfSmallCases) {
    const std::vector<double> a{1, 2}, b{1, 1, 1};
    const auto y = Convolve(a, b);
    const std::vector<double> expected{1, 3, 3, 2};
    ASSERT_EQ(y.size(), expected.size());
    for (std::size_t i = 0; i < y.size(); ++i) EXPECT_NEAR(y[i], expected[i], 1e-12);
    EXPECT_TRUE(Convolve({}, b).empty());
    // Magnitudes count, not signs, and the first of two equal peaks wins, so -0.7 at index 1 beats
    // 0.7 at index 2.
    EXPECT_EQ(FindPeak(std::vector<double>{0.1, -0.7, 0.7}), 1u);
    EXPECT_EQ(FindPeak({}), 0u);
}

TEST(PartitionedConvolverTest, StreamingMatchesOneLongConvolution) {
    struct Case {
        std::size_t responseLength, block;
    };
    // The lengths cover one tap, exactly one block, 1000 taps that leave 40 over after 15 blocks
    // of 64, 257 taps that are 16 blocks of 16 plus one, and an empty response.
    const Case kCases[] = {{1, 64}, {64, 64}, {1000, 64}, {257, 16}, {0, 32}};
    std::mt19937 rng(3);
    std::normal_distribution<double> nd;
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.responseLength << " taps, block " << c.block);
        std::vector<double> h(c.responseLength), x(c.block * 40);
        for (double& v : h) v = nd(rng);
        for (double& v : x) v = nd(rng);
        const auto expected = Convolve(x, h);
        PartitionedConvolver conv(h, c.block);
        std::vector<double> out(c.block);
        double worst = 0.0;
        for (std::size_t b = 0; b < x.size() / c.block; ++b) {
            conv.Process(std::span(x).subspan(b * c.block, c.block), out);
            for (std::size_t i = 0; i < c.block; ++i) {
                const std::size_t t = b * c.block + i;
                // Convolve returns nothing for the empty response, so silence is expected there;
                // in the other cases expected is at least as long as x.
                const double want = t < expected.size() ? expected[t] : 0.0;
                worst = std::max(worst, std::abs(out[i] - want));
            }
        }
        EXPECT_LT(worst, 1e-9);
    }
}
