// What the correction may do, checked on what goes to the device: no lift outside the band the
// loudspeaker plays, whatever range the user typed; the boost limit on the real response of the
// 24-bit taps and the sections, between any grid points; and an IIR design alone that never
// leaves the response worse than no correction.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "eqwizard/engine/aeqcorrection.h"
#include "eqwizard/engine/aeqfir.h"
#include "eqwizard/engine/aeqiir.h"
#include "eqwizard/engine/aeqpipeline.h"
#include "eqwizard/engine/aeqresponse.h"
#include "eqwizard/engine/aeqsmooth.h"
#include "eqwizard/engine/tests/biquads.h"
#include "platform/audio/simulatedinterface.h"
#include "common/device/tapcode.h"

using namespace Platform;
using AeqTest::Biquad;
using AeqTest::Filtered;
using AeqTest::HighPass;
using AeqTest::HighShelf;
using AeqTest::LowPass;
using AeqTest::Peak;

namespace {
constexpr double kFs = 48000;

// A loudspeaker's impulse response, 0.5 s: the chain from 5 ms on, a reflection 3 ms later.
std::vector<double> Loudspeaker(const std::vector<Biquad>& chain, double reflection = 0.25) {
    std::vector<double> x(24000, 0.0);
    x[240] = 1;
    x = Filtered(std::move(x), chain);
    for (std::size_t i = x.size() - 1; i >= 240 + 144; --i) x[i] += reflection * x[i - 144];
    return x;
}

AeqInputs Inputs(const std::vector<double>& samples) {
    AeqInputs in;
    auto ir = std::make_shared<AeqIrData>();
    Aeq::SamplesToResponse(samples, ir->freq, ir->magnDb, ir->phaseDeg);
    in.ir = ir;
    in.target.Mode = 1;
    in.smoothMagn.SetBandOctave({1.0 / 6});
    return in;
}

// The correction as the device runs it (dB) on a 2^16-point grid: the 24-bit taps (none for an
// IIR design alone) in series with the sections.
std::vector<double> UploadedDb(const AeqEngineResults& r, std::size_t n = 65536) {
    std::vector<double> taps{1.0};
    if (!r.AeqFirTaps.empty()) {
        taps.clear();
        for (qint32 code : TapCode::FromValues(r.AeqFirTaps))
            taps.push_back(TapCode::ToValue(code));
    }
    std::vector<double> db = Aeq::MagnitudeDb(Aeq::SpectrumAt(taps, 0, n));
    std::vector<Aeq::IirSection> sections;
    for (std::size_t i = 0; i < r.AeqIirFreq.size(); ++i)
        sections.push_back({r.AeqIirFreq[i], r.AeqIirGainCode[i], r.AeqIirQCode[i]});
    std::vector<double> f(db.size());
    for (std::size_t k = 0; k < f.size(); ++k) f[k] = double(k) * kFs / double(n);
    const std::vector<double> iir = Aeq::SectionsDb(sections, f);
    for (std::size_t k = 0; k < db.size(); ++k) db[k] += iir[k];
    return db;
}
}  // namespace

