// Full-duplex audio through a real JACK server: the dummy backend needs no sound card. Each
// test starts its own server under a unique name and stops it on every path.
#include <gtest/gtest.h>
#include <jack/jack.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "platform/audio/asiodevicelist.h"
#include "platform/audio/sweepmath.h"
#include "platform/audio/sweepmeasurer.h"
#include "platform/audio/wavfile.h"

using namespace Platform;

namespace {

constexpr int kPeriod = 1024;  // long: fewer drop-outs without real-time scheduling

class JackLoopbackTest : public testing::Test {
protected:
    void SetUp() override {
        const QString jackd = QStandardPaths::findExecutable(QStringLiteral("jackd"));
        if (jackd.isEmpty()) GTEST_SKIP() << "jackd is not installed; JACK test not run";
        m_name = QStringLiteral("rackline-test-%1-%2")
                     .arg(QCoreApplication::applicationPid())
                     .arg(QRandomGenerator::global()->generate());
        qputenv("JACK_DEFAULT_SERVER", m_name.toUtf8());
        qputenv("JACK_NO_AUDIO_RESERVATION", "1");
        m_server.setProgram(jackd);
        m_server.setArguments({"-n", m_name, "--no-realtime", "-d", "dummy", "-r", "48000", "-p",
                               QString::number(kPeriod)});
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start();
        const bool ready = QTest::qWaitFor(
            [&] {
                if (m_server.state() == QProcess::NotRunning) return true;
                m_client = jack_client_open("rackline-test", JackNoStartServer, nullptr);
                return m_client != nullptr;
            },
            10000);
        if (!ready || !m_client)
            GTEST_SKIP() << "jackd could not start, JACK test not run: "
                         << m_server.readAll().toStdString();
        ASSERT_TRUE(m_dir.isValid());
        QString error;
        ASSERT_TRUE(WriteSweepFiles(m_dir.path(), 0.5, error)) << error.toStdString();
        m_list = std::make_unique<AsioDeviceList>();  // PortAudio sees the server from here on
    }

    void TearDown() override {
        m_list.reset();
        if (m_client) jack_client_close(m_client);
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000)) {
                m_server.kill();
                m_server.waitForFinished(5000);
            }
        }
    }

    qint32 JackDriver() const {
        const QStringList names = m_list->GetDriverNames();
        for (qint32 i = 0; i < names.size(); ++i)
            if (names[i] == QStringLiteral("JACK: system")) return i;
        return -1;
    }

    // The first port of the given direction that belongs to neither the server nor this test.
    QByteArray FindPort(const char* pattern, unsigned long flags) const {
        const char** ports = jack_get_ports(m_client, pattern, nullptr, flags);
        QByteArray found;
        for (int i = 0; ports && ports[i]; ++i) {
            const QByteArray name(ports[i]);
            if (!name.startsWith("system:") && !name.startsWith("rackline-test:")) {
                found = name;
                break;
            }
        }
        if (ports) jack_free(ports);
        return found;
    }

    QString m_name;
    QProcess m_server;
    jack_client_t* m_client = nullptr;
    QTemporaryDir m_dir;
    std::unique_ptr<AsioDeviceList> m_list;
};

}  // namespace

TEST_F(JackLoopbackTest, JackDeviceIsListedWithItsChannelsBesideTheSimulation) {
    const QStringList names = m_list->GetDriverNames();
    EXPECT_EQ(names.last(), AsioDeviceList::SimulatedDriverName());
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
            out = FindPort(".*", JackPortIsOutput);
            in = FindPort(".*", JackPortIsInput);
            return !out.isEmpty() && !in.isEmpty();
        },
        5000));
    ASSERT_EQ(jack_connect(m_client, out.constData(), in.constData()), 0)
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
    EXPECT_EQ(peak, std::size_t(jack_get_buffer_size(m_client)));
    // A wire: the same band-limited unit impulse as the sweep through its own inverse.
    std::vector<double> sweep, inverse;
    QString error;
    ASSERT_TRUE(ReadWav48k(SweepFilePath(m_dir.path()), 1 << 20, sweep, error));
    ASSERT_TRUE(ReadWav48k(InverseSweepFilePath(m_dir.path()), 1 << 20, inverse, error));
    const std::vector<double> reference = Convolve(sweep, inverse);
    EXPECT_NEAR(ir[peak], reference[FindPeak(reference)], 0.01);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_list->OpenStreamCount() == 0; }, 2000));
}
