// An IIR design alone on loudspeakers whose corrections need lifts near the ends of the band
// they play: the sections as uploaded (their codes) flatten the loudspeaker itself, and never
// leave it less flat than it was over the band it plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "biquads.h"
#include "eqwizard/engine/aeqiir.h"
#include "eqwizard/engine/aeqpipeline.h"
#include "eqwizard/engine/aeqresponse.h"
#include "eqwizard/engine/aeqsmooth.h"
#include "platform/audio/simulatedinterface.h"

using namespace Platform;
using AeqTest::Filtered;
using AeqTest::HighPass;
using AeqTest::HighShelf;
using AeqTest::LowPass;
using AeqTest::Peak;

namespace {
constexpr std::size_t kLength = 24000;  // 0.5 s
constexpr std::size_t kOnset = 240;

std::vector<double> Impulse(std::size_t at = kOnset) {
    std::vector<double> x(kLength, 0.0);
    x[at] = 1;
    return x;
}

// A reflection of gain g, delayed by ms and dulled by a low-pass.
std::vector<double> WithReflection(std::vector<double> x, double ms, double g, double dullHz) {
    const std::vector<double> dull = Filtered(x, {LowPass(dullHz, 0.7)});
    const std::size_t d = std::size_t(std::lround(ms * 48));
    for (std::size_t i = x.size() - 1; i >= d; --i) x[i] += g * dull[i - d];
    return x;
}

std::vector<double> TwoWayBox() {
    const std::vector<double> woofer =
        Filtered(Impulse(), {HighPass(55, 1.1), HighShelf(500, 6), Peak(1800, 4, 5),
                             LowPass(2200, 0.7), Peak(180, 2, -3)});
    const std::vector<double> tweeter =
        Filtered(Impulse(kOnset + 2),
                 {HighPass(2200, 0.7), Peak(12000, 3, 3), LowPass(21000, 0.7), HighShelf(500, 2)});
    std::vector<double> x(kLength);
    for (std::size_t i = 0; i < kLength; ++i) x[i] = 0.5 * (woofer[i] - tweeter[i]);
    return WithReflection(x, 4, 0.4, 6000);
}

struct Flatness {
    double rmsDb = 0, maxDb = 0;
};

// How far the loudspeaker times the sections, smoothed over 1/6 octave, departs from its own
// mean level between lo and hi (equal weight per octave).
Flatness FlatnessOf(const std::vector<double>& samples, const std::vector<Aeq::IirSection>& s,
                    double lo, double hi) {
    std::vector<double> f, db, phase;
    Aeq::SamplesToResponse(samples, f, db, phase);
    const std::vector<double> iir = Aeq::SectionsDb(s, f);
    for (std::size_t k = 0; k < db.size(); ++k) db[k] += iir[k];
    const std::vector<double> smoothed =
        Aeq::SmoothMagnitudeDb(db, f[1], {Aeq::SmoothBand{0, 24000, 1.0 / 6}});
    double mean = 0, total = 0;
    for (std::size_t k = 1; k < f.size(); ++k)
        if (f[k] >= lo && f[k] <= hi) mean += smoothed[k] / f[k], total += 1 / f[k];
    mean /= total;
    Flatness out;
    for (std::size_t k = 1; k < f.size(); ++k) {
        if (f[k] < lo || f[k] > hi) continue;
        const double e = smoothed[k] - mean;
        out.rmsDb += e * e / f[k];
        out.maxDb = std::max(out.maxDb, std::abs(e));
    }
    out.rmsDb = std::sqrt(out.rmsDb / total);
    return out;
}
}  // namespace

// Each row: a loudspeaker, the sections allowed and the band it is scored over; the corrected
// RMS must reach the row's figure, and over the band the loudspeaker plays the design is no less
// flat than the loudspeaker alone. The two-way box needs lifts near the bottom of its band whose
// skirts reach below it, where nothing may lift: held there by dropping them, it kept 2.08 dB.
// The band reaches down the roll-offs the driver plays, so the lifts at its ends must keep their
// skirts within it without costing the lifts inside: held by dropping the strongest lift for a
// skirt's hundredth of a dB, or pruned for the roll-off 10 dB down at the band's end, the box
// kept 2.1 dB, the 12 kHz two-way 1.16 and the simulated loudspeaker 0.78.
TEST(AeqIirStrength, SectionsKeepTheirStrengthAndNeverMakeItWorse) {
    struct Row {
        const char* name;
        std::vector<double> samples;
        int count;
        double lo, hi;  // scored over (Hz)
        double rmsDb;   // the corrected RMS reached at most
    };
    const Row rows[] = {
        {"two-way box", TwoWayBox(), 5, 60, 16000, 2.3},
        {"two-way box", TwoWayBox(), 10, 60, 16000, 1.1},
        {"two-way, 12 kHz low-pass, +4 dB at 180 Hz, -5 dB at 2.5 kHz",
         WithReflection(
             Filtered(Impulse(), {HighPass(50, 0.7), HighPass(50, 0.7), Peak(180, 2, 4),
                                  Peak(2500, 2, -5), LowPass(12000, 0.7), LowPass(12000, 0.7)}),
             3, 0.3, 6000),
         10, 60, 12000, 0.8},
        {"notch and reflection",
         WithReflection(Filtered(Impulse(), {HighPass(80, 0.8), Peak(3000, 8, -20),
                                             Peak(600, 1.5, 3), LowPass(16000, 0.7)}),
                        3, 0.4, 6000),
         10, 60, 16000, 1.9},
        {"the simulated loudspeaker", SyntheticLoudspeaker(), 10, 200, 10000, 0.65},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + ", " + std::to_string(row.count) + " sections");
        AeqInputs in;
        auto ir = std::make_shared<AeqIrData>();
        Aeq::SamplesToResponse(row.samples, ir->freq, ir->magnDb, ir->phaseDeg);
        in.ir = ir;
        in.irCut.AutoWindow = true;
        in.target.Mode = 1;
        in.smoothMagn.SetBandOctave({1.0 / 6});
        in.maxBoostDb = 6;
        in.corrType = 1;
        in.iir.FilterCount = row.count;
        const AeqEngineResults r = ComputeAeq(in, DirtyAll);
        ASSERT_TRUE(r.AeqReady) << r.ErrorText.toStdString();
        std::vector<Aeq::IirSection> sections;
        for (std::size_t i = 0; i < r.AeqIirFreq.size(); ++i)
            sections.push_back({r.AeqIirFreq[i], r.AeqIirGainCode[i], r.AeqIirQCode[i]});
        const Flatness before = FlatnessOf(row.samples, {}, row.lo, row.hi);
        const Flatness after = FlatnessOf(row.samples, sections, row.lo, row.hi);
        EXPECT_LE(after.rmsDb, row.rmsDb) << "uncorrected " << before.rmsDb;
        const Flatness playedBefore = FlatnessOf(row.samples, {}, r.PlaysFromHz, r.PlaysToHz);
        const Flatness playedAfter = FlatnessOf(row.samples, sections, r.PlaysFromHz, r.PlaysToHz);
        EXPECT_LE(playedAfter.rmsDb, playedBefore.rmsDb);
        EXPECT_LE(playedAfter.maxDb, playedBefore.maxDb + 0.1);
    }
}
