// The design depends on the loudspeaker, not on how the measurement came out: its polarity,
// level, delay and a little more noise; the direct sound and the noise floor are found on
// measured samples.
#include "eqwizard/engine/aeqfir.h"
#include "eqwizard/engine/aeqpipeline.h"
#include "eqwizard/engine/aeqresponse.h"
#include "eqwizard/engine/aeqwindow.h"
#include "eqwizard/engine/tests/biquads.h"
#include "eqwizard/engine/tests/preonset.h"
#include "platform/fft.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <functional>
#include <random>

using namespace Platform;
using AeqTest::PreOnsetDb;
using AeqTest::Biquad;
using AeqTest::Filtered;
using AeqTest::HighPass;
using AeqTest::HighShelf;
using AeqTest::LowPass;
using AeqTest::Peak;

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kFs = 48000;
// How far 0.1 % more noise may move the filter's magnitude (dB): the same noise moves the
// open reference drc's filters by 0.4 to 2.4 dB on the quality set (docs/aeq-quality.md),
// 1.9 dB on the room measurement; the engine moves its own by 0.9 dB at most here.
constexpr double kNoiseToleranceDb = 1.0;

std::vector<double> WithNoise(std::vector<double> x, double rms, unsigned seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0.0, rms);
    for (double& v : x) v += noise(rng);
    return x;
}

// A two-way loudspeaker, 1 s at 48 kHz: woofer and inverted tweeter crossed at 2 kHz, a
// dip, a floor reflection 4 ms late, noise 60 dB below the peak, the direct sound at 100 ms.
std::vector<double> TwoWay() {
    std::vector<double> impulse(48000, 0.0);
    impulse[4800] = 1;
    std::vector<double> woofer = Filtered(impulse, {HighPass(50, 0.9), LowPass(2000, 0.7), Peak(700, 3, -6)});
    const std::vector<double> tweeter = Filtered(impulse, {HighPass(2000, 0.7), Peak(9000, 2, 3)});
    for (std::size_t i = 0; i < woofer.size(); ++i) woofer[i] -= tweeter[i];
    std::vector<double> x = woofer;
    for (std::size_t i = 192; i < x.size(); ++i) x[i] += 0.4 * woofer[i - 192];
    double peak = 0;
    for (double v : x) peak = std::max(peak, std::abs(v));
    return WithNoise(x, 1e-3 * peak, 11);
}

// The shared room measurement (44.1 kHz), brought to 48 kHz by zero-padding its spectrum.
std::vector<double> RoomIr() {
    const std::string path = AEQ_SHARED_DATA_DIR "/room-clap-ir.wav";
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) {
        ADD_FAILURE() << "the shared room measurement is missing: " << path;
        return {};
    }
    std::vector<double> frames(std::size_t(info.frames) * std::size_t(info.channels));
    sf_readf_double(f, frames.data(), info.frames);
    sf_close(f);
    std::vector<double> x;
    for (std::size_t i = 0; i < frames.size(); i += std::size_t(info.channels)) x.push_back(frames[i]);
    const std::size_t n = x.size(), m = std::size_t(std::lround(double(n) * kFs / info.samplerate));
    auto bins = RealFft(x, n);
    if (n % 2 == 0) bins.back() *= 0.5;
    bins.resize(m / 2 + 1, 0.0);
    std::vector<double> y = InverseRealFft(bins, m);
    for (double& v : y) v *= double(m) / double(n);
    return y;
}

