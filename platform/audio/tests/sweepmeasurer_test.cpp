/*
 * Runs SweepMeasurer from start to result against the simulated audio interface, so no hardware is
 * needed. The tests start a measurement or a microphone test and then poll through the Qt event
 * loop, because progress made on the audio threads shows only once queued events are delivered.
 * They cover a correct result, faulty input signals, refused starts, a time-out, and stopping,
 * replacing or destroying a run.
 */
#include "platform/audio/sweepmeasurer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/audio/audiodevicelist.h"
#include "platform/audio/sweepmath.h"
#include "platform/audio/wavfile.h"
#include "platform/fft.h"

using namespace Platform;

namespace {

// Both the sweep files and PlayedThrough use this length, so the computed input signal matches
// what the simulation plays.
constexpr double kSweepSeconds = 0.5;

// Gives each test its own folder with fresh sweep files, a device list and a measurer. sawPlaying
// and maxPeak gather what Observe has seen and are not reset between runs inside one test.
class SweepMeasurerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QString error;
        ASSERT_TRUE(WriteSweepFiles(dir.path(), kSweepSeconds, error)) << error.toStdString();
        // The simulated interface is the last entry of the driver list, so its index is the driver
        // count less one.
        sim = qint32(list.GetDriverNames().size() - 1);
    }

    // The default noise of -300 dBFS is an amplitude of 1e-15, far below what the tolerances here
    // can notice, so noise matters only when a test passes its own level.
    void Simulate(std::vector<double> ir, double noiseDbfs = -300.0, int latency = 480) {
        SimulatedInterfaceConfig c = DefaultSimulation();
        c.ImpulseResponse = std::move(ir);
        c.NoiseDbfs = noiseDbfs;
        c.LatencySamples = latency;
        list.SetSimulation(c);
    }
    QString StartMeasure(qint32 irLengthMs = 250) {
        qint32 rate = 48000;
        return m.StartSweepMeasure(sim, 0, 1, rate, irLengthMs, SweepFilePath(dir.path()),
                                   InverseSweepFilePath(dir.path()));
    }
    QString StartMicTest() {
        qint32 rate = 48000;
        return m.StartMicTest(sim, 1, 0, rate, SweepFilePath(dir.path()));
    }
    // Waits for the end of a measurement, noting what the GUI could have seen on the way.
    bool WaitForResult() {
        // Only kReady and kFailed end the wait. A run that falls back to kIdle uses up the 20
        // seconds and gives false.
        return QTest::qWaitFor(
            [&] {
                Observe();
                return m.State() == SweepMeasurer::kReady || m.State() == SweepMeasurer::kFailed;
            },
            20000);
    }
    void Observe() {
        sawPlaying = sawPlaying || m.State() == SweepMeasurer::kPlaying;
        maxPeak = std::max(maxPeak, m.PeakLevel());
    }

    QTemporaryDir dir;
    AudioDeviceList list;
    // Built from list, so it has to be declared after it; members are destroyed in reverse order,
    // which ends the measurer while the list still exists.
    SweepMeasurer m{list};
    qint32 sim = 0;
    bool sawPlaying = false;
    float maxPeak = 0.0f;
};

std::vector<double> PlayedThrough(const std::vector<double>& ir) {
    SweepParams p;
    p.Seconds = kSweepSeconds;
    return Convolve(ExpSweep(p), ir);
}

double MaxAbs(const std::vector<double>& x) {
    double v = 0.0;
    for (double s : x) v = std::max(v, std::abs(s));
    return v;
}

}  // namespace