// Loudspeakers with low and high roll-offs, corrected over typed ranges wider than they play and
// over the automatic range, in every design: the band they play ends where their response
// falls 10 dB below its level; outside it (its ends included) the uploaded correction lifts
// nothing, and nowhere does it pass the boost limit.
TEST(AeqLimits, NothingLiftsOutsideThePlayingBandAndTheBoostLimitHolds) {
    struct Speaker {
        const char* name;
        std::vector<double> samples;
        double playsFrom[2], playsTo[2];  // where the band must end (Hz, between)
    };
    const Speaker speakers[] = {
        {"two-way, 45 Hz and 16 kHz",
         Loudspeaker({HighPass(45, 0.7), HighPass(45, 0.7), LowPass(16000, 0.7),
                      LowPass(16000, 0.7), Peak(300, 2, -4), Peak(2000, 1, 3)}),
         {30, 45},
         {15000, 19000}},
        {"small box, 120 Hz and 10 kHz",
         Loudspeaker(
             {HighPass(120, 0.7), HighPass(120, 0.7), LowPass(10000, 0.6), Peak(900, 3, 5)}),
         {80, 120},
         {9000, 15000}},
        {"the simulated loudspeaker", Platform::SyntheticLoudspeaker(), {30, 45}, {18000, 20000}},
    };
    struct Design {
        const char* name;
        qint32 corrType;
        int taps;
        bool mixed;
        double maxBoost;
        bool typed;  // 20 Hz - 20 kHz, else automatic
    };
    const Design designs[] = {
        {"FIR 512 minimum, typed", 0, 512, false, 20, true},
        {"FIR 4096 mixed, typed", 0, 4096, true, 6, true},
        {"IIR, typed", 1, 512, false, 20, true},
        {"IIR, automatic", 1, 512, false, 20, false},
        {"FIR + IIR 512, typed", 2, 512, false, 6, true},
    };
    for (const Speaker& s : speakers) {
        for (const Design& d : designs) {
            SCOPED_TRACE(std::string(s.name) + ", " + d.name);
            AeqInputs in = Inputs(s.samples);
            in.corrType = d.corrType;
            in.fir.Taps = d.taps;
            in.fir.AutoLatency = d.mixed;
            in.fir.MinimumPhase = !d.mixed;
            in.phaseCorr.Enabled = d.mixed;
            in.maxBoostDb = d.maxBoost;
            in.magnCorr.AutoRange = !d.typed;
            in.magnCorr.MinFreq = 20;
            in.magnCorr.MaxFreq = 20000;
            const AeqEngineResults r = ComputeAeq(in, DirtyAll);
            ASSERT_TRUE(r.AeqReady) << r.ErrorText.toStdString();
            EXPECT_GT(r.PlaysFromHz, s.playsFrom[0]);
            EXPECT_LT(r.PlaysFromHz, s.playsFrom[1]);
            EXPECT_GT(r.PlaysToHz, s.playsTo[0]);
            EXPECT_LE(r.PlaysToHz, s.playsTo[1]);
            const std::vector<double> db = UploadedDb(r);
            double largest = -1e300, outside = -1e300;
            for (std::size_t k = 0; k < db.size(); ++k) {
                const double f = double(k) * kFs / 65536;
                largest = std::max(largest, db[k]);
                if (f <= r.PlaysFromHz || f >= r.PlaysToHz) outside = std::max(outside, db[k]);
            }
            EXPECT_LE(largest, d.maxBoost + 1e-9);
            EXPECT_LE(outside, 1e-9);
            for (std::size_t i = 0; i < r.AeqIirFreq.size(); ++i) {
                if (r.AeqIirGainCode[i] <= 30) continue;  // a cut may sit anywhere in the range
                EXPECT_GT(r.AeqIirFreq[i], r.PlaysFromHz);
                EXPECT_LT(r.AeqIirFreq[i], r.PlaysToHz);
            }
        }
    }
}