AeqEngineResults DesignResults(const std::vector<double>& samples, int taps, bool mixed) {
    AeqInputs in;
    auto ir = std::make_shared<AeqIrData>();
    Aeq::SamplesToResponse(samples, ir->freq, ir->magnDb, ir->phaseDeg);
    in.ir = ir;
    in.target.Mode = 1;
    in.smoothMagn.SetBandOctave({1.0 / 6});
    in.smoothPhase.SetBandOctave({1.0 / 3});
    in.magnCorr.AutoRange = false;
    in.magnCorr.MinFreq = 60;
    in.magnCorr.MaxFreq = 16000;
    in.maxBoostDb = 6;
    in.fir.Taps = taps;
    in.fir.AutoLatency = mixed;
    in.fir.MinimumPhase = !mixed;
    in.phaseCorr.Enabled = mixed;
    const AeqEngineResults r = ComputeAeq(in, DirtyAll);
    EXPECT_TRUE(r.AeqReady) << r.ErrorText.toStdString();
    return r;
}
std::vector<double> Design(const std::vector<double>& samples, int taps, bool mixed) {
    return DesignResults(samples, taps, mixed).AeqFirTaps;
}

// Largest difference (dB) of two filters' magnitudes, 60 Hz..16 kHz, 48 points per octave.
double MagnitudeDifferenceDb(const std::vector<double>& a, const std::vector<double>& b) {
    const std::size_t n = 65536;
    const auto fa = RealFft(a, n), fb = RealFft(b, n);
    double worst = 0;
    for (double f = 60; f <= 16000; f *= std::exp2(1.0 / 48)) {
        const std::size_t k = std::size_t(std::lround(f * double(n) / kFs));
        worst = std::max(worst, std::abs(20 * std::log10(std::abs(fa[k]) / std::abs(fb[k]))));
    }
    return worst;
}

// Largest sample-by-sample difference of two filters, re the larger's largest tap.
double TapDifference(const std::vector<double>& a, const std::vector<double>& b) {
    double worst = 0, largest = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        worst = std::max(worst, std::abs(a[i] - b[i]));
        largest = std::max({largest, std::abs(a[i]), std::abs(b[i])});
    }
    return largest > 0 ? worst / largest : 0.0;
}
}  // namespace

// The direct sound is the first arrival near the loudest one, whatever its sign: a room's
// first arrival 5 ms before a louder, opposite reflection stays the reference for x and -x,
// where the largest-sample rule jumps to the reflection or flips with the polarity.
TEST(AeqInvariance, DirectSoundIsTheFirstArrivalForEitherPolarity) {
    std::vector<double> x(9600, 0.0);
    x[2000] = 0.7;
    x[2001] = -0.2;
    x[2250] = -1.0;
    x[2251] = 0.3;
    std::vector<double> minus = x;
    for (double& v : minus) v = -v;
    EXPECT_EQ(Aeq::FindDirectSoundIndex(x), 2000u);
    EXPECT_EQ(Aeq::FindDirectSoundIndex(minus), 2000u);
    EXPECT_NE(Aeq::FindIrPeakIndex(x), Aeq::FindIrPeakIndex(minus));  // the old rule flips
    // Far below the loudest (-20 dB), an earlier arrival is not the direct sound.
    x[1000] = 0.1;
    EXPECT_EQ(Aeq::FindDirectSoundIndex(x), 2000u);
    // The rebuilt response keeps that reference for either polarity.
    for (const auto* s : {&x, &minus}) {
        std::vector<double> f, m, p;
        ASSERT_TRUE(Aeq::SamplesToResponse(*s, f, m, p));
        const Aeq::ImpulseResponse ir = Aeq::ResponseToIr(f, m, p);
        EXPECT_NEAR(std::abs(ir.samples[ir.reference]), 0.7, 1e-9);
        EXPECT_NEAR(std::abs(ir.samples[ir.reference + 250]), 1.0, 1e-9);
    }
}

