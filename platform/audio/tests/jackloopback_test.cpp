// Full-duplex audio through a real JACK server: the dummy backend needs no sound card. Each
// test starts its own server under a unique name and stops it on every path.
#include <gtest/gtest.h>
#include <jack/jack.h>

#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "platform/audio/audiodevicelist.h"
#include "platform/audio/sweepmath.h"
#include "platform/audio/sweepmeasurer.h"
#include "platform/audio/wavfile.h"
#include "platform/testsupport/jackserver.h"

using namespace Platform;

namespace {

constexpr int kPeriod = 1024;  // long: fewer drop-outs without real-time scheduling

class JackLoopbackTest : public testing::Test {
protected:
    void SetUp() override {
        QString why;
        if (!m_jack.Start("rackline-test", kPeriod, why))
            GTEST_SKIP() << why.toStdString() << "; JACK test not run";
        ASSERT_TRUE(m_dir.isValid());
        QString error;
        ASSERT_TRUE(WriteSweepFiles(m_dir.path(), 0.5, error)) << error.toStdString();
        m_list = std::make_unique<AudioDeviceList>();  // PortAudio sees the server from here on
    }

    void TearDown() override {
        m_list.reset();
        m_jack.Stop();
    }

    qint32 JackDriver() const {
        const QStringList names = m_list->GetDriverNames();
        for (qint32 i = 0; i < names.size(); ++i)
            if (names[i] == QStringLiteral("JACK: system")) return i;
        return -1;
    }

    TestSupport::JackTestServer m_jack;
    QTemporaryDir m_dir;
    std::unique_ptr<AudioDeviceList> m_list;
};

}  // namespace

TEST_F(JackLoopbackTest, JackDeviceIsListedWithItsChannelsBesideTheSimulation) {
    const QStringList names = m_list->GetDriverNames();
    EXPECT_EQ(names.last(), AudioDeviceList::SimulatedDriverName());
    const qint32 jack = JackDriver();
    ASSERT_GE(jack, 0) << names.join(", ").toStdString();
    EXPECT_EQ(m_list->GetInputCount(jack), 2);  // the dummy backend's two capture ports
    EXPECT_EQ(m_list->GetOutputCount(jack), 2);
    EXPECT_EQ(m_list->GetInputNames(jack), (QStringList{"Input 1", "Input 2"}));
    EXPECT_TRUE(m_list->OpenDriver(jack));
}

TEST_F(JackLoopbackTest, LoopbackImpulseArrivesAfterOnePeriod) {
    const qint32 jack = JackDriver();
    ASSERT_GE(jack, 0);
    SweepMeasurer m(*m_list);
    // A loaded machine can make the server drop audio: that measurement is refused, and it is
    // measured again.
    for (int attempt = 0; attempt < 5; ++attempt) {
    qint32 rate = 48000;
    ASSERT_EQ(m.StartSweepMeasure(jack, 0, 0, rate, 100, SweepFilePath(m_dir.path()),
                                  InverseSweepFilePath(m_dir.path())),
              QString());
    // The measurement's ports exist once its stream is open; the sweep starts after a
    // silent preroll, time enough to wire its output to its input.
    QByteArray out, in;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            out = m_jack.FindPort(".*", JackPortIsOutput);
            in = m_jack.FindPort(".*", JackPortIsInput);
            return !out.isEmpty() && !in.isEmpty();
        },
        5000));
    ASSERT_EQ(jack_connect(m_jack.Client(), out.constData(), in.constData()), 0)
        << out.toStdString() << " -> " << in.toStdString();

    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m.State() == SweepMeasurer::kReady || m.State() == SweepMeasurer::kFailed; },
        20000));
    if (m.State() == SweepMeasurer::kReady || !m.ErrorText().contains("dropped audio")) break;
    }
    ASSERT_EQ(m.State(), SweepMeasurer::kReady) << m.ErrorText().toStdString();
    const std::vector<double> ir = m.ImpulseResponse();
    ASSERT_EQ(ir.size(), 4800u);
    const std::size_t peak = FindPeak(ir);
    EXPECT_EQ(peak, std::size_t(jack_get_buffer_size(m_jack.Client())));
    // A wire: the same band-limited unit impulse as the sweep through its own inverse.
    std::vector<double> sweep, inverse;
    QString error;
    ASSERT_TRUE(ReadWav48k(SweepFilePath(m_dir.path()), 1 << 20, sweep, error));
    ASSERT_TRUE(ReadWav48k(InverseSweepFilePath(m_dir.path()), 1 << 20, inverse, error));
    const std::vector<double> reference = Convolve(sweep, inverse);
    EXPECT_NEAR(ir[peak], reference[FindPeak(reference)], 0.01);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_list->OpenStreamCount() == 0; }, 2000));
}