TEST_F(SweepMeasurerTest, KnownResponseIsMeasuredAt60DbSignalToNoise) {
    // The simulation plays through a response file, as a user without hardware would set it.
    QString error;
    const QString file = dir.filePath("speaker.wav");
    ASSERT_TRUE(WriteWav48k(file, SyntheticLoudspeaker(), error));
    std::vector<double> h;
    ASSERT_TRUE(ReadWav48k(file, 1 << 16, h, error)) << error.toStdString();
    const std::vector<double> atInput = PlayedThrough(h);
    double power = 0.0;
    for (double v : atInput) power += v * v;
    // Mean power in dB relative to an amplitude of 1.0. The energy is divided by the 24000 samples
    // of the sweep, not by the longer convolved signal, and the noise is then set 60 dB under this
    // figure.
    const double signalDb = 10.0 * std::log10(power / (kSweepSeconds * kAudioSampleRate));
    constexpr int kLatency = 480;
    Simulate(h, signalDb - 60.0, kLatency);

    ASSERT_EQ(StartMeasure(), QString());
    ASSERT_TRUE(WaitForResult());
    ASSERT_EQ(m.State(), SweepMeasurer::kReady) << m.ErrorText().toStdString();
    EXPECT_TRUE(sawPlaying);
    EXPECT_EQ(m.Progress(), 100);
    EXPECT_NEAR(maxPeak, MaxAbs(atInput), 0.05 * MaxAbs(atInput));  // the input meter

    const std::vector<double> ir = m.ImpulseResponse();
    // The default of 250 ms gives 12000 samples at 48000 Hz.
    ASSERT_EQ(ir.size(), 12000u);
    // The interface's latency is not taken out of the result, so the peak lies 480 samples later
    // than in the response file.
    EXPECT_NEAR(double(FindPeak(ir)), double(kLatency + FindPeak(h)), 1.0);
    const auto measured = RealFft(ir, 16384);
    const auto truth = RealFft(h, 16384);
    double worst = 0.0, worstHz = 0.0;
    for (std::size_t k = 0; k < measured.size(); ++k) {
        const double f = double(k) * kAudioSampleRate / 16384.0;
        if (f < 50.0 || f > 18000.0) continue;
        // The latency only turns the phase of each bin, so magnitudes can be compared directly
        // although the two responses are shifted in time.
        const double d = std::abs(20.0 * std::log10(std::abs(measured[k]) / std::abs(truth[k])));
        if (d > worst) worst = d, worstHz = f;
    }
    EXPECT_LT(worst, 0.5) << "at " << worstHz << " Hz";
}

TEST_F(SweepMeasurerTest, ClippingAndSilentInputsAreReported) {
    struct Case {
        std::vector<double> ir;
        const char* says;
    };
    // A gain of 3 lifts the sweep's 0.5 peak to 1.5, beyond full scale, while an empty response
    // leaves the input silent.
    const Case kCases[] = {{{3.0}, "clipping"}, {{}, "No signal"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.says);
        Simulate(c.ir);
        ASSERT_EQ(StartMeasure(), QString());
        ASSERT_TRUE(WaitForResult());
        EXPECT_EQ(m.State(), SweepMeasurer::kFailed);
        EXPECT_TRUE(m.ErrorText().contains(c.says)) << m.ErrorText().toStdString();
        EXPECT_TRUE(m.ImpulseResponse().empty());
        // The stream may close a little after the failure is reported, so wait for it before the
        // next case starts.
        EXPECT_TRUE(QTest::qWaitFor([&] { return list.OpenStreamCount() == 0; }, 2000));
    }
}

TEST_F(SweepMeasurerTest, ACaptureWithADropoutIsRefusedAndTheSameWithoutOneIsTaken) {
    // Block 300 lies in the sweep (the preroll is 12000 samples, about 188 blocks).
    for (const std::int64_t block : {std::int64_t(300), std::int64_t(-1)}) {
        // At 64 samples a block, block 300 begins at sample 19200, which is 7200 samples into the
        // 24000-sample sweep. Block -1 never comes up, so that pass has no drop-out.
        SCOPED_TRACE(block);
        SimulatedInterfaceConfig c = DefaultSimulation();
        c.NoiseDbfs = -300.0;
        c.DropoutAtBlock = block;
        list.SetSimulation(c);
        ASSERT_EQ(StartMeasure(), QString());
        ASSERT_TRUE(WaitForResult());
        if (block < 0) {
            EXPECT_EQ(m.State(), SweepMeasurer::kReady) << m.ErrorText().toStdString();
            EXPECT_FALSE(m.ImpulseResponse().empty());
            continue;
        }
        EXPECT_EQ(m.State(), SweepMeasurer::kFailed);
        EXPECT_TRUE(m.ErrorText().contains("dropped audio during the measurement (1 drop-outs)"))
            << m.ErrorText().toStdString();
        EXPECT_TRUE(m.ImpulseResponse().empty());
    }
}