// The noise floor of a 1 s measurement is read from measured samples, never from the zero
// padding of the rebuilt response: from the tail once the decay has reached its floor, else
// from before the direct sound when enough samples are there, else the engine says it cannot
// tell (no samples, no level); within 3 dB of the truth, and reported in the results. A
// reverberant tail that still decays is never taken for noise.
TEST(AeqInvariance, NoiseFloorOfAOneSecondMeasurement) {
    struct Case {
        const char* name;
        std::size_t direct;
        double decay;  // s, time constant of the response's decay
        double noiseDb;
        bool fromTail, found;
    };
    const Case cases[] = {{"decayed, 100 ms before the direct sound", 4800, 0.02, -60, true, true},
                          {"decayed, 2 ms before the direct sound", 96, 0.02, -60, true, true},
                          {"decayed, noisier", 4800, 0.02, -40, true, true},
                          {"reverberant, 100 ms before the direct sound", 4800, 0.25, -60, false, true},
                          {"reverberant, 2 ms before the direct sound", 96, 0.25, -60, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> x(48000, 0.0);
        for (std::size_t i = c.direct; i < x.size(); ++i) {
            const double t = double(i - c.direct) / kFs;
            x[i] = std::exp(-t / c.decay) * std::cos(2 * kPi * 700 * t);
        }
        x = WithNoise(x, std::pow(10, c.noiseDb / 20), 5);
        double peak = 0;
        for (double v : x) peak = std::max(peak, std::abs(v));
        std::vector<double> f, m, p;
        ASSERT_TRUE(Aeq::SamplesToResponse(x, f, m, p));
        const Aeq::ImpulseResponse ir = Aeq::ResponseToIr(f, m, p);
        const Aeq::NoiseEstimate e = Aeq::EstimateNoise(ir);
        AeqInputs in;
        in.ir = std::make_shared<AeqIrData>(AeqIrData{f, m, p});
        const AeqEngineResults r = ComputeAeq(in, DirtyAll);
        EXPECT_EQ(std::size_t(r.NoiseSamples), e.samples);
        if (!c.found) {
            EXPECT_EQ(e.samples, 0u);
            EXPECT_EQ(r.NoiseDb, Aeq::kFloorDb);
            continue;
        }
        EXPECT_EQ(e.fromTail, c.fromTail);
        EXPECT_GE(e.samples, Aeq::kMinNoiseSamples);
        double largest = 0;
        for (double v : ir.samples) largest = std::max(largest, std::abs(v));
        const double trueDb = c.noiseDb - 20 * std::log10(peak);
        EXPECT_NEAR(20 * std::log10(e.rms / largest), trueDb, 3);
        EXPECT_NEAR(r.NoiseDb, trueDb, 3);
        EXPECT_EQ(r.NoiseFromTail, c.fromTail);
    }
}

// The same loudspeaker measured inverted, 60 dB quieter or louder, or 1000 samples later
// gives the same filter magnitude (within 0.1 dB); mixed phase gives the same filter up to
// its sign. With 0.1 % more noise the magnitude moves no more than kNoiseToleranceDb.
TEST(AeqInvariance, EquivalentMeasurementsGiveTheSameFilter) {
    struct Variant {
        const char* name;
        std::function<std::vector<double>(std::vector<double>)> make;
        double toleranceDb;
    };
    const auto scaled = [](double g) {
        return [g](std::vector<double> x) {
            for (double& v : x) v *= g;
            return x;
        };
    };
    const Variant variants[] = {
        {"inverted", scaled(-1), 0.1},
        {"x 1e-3", scaled(1e-3), 0.1},
        {"x 1e3", scaled(1e3), 0.1},
        {"1000 samples later", [](std::vector<double> x) { x.insert(x.begin(), 1000, 0.0); return x; }, 0.1},
        {"+0.1 % noise", [](std::vector<double> x) {
             double peak = 0;
             for (double v : x) peak = std::max(peak, std::abs(v));
             return WithNoise(x, 1e-3 * peak, 99);
         }, kNoiseToleranceDb},
    };
    const std::pair<const char*, std::vector<double>> irs[] = {{"two-way", TwoWay()}, {"room", RoomIr()}};
    for (const auto& [irName, x] : irs) {
        ASSERT_FALSE(x.empty());
        for (bool mixed : {false, true}) {
            const std::vector<double> base = Design(x, 4096, mixed);
            for (const Variant& v : variants) {
                SCOPED_TRACE(std::string(irName) + (mixed ? ", mixed, " : ", minimum, ") + v.name);
                const std::vector<double> other = Design(v.make(x), 4096, mixed);
                EXPECT_LE(MagnitudeDifferenceDb(other, base), v.toleranceDb);
                if (mixed && v.toleranceDb < 1) {
                    std::vector<double> flipped = other;
                    for (double& t : flipped) t = -t;
                    EXPECT_LT(std::min(TapDifference(other, base), TapDifference(flipped, base)), 1e-3);
                }
            }
        }
    }
}

// A room whose loudest arrival is not its first and whose clap leaves the bass more than 10 dB
// below the level: in mixed phase the corrected room stays below -40 dB before the sound, at
// both lengths, and the results say how little of its excess phase, seen through a
// frequency-dependent window, is corrected (no third-octave band of it much); a
// minimum-phase filter adds nothing before the sound. Either keeps the boost limit and lifts
// nothing below the band the measurement plays, although the range starts lower.
TEST(AeqRoom, MixedPhaseCorrectsTheRoomQuietlyBeforeTheSound) {
    const std::vector<double> x = RoomIr();
    ASSERT_FALSE(x.empty());
    const double ownDb = PreOnsetDb(x, {1.0});
    for (int taps : {512, 4096}) {
        for (bool mixed : {false, true}) {
            SCOPED_TRACE(std::to_string(taps) + (mixed ? " taps, mixed" : " taps, minimum"));
            const AeqEngineResults r = DesignResults(x, taps, mixed);
            if (mixed) {
                EXPECT_LT(r.PhaseCorrUpToHz, 1000);
                EXPECT_LT(PreOnsetDb(x, r.AeqFirTaps), -40);
            } else {
                EXPECT_LT(PreOnsetDb(x, r.AeqFirTaps), ownDb + 3);
            }
            EXPECT_GT(r.PlaysFromHz, 60);
            const auto h = RealFft(r.AeqFirTaps, 65536);
            // No spike at 0 Hz, where a phase correction that ends in a phase no real filter
            // has leaves one (and the boost limit then lowers the whole filter by it).
            const std::size_t at20Hz = std::size_t(std::lround(20 * 65536 / kFs));
            EXPECT_NEAR(20 * std::log10(std::abs(h[0])), 20 * std::log10(std::abs(h[at20Hz])), 1.0);
            for (std::size_t k = 0; k < h.size(); ++k) {
                const double db = 20 * std::log10(std::abs(h[k])), f = double(k) * kFs / 65536;
                ASSERT_LE(db, 6.0) << f;
                if (f < r.PlaysFromHz) {
                    ASSERT_LE(db, 1e-9) << f;
                }
            }
        }
    }
}

// A boxed two-way, 1 s at 48 kHz: woofer and inverted tweeter crossed at 2.2 kHz, a floor
// reflection 4 ms late, the direct sound at 100 ms; noise of `noise` RMS re the peak.
std::vector<double> BoxedTwoWay(double noise) {
    std::vector<double> impulse(48000, 0.0), late(48000, 0.0);
    impulse[4800] = 1;
    late[4802] = 1;
    std::vector<double> x = Filtered(impulse, {HighPass(55, 1.1), HighShelf(500, 6), Peak(1800, 4, 5),
                                               LowPass(2200, 0.7), Peak(180, 2, -3)});
    const std::vector<double> tweeter =
        Filtered(late, {HighPass(2200, 0.7), Peak(12000, 3, 3), LowPass(21000, 0.7), HighShelf(500, 2)});
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = 0.5 * (x[i] - tweeter[i]);
    const std::vector<double> dull = Filtered(x, {LowPass(6000, 0.7)});
    for (std::size_t i = 192; i < x.size(); ++i) x[i] += 0.4 * dull[i - 192];
    double peak = 0;
    for (double v : x) peak = std::max(peak, std::abs(v));
    return noise > 0 ? WithNoise(x, noise * peak, 1) : x;
}

// The measurement's noise ahead of the direct sound is no pre-ring of the filter: the
// crossover's phase is corrected as far up at every noise level, and the corrected
// loudspeaker itself (without the noise) stays below -40 dB before the sound.
TEST(AeqPhase, NoiseAheadOfTheDirectSoundIsNoPreRing) {
    const auto design = [](const std::vector<double>& x) { return DesignResults(x, 4096, true); };
    const std::vector<double> clean = BoxedTwoWay(0);
    const double top = design(BoxedTwoWay(1e-4)).PhaseCorrUpToHz;
    EXPECT_GT(top, 0);
    for (double noise : {1e-3, 2e-3}) {
        SCOPED_TRACE("noise " + std::to_string(20 * std::log10(noise)) + " dB");
        const AeqEngineResults r = design(BoxedTwoWay(noise));
        EXPECT_EQ(r.PhaseCorrUpToHz, top);
        EXPECT_LT(PreOnsetDb(clean, r.AeqFirTaps), -40);
    }
}

// Spread (ms) of the excess group delay of x times the filter between lo and hi (its largest
// less its smallest, 1/48 octave apart): what a minimum-phase response of the same magnitude
// does not have.
double ExcessDelaySpreadMs(const std::vector<double>& x, const std::vector<double>& taps, double lo,
                           double hi) {
    const std::size_t n = 131072;
    auto y = RealFft(x, n);
    const auto f = RealFft(taps, n);
    std::vector<double> magnitude(y.size());
    for (std::size_t k = 0; k < y.size(); ++k) magnitude[k] = std::abs(y[k] *= f[k]);
    const Aeq::Spectrum minimum = Aeq::MinimumPhaseSpectrum(magnitude, n);
    for (std::size_t k = 0; k < y.size(); ++k) y[k] /= minimum[k];
    // Each point's delay is the mean over 1/12 octave around it (the phase turned across it).
    double least = 1e300, most = -1e300;
    for (double hz = lo; hz <= hi; hz *= std::exp2(1.0 / 48)) {
        const std::size_t k0 = std::size_t(hz * std::exp2(-1.0 / 24) * double(n) / kFs);
        const std::size_t k1 = std::size_t(hz * std::exp2(1.0 / 24) * double(n) / kFs);
        double turned = 0;
        for (std::size_t k = k0; k < k1; ++k) turned += std::arg(y[k + 1] / y[k]);
        const double delayMs = -turned / (2 * kPi * kFs * double(k1 - k0) / double(n)) * 1000;
        least = std::min(least, delayMs);
        most = std::max(most, delayMs);
    }
    return most - least;
}

// A two-way whose woofer sits 0.25 ms behind its tweeter, crossed at 2 kHz in fourth order
// (an all-pass of a full turn), in a box tuned to 50 Hz; the direct sound at 100 ms, noise of
// `noise` RMS re the peak.
std::vector<double> OffsetTwoWay(double noise) {
    std::vector<double> early(48000, 0.0), late(48000, 0.0);
    early[4800] = 1;
    late[4812] = 1;
    std::vector<double> x =
        Filtered(late, {HighPass(50, 0.9), LowPass(2000, 0.7071), LowPass(2000, 0.7071)});
    const std::vector<double> tweeter =
        Filtered(early, {HighPass(2000, 0.7071), HighPass(2000, 0.7071)});
    for (std::size_t i = 0; i < x.size(); ++i) x[i] += tweeter[i];
    double peak = 0;
    for (double v : x) peak = std::max(peak, std::abs(v));
    return noise > 0 ? WithNoise(x, noise * peak, 3) : x;
}

// Mixed phase aligns woofer and tweeter: across the crossover region the corrected
// loudspeaker's excess group delay is flat, where the minimum-phase design leaves the
// crossover's and the offset's; the results say the phase is corrected up to the top of the
// band, and nothing is heard before the sound (below -40 dB).
TEST(AeqPhase, MixedPhaseAlignsWooferAndTweeter) {
    const std::vector<double> measured = OffsetTwoWay(1e-3), clean = OffsetTwoWay(0);
    for (int taps : {512, 4096}) {
        SCOPED_TRACE(std::to_string(taps) + " taps");
        const AeqEngineResults mixed = DesignResults(measured, taps, true);
        const AeqEngineResults minimum = DesignResults(measured, taps, false);
        EXPECT_GT(mixed.PhaseCorrUpToHz, 8000);  // measured: over the band aligned
        EXPECT_LE(mixed.PhaseCorrUpToHz, 20000);
        const double minimumMs = ExcessDelaySpreadMs(clean, minimum.AeqFirTaps, 500, 8000);
        const double mixedMs = ExcessDelaySpreadMs(clean, mixed.AeqFirTaps, 500, 8000);
        EXPECT_GT(minimumMs, 0.4);
        EXPECT_LT(mixedMs, 0.4 * minimumMs);
        EXPECT_LT(PreOnsetDb(clean, mixed.AeqFirTaps), -40);
    }
}

// Noise of 0.1 % of the peak, which nobody hears, does not change the mixed-phase decision:
// on a two-way box whose whole excess phase, at 512 taps, lands near the pre-ring limit (the
// woofer's box and breakup, the tweeter inverted and two samples late, a floor reflection), the
// same amount of it is corrected, as far up, with or without it.
TEST(AeqPhase, MixedPhaseDecisionStaysWithALittleMoreNoise) {
    const std::size_t at = 4800;
    std::vector<double> woofer(48000, 0.0), tweeter(48000, 0.0);
    woofer[at] = 1;
    tweeter[at + 2] = 1;
    woofer = Filtered(std::move(woofer), {HighPass(55, 1.1), HighShelf(500, 6), Peak(1800, 4, 5),
                                          LowPass(2200, 0.7), Peak(180, 2, -3)});
    tweeter = Filtered(std::move(tweeter), {HighPass(2200, 0.7), Peak(12000, 3, 3),
                                            LowPass(21000, 0.7), HighShelf(500, 2)});
    std::vector<double> box(48000);
    for (std::size_t i = 0; i < box.size(); ++i) box[i] = 0.5 * (woofer[i] - tweeter[i]);
    const std::vector<double> dull = Filtered(box, {LowPass(6000, 0.7)});
    for (std::size_t i = box.size() - 1; i >= 192; --i) box[i] += 0.4 * dull[i - 192];
    double peak = 0;
    for (double v : box) peak = std::max(peak, std::abs(v));
    const std::vector<double> measured = WithNoise(box, 1e-3 * peak, 1);
    const std::vector<double> noisier = WithNoise(measured, 1e-3 * peak, 77);
    const auto design = [](const std::vector<double>& x) {
        AeqInputs in;
        auto ir = std::make_shared<AeqIrData>();
        Aeq::SamplesToResponse(x, ir->freq, ir->magnDb, ir->phaseDeg);
        in.ir = ir;
        in.irCut.AutoWindow = true;
        in.target.Mode = 1;
        in.smoothMagn.SetBandOctave({1.0 / 6});
        in.smoothPhase.SetBandOctave({1.0 / 3});
        in.magnCorr.AutoRange = false;
        in.magnCorr.MinFreq = 60;
        in.magnCorr.MaxFreq = 16000;
        in.maxBoostDb = 6;
        in.fir.Taps = 512;
        in.fir.AutoLatency = true;
        in.fir.MinimumPhase = false;
        in.phaseCorr.Enabled = true;
        const AeqEngineResults r = ComputeAeq(in, DirtyAll);
        EXPECT_TRUE(r.AeqReady) << r.ErrorText.toStdString();
        return r;
    };
    const AeqEngineResults a = design(measured), b = design(noisier);
    const auto amount = [](const AeqEngineResults& r) {
        return *std::max_element(r.PhaseCorrCurve.begin(), r.PhaseCorrCurve.end());
    };
    EXPECT_NEAR(amount(a), amount(b), 0.1);
    EXPECT_GT(amount(a), 0);
    EXPECT_EQ(a.PhaseCorrUpToHz, b.PhaseCorrUpToHz);
}
