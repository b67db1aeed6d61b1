#include "eqwizard/engine/aeqcorrection.h"
#include "eqwizard/engine/aeqfir.h"
#include "eqwizard/engine/aeqiir.h"
#include "eqwizard/engine/aeqtarget.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Platform;
using namespace Platform::Aeq;

namespace {
constexpr std::size_t kN = 16384;
double FreqOf(std::size_t k) { return double(k) * kSampleRate / double(kN); }

FirRequest MagnitudeRequest(std::vector<double> db, int taps) {
    FirRequest r;
    r.n = kN;
    r.magnitudeDb = std::move(db);
    r.weight.assign(kN / 2 + 1, 1.0);
    r.taps = taps;
    return r;
}

std::vector<double> RealisedDb(const std::vector<double>& taps) {
    return MagnitudeDb(SpectrumAt(taps, 0, kN));
}
}  // namespace

TEST(AeqFir, LinearPhaseIsSymmetricAroundHalfTheTaps) {
    std::vector<double> db(kN / 2 + 1);
    for (std::size_t k = 0; k < db.size(); ++k) db[k] = FreqOf(k) > 2000 ? 4.0 : 0.0;
    FirRequest r = MagnitudeRequest(db, 512);
    r.autoLatency = false;
    r.linearPhase = true;
    const FirDesign d = DesignFir(r);
    ASSERT_EQ(d.taps.size(), 512u);
    EXPECT_DOUBLE_EQ(d.latencySamples, 255.5);
    for (std::size_t i = 0; i < 256; ++i) ASSERT_NEAR(d.taps[i], d.taps[511 - i], 1e-9) << i;
    const std::vector<double> got = RealisedDb(d.taps);
    for (double f : {500.0, 1000.0, 4000.0, 10000.0})
        EXPECT_NEAR(got[std::size_t(f / kSampleRate * kN)], f > 2000 ? 4.0 : 0.0, 0.5) << f;
}

TEST(AeqFir, ManualAndMinimumPhaseLatency) {
    std::vector<double> flat(kN / 2 + 1, 0.0);
    FirRequest r = MagnitudeRequest(flat, 512);
    r.autoLatency = false;
    r.latencyMs = 3;
    FirDesign d = DesignFir(r);
    EXPECT_DOUBLE_EQ(d.latencySamples, 144);
    EXPECT_NEAR(d.taps[144], 1.0, 1e-6);
    r.minimumPhase = true;
    d = DesignFir(r);
    EXPECT_DOUBLE_EQ(d.latencySamples, 0);
    EXPECT_NEAR(d.taps[0], 1.0, 1e-6);
    // Latencies beyond the taps keep 48 samples after the impulse.
    r.minimumPhase = false;
    r.latencyMs = 100;
    EXPECT_DOUBLE_EQ(DesignFir(r).latencySamples, 512 - 48);
}

// The minimum-phase spectrum of |1 + 0.5 z^-1| is that filter itself (its zero is inside).
TEST(AeqFir, MinimumPhaseSpectrumOfAMinimumPhaseFilter) {
    const std::vector<double> h{1.0, 0.5};
    const Spectrum s = SpectrumAt(h, 0, kN);
    std::vector<double> magnitude(s.size());
    for (std::size_t k = 0; k < s.size(); ++k) magnitude[k] = std::abs(s[k]);
    const Spectrum m = MinimumPhaseSpectrum(magnitude, kN);
    for (std::size_t k = 0; k < s.size(); k += 97) ASSERT_NEAR(std::abs(m[k] - s[k]), 0.0, 1e-6) << k;
}

// A wanted 30 dB lift in a narrow band is cut to the boost limit, and the realised
// response never passes it, whatever the latency mode.
TEST(AeqFir, RealisedResponseNeverPassesTheBoostLimit) {
    std::vector<double> db(kN / 2 + 1, 0.0);
    for (std::size_t k = 0; k < db.size(); ++k)
        if (FreqOf(k) > 900 && FreqOf(k) < 1100) db[k] = 30;
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        FirRequest r = MagnitudeRequest(db, 512);
        r.maxBoostDb = 6;
        r.autoLatency = mode == 0;
        r.minimumPhase = mode == 1;
        r.linearPhase = mode == 2;
        const std::vector<double> got = RealisedDb(DesignFir(r).taps);
        EXPECT_LE(*std::max_element(got.begin(), got.end()), 6.0 + 1e-9);
        EXPECT_GT(got[std::size_t(1000 / kSampleRate * kN)], 4.0);
    }
}