// The driver kinds an amplifier's channels feed, each played in its own part of 20 Hz-20 kHz:
// the band is found from the driver's own passband, the correction keeps the passband's level
// (its mean there within 1 dB of the level the ripple it fixes needs: no cut at all, or, for a
// dip out of reach, the rest lowered until the dip is reached, by no more than the boost), the
// automatic range covers the band, dips inside it included, and beyond the band nothing is
// lifted, neither above 0 dB nor (inside 20 Hz-20 kHz) by more than 0.5 dB above the
// correction's level in the band.
TEST(AeqLimits, EveryDriverKeepsItsPassbandLevelAndNothingBeyondItsBandIsLifted) {
    struct Driver {
        const char* name;
        std::vector<double> samples;
        double passLo, passHi;  // where it surely plays (Hz)
    };
    const Driver drivers[] = {
        {"subwoofer, 4th-order low-pass 90 Hz",
         Loudspeaker({HighPass(22, 0.7), LowPass(90, 0.54), LowPass(90, 1.31), Peak(35, 3, 3),
                      Peak(60, 3, -3)}),
         30, 80},
        {"midrange, 300 Hz-3 kHz",
         Loudspeaker({HighPass(300, 0.54), HighPass(300, 1.31), LowPass(3000, 0.54),
                      LowPass(3000, 1.31), Peak(700, 3, 3), Peak(1500, 3, -3)}),
         400, 2200},
        {"tweeter, 4th-order high-pass 2.5 kHz",
         Loudspeaker({HighPass(2500, 0.54), HighPass(2500, 1.31), Peak(5000, 3, -3),
                      Peak(10000, 3, 3), LowPass(21000, 0.7)}),
         3500, 16000},
        {"full-range box",
         Loudspeaker({HighPass(45, 0.7), HighPass(45, 0.7), Peak(300, 2, -4), Peak(2000, 2, 4),
                      LowPass(18000, 0.7)}),
         70, 12000},
        {"box to 25 Hz, broad -14 dB dip at 90 Hz",
         Loudspeaker(
             {HighPass(22, 0.54), HighPass(22, 1.31), Peak(90, 1, -14), LowPass(20000, 0.7)}),
         35, 15000},
    };
    struct Design {
        const char* name;
        qint32 corrType;
        int taps;
        bool mixed;
        bool typed;  // 20 Hz - 20 kHz, else automatic
    };
    const Design designs[] = {
        {"FIR 512 minimum, typed", 0, 512, false, true},
        {"FIR 512 minimum, automatic", 0, 512, false, false},
        {"FIR 4096 mixed, automatic", 0, 4096, true, false},
        {"FIR 512 mixed, typed", 0, 512, true, true},
        {"FIR 4096 minimum, typed", 0, 4096, false, true},
        {"IIR, typed", 1, 512, false, true},
        {"IIR, automatic", 1, 512, false, false},
    };
    constexpr double kBoost = 6;
    for (const Driver& s : drivers) {
        for (const Design& d : designs) {
            SCOPED_TRACE(std::string(s.name) + ", " + d.name);
            AeqInputs in = Inputs(s.samples);
            in.corrType = d.corrType;
            in.fir.Taps = d.taps;
            in.fir.AutoLatency = d.mixed;
            in.fir.MinimumPhase = !d.mixed;
            in.phaseCorr.Enabled = d.mixed;
            in.maxBoostDb = kBoost;
            in.magnCorr.AutoRange = !d.typed;
            in.magnCorr.MinFreq = 20;
            in.magnCorr.MaxFreq = 20000;
            const AeqEngineResults r = ComputeAeq(in, DirtyAll);
            ASSERT_TRUE(r.AeqReady) << r.ErrorText.toStdString();
            EXPECT_LT(r.PlaysFromHz, s.passLo);
            EXPECT_GT(r.PlaysToHz, s.passHi);
            EXPECT_GT(r.PlaysFromHz, s.passLo / 4);
            EXPECT_LT(r.PlaysToHz, std::min(20000.0, s.passHi * 4));
            if (!d.typed) {
                // One band: the automatic range is the band, as far as the filter resolves it.
                EXPECT_LE(r.MagnCorrResult.AutoMinFreq,
                          std::max(r.PlaysFromHz, r.ResolvableHz) * 1.01);
                EXPECT_GE(r.MagnCorrResult.AutoMaxFreq, std::min(r.PlaysToHz, 18000.0) * 0.99);
            }
            // The level the ripple needs, from the measurement the engine smoothed: a FIR cuts
            // the rest where a dip is out of reach of the boost, by no more than the boost;
            // Bell sections keep the mean level.
            const double df = r.ResultFreqLin[1];
            double mean = 0, total = 0, lowest = 1e300;
            for (std::size_t k = 1; k < r.IrCSMagn.size(); ++k) {
                const double f = double(k) * df;
                if (f < s.passLo || f > s.passHi) continue;
                mean += r.IrCSMagn[k] / f;
                total += 1 / f;
                lowest = std::min(lowest, r.IrCSMagn[k]);
            }
            mean /= total;
            const double needed =
                d.corrType == 1 ? 0.0 : std::clamp(lowest + kBoost - mean, -kBoost, 0.0);
            const std::vector<double> db = UploadedDb(r);
            // The correction's broadband level: a FIR's mean (equal weight per octave); Bell
            // sections, which cannot move the broadband level, leave their median there while
            // a cut of a peak lowers their mean.
            const bool bells = d.corrType == 1;
            const auto levelOver = [&](double lo, double hi) {
                std::vector<std::pair<double, double>> points;
                double total = 0, sum = 0;
                for (std::size_t k = 1; k < db.size(); ++k) {
                    const double f = double(k) * kFs / 65536;
                    if (f < lo || f > hi) continue;
                    points.push_back({db[k], 1 / f});
                    total += 1 / f;
                    sum += db[k] / f;
                }
                if (!bells) return sum / total;
                std::sort(points.begin(), points.end());
                double held = 0;
                for (const auto& [level, weight] : points)
                    if ((held += weight) >= total / 2) return level;
                return points.back().first;
            };
            const double margin = 1.0;
            EXPECT_NEAR(levelOver(s.passLo, s.passHi), needed, margin);
            const double bandLevel =
                levelOver(std::max(20.0, r.PlaysFromHz), std::min(20000.0, r.PlaysToHz));
            double largest = -1e300, beyond = -1e300, outside = -1e300, outsideAt = 0;
            for (std::size_t k = 0; k < db.size(); ++k) {
                const double f = double(k) * kFs / 65536;
                largest = std::max(largest, db[k]);
                if (f > r.PlaysFromHz && f < r.PlaysToHz) continue;
                beyond = std::max(beyond, db[k]);
                // Above the band's level: where it is heard.
                if (f >= 20 && f <= 20000 && db[k] > outside) outside = db[k], outsideAt = f;
            }
            EXPECT_LE(largest, kBoost + 1e-9);
            EXPECT_LE(beyond, 1e-9);
            if (outside > -1e300) {
                EXPECT_LE(outside - bandLevel, 0.5 * margin) << "at " << outsideAt << " Hz";
            }
        }
    }
}

