// The sound loop: the simulated audio interface plays through the simulated amplifier's
// processing as the amplifier holds it when a stream opens, so an edit sent to the amplifier
// shows in the next measurement.
#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <cmath>
#include <complex>
#include <numbers>

#include "platform/audio/amptap.h"
#include "platform/audio/simulatedinterface.h"
#include "platform/tcplink.h"
#include "tools/ampsim/audiotap.h"
#include "tools/ampsim/factorystate.h"
#include "tools/ampsim/processing.h"
#include "tools/ampsim/simulator.h"

namespace {

using Bytes = std::vector<quint8>;
using Response = std::vector<double>;

constexpr int kChannel = 5;  // output 2
constexpr std::size_t kRecorded = 8192;
constexpr int kLatency = 64;

Bytes Frame(quint8 cmd, std::array<quint8, 8> p) {
    return {0xF0, 0x46, 0x01, cmd, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], 0xF7};
}

double GainDbAt(const Response& h, double freq) {
    std::complex<double> sum = 0;
    for (std::size_t n = 0; n < h.size(); ++n)
        sum += h[n] * std::polar(1.0, -2 * std::numbers::pi * freq * double(n) / 48000.0);
    return 20 * std::log10(std::abs(sum));
}

class SoundLoopTest : public testing::Test {
protected:
    void SetUp() override {
        AmpSim::LoadFactoryState(sim);
        ASSERT_TRUE(sim.Start());
        ASSERT_TRUE(tap.Start());
        ASSERT_EQ(link.Init(1), 0);
        ASSERT_EQ(link.Connect(0, "127.0.0.1", sim.Port(), 2000), 0);
    }
    // Sends a processing command as rackpilot does and waits for the acknowledgement.
    void Send(quint8 cmd, std::array<quint8, 8> p) {
        ASSERT_EQ(link.Send(0, Frame(cmd, p)), 0);
        Bytes ack(5);
        ASSERT_EQ(link.Receive(0, ack, 2000), 0);
    }
    // Opens a stream on the simulated interface behind the amplifier (an ideal loudspeaker, no
    // noise), plays one impulse and returns what comes back, from the moment it was played.
    Response Measure() {
        Platform::SimulatedInterfaceConfig c;
        c.ImpulseResponse = {1.0};
        c.LatencySamples = kLatency;
        c.NoiseDbfs = -300;
        c.AmpTapPort = tap.Port();
        c.AmpChannel = kChannel;
        std::vector<float> in(kRecorded + kLatency, 0.0f);
        std::atomic<std::size_t> done{0};
        bool played = false;
        auto stream =
            Platform::OpenSimulatedStream(c, [&](const float* input, float* output, std::size_t n) {
                std::fill_n(output, n, 0.0f);
                if (!played) output[0] = 1.0f;
                played = true;
                const std::size_t at = done.load();
                const std::size_t take = std::min(n, in.size() - at);
                std::copy_n(input, take, in.begin() + std::ptrdiff_t(at));
                done.store(at + take);
            });
        QString error;
        EXPECT_TRUE(stream->Start(error));
        EXPECT_TRUE(QTest::qWaitFor([&] { return done.load() == in.size(); }, 20000));
        stream->Stop();
        return Response(in.begin() + kLatency, in.end());
    }

    AmpSim::Simulator sim;
    AmpSim::AudioTap tap{sim};
    Platform::TcpLink link;
};

TEST_F(SoundLoopTest, TheTapGivesTheProcessingAsTheAmplifierHoldsItAtEachRequest) {
    const auto flat = Platform::FetchAmpResponse(tap.Port(), kChannel, 5000);
    ASSERT_TRUE(flat);
    EXPECT_EQ(*flat, AmpSim::ChannelImpulseResponse(sim.Memory(0, AmpSim::ProcessingMemorySize()),
                                                    kChannel));
    Send(0x05, {1, 1, 1});  // output 2 inverted
    const auto inverted = Platform::FetchAmpResponse(tap.Port(), kChannel, 5000);
    ASSERT_TRUE(inverted);
    EXPECT_EQ((*inverted)[0], -1.0);
    EXPECT_EQ(tap.Answered(), 2);

    // Another channel's request and a malformed one: the first answered, the second not.
    EXPECT_EQ((*Platform::FetchAmpResponse(tap.Port(), 4, 5000))[0], 1.0);
    EXPECT_FALSE(Platform::FetchAmpResponse(tap.Port(), 9, 2000));
    tap.Stop();
    EXPECT_FALSE(Platform::FetchAmpResponse(tap.Port(), kChannel, 2000));
}

// What an edit of output 2 does to the next measurement of it.
TEST_F(SoundLoopTest, AnEditShowsInTheNextMeasurement) {
    const Response before = Measure();
    ASSERT_NEAR(before[0], 1.0, 1e-6);

    struct Case {
        const char* what;
        std::vector<std::pair<quint8, std::array<quint8, 8>>> frames;
        std::function<void(const Response&)> expect;
    };
    const Case cases[] = {
        {"a +6 dB bell at 1 kHz in an active PEQ",
         {{0x09, {1, 1, 12, 0, 0x03, 0xE8, 16, 42}}, {0x08, {1, 1, 0}}},
         [&](const Response& h) {
             EXPECT_NEAR(GainDbAt(h, 1000) - GainDbAt(before, 1000), 6.0, 0.05);
             EXPECT_NEAR(GainDbAt(h, 100) - GainDbAt(before, 100), 0.0, 0.1);
         }},
        {"the PEQ bypassed again",
         {{0x08, {1, 1, 1}}},
         [&](const Response& h) { EXPECT_NEAR(GainDbAt(h, 1000), 0.0, 1e-4); }},
        {"polarity inverted",
         {{0x05, {1, 1, 1}}},
         [&](const Response& h) { EXPECT_NEAR(h[0], -1.0, 1e-6); }},
        {"muted",
         {{0x03, {1, 1, 1}}},
         [&](const Response& h) {
             for (double v : h) ASSERT_EQ(v, 0.0);
         }},
        {"unmuted with 2 ms and 5 samples of delay",
         {{0x03, {1, 1, 0}}, {0x06, {1, 1, 0, 2, 5}}},
         [&](const Response& h) {
             EXPECT_NEAR(h[101], -1.0, 1e-6);  // still inverted
             EXPECT_NEAR(h[0], 0.0, 1e-9);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [cmd, p] : c.frames) Send(cmd, p);
        c.expect(Measure());
    }
}

}  // namespace
