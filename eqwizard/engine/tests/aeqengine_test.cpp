#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/engine/aeqresponse.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

using namespace Platform;

namespace {
// A decaying resonance 10 ms into a 0.5 s capture.
std::vector<double> Capture() {
    std::vector<double> x(24000, 0.0);
    for (std::size_t i = 0; i < 2000; ++i)
        x[480 + i] = std::exp(-double(i) / 60) * std::cos(double(i) * 0.3);
    return x;
}

struct Recorder {
    explicit Recorder(AeqEngine& e) {
        QObject::connect(&e, &AeqEngine::StartProcessing, [this] { events << "start"; });
        QObject::connect(&e, &AeqEngine::DataAvailable, [this] { events << "data"; });
        QObject::connect(&e, &AeqEngine::EndProcessing, [this] { events << "end"; });
    }
    bool WaitEnd(int ends = 1) {
        return QTest::qWaitFor([&] { return events.count("end") >= ends; }, 20000);
    }
    QStringList events;
};

class AeqEngineTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(engine.IrToResponse(Capture(), freq, magn, phase, 48000), kAeqOk);
    }
    AeqEngine engine;
    std::vector<double> freq, magn, phase;
};
}  // namespace

// Setters return before any event; the events come later, once each, in order.
TEST_F(AeqEngineTest, EventsArriveInOrderAfterTheSetterReturned) {
    Recorder rec(engine);
    ASSERT_EQ(engine.SetIrResponse(freq, magn, phase), kAeqOk);
    EXPECT_TRUE(rec.events.isEmpty());
    EXPECT_TRUE(engine.Busy());
    ASSERT_TRUE(rec.WaitEnd());
    EXPECT_EQ(rec.events, (QStringList{"start", "data", "end"}));
    EXPECT_FALSE(engine.Busy());
    const AeqEngineResults& r = engine.Results();
    EXPECT_TRUE(r.IrReady && r.IrCReady && r.IrCSReady && r.TargetReady && r.AeqReady);
    EXPECT_EQ(r.AeqFirTaps.size(), 512u);
    EXPECT_EQ(r.IrPeakIndex, 0);
    // t = 0 lies on the main peak of the rebuilt response.
    const auto peak = std::max_element(r.IrAmpLin.begin(), r.IrAmpLin.end());
    EXPECT_NEAR(r.IrTime[std::size_t(peak - r.IrAmpLin.begin())], 0.0, 1e-12);
}

// Requests made while one is pending supersede it: one result, from the last request.
TEST_F(AeqEngineTest, NewerRequestsSupersedeOlderOnes) {
    Recorder rec(engine);
    engine.SetIrResponse(freq, magn, phase);
    FirParam fir;
    for (int taps : {256, 1024, 2048, 384}) {
        fir.Taps = taps;
        engine.SetFir(fir);
    }
    ASSERT_TRUE(rec.WaitEnd());
    QCoreApplication::processEvents();
    EXPECT_EQ(rec.events, (QStringList{"start", "data", "end"}));
    EXPECT_EQ(engine.Results().AeqFirTaps.size(), 384u);
    EXPECT_TRUE(engine.Results().IrReady);  // the IR change of the superseded request counts
}

// Only what changed is reported ready: a post-EQ change leaves the measured families alone.
TEST_F(AeqEngineTest, ReadyFlagsFollowWhatChanged) {
    Recorder rec(engine);
    engine.SetIrResponse(freq, magn, phase);
    ASSERT_TRUE(rec.WaitEnd());
    PostEqParam post;
    engine.SetPostEqParams(post);
    ASSERT_TRUE(rec.WaitEnd(2));
    const AeqEngineResults& r = engine.Results();
    EXPECT_FALSE(r.IrReady || r.IrCReady || r.IrCSReady || r.TargetReady);
    EXPECT_TRUE(r.PostEqReady && r.TargetPostEqReady && r.AeqReady);
}

// A setter called from the DataAvailable handler keeps the engine busy until its result.
TEST_F(AeqEngineTest, RequestFromTheDataHandlerKeepsTheEngineBusy) {
    Recorder rec(engine);
    bool again = true;
    QObject::connect(&engine, &AeqEngine::DataAvailable, [&] {
        if (!again) return;
        again = false;
        engine.SetMaxBoostDb(3);
    });
    engine.SetIrResponse(freq, magn, phase);
    ASSERT_TRUE(rec.WaitEnd());
    EXPECT_EQ(rec.events, (QStringList{"start", "data", "data", "end"}));
}