// The least-squares fit taken from a kept windowed design, and designs sharing one cache of
// factorisations and minimum-phase spectra, give exactly the taps of a design from nothing: with
// a boost limit that binds (several passes), for each latency mode and with a phase correction;
// the quick design's spectrum has the magnitude it hands on.
TEST(AeqFir, KeptDesignsAndSpectraGiveTheTapsOfAFreshDesign) {
    std::vector<double> db(kN / 2 + 1, 0.0);
    for (std::size_t k = 0; k < db.size(); ++k)
        if (FreqOf(k) > 900 && FreqOf(k) < 1100) db[k] = 30;
    for (int mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(mode);
        FirRequest r = MagnitudeRequest(db, 512);
        r.maxBoostDb = 6;
        r.autoLatency = mode == 0;
        r.minimumPhase = mode == 1;
        if (mode == 3) {
            r.phaseRad.resize(kN / 2 + 1);
            for (std::size_t k = 0; k < r.phaseRad.size(); ++k)
                r.phaseRad[k] = -std::atan(FreqOf(k) / 2000);
        }
        const FirDesign fresh = DesignFir(r);
        FirFitCache kept;
        r.fitCache = &kept;
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            r.leastSquares = false;
            const FirDesign quick = DesignFir(r);
            // The fit starts from the spectrum of the magnitude the limit left.
            double apart = 0;
            for (std::size_t k = 0; k < quick.settledMinimumPhase.size(); ++k)
                apart = std::max(apart, std::abs(std::abs(quick.settledMinimumPhase[k]) /
                                                     quick.settledMagnitude[k] -
                                                 1));
            EXPECT_LT(apart, 1e-6);
            r.leastSquares = true;
            const FirDesign fitted = FitFir(r, quick);
            EXPECT_EQ(fitted.taps, fresh.taps);
            EXPECT_EQ(fitted.latencySamples, fresh.latencySamples);
            EXPECT_EQ(DesignFir(r).taps, fresh.taps);
        }
        EXPECT_EQ(kept.factored, 1);
        EXPECT_EQ(kept.minimumPhase.empty(), mode == 2);  // linear phase around the latency
    }
}

// The factored inverse solves the fit's normal equations: the residual of T x = b stays at
// rounding level for a weight spanning the fit's five decades, at odd and power-of-two sizes;
// a matrix that is not positive definite is refused.
TEST(AeqFir, ToeplitzInverseSolvesTheNormalEquations) {
    for (const std::size_t n : {std::size_t(1), std::size_t(7), std::size_t(512), std::size_t(4096)}) {
        SCOPED_TRACE(n);
        // First row: the inverse transform of a weight like the fit's (1/f, 5 % outside a band).
        const std::size_t bins = 16385;
        std::vector<std::complex<double>> w(bins);
        for (std::size_t k = 0; k < bins; ++k) {
            const double f = double(k) * 48000 / 32768.0;
            w[k] = ((f >= 60 && f <= 16000 ? 1.0 : 0.0) + 0.05) / std::max(f, 11.7);
        }
        std::vector<double> t = InverseRealFft(w, 32768);
        t.resize(n);
        std::vector<double> b(n);
        for (std::size_t i = 0; i < n; ++i) b[i] = std::sin(0.37 * double(i)) + (i == 0 ? 1.0 : 0.0);
        ToeplitzInverse inverse;
        ASSERT_TRUE(inverse.Factor(t));
        const std::vector<double> x = inverse.Solve(b);
        ASSERT_EQ(x.size(), n);
        double residual = 0, norm = 0;
        for (std::size_t i = 0; i < n; ++i) {
            double tx = 0;
            for (std::size_t j = 0; j < n; ++j) tx += t[i > j ? i - j : j - i] * x[j];
            residual += (tx - b[i]) * (tx - b[i]);
            norm += b[i] * b[i];
        }
        EXPECT_LT(std::sqrt(residual / norm), 1e-9);
    }
    ToeplitzInverse indefinite;
    EXPECT_FALSE(indefinite.Factor({1.0, 2.0}));
    EXPECT_FALSE(indefinite.Factor({}));
}