TEST_F(SweepMeasurerTest, SweepFilesThatDoNotBelongTogetherAreReported) {
    qint32 rate = 48000;
    const QString sw = SweepFilePath(dir.path());
    // The sweep is given as its own inverse. Both files can be read, so the start succeeds and the
    // mismatch comes out only as a failed state.
    ASSERT_EQ(m.StartSweepMeasure(sim, 0, 0, rate, 1000, sw, sw), QString());
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(m.State(), SweepMeasurer::kFailed);
    EXPECT_TRUE(m.ErrorText().contains("do not belong together")) << m.ErrorText().toStdString();
    EXPECT_FALSE(sawPlaying);  // found before anything played
}

TEST_F(SweepMeasurerTest, StartRefusesWithAMessageAndStartsNothing) {
    const QString sw = SweepFilePath(dir.path()), isw = InverseSweepFilePath(dir.path());
    const QString missing = dir.filePath("TS/none.wav");
    struct Case {
        qint32 driver, input, output, rate, irMs;
        QString sweep, inverse;
        const char* says;
    };
    // Each row breaks one argument and keeps the others valid. Channels count from 0 in the call
    // but from 1 in the message, so input 2 is reported as input 3 and output -1 as output 0.
    const Case kCases[] = {
        {sim, 0, 0, 44100, 1000, sw, isw, "48000"},
        {-1, 0, 0, 48000, 1000, sw, isw, "Choose an audio interface"},
        {sim + 1, 0, 0, 48000, 1000, sw, isw, "Choose an audio interface"},
        {sim, 2, 0, 48000, 1000, sw, isw, "no input 3"},
        {sim, 0, -1, 48000, 1000, sw, isw, "no output 0"},
        {sim, 0, 0, 48000, 5, sw, isw, "10 to 10000 ms"},
        {sim, 0, 0, 48000, 20000, sw, isw, "10 to 10000 ms"},
        {sim, 0, 0, 48000, 1000, missing, isw, "none.wav"},
        {sim, 0, 0, 48000, 1000, sw, missing, "none.wav"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.says);
        qint32 rate = c.rate;
        const QString r =
            m.StartSweepMeasure(c.driver, c.input, c.output, rate, c.irMs, c.sweep, c.inverse);
        EXPECT_TRUE(r.contains(c.says)) << r.toStdString();
        EXPECT_EQ(m.State(), SweepMeasurer::kIdle);
        EXPECT_EQ(list.OpenStreamCount(), 0);
    }
    qint32 rate = 48000;
    EXPECT_TRUE(m.StartMicTest(sim, 0, 0, rate, missing).contains("none.wav"));
    EXPECT_EQ(m.MicTestRunning(), 0);
}

TEST_F(SweepMeasurerTest, StopMidMeasurementStopsTheStreamAndDropsTheRun) {
    Simulate(SyntheticLoudspeaker());
    ASSERT_EQ(StartMeasure(), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.State() == SweepMeasurer::kPlaying; }, 5000));
    EXPECT_EQ(list.OpenStreamCount(), 1);
    m.Stop();
    EXPECT_EQ(m.State(), SweepMeasurer::kIdle);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.OpenStreamCount() == 0; }, 2000));
    // Events queued by the stopped run may still be waiting. Delivering them now must not bring
    // back its state, progress or result.
    QCoreApplication::processEvents();
    EXPECT_EQ(m.State(), SweepMeasurer::kIdle);
    EXPECT_EQ(m.Progress(), 0);
    EXPECT_TRUE(m.ImpulseResponse().empty());

    ASSERT_EQ(StartMeasure(), QString());  // the measurer is usable again at once
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(m.State(), SweepMeasurer::kReady) << m.ErrorText().toStdString();
}

