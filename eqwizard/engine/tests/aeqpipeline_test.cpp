#include "eqwizard/engine/aeqpipeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "eqwizard/engine/aeqfir.h"
#include "eqwizard/engine/aeqresponse.h"
#include "eqwizard/engine/aeqstages.h"
#include "eqwizard/engine/aeqwindow.h"
#include "eqwizard/engine/tests/preonset.h"
#include "platform/fft.h"

using namespace Platform;

namespace {
constexpr double kPi = 3.14159265358979323846;

// Impulse response of a biquad (normalised denominator) starting 5 ms into 0.5 s.
std::vector<double> Biquad(double b0, double b1, double b2, double a1, double a2) {
    std::vector<double> y(24000, 0.0);
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 240; i < y.size(); ++i) {
        const double x = i == 240 ? 1.0 : 0.0;
        y[i] = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y[i];
    }
    return y;
}

// Second-order all-pass at f0 (textbook form): flat magnitude, rotating phase.
std::vector<double> AllPass(double f0, double q) {
    const double w = 2 * kPi * f0 / 48000, al = std::sin(w) / (2 * q), a0 = 1 + al;
    return Biquad((1 - al) / a0, -2 * std::cos(w) / a0, 1, -2 * std::cos(w) / a0, (1 - al) / a0);
}

AeqInputs Inputs(const std::vector<double>& samples) {
    AeqInputs in;
    auto ir = std::make_shared<AeqIrData>();
    Aeq::SamplesToResponse(samples, ir->freq, ir->magnDb, ir->phaseDeg);
    in.ir = ir;
    in.target.Mode = 1;
    return in;
}

// An all-pass measurement with the phase corrected over the whole band.
AeqInputs FullBandPhaseInputs(int taps) {
    AeqInputs in = Inputs(AllPass(1000, 0.7));
    in.phaseCorr.Enabled = true;
    in.phaseCorr.AutoRange = false;
    in.phaseCorr.MinFreq = 20;
    in.phaseCorr.MaxFreq = 20000;
    in.fir.Taps = taps;
    return in;
}

double Spread(const std::vector<double>& v, const std::vector<double>& f, double lo, double hi) {
    double a = 1e300, b = -1e300;
    for (std::size_t k = 0; k < f.size(); ++k)
        if (f[k] >= lo && f[k] <= hi) a = std::min(a, v[k]), b = std::max(b, v[k]);
    return b - a;
}
}  // namespace

// A flat measurement needs no correction: the FIR is a single impulse at its latency.
TEST(AeqPipeline, FlatMeasurementGivesANeutralCorrection) {
    std::vector<double> x(24000, 0.0);
    x[100] = 0.25;
    AeqInputs in = Inputs(x);
    in.fir.AutoLatency = false;
    in.fir.Latency = 2;
    const AeqEngineResults r = ComputeAeq(in, DirtyAll);
    ASSERT_EQ(r.AeqFirTaps.size(), 512u);
    EXPECT_DOUBLE_EQ(r.AeqLatencyMs, 2.0);
    for (std::size_t i = 0; i < r.AeqFirTaps.size(); ++i)
        ASSERT_NEAR(r.AeqFirTaps[i], i == 96 ? 1.0 : 0.0, 1e-6) << i;
    EXPECT_NEAR(r.TargetMagn[1000], 20 * std::log10(0.25), 1e-6);  // automatic level
}

// The phase correction straightens an all-pass: the equalized group delay is the FIR's
// latency, while the measurement's varies. Corrected over the whole band it leaves no
// pre-ring, so nothing of it is given up.
TEST(AeqPipeline, PhaseCorrectionFlattensTheGroupDelay) {
    AeqInputs in = FullBandPhaseInputs(4096);
    in.fir.AutoLatency = false;
    in.fir.Latency = 40;
    const AeqEngineResults r = ComputeAeq(in, DirtyAll);
    EXPECT_GT(Spread(r.IrCGrpDly, r.ResultFreqLin, 300, 2000), 0.2);
    EXPECT_LT(Spread(r.IrCEqGrpDly, r.ResultFreqLin, 300, 2000), 0.05);
    const std::size_t k = std::size_t(1000 / r.ResultFreqLin[1]);
    EXPECT_NEAR(r.IrCEqGrpDly[k], 40.0, 0.05);
    EXPECT_NEAR(r.IrCEqMagn[k], r.IrCMagn[k], 0.2);  // the magnitude stays flat
    EXPECT_GT(r.PhaseCorrUpToHz, 2000);              // measured: past the all-pass it flattens
}