namespace {
IirFitRequest Request(const std::vector<IirSection>& truth, int count) {
    IirFitRequest r;
    r.freqs = LogGrid(24);
    r.wantedDb = SectionsDb(truth, r.freqs);
    r.weight.assign(r.freqs.size(), 1.0);
    r.count = count;
    return r;
}
}  // namespace

// Sections on the device's codes are found again from their summed curve.
TEST(AeqIir, FitRecoversKnownSections) {
    const std::vector<IirSection> truth{{120, 20, 20}, {1500, 38, 40}, {8000, 24, 10}};
    const IirFit fit = FitIir(Request(truth, 6));
    EXPECT_GT(fit.rmsBeforeDb, 1.0);
    EXPECT_LT(fit.rmsAfterDb, 0.2);
    EXPECT_LE(fit.sections.size(), 6u);
    for (const IirSection& s : fit.sections) {
        EXPECT_GE(s.freq, 20);
        EXPECT_LE(s.freq, 20000);
        EXPECT_GE(s.qCode, 0);
        EXPECT_LE(s.qCode, kMaxQCode);
    }
}

TEST(AeqIir, GainAndBoostLimitsHold) {
    IirFitRequest r = Request({{300, 60, 5}, {3000, 0, 30}}, 10);  // +15 dB and -15 dB
    r.maxGainDb = 6;
    r.minGainDb = -9;
    r.maxBoostDb = 4;
    const IirFit fit = FitIir(r);
    for (const IirSection& s : fit.sections) {
        EXPECT_LE(GainDb(s.gainCode), 6.0);
        EXPECT_GE(GainDb(s.gainCode), -9.0);
    }
    const std::vector<double> sum = SectionsDb(fit.sections, r.freqs);
    EXPECT_LE(*std::max_element(sum.begin(), sum.end()), 4.0 + 1e-9);
    // Nothing to correct: one neutral section, so the result is never empty.
    const IirFit none = FitIir(Request({}, 10));
    ASSERT_EQ(none.sections.size(), 1u);
    EXPECT_EQ(none.sections[0].gainCode, 30);
}

TEST(AeqCorrection, WeightFollowsRangeAndBands) {
    CorrBandParam hold;
    hold.Frequency = 1000;
    hold.Amount = 0;
    hold.Bandwidth = 1;
    // Half way down 1/6 octave outside the range; the band is 0 at its centre and half way
    // 1/4 octave from it.
    const std::vector<double> f{50, 89.09, 100, 500, 707.1, 840.9, 1000, 8000, 8979.7, 20000};
    const std::vector<double> w = WeightCurve(f, 100, 8000, {hold});
    const std::vector<double> expected{0, 0.5, 1, 1, 1, 0.5, 0, 1, 0.5, 0};
    for (std::size_t i = 0; i < f.size(); ++i) EXPECT_NEAR(w[i], expected[i], 0.01) << f[i];
    const std::vector<double> c = MagnitudeCorrectionDb(std::vector<double>{0, 0, 0},
                                                       std::vector<double>{-20, 5, -3},
                                                       std::vector<double>{1, 1, 0.5}, 6);
    EXPECT_EQ(c, (std::vector<double>{6, -5, 1.5}));
}

TEST(AeqTarget, LevelSegmentsAndBands) {
    TargetParam t;
    t.Level = -3;
    t.SetSegStarts({100, -1});
    t.SetSegStops({400, 0});
    t.SetSegSlopes({-3, 0});  // the second is the placeholder: no effect
    auto band = std::make_shared<PeqBandParam>();
    band->Enabled = true;
    band->Frequency = 5000;
    band->Gain = 4;
    band->Q = 2;
    t.AddBand(band);
    auto off = std::make_shared<PeqBandParam>(*band);
    off->Enabled = false;
    off->Frequency = 50;
    t.AddBand(off);
    const std::vector<double> f{50, 200, 1000, 5000};
    std::vector<double> db = TargetCurveDb(t, f, 10);
    EXPECT_NEAR(db[0], -3, 0.01);
    EXPECT_NEAR(db[1], -6, 0.01);
    EXPECT_NEAR(db[2], -9, 0.05);
    EXPECT_NEAR(db[3], -5, 1e-6);
    t.Mode = 1;  // automatic: the measured level plus Level
    EXPECT_NEAR(TargetCurveDb(t, f, 10)[0], 7, 0.01);
    t.Enabled = false;
    EXPECT_NEAR(TargetCurveDb(t, f, 10)[3], 7, 1e-12);
}