TEST_F(SweepMeasurerTest, StartWhileRunningReplacesTheRun) {
    Simulate({0.25});
    ASSERT_EQ(StartMeasure(), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.State() == SweepMeasurer::kPlaying; }, 5000));
    ASSERT_EQ(StartMicTest(), QString());
    EXPECT_EQ(m.State(), SweepMeasurer::kIdle);
    int mostStreams = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Sampled at each poll: a maximum of 1 means the new run's stream was seen, and never
            // together with the old one.
            mostStreams = std::max(mostStreams, list.OpenStreamCount());
            return m.MicTestRunning() == 0;
        },
        10000));
    EXPECT_EQ(mostStreams, 1);
    EXPECT_TRUE(m.ErrorText().isEmpty()) << m.ErrorText().toStdString();
    EXPECT_EQ(m.State(), SweepMeasurer::kIdle);  // the replaced measurement never reports
    EXPECT_TRUE(m.ImpulseResponse().empty());
}

TEST_F(SweepMeasurerTest, DestroyingMidMeasurementStopsTheStream) {
    auto measurer = std::make_unique<SweepMeasurer>(list);
    qint32 rate = 48000;
    ASSERT_EQ(measurer->StartSweepMeasure(sim, 0, 0, rate, 1000, SweepFilePath(dir.path()),
                                          InverseSweepFilePath(dir.path())),
              QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.OpenStreamCount() == 1; }, 5000));
    measurer.reset();
    // Checked without waiting, unlike after Stop, because the destructor must have closed the
    // stream by the time it returns.
    EXPECT_EQ(list.OpenStreamCount(), 0);
}

TEST_F(SweepMeasurerTest, MicTestMetersTheInputUntilTheSweepEnds) {
    Simulate({0.25});  // the sweep's 0.5 peak arrives at 0.125, -18 dBFS
    ASSERT_EQ(StartMicTest(), QString());
    EXPECT_EQ(m.MicTestRunning(), 1);  // at once, so a first poll never sees the end
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            Observe();
            return m.MicTestRunning() == 0;
        },
        10000));
    // A margin of 0.003 around 0.125 is about 0.2 dB.
    EXPECT_NEAR(maxPeak, 0.125, 0.003);
    EXPECT_EQ(m.Progress(), 100);
    EXPECT_EQ(m.State(), SweepMeasurer::kIdle);
    EXPECT_TRUE(m.ErrorText().isEmpty());
}

TEST_F(SweepMeasurerTest, LevelsAndResultsArriveOnlyThroughTheEventLoop) {
    Simulate({0.25});
    ASSERT_EQ(StartMicTest(), QString());
    // Without the GUI loop running, the whole test plays and ends on its threads...
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    bool opened = false;
    // The count is 0 both before the stream opens and after it closes, so opened tells the two
    // apart. The loop only yields and never runs Qt events.
    while (Clock::now() < deadline && !(opened && list.OpenStreamCount() == 0)) {
        opened = opened || list.OpenStreamCount() == 1;
        std::this_thread::yield();
    }
    ASSERT_TRUE(opened);
    ASSERT_EQ(list.OpenStreamCount(), 0);
    // ...yet the measurer still shows the start, until its queued events are delivered.
    EXPECT_EQ(m.MicTestRunning(), 1);
    EXPECT_EQ(m.PeakLevel(), SweepMeasurer::kPeakFloor);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m.MicTestRunning() == 0; }, 2000));
    EXPECT_GT(m.PeakLevel(), SweepMeasurer::kPeakFloor);
}

TEST_F(SweepMeasurerTest, InterfaceThatDeliversNoAudioTimesOut) {
    SimulatedInterfaceConfig c = DefaultSimulation();
    c.DeliversAudio = false;
    list.SetSimulation(c);
    ASSERT_EQ(StartMeasure(), QString());
    // The time-out must come from the measurer within the 20 seconds that WaitForResult allows,
    // otherwise this wait fails first.
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(m.State(), SweepMeasurer::kFailed);
    EXPECT_TRUE(m.ErrorText().contains("time-out")) << m.ErrorText().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.OpenStreamCount() == 0; }, 2000));
}
