#include "platform/aeq/aeqpipeline.h"
#include "platform/aeq/aeqresponse.h"

#include <gtest/gtest.h>

#include <cmath>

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

// The phase correction straightens an all-pass: inside its range the equalized group delay
// is the FIR's latency, while the measurement's varies.
TEST(AeqPipeline, PhaseCorrectionFlattensTheGroupDelay) {
    AeqInputs in = Inputs(AllPass(1000, 0.7));
    in.phaseCorr.Enabled = true;
    in.phaseCorr.AutoRange = false;
    in.phaseCorr.MinFreq = 200;
    in.phaseCorr.MaxFreq = 3000;
    in.fir.Taps = 4096;
    in.fir.AutoLatency = false;
    in.fir.Latency = 40;
    const AeqEngineResults r = ComputeAeq(in, DirtyAll);
    EXPECT_GT(Spread(r.IrCGrpDly, r.ResultFreqLin, 300, 2000), 0.2);
    EXPECT_LT(Spread(r.IrCEqGrpDly, r.ResultFreqLin, 300, 2000), 0.05);
    const std::size_t k = std::size_t(1000 / r.ResultFreqLin[1]);
    EXPECT_NEAR(r.IrCEqGrpDly[k], 40.0, 0.05);
    EXPECT_NEAR(r.IrCEqMagn[k], r.IrCMagn[k], 0.2);  // the magnitude stays flat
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
    const Case cases[] = {{"two points", {0, 24000}, {0, 0}, {0, 0}},
                          {"three uneven points", {0.1, 100, 22050}, {-3, 0, -60}, {0, 90, -720}},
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
    AeqInputs in = Inputs(AllPass(1000, 0.7));
    in.phaseCorr.Enabled = true;
    in.phaseCorr.AutoRange = false;
    in.phaseCorr.MinFreq = 200;
    in.phaseCorr.MaxFreq = 3000;
    in.fir.Taps = 1024;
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