// The automatic range finds the -10 dB points of a band-pass response (76 Hz and 13.2 kHz
// before smoothing).
TEST(AeqCorrection, AutoRangeFindsTheUsableBand) {
    const double df = kSampleRate / double(kN);
    std::vector<double> db(kN / 2 + 1);
    for (std::size_t k = 0; k < db.size(); ++k) {
        const double f = std::max(FreqOf(k), 1.0);
        db[k] = -10 * std::log10(1 + std::pow(100 / f, 8)) - 10 * std::log10(1 + std::pow(f / 10000, 8));
    }
    const auto [lo, hi] = AutoRange(PlayingBand(db, df), 20);
    EXPECT_GT(lo, 50);
    EXPECT_LT(lo, 100);
    EXPECT_GT(hi, 10000);
    EXPECT_LT(hi, 16000);
    EXPECT_GE(AutoRange(PlayingBand(db, df), 300).first, 300);
}

// Dips worth holding back: a deep narrow one gets amount 0, a shallower one a whole percent; a
// smooth curve gets one neutral band so the list is never empty.
TEST(AeqCorrection, AutoBandsHoldBackDeepNarrowDips) {
    const double df = kSampleRate / double(kN);
    std::vector<double> db(kN / 2 + 1, 0.0);
    for (std::size_t k = 1; k < db.size(); ++k) {
        const double x = std::log2(FreqOf(k) / 3000) / 0.05;
        db[k] = -15 * std::exp(-x * x);
    }
    const std::vector<CorrBandParam> bands = AutoBands(db, df, 100, 10000);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_NEAR(bands[0].Frequency, 3000, 30);
    EXPECT_EQ(bands[0].Amount, 0.0);
    // A shallower dip is held back in part, by a whole percent.
    for (std::size_t k = 1; k < db.size(); ++k) {
        const double x = std::log2(FreqOf(k) / 1000) / 0.05;
        db[k] = -9 * std::exp(-x * x);
    }
    const std::vector<CorrBandParam> part = AutoBands(db, df, 100, 10000);
    ASSERT_EQ(part.size(), 1u);
    EXPECT_GT(part[0].Amount, 0.0);
    EXPECT_LT(part[0].Amount, 0.5);
    EXPECT_NEAR(part[0].Amount * 100, std::round(part[0].Amount * 100), 1e-9);
    const std::vector<CorrBandParam> none = AutoBands(std::vector<double>(kN / 2 + 1, 0.0), df, 100, 10000);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].Amount, 1.0);
}

// The automatic (cutting) level at a boost limit of 6 dB on a flat response over 100 Hz-10 kHz
// with one dip: a narrow dip out of reach well inside the range takes the level down to where
// it is reached, by no more than the limit; a dip within reach, a roll-off at the range's end
// and a broad dip (more than the share of points the level leaves out) keep the usual level.
TEST(AeqCorrection, CutLevelLowersForADeepDipWellInsideTheRange) {
    const double df = kSampleRate / double(kN);
    struct Case {
        const char* name;
        double atHz, octaves, depthDb;  // the dip: centre, full width, depth
        double level;                   // expected
        bool ofMean;                    // level is relative to the mean level
    };
    const Case cases[] = {
        {"no dip", 1000, 0.1, 0, 0, true},
        {"narrow, within reach", 1000, 0.1, -5, 0, true},
        {"narrow, 10 dB", 1000, 0.1, -10, -4, false},
        {"narrow, 20 dB: at most the limit below", 1000, 0.1, -20, -6, true},
        {"narrow, at the range's low end", 110, 0.1, -10, 0, true},
        {"broad, 10 dB", 1000, 1.5, -10, -4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> db(kN / 2 + 1, 0.0);
        for (std::size_t k = 1; k < db.size(); ++k)
            if (std::abs(std::log2(FreqOf(k) / c.atHz)) <= c.octaves / 2) db[k] = c.depthDb;
        const std::vector<double> weight(db.size(), 1.0);
        const double mean = MeanLevelDb(db, df, 100, 10000);
        const double level = CutLevelDb(db, weight, df, 100, 10000, 6);
        EXPECT_NEAR(level - (c.ofMean ? mean : 0), c.level, 0.05);
    }
}