// The correction's curve and impulse are those of the taps that go to the device, on a
// transform the limit's grid holds (0.5 s) and on a longer one (a 3 s window); the equalized
// impulse is the cut response through them.
TEST(AeqPipeline, CorrectionCurveIsThatOfTheUploadedTaps) {
    const double w = 2 * kPi * 2000 / 48000, al = std::sin(w) / 4, a = std::pow(10, -12.0 / 40);
    std::vector<double> dip = Biquad((1 + al * a) / (1 + al / a), -2 * std::cos(w) / (1 + al / a),
                                     (1 - al * a) / (1 + al / a), -2 * std::cos(w) / (1 + al / a),
                                     (1 - al / a) / (1 + al / a));
    for (const double seconds : {0.5, 3.0}) {
        SCOPED_TRACE(seconds);
        dip.resize(std::size_t(seconds * 48000), 0.0);
        AeqInputs in = Inputs(dip);
        in.irCut.AutoWindow = seconds < 1;
        in.irCut.Start0 = -0.001;
        in.irCut.Stop0 = seconds - 0.1;
        const AeqEngineResults r = ComputeAeq(in, DirtyAll);
        ASSERT_FALSE(r.AeqFirTaps.empty());
        const std::size_t n = 2 * (r.AeqMagn.size() - 1);
        EXPECT_EQ(n > 65536, seconds > 1);
        const std::vector<double> want = Aeq::MagnitudeDb(RealFft(r.AeqFirTaps, n));
        for (std::size_t k = 0; k < want.size(); ++k) ASSERT_NEAR(r.AeqMagn[k], want[k], 1e-9) << k;
        // Its impulse is the taps, and the equalized impulse the cut response through them.
        EXPECT_EQ(r.AeqAmpLin, r.AeqFirTaps);
        const std::vector<double>& x = r.IrCAmpLin;
        ASSERT_EQ(r.IrCEqAmpLin.size(), x.size() + r.AeqFirTaps.size() - 1);
        double largest = 0;
        for (double v : r.IrCEqAmpLin) largest = std::max(largest, std::abs(v));
        for (std::size_t i = 0; i < r.IrCEqAmpLin.size(); i += 97) {
            double sum = 0;
            for (std::size_t j = 0; j < r.AeqFirTaps.size() && j <= i; ++j)
                if (i - j < x.size()) sum += r.AeqFirTaps[j] * x[i - j];
            ASSERT_NEAR(r.IrCEqAmpLin[i], sum, 1e-9 * largest) << i;
        }
    }
}

// FIR and IIR together keep the boost limit; the IIR sections stay on the device's codes.
TEST(AeqPipeline, CombinedCorrectionKeepsTheBoostLimit) {
    const double w = 2 * kPi * 2000 / 48000, al = std::sin(w) / 4, a = std::pow(10, -12.0 / 40);
    AeqInputs in = Inputs(Biquad((1 + al * a) / (1 + al / a), -2 * std::cos(w) / (1 + al / a),
                                 (1 - al * a) / (1 + al / a), -2 * std::cos(w) / (1 + al / a),
                                 (1 - al / a) / (1 + al / a)));  // a 12 dB dip at 2 kHz
    in.corrType = 2;
    in.maxBoostDb = 3;
    in.iir.FilterCount = 4;
    const AeqEngineResults r = ComputeAeq(in, DirtyAll);
    EXPECT_LE(*std::max_element(r.AeqMagn.begin(), r.AeqMagn.end()), 3.0 + 1e-6);
    ASSERT_FALSE(r.AeqIirFreq.empty());
    EXPECT_EQ(r.AeqIirFreq.size(), r.AeqIirGainCode.size());
    for (std::size_t i = 0; i < r.AeqIirFreq.size(); ++i) {
        EXPECT_LE(r.AeqIirGainCode[i], 60);
        EXPECT_LE(r.AeqIirQCode[i], 100);
    }
    EXPECT_EQ(r.AeqFirTaps.size(), 512u);
}