// Bad responses and samples are refused at once with a reason; nothing starts and the
// previous response stays in use.
TEST_F(AeqEngineTest, BadInputIsRefused) {
    Recorder rec(engine);
    engine.SetIrResponse(freq, magn, phase);
    ASSERT_TRUE(rec.WaitEnd());
    const std::vector<double> cutTime = engine.Results().IrCTime;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<double> f, m, p;
    };
    std::vector<double> withNan = magn;
    withNan[10] = nan;
    const std::vector<double> huge(Aeq::kMaxResponsePoints + 1, 0.0);
    std::vector<Case> cases{{"NaN", freq, withNan, phase}, {"empty", {}, {}, {}}, {"huge", huge, huge, huge}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine.SetIrResponse(c.f, c.m, c.p), kAeqRefused);
        EXPECT_FALSE(engine.LastError().isEmpty());
        EXPECT_FALSE(engine.Busy());
    }
    std::vector<double> f, m, p;
    EXPECT_EQ(engine.IrToResponse({0.0, nan, 1.0}, f, m, p, 48000), kAeqRefused);
    EXPECT_EQ(engine.IrToResponse({}, f, m, p, 48000), kAeqRefused);
    EXPECT_EQ(engine.IrToResponse(std::vector<double>(Aeq::kMaxIrSamples + 1, 0.1), f, m, p, 48000), kAeqRefused);
    EXPECT_EQ(engine.IrToResponse(Capture(), f, m, p, 44100), kAeqRefused);
    EXPECT_TRUE(f.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(rec.events.size(), 3);
    FirParam fir;
    engine.SetFir(fir);
    ASSERT_TRUE(rec.WaitEnd(2));
    EXPECT_EQ(engine.Results().IrCTime, cutTime);
}

// A verification of the design's own measurement reproduces the design's cut response.
TEST_F(AeqEngineTest, VerificationMatchesTheDesignOfTheSameMeasurement) {
    Recorder rec(engine);
    SmoothParam magnSmooth;
    magnSmooth.SetBandOctave({1.0 / 3});
    engine.SetSmoothMagn(magnSmooth);
    engine.SetIrResponse(freq, magn, phase);
    ASSERT_TRUE(rec.WaitEnd());
    IrCutParam cut = engine.CutWindowResult();
    SmoothParam phaseSmooth;
    std::vector<std::vector<double>> out(12, std::vector<double>(1, 0.0));
    ASSERT_EQ(engine.ComputeVerification(Capture(), 0, cut, magnSmooth, phaseSmooth, out[0], out[1], out[2],
                                         out[3], out[4], out[5], out[6], out[7], out[8], out[9], out[10],
                                         out[11], 48000),
              kAeqOk);
    const AeqEngineResults& r = engine.Results();
    ASSERT_EQ(out[0].size(), r.IrCAmpLin.size());
    for (std::size_t i = 0; i < out[0].size(); ++i) ASSERT_NEAR(out[0][i], r.IrCAmpLin[i], 1e-9);
    EXPECT_EQ(out[2], r.IrCFreqLin);
    for (std::size_t k = 1; k < out[4].size(); k += 101) {
        ASSERT_NEAR(out[4][k], r.IrCMagn[k], 1e-6);
        ASSERT_NEAR(out[8][k], r.IrCSMagn[k], 1e-6);
    }
    EXPECT_EQ(engine.ComputeVerification({}, 0, cut, magnSmooth, phaseSmooth, out[0], out[1], out[2], out[3],
                                         out[4], out[5], out[6], out[7], out[8], out[9], out[10], out[11], 48000),
              kAeqRefused);
    EXPECT_TRUE(out[0].empty());
}

// Destroying the engine while it computes neither blocks on a result nor delivers one.
TEST_F(AeqEngineTest, DestroyedWhileComputing) {
    auto other = std::make_unique<AeqEngine>();
    Recorder rec(*other);
    other->SetIrResponse(freq, magn, phase);
    other.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(rec.events.isEmpty() || rec.events == QStringList{"start"});
}

// A run of correction changes arriving faster than the engine computes (a drag): each
// computation that takes the measured stages as they are runs to its end and is delivered while
// newer ones wait, so results keep coming during the run; the run's last request ends it.
TEST_F(AeqEngineTest, QuickChangesInARowDeliverResultsAsTheyGo) {
    Recorder rec(engine);
    engine.SetIrResponse(freq, magn, phase);
    ASSERT_TRUE(rec.WaitEnd());
    rec.events.clear();
    // The engine ends a run in the same call that delivers the run's last result: a result no
    // end follows came while a newer request waited.
    const auto resultDuringRun = [&] {
        for (qsizetype i = 0; i < rec.events.size(); ++i)
            if (rec.events[i] == "data" &&
                (i + 1 == rec.events.size() || rec.events[i + 1] != "end"))
                return true;
        return false;
    };
    bool louder = false;
    // A new request every millisecond until a result arrives while the run still goes on. On a
    // loaded machine a computation may end before the next request: that run ends, and the
    // next request starts another.
    QDeadlineTimer deadline(60000);
    while (!resultDuringRun() && !deadline.hasExpired()) {
        louder = !louder;
        engine.SetMaxBoostDb(louder ? 6 : 5);
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(resultDuringRun()) << rec.events.join(' ').toStdString();
    const int ends = int(rec.events.count("end"));
    engine.SetMaxBoostDb(3);
    ASSERT_TRUE(rec.WaitEnd(ends + 1));
    EXPECT_FALSE(engine.Busy());
    // The last request's result is the one left.
    EXPECT_EQ(engine.Inputs().maxBoostDb, 3);
    EXPECT_EQ(engine.Results().AeqFirTaps, ComputeAeq(engine.Inputs(), DirtyAll).AeqFirTaps);
}
