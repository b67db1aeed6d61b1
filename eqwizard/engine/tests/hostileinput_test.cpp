// Input the engine must refuse, or survive, whatever a file or a measurement hands it: phases
// and levels beyond what converts to finite radians and gains, a noise estimate that is not a
// number, and results that must never be reported ready.
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/engine/aeqpipeline.h"
#include "eqwizard/engine/aeqresponse.h"
#include "eqwizard/engine/aeqwindow.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>

using namespace Platform;

namespace {

struct Response {
    std::vector<double> freq, magn, phase;
};

// A flat response on the uniform axis, 0 dB and 0 degrees everywhere.
Response Flat(std::size_t points = 4097) {
    Response r;
    for (std::size_t k = 0; k < points; ++k) r.freq.push_back(24000.0 * double(k) / double(points - 1));
    r.magn.assign(points, 0.0);
    r.phase.assign(points, 0.0);
    return r;
}

TEST(HostileInput, ResponseCheckRefusesPhasesAndLevelsBeyondTheirRange) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double phaseDeg, levelDb;
        bool taken;
    };
    const Case kCases[] = {
        {"plain", 45, -20, true},
        {"long delay's unwrapped phase", -1e9, 0, true},
        {"phase 1e308 degrees", 1e308, 0, false},
        {"phase -1e11 degrees", -1e11, 0, false},
        {"phase NaN", kNaN, 0, false},
        {"level 1001 dB", 0, 1001, false},
        {"level -1e300 dB", 0, -1e300, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Response r = Flat();
        r.phase[1000] = c.phaseDeg;
        r.magn[1000] = c.levelDb;
        EXPECT_EQ(Aeq::CheckResponse(r.freq, r.magn, r.phase).isEmpty(), c.taken);
    }
}

// The response of the conversion passes the same check as any response, so a sample set whose
// response would be refused later is refused here, with the reason.
TEST(HostileInput, SamplesWhoseResponseIsRefusedAreRefusedAtTheConversion) {
    std::vector<double> x(4800, 0.0);
    x[100] = 1e60;  // 1200 dB
    std::vector<double> f{1}, m{1}, p{1};
    QString why;
    EXPECT_FALSE(Aeq::SamplesToResponse(x, f, m, p, &why));
    EXPECT_TRUE(f.empty() && m.empty() && p.empty());
    EXPECT_TRUE(why.contains("levels")) << why.toStdString();

    AeqEngine engine;
    f = m = p = {1};
    EXPECT_EQ(engine.IrToResponse(x, f, m, p, 48000), kAeqRefused);
    EXPECT_TRUE(f.empty() && m.empty() && p.empty());
    EXPECT_EQ(engine.LastError(), why);
}

// One finite but huge phase used to turn the noise estimate into NaN: the engine crashed in
// mode 0 and reported 512 NaN taps ready in mode 1. The response is refused at the entry.
TEST(HostileInput, HugePhaseIsRefusedInBothModes) {
    Response r = Flat();
    r.phase[2000] = 1e308;
    for (qint32 mode : {0, 1}) {
        SCOPED_TRACE(mode);
        AeqInputs in;
        in.ir = std::make_shared<AeqIrData>(AeqIrData{r.freq, r.magn, r.phase});
        in.aeqMode = mode;
        in.irCut.AutoWindow = true;
        const AeqEngineResults res = ComputeAeq(in, DirtyAll);
        EXPECT_TRUE(res.ErrorReady);
        EXPECT_FALSE(res.ErrorText.isEmpty());
        EXPECT_FALSE(res.AeqReady);
        EXPECT_TRUE(res.AeqFirTaps.empty());
    }
    AeqEngine engine;
    QSignalSpy started(&engine, &AeqEngine::StartProcessing);
    EXPECT_EQ(engine.SetIrResponse(r.freq, r.magn, r.phase), kAeqRefused);
    EXPECT_FALSE(engine.LastError().isEmpty());
    QTest::qWait(0);
    EXPECT_EQ(started.count(), 0);
}

// A noise estimate that is not finite leaves the SNR table unfilled: the window must then treat
// every ladder window as quiet instead of reading the empty table.
TEST(HostileInput, FrequencyDependentWindowSurvivesANoiseEstimateThatIsNotFinite) {
    Aeq::ImpulseResponse ir;
    ir.samples.assign(65536, 0.0);
    ir.reference = 16384;
    ir.samples[ir.reference] = 1;
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), 1e200}) {
        SCOPED_TRACE(bad);
        ir.samples[10] = bad;  // before the reference: the noise estimate is NaN, or overflows
        const Aeq::FdwResult r = Aeq::FrequencyDependentWindow(ir, Aeq::FdwSettings{}, 65536);
        EXPECT_EQ(r.spectrum.size(), 65536u / 2 + 1);
        EXPECT_EQ(r.stop.size(), r.spectrum.size());
    }
}

TEST(HostileInput, CorrectionCheckRefusesWhatNoDeviceTakes) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    AeqEngineResults good;
    good.AeqFirTaps = {1, 0.5, 0};
    good.AeqIirFreq = {20, 20000};
    good.AeqIirGainCode = {0, 60};
    good.AeqIirQCode = {0, 105};
    EXPECT_TRUE(CheckCorrection(good).isEmpty());
    struct Case {
        const char* what;
        std::function<void(AeqEngineResults&)> spoil;
    };
    const Case kCases[] = {
        {"NaN tap", [=](AeqEngineResults& r) { r.AeqFirTaps[1] = kNaN; }},
        {"infinite tap", [](AeqEngineResults& r) { r.AeqFirTaps[0] = -INFINITY; }},
        {"NaN latency", [=](AeqEngineResults& r) { r.AeqLatencyMs = kNaN; }},
        {"section at 19 Hz", [](AeqEngineResults& r) { r.AeqIirFreq[0] = 19; }},
        {"gain code 61", [](AeqEngineResults& r) { r.AeqIirGainCode[1] = 61; }},
        {"Q code 106", [](AeqEngineResults& r) { r.AeqIirQCode[0] = 106; }},
        {"section without its Q", [](AeqEngineResults& r) { r.AeqIirQCode.pop_back(); }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        AeqEngineResults r = good;
        c.spoil(r);
        EXPECT_FALSE(CheckCorrection(r).isEmpty());
    }
}

}  // namespace