// Results of an IR the engine could not use name the reason and report nothing else.
TEST(AeqPipeline, UnusableResponseReportsAnError) {
    AeqInputs in;
    auto ir = std::make_shared<AeqIrData>();
    ir->freq = {0, 10, 5};
    ir->magnDb = ir->phaseDeg = {0, 0, 0};
    in.ir = ir;
    const AeqEngineResults r = ComputeAeq(in, DirtyAll);
    EXPECT_TRUE(r.ErrorReady);
    EXPECT_FALSE(r.ErrorText.isEmpty());
    EXPECT_FALSE(r.IrReady || r.AeqReady);
}

// Tiny and odd responses are computed without reading outside any array.
TEST(AeqPipeline, TinyAndOddResponsesAreComputed) {
    struct Case {
        const char* name;
        std::vector<double> f, m, p;
    };
    std::vector<double> f6001(6001), zero6001(6001, 0.0);
    for (std::size_t k = 0; k < f6001.size(); ++k) f6001[k] = 4.0 * double(k);
    const Case cases[] = {{"three uneven points", {0.1, 100, 22050}, {-3, 0, -60}, {0, 90, -720}},
                          {"default flat response", f6001, zero6001, zero6001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AeqInputs in;
        in.ir = std::make_shared<AeqIrData>(AeqIrData{c.f, c.m, c.p});
        in.corrType = 2;
        const AeqEngineResults r = ComputeAeq(in, DirtyAll);
        EXPECT_FALSE(r.ErrorReady);
        EXPECT_TRUE(r.AeqReady);
        EXPECT_EQ(r.IrTime.size(), r.IrAmpLin.size());
        EXPECT_EQ(r.IrCTime.size(), r.IrCAmpLin.size());
        EXPECT_EQ(r.ResultFreqLin.size(), r.IrCEqMagn.size());
        EXPECT_EQ(r.IrCEqTime.size(), r.IrCEqAmpLin.size());
    }
}

// Automatic latency: minimising the latency never picks a later impulse than minimising the
// error, and both keep the impulse inside the taps with 1 ms after it.
TEST(AeqPipeline, AutomaticLatencyCriteria) {
    AeqInputs in = FullBandPhaseInputs(1024);
    in.fir.MinimizeError = true;
    in.fir.MinimizeLatency = false;
    const AeqEngineResults error = ComputeAeq(in, DirtyAll);
    in.fir.MinimizeError = false;
    in.fir.MinimizeLatency = true;
    const AeqEngineResults latency = ComputeAeq(in, DirtyAll);
    EXPECT_LE(latency.AeqLatencySamples, error.AeqLatencySamples);
    EXPECT_GE(error.AeqLatencySamples, 48);
    EXPECT_LE(error.AeqLatencySamples, 1024 - 48);
    // Without phase correction, the lowest latency is the minimum-phase design.
    in.phaseCorr.Enabled = false;
    EXPECT_LT(ComputeAeq(in, DirtyAll).AeqLatencySamples, 48);
}

// Input checks: a response too short for the shortest cut window, or with levels no
// measurement has, is refused with a reason; the reported window never runs backwards.
TEST(AeqPipeline, TooShortOrOutOfRangeResponsesAreRefused) {
    for (std::size_t len : {2u, 10u, 60u}) {
        SCOPED_TRACE(len);
        std::vector<double> s(len, 0.0);
        s[0] = 1;
        const AeqEngineResults r = ComputeAeq(Inputs(s), DirtyAll);
        EXPECT_TRUE(r.ErrorReady);
        EXPECT_TRUE(r.ErrorText.contains("too short"));
        EXPECT_FALSE(r.AeqReady);
    }
    AeqInputs loud = Inputs(AllPass(1000, 0.7));
    auto ir = std::make_shared<AeqIrData>(*loud.ir);
    for (double& m : ir->magnDb) m += 1200;
    loud.ir = ir;
    const AeqEngineResults r = ComputeAeq(loud, DirtyAll);
    EXPECT_TRUE(r.ErrorReady);
    EXPECT_FALSE(r.AeqReady);

    for (std::size_t len : {2u, 10u, 200u}) {
        std::vector<double> s(len, 0.0);
        s[0] = 1;
        const Aeq::ImpulseResponse shortIr{s, 0};
        for (int mode : {0, 1}) {
            const Aeq::CutWindow w = Aeq::AutoCutWindow(shortIr, mode);
            EXPECT_LT(w.start, 0) << len << " mode " << mode;
            EXPECT_GT(w.stop, 0) << len << " mode " << mode;
        }
    }
}

// The level of a measurement does not change the correction: the same loudspeaker scaled by
// 1e30 or 1e-4 gives the same taps, and its curves keep the measured level; so does a
// subwoofer whose peak sample is far quieter than its passband. Scaled into silence (1e-35)
// it is refused at the first step, before anything is designed.
TEST(AeqPipeline, MeasurementLevelDoesNotChangeTheCorrection) {
    std::vector<double> base = AllPass(1000, 0.7);
    base[300] += 0.5;  // a reflection 1.25 ms after the direct sound
    const auto run = [&base](double scale) {
        std::vector<double> s = base;
        for (double& v : s) v *= scale;
        return ComputeAeq(Inputs(s), DirtyAll);
    };
    const AeqEngineResults ref = run(1.0);
    ASSERT_TRUE(ref.AeqReady);
    for (double scale : {1e30, 1e-4}) {
        SCOPED_TRACE(scale);
        const AeqEngineResults r = run(scale);
        ASSERT_TRUE(r.AeqReady);
        ASSERT_EQ(r.AeqFirTaps.size(), ref.AeqFirTaps.size());
        for (std::size_t i = 0; i < r.AeqFirTaps.size(); ++i)
            ASSERT_NEAR(r.AeqFirTaps[i], ref.AeqFirTaps[i], 1e-4) << i;
        const double offset = 20 * std::log10(scale);
        for (std::size_t k = 100; k < r.IrCSMagn.size(); k += 997)
            EXPECT_NEAR(r.IrCSMagn[k], ref.IrCSMagn[k] + offset, 1e-6) << k;
    }
    // A subwoofer's response (low-pass at 90 Hz): its peak sample lies about 40 dB below its
    // passband, so scaled by 1e-4 the peak is near -120 dB while the passband plays at -80 dB.
    const double w = 2 * kPi * 90 / 48000, al = std::sin(w) / (2 * 0.707), a0 = 1 + al;
    const std::vector<double> sub =
        Biquad((1 - std::cos(w)) / 2 / a0, (1 - std::cos(w)) / a0, (1 - std::cos(w)) / 2 / a0,
               -2 * std::cos(w) / a0, (1 - al) / a0);
    const AeqEngineResults subRef = ComputeAeq(Inputs(sub), DirtyAll);
    ASSERT_TRUE(subRef.AeqReady);
    std::vector<double> quietSub = sub;
    for (double& v : quietSub) v *= 1e-4;
    ASSERT_LT(20 * std::log10(*std::max_element(quietSub.begin(), quietSub.end())), -110);
    const AeqEngineResults subQuiet = ComputeAeq(Inputs(quietSub), DirtyAll);
    ASSERT_TRUE(subQuiet.AeqReady) << subQuiet.ErrorText.toStdString();
    ASSERT_EQ(subQuiet.AeqFirTaps.size(), subRef.AeqFirTaps.size());
    for (std::size_t i = 0; i < subRef.AeqFirTaps.size(); ++i)
        ASSERT_NEAR(subQuiet.AeqFirTaps[i], subRef.AeqFirTaps[i], 1e-4) << i;
    std::vector<double> quiet = base;
    for (double& v : quiet) v *= 1e-35;
    AeqIrData silentIr;
    QString why;
    EXPECT_FALSE(Aeq::SamplesToResponse(quiet, silentIr.freq, silentIr.magnDb, silentIr.phaseDeg, &why));
    EXPECT_TRUE(why.contains("silent")) << why.toStdString();
    AeqInputs in = Inputs(base);
    silentIr = *in.ir;
    for (double& m : silentIr.magnDb) m -= 700;
    in.ir = std::make_shared<AeqIrData>(silentIr);
    const AeqEngineResults silent = ComputeAeq(in, DirtyAll);
    EXPECT_FALSE(silent.AeqReady);
    EXPECT_TRUE(silent.ErrorText.contains("silent")) << silent.ErrorText.toStdString();
}

// A typed correction range below what the window and the FIR resolve corrects nothing there;
// the automatic window reaches past a reflection 3 ms after the direct sound at low
// frequencies, so the correction goes below what one short window would allow.
TEST(AeqPipeline, TypedRangeStopsWhereTheWindowResolves) {
    std::vector<double> s = AllPass(1000, 0.7);
    s[240 + 144] += 0.7;
    AeqInputs in = Inputs(s);
    in.magnCorr.AutoRange = false;
    in.magnCorr.MinFreq = 60;
    in.magnCorr.MaxFreq = 16000;
    for (const auto& [taps, autoWindow] : {std::pair{512, true}, {4096, true}, {4096, false}}) {
        SCOPED_TRACE(taps);
        in.fir.Taps = taps;
        in.irCut.AutoWindow = autoWindow;
        const AeqEngineResults r = ComputeAeq(in, DirtyAll);
        ASSERT_TRUE(r.AeqReady);
        const double shortWindow = 3 / (r.CutWindowResult.AutoStop0 - r.CutWindowResult.AutoStart0);
        ASSERT_GT(shortWindow, 120);
        if (autoWindow) {
            EXPECT_LT(r.ResolvableHz, std::max(120.0, 48000.0 / taps + 1));
        } else {
            EXPECT_GE(r.ResolvableHz, 3 / (in.irCut.Stop0 - in.irCut.Start0));
        }
        for (std::size_t k = 0; k < r.ResultFreqLin.size(); ++k) {
            const double f = r.ResultFreqLin[k];
            if (f >= 60 && f < 0.75 * r.ResolvableHz) {
                ASSERT_EQ(r.MagnCorrCurve[k], 0.0) << f;
            }
        }
    }
}

// A mixed-phase correction of an all-pass with a reflection 2 ms late never leaves more than
// -40 dB of the corrected response ahead of the sound (its onset plus the filter's main
// delay), whichever correction it settles on, and the results say how far up it reaches:
// measured, within the band, and 0 where it fell back to minimum phase.
TEST(AeqPipeline, MixedPhaseCorrectionStaysQuietBeforeTheSound) {
    std::vector<double> s = AllPass(800, 1.5);
    for (std::size_t i = 240; i + 96 < s.size(); ++i) s[i + 96] += 0.3 * AllPass(800, 1.5)[i];
    AeqInputs in = Inputs(s);
    in.phaseCorr.Enabled = true;
    for (int taps : {512, 4096}) {
        SCOPED_TRACE(taps);
        in.fir.Taps = taps;
        const AeqEngineResults r = ComputeAeq(in, DirtyAll);
        ASSERT_TRUE(r.AeqReady);
        EXPECT_LT(AeqTest::PreOnsetDb(s, r.AeqFirTaps), -40);
        const bool fellBack = std::all_of(r.PhaseCorrCurve.begin(), r.PhaseCorrCurve.end(),
                                          [](double w) { return w == 0; });
        EXPECT_GE(r.PhaseCorrUpToHz, 0);
        EXPECT_LE(r.PhaseCorrUpToHz, 20000);
        if (fellBack) {
            EXPECT_EQ(r.PhaseCorrUpToHz, 0);
            EXPECT_LT(r.AeqLatencySamples, 48);  // minimum phase
        }
    }
}

// Bell sections stay inside the correction range: a loudspeaker cut off at 45 Hz gets no
// boost below the automatic range's low end (where it cannot play), nor above its high end.
TEST(AeqPipeline, IirCorrectionStaysInsideTheRange) {
    const double w = 2 * kPi * 45 / 48000, al = std::sin(w) / (2 * 0.7), c = std::cos(w), a0 = 1 + al;
    const double b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, a1 = -2 * c / a0, a2 = (1 - al) / a0;
    const std::vector<double> hp = Biquad(b0, b1, b0, a1, a2);  // 45 Hz high-pass
    // Through the high-pass a second time: fourth order.
    std::vector<double> s(hp.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = b0 * hp[i] + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = hp[i], y2 = y1, y1 = s[i];
    }
    for (std::size_t i = 240 + 192; i < s.size(); ++i) s[i] += 0.4 * s[i - 192];  // a reflection 4 ms late
    AeqInputs in = Inputs(s);
    in.corrType = 1;
    in.maxBoostDb = 6;
    in.smoothMagn.SetBandOctave({1.0 / 6});
    const AeqEngineResults r = ComputeAeq(in, DirtyAll);
    ASSERT_TRUE(r.AeqReady);
    const double lo = r.MagnCorrResult.AutoMinFreq, hi = r.MagnCorrResult.AutoMaxFreq;
    EXPECT_GT(lo, 30);
    for (std::size_t k = 1; k < r.ResultFreqLin.size(); ++k) {
        const double f = r.ResultFreqLin[k];
        if (f < 20 || f > 20000) continue;
        if (f < lo || f > hi) {
            ASSERT_LE(r.AeqMagn[k], 1.0) << f;
        } else {
            ASSERT_LE(r.AeqMagn[k], 6.5) << f;
        }
    }
}

// The measured stages are kept for the next computation: a change of the correction, the target
// or the smoothing takes the stages before it as they are, a change of the window, the FIR length
// or the measurement makes them anew; the FIR fit's factorisation is kept while its weight
// stays (boost, target, an equal measurement) and made anew when the range, the taps or the
// window change it; the excess phase is kept with the stages, and what the mixed-phase design
// took from it while the phase weight stays; and whatever was kept, the results are those of a
// computation from nothing. The measurement's own curves come only with a new measurement.
TEST(AeqPipeline, KeptStagesAreReusedOnlyWhereTheirInputsStayAndChangeNothing) {
    std::vector<double> s = AllPass(800, 1.5);
    s[240 + 144] += 0.5;
    AeqInputs in = Inputs(s);
    in.smoothMagn.SetBandOctave({1.0 / 6});
    AeqStageCache cache;
    ASSERT_TRUE(ComputeAeq(in, DirtyAll, {}, &cache).AeqReady);
    struct Step {
        const char* name;
        std::function<void(AeqInputs&)> change;
        bool cutKept, smoothKept, fitKept;
    };
    const Step steps[] = {
        {"boost", [](AeqInputs& x) { x.maxBoostDb = 4; }, true, true, true},
        {"IIR", [](AeqInputs& x) { x.corrType = 2; }, true, true, true},
        {"target", [](AeqInputs& x) { x.target.Level = -3; }, true, true, true},
        {"range",
         [](AeqInputs& x) {
             x.magnCorr.AutoRange = false;
             x.magnCorr.MinFreq = 100;
             x.magnCorr.MaxFreq = 12000;
         },
         true, true, false},
        {"band",
         [](AeqInputs& x) {
             auto band = std::make_shared<CorrBandParam>();
             band->Frequency = 1000;
             band->Amount = 0.5;
             x.magnCorr.AddBand(band);
         },
         true, true, true},
        {"smoothing", [](AeqInputs& x) { x.smoothMagn.SetBandOctave({1.0 / 3}); }, true, false,
         true},
        {"taps", [](AeqInputs& x) { x.fir.Taps = 1024; }, false, false, false},
        {"window", [](AeqInputs& x) { x.irCut.AutoWindow = false; }, false, false, false},
        {"measurement", [&s](AeqInputs& x) { x.ir = Inputs(s).ir; }, false, false, true},
        {"mixed phase", [](AeqInputs& x) { x.phaseCorr.Enabled = true; }, true, true, true},
        {"boost, mixed phase", [](AeqInputs& x) { x.maxBoostDb = 3; }, true, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(in);
        const AeqStageCache before = cache;
        const int factored = cache.fit->factored;
        const AeqEngineResults kept = ComputeAeq(in, DirtyAll, {}, &cache);
        const AeqEngineResults fresh = ComputeAeq(in, DirtyAll);
        ASSERT_TRUE(kept.AeqReady);
        EXPECT_EQ(cache.cut == before.cut, step.cutKept);
        EXPECT_EQ(cache.smooth == before.smooth, step.smoothKept);
        EXPECT_EQ(cache.fit->factored == factored, step.fitKept);
        // The measured excess phase stays with the stages it was made from.
        if (before.phase) {
            EXPECT_EQ(cache.phase == before.phase, step.smoothKept);
        }
        EXPECT_EQ(kept.AeqFirTaps, fresh.AeqFirTaps);
        EXPECT_EQ(kept.AeqIirGainCode, fresh.AeqIirGainCode);
        EXPECT_EQ(kept.IrCSMagn, fresh.IrCSMagn);
        EXPECT_EQ(kept.IrCSEqMagn, fresh.IrCSEqMagn);
        EXPECT_EQ(kept.TargetMagn, fresh.TargetMagn);
        EXPECT_EQ(kept.IrCEqAmpLin, fresh.IrCEqAmpLin);
        EXPECT_EQ(kept.IrMagn, fresh.IrMagn);
        // What the engine found comes with the kept stages too.
        EXPECT_EQ(kept.NoiseDb, fresh.NoiseDb);
        EXPECT_EQ(kept.NoiseSamples, fresh.NoiseSamples);
        EXPECT_EQ(kept.NoiseFromTail, fresh.NoiseFromTail);
        EXPECT_EQ(kept.PlaysFromHz, fresh.PlaysFromHz);
        EXPECT_EQ(kept.PlaysToHz, fresh.PlaysToHz);
        EXPECT_EQ(kept.PhaseCorrUpToHz, fresh.PhaseCorrUpToHz);
        EXPECT_EQ(kept.IirNoHelp, fresh.IirNoHelp);
    }
    EXPECT_TRUE(cache.phase);
    // A change of the correction alone delivers the measurement's own curves no more, the cut
    // response's still (the session store takes them from every result).
    const AeqEngineResults corrected = ComputeAeq(in, DirtyCorrection, {}, &cache);
    EXPECT_FALSE(corrected.IrReady);
    EXPECT_TRUE(corrected.IrTime.empty() && corrected.IrMagn.empty());
    EXPECT_FALSE(corrected.IrCMagn.empty() || corrected.IrCSMagn.empty());

    // A phase correction that holds: what the mixed-phase design took from the excess phase is
    // kept for the phase weight it was taken for, and serves no other.
    AeqInputs p = FullBandPhaseInputs(4096);
    p.fir.AutoLatency = false;
    p.fir.Latency = 40;
    AeqStageCache phaseCache;
    const std::function<void(AeqInputs&)> phaseSteps[] = {
        [](AeqInputs&) {},
        [](AeqInputs& x) { x.maxBoostDb = 4; },
        [](AeqInputs& x) { x.phaseCorr.MinFreq = 200; },
        [](AeqInputs& x) { x.maxBoostDb = 3; },
    };
    for (const auto& change : phaseSteps) {
        change(p);
        const AeqEngineResults kept = ComputeAeq(p, DirtyAll, {}, &phaseCache);
        const AeqEngineResults fresh = ComputeAeq(p, DirtyAll);
        EXPECT_GT(kept.PhaseCorrUpToHz, 0);
        EXPECT_EQ(kept.AeqFirTaps, fresh.AeqFirTaps);
        EXPECT_EQ(kept.PhaseCorrCurve, fresh.PhaseCorrCurve);
    }
    ASSERT_TRUE(phaseCache.phase);
    EXPECT_FALSE(phaseCache.phase->excessKept.through.empty());
    EXPECT_FALSE(phaseCache.phase->excessKept.phasors.empty());
}