// A Q 24 section on the IIR fit's own grid of 24 points an octave: a peak between two points
// passes the boost limit by almost half a dB unless the limit is held between them.
TEST(AeqLimits, IirBoostLimitHoldsBetweenTheFitsGridPoints) {
    Aeq::IirFitRequest r;
    r.freqs = Aeq::LogGrid(24);
    // +10 dB, Q 24 (code 80) at 59 Hz, halfway between two grid points.
    r.wantedDb = Aeq::SectionsDb({{59, 50, 80}}, r.freqs);
    r.weight.assign(r.freqs.size(), 1.0);
    r.count = 3;
    r.maxBoostDb = 6;
    const Aeq::IirFit fit = Aeq::FitIir(r);
    std::vector<double> fine;
    for (double f = 1; f < 24000; f *= std::exp2(1.0 / 4096)) fine.push_back(f);
    const std::vector<double> db = Aeq::SectionsDb(fit.sections, fine);
    EXPECT_LE(*std::max_element(db.begin(), db.end()), 6.0 + 1e-9);
    EXPECT_GT(*std::max_element(db.begin(), db.end()), 5.0);  // held, not given up
    EXPECT_LE(Aeq::HighestExcess(fit.sections, r).db, 0.0);
}

// An IIR design alone never leaves the heard response (smoothed as the user smooths it) further
// from the target than no correction, level aside, in RMS or (beyond 0.1 dB) at its worst, over
// the range where the loudspeaker plays; its sections sit inside the correction range; and where
// nothing helps it is one neutral section and the results say so.
TEST(AeqLimits, IirAloneNeverLeavesTheResponseWorse) {
    struct Case {
        const char* name;
        std::vector<double> samples;
        double rangeLo, rangeHi;
        bool helps;
    };
    const Case cases[] = {
        {"tilted horn",
         Loudspeaker(
             {HighPass(500, 0.7), HighShelf(3000, 8), Peak(5000, 4, -5), LowPass(18000, 0.7)}),
         600, 16000, true},
        {"two-way, range to 18 kHz",
         Loudspeaker(
             {HighPass(45, 0.7), HighPass(45, 0.7), Peak(2500, 2, -6), LowPass(21000, 0.7)}),
         100, 18000, true},
        {"flat", Loudspeaker({}, 0), 100, 10000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AeqInputs in = Inputs(c.samples);
        in.corrType = 1;
        in.magnCorr.AutoRange = false;
        in.magnCorr.MinFreq = c.rangeLo;
        in.magnCorr.MaxFreq = c.rangeHi;
        const AeqEngineResults r = ComputeAeq(in, DirtyAll);
        ASSERT_TRUE(r.AeqReady) << r.ErrorText.toStdString();
        EXPECT_EQ(r.IirNoHelp, !c.helps);
        for (std::size_t i = 0; i < r.AeqIirFreq.size(); ++i) {
            if (r.AeqIirGainCode[i] == 30) continue;
            EXPECT_GE(r.AeqIirFreq[i], c.rangeLo);
            EXPECT_LE(r.AeqIirFreq[i], c.rangeHi);
        }
        if (!c.helps) {
            ASSERT_EQ(r.AeqIirGainCode.size(), 1u);
            EXPECT_EQ(r.AeqIirGainCode[0], 30);
        }
        const double df = r.ResultFreqLin[1];
        const std::vector<Aeq::SmoothBand> sixth{{0, 24000, 1.0 / 6}};
        std::vector<double> corrected(r.IrCMagn.size());
        for (std::size_t k = 0; k < corrected.size(); ++k)
            corrected[k] = r.IrCMagn[k] + r.AeqMagn[k];
        const std::vector<double> before = Aeq::SmoothMagnitudeDb(r.IrCMagn, df, sixth);
        const std::vector<double> after = Aeq::SmoothMagnitudeDb(corrected, df, sixth);
        // Deviations from the target, each curve's level aside.
        const double lo = std::max(c.rangeLo, r.PlaysFromHz), hi = std::min(c.rangeHi, r.PlaysToHz);
        double meanBefore = 0, meanAfter = 0, total = 0;
        for (std::size_t k = 1; k < before.size(); ++k) {
            const double f = double(k) * df;
            if (f < lo || f > hi) continue;
            meanBefore += (before[k] - r.TargetMagn[k]) / f;
            meanAfter += (after[k] - r.TargetMagn[k]) / f;
            total += 1 / f;
        }
        meanBefore /= total;
        meanAfter /= total;
        double sumBefore = 0, sumAfter = 0, maxBefore = 0, maxAfter = 0;
        for (std::size_t k = 1; k < before.size(); ++k) {
            const double f = double(k) * df;
            if (f < lo || f > hi) continue;
            const double eb = before[k] - r.TargetMagn[k] - meanBefore,
                         ea = after[k] - r.TargetMagn[k] - meanAfter;
            sumBefore += eb * eb / f;
            sumAfter += ea * ea / f;
            maxBefore = std::max(maxBefore, std::abs(eb));
            maxAfter = std::max(maxAfter, std::abs(ea));
        }
        const double rmsBefore = std::sqrt(sumBefore / total),
                     rmsAfter = std::sqrt(sumAfter / total);
        if (c.helps) {
            EXPECT_LT(rmsAfter, rmsBefore - 0.1);
        }
        EXPECT_LE(rmsAfter, rmsBefore + 1e-9);
        EXPECT_LE(maxAfter, maxBefore + 0.1);
    }
}

// The band's ends are read from a measurement, and more noise moves them a little: the lift
// near an end then moves by no more than the rise's slope times the shift, at either end and
// at any boost (a large boost rises over more than the taper), and it still starts from
// nothing at the end; on a grid it is the same. A FIR's rise at the bottom spans what it
// resolves.
TEST(AeqLimits, AShiftedBandEndMovesTheLiftInProportion) {
    const double shift = 0.02;  // octaves
    for (double boost : {3.0, 13.0}) {
        const double slope = std::min(boost / Aeq::kLiftTaperOctaves, Aeq::kMaxLiftSlopeDb);
        const Aeq::LiftLimit at{200, 12000, boost};
        const Aeq::LiftLimit moved{200 * std::exp2(shift), 12000 * std::exp2(-shift), boost};
        EXPECT_EQ(at.At(200), 0);
        EXPECT_EQ(at.At(12000), 0);
        double largest = 0;
        for (double f = 150; f < 16000; f *= std::exp2(1.0 / 480))
            largest = std::max(largest, std::abs(at.At(f) - moved.At(f)));
        SCOPED_TRACE(boost);
        EXPECT_LE(largest, slope * shift + 1e-9);
        EXPECT_GT(largest, 0.9 * slope * shift);
        // On a grid it is the same limit, point by point.
        const double df = 48000.0 / 65536;
        const std::vector<double> grid = at.OnGrid(32769, df);
        for (std::size_t k = 0; k < grid.size(); ++k)
            ASSERT_EQ(grid[k], at.At(double(k) * df)) << k;
    }
    // A FIR's lift rises at the bottom over what its taps resolve, up to half an octave.
    const Aeq::LiftLimit fir{100, 12000, 6, 23.4}, shortFir{40, 12000, 6, 187.5};
    EXPECT_LT(fir.At(123), 6);
    EXPECT_EQ(fir.At(123.5), 6);
    EXPECT_LT(shortFir.At(56.5), 6);
    EXPECT_EQ(shortFir.At(56.6), 6);
    EXPECT_EQ(fir.At(12000 * std::exp2(-Aeq::kLiftTaperOctaves) - 1), 6);  // the top keeps its own
}

// A deep narrow notch (-20 dB at 3 kHz) out of reach of a 6 dB boost limit: the correction
// cuts the rest so that, within the same largest gain, it lifts the notch further above the
// rest than the limit alone would, and cuts the rest by no more than the limit below the mean
// level (which the notch and the roll-off pull under the rest's level by less than 1 dB).
TEST(AeqLimits, ADeepNotchIsLiftedAboveTheRestBeyondTheBoostLimit) {
    const std::vector<double> notch =
        Loudspeaker({HighPass(40, 0.7), HighPass(40, 0.7), Peak(3000, 8, -20)});
    for (const int taps : {512, 4096}) {
        SCOPED_TRACE(taps);
        AeqInputs in = Inputs(notch);
        in.corrType = 0;
        in.fir.Taps = taps;
        in.fir.MinimumPhase = true;
        in.maxBoostDb = 6;
        in.magnCorr.AutoRange = false;
        in.magnCorr.MinFreq = 60;
        in.magnCorr.MaxFreq = 16000;
        const AeqEngineResults r = ComputeAeq(in, DirtyAll);
        ASSERT_TRUE(r.AeqReady) << r.ErrorText.toStdString();
        const std::vector<double> db = UploadedDb(r);
        // The level change: the correction's median over 200 Hz-10 kHz, where it is flat but
        // for the notch.
        std::vector<double> rest;
        double atNotch = -1e300;
        for (std::size_t k = 0; k < db.size(); ++k) {
            const double f = double(k) * kFs / 65536;
            if (f >= 200 && f <= 10000) rest.push_back(db[k]);
            if (std::abs(std::log2(f / 3000)) < 1.0 / 12) atNotch = std::max(atNotch, db[k]);
        }
        std::nth_element(rest.begin(), rest.begin() + long(rest.size() / 2), rest.end());
        const double level = rest[rest.size() / 2];
        EXPECT_LE(*std::max_element(db.begin(), db.end()), 6 + 1e-9);
        EXPECT_GE(level, -6 - 1);
        EXPECT_GT(atNotch - level, 1.5 * 6);
    }
}

// A midrange at 512 taps in mixed phase: its phase range ends with the band it plays, so the
// short filter does not follow the phase of the noise above the band, lift near the top of the
// transform and get scaled down as a whole; its passband keeps its level.
TEST(AeqLimits, AShortMixedPhaseFilterKeepsAMidrangesPassbandLevel) {
    const std::vector<double> midrange =
        Loudspeaker({HighPass(300, 0.54), HighPass(300, 1.31), LowPass(3000, 0.54),
                     LowPass(3000, 1.31), Peak(700, 3, 3), Peak(1500, 3, -3)});
    AeqInputs in = Inputs(midrange);
    in.corrType = 0;
    in.fir.Taps = 512;
    in.fir.AutoLatency = true;
    in.fir.MinimumPhase = false;
    in.phaseCorr.Enabled = true;
    in.maxBoostDb = 6;
    const AeqEngineResults r = ComputeAeq(in, DirtyAll);
    ASSERT_TRUE(r.AeqReady) << r.ErrorText.toStdString();
    EXPECT_NEAR(r.PhaseCorrResult.AutoMaxFreq, r.PlaysToHz, 1.0);
    // Bell-free FIR: its mean level (equal weight per octave) where the midrange surely plays.
    const std::vector<double> db = UploadedDb(r);
    double sum = 0, total = 0, above = -1e300;
    for (std::size_t k = 1; k < db.size(); ++k) {
        const double f = double(k) * kFs / 65536;
        if (f >= 400 && f <= 2200) sum += db[k] / f, total += 1 / f;
        if (f > r.PlaysToHz) above = std::max(above, db[k]);
    }
    EXPECT_NEAR(sum / total, 0.0, 1.0);
    EXPECT_LE(above, 1e-9);
}

// An end of the band that the noise does not move (read through a window the noise left at its
// full length, within half an octave on either side) takes a lift that rises as fast as the
// taps follow it; where the noise shortened the window near the end, more noise moves the end,
// and the lift rises no faster than the slope limit.
TEST(AeqLimits, TheLiftRisesFastOnlyAtAnEndTheNoiseDoesNotMove) {
    const double df = 48000.0 / 65536;
    const auto shortenedAt = [&](double f) {
        std::vector<bool> v(32769, false);
        if (f > 0) v[std::size_t(std::lround(f / df))] = true;
        return v;
    };
    const struct {
        const char* name;
        std::vector<bool> shortened;
        bool settled;
    } ends[] = {
        {"fixed window", {}, false},
        {"nothing shortened", shortenedAt(0), true},
        {"shortened 0.4 octave below", shortenedAt(236 * std::exp2(-0.4)), false},
        {"shortened 0.4 octave above", shortenedAt(236 * std::exp2(0.4)), false},
        {"shortened 0.7 octave below", shortenedAt(236 * std::exp2(-0.7)), true},
    };
    for (const auto& e : ends)
        EXPECT_EQ(Aeq::SettledEnd(e.shortened, df, 236), e.settled) << e.name;

    // 4096 taps: the settled end's lift is full a quarter of the taps' rise in.
    const Aeq::LiftLimit settled{236, 4163, 13, 23.4, 0, 0, {true, true}},
        moving{236, 4163, 13, 23.4, 0, 0, {false, false}};
    const double in = 236 + 0.25 * 23.4 + 0.1;
    EXPECT_EQ(settled.At(in), 13);
    EXPECT_EQ(settled.At(236), 0);
    EXPECT_LE(moving.At(in), Aeq::kMaxLiftSlopeDb * std::log2(in / 236) + 1e-9);

    // Through the engine (4096 taps, minimum phase): a midrange measured with little noise,
    // and with noise that shortens the window below its low end. The uploaded filter 1/24
    // octave inside that end, above its own level in the band: near the full lift where the
    // end is settled, and the heard response there as level as at 1 kHz; no more than the
    // slope limit allows where the noise moves the end. Beyond the band nothing rises more
    // than 0.5 dB above that level.
    const std::vector<double> midrange =
        Loudspeaker({HighPass(300, 0.54), HighPass(300, 1.31), LowPass(3000, 0.54),
                     LowPass(3000, 1.31), Peak(700, 3, 3), Peak(1500, 3, -3)});
    for (const double noiseRms : {1e-6, 3e-3}) {
        const bool settledEnd = noiseRms < 1e-3;
        SCOPED_TRACE(settledEnd ? "little noise" : "noise near the end");
        std::vector<double> measured = midrange;
        std::mt19937 rng(5);
        std::normal_distribution<double> noise(0.0, noiseRms);
        for (double& v : measured) v += noise(rng);
        AeqInputs in = Inputs(measured);
        in.irCut.AutoWindow = true;
        in.corrType = 0;
        in.fir.Taps = 4096;
        in.fir.MinimumPhase = true;
        in.fir.AutoLatency = false;
        in.phaseCorr.Enabled = false;
        in.maxBoostDb = 13;
        const AeqEngineResults r = ComputeAeq(in, DirtyAll);
        ASSERT_TRUE(r.AeqReady) << r.ErrorText.toStdString();
        const std::vector<double> db = UploadedDb(r);
        double sum = 0, total = 0, beyond = -1e300;
        for (std::size_t k = 1; k < db.size(); ++k) {
            const double f = double(k) * kFs / 65536;
            if (f < r.PlaysFromHz || f > r.PlaysToHz) {
                if (f >= 20 && f <= 20000) beyond = std::max(beyond, db[k]);
                continue;
            }
            sum += db[k] / f;
            total += 1 / f;
        }
        const double level = sum / total;
        const double inside = r.PlaysFromHz * std::exp2(1.0 / 24);
        const double lift = db[std::size_t(std::lround(inside * 65536 / kFs))] - level;
        const double df = r.ResultFreqLin[1];
        const auto heard = [&](double f) { return r.IrCSEqMagn[std::size_t(std::lround(f / df))]; };
        if (settledEnd) {
            EXPECT_GT(lift, 8);
            EXPECT_NEAR(heard(inside), heard(1000), 1.5);
        } else {
            EXPECT_LT(lift, Aeq::kMaxLiftSlopeDb / 24 + 0.5);
        }
        EXPECT_LE(beyond - level, 0.5);
    }
}
