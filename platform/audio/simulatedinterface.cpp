/*
 * Simulates an audio interface whose output is played through a loudspeaker response and comes
 * back at its input, delayed and with optional noise. Opening a stream fixes the response: the
 * configured loudspeaker, convolved with the amplifier's processing when a tap port is set. A
 * thread paced by the steady clock then runs block after block: it builds the input from earlier
 * output, calls the process function, convolves what that played and stores the result in a ring
 * for later blocks. The mutex guards only the stop flag; the audio state belongs to the thread.
 */
#include "platform/audio/simulatedinterface.h"

#include <QDebug>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <condition_variable>
#include <mutex>
#include <numbers>
#include <random>
#include <thread>

#include "platform/audio/amptap.h"
#include "platform/audio/partitionedconvolver.h"
#include "platform/audio/sweepmath.h"
#include "platform/fft.h"

namespace Platform {
namespace {

// Direct-form I biquad with the usual audio-EQ cookbook designs, enough to shape the response.
struct Biquad {
    // The default coefficients pass the signal unchanged. The second row is the filter's memory,
    // so one instance serves one signal.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    // Dividing by a0 scales the filter so that Run() needs no a0 term; the memory fields keep
    // their zero defaults.
    static Biquad Make(double b0, double b1, double b2, double a0, double a1, double a2) {
        return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
    }
    static double W0(double f) { return 2.0 * std::numbers::pi * f / kAudioSampleRate; }
    static Biquad HighPass(double f, double q) {
        const double w = W0(f), c = std::cos(w), a = std::sin(w) / (2 * q);
        return Make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
    }
    static Biquad LowPass(double f, double q) {
        const double w = W0(f), c = std::cos(w), a = std::sin(w) / (2 * q);
        return Make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
    }
    static Biquad Peak(double f, double q, double db) {
        const double w = W0(f), c = std::cos(w), a = std::sin(w) / (2 * q);
        // The exponent uses 40 because the gain acts twice at the centre, once in the numerator
        // and once in the denominator. For 2 dB, g is about 1.122 and the centre gain g * g about
        // 1.259, which is 2 dB.
        const double g = std::pow(10.0, db / 40.0);
        return Make(1 + a * g, -2 * c, 1 - a * g, 1 + a / g, -2 * c, 1 - a / g);
    }
    double Run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

constexpr int kAmpTapTimeoutMs = 5000;

// The full linear convolution of a and b.
std::vector<double> Convolve(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.empty() || b.empty()) return {};
    // The transform must hold the whole result, or its tail would wrap onto the start. Lengths 3
    // and 4 give 6 samples, so n becomes 8 and the two surplus samples are cut off.
    const std::size_t length = a.size() + b.size() - 1;
    std::size_t n = 1;
    while (n < length) n *= 2;
    std::vector<std::complex<double>> fa = RealFft(a, n);
    const std::vector<std::complex<double>> fb = RealFft(b, n);
    for (std::size_t i = 0; i < fa.size(); ++i) fa[i] *= fb[i];
    std::vector<double> out = InverseRealFft(fa, n);
    out.resize(length);
    return out;
}

// The response from the output to the input: the amplifier's processing as it holds it now,
// then the loudspeaker.
std::vector<double> PlayedResponse(const SimulatedInterfaceConfig& c) {
    if (c.AmpTapPort == 0) return c.ImpulseResponse;
    const auto amp = FetchAmpResponse(c.AmpTapPort, c.AmpChannel, kAmpTapTimeoutMs);
    if (!amp) {
        qWarning(
            "simulated interface: the simulated amplifier on port %u did not answer; "
            "nothing reaches the loudspeaker",
            unsigned(c.AmpTapPort));
        // An empty response makes the convolver output silence, so the stream still opens and runs
        // but records only the noise, if there is any.
        return {};
    }
    return Convolve(*amp, c.ImpulseResponse);
}

class SimulatedStream : public DuplexStream {
public:
    // Fetching the amplifier's response here can block for up to kAmpTapTimeoutMs, and later
    // amplifier changes need a new stream. The latency is raised to at least one block, because a
    // block's input is built before its output exists. The ring holds latency plus one block.
    // Noise at -200 dBFS or below is switched off; -60 dBFS gives an RMS of 0.001.
    SimulatedStream(const SimulatedInterfaceConfig& c, DuplexProcess process)
        : m_config(c),
          m_process(std::move(process)),
          m_convolver(PlayedResponse(c), SimulatedInterfaceConfig::kBlockFrames),
          m_latency(std::max(c.LatencySamples, SimulatedInterfaceConfig::kBlockFrames)),
          m_returned(std::size_t(m_latency) + SimulatedInterfaceConfig::kBlockFrames, 0.0),
          m_noiseRms(c.NoiseDbfs <= -200.0 ? 0.0 : std::pow(10.0, c.NoiseDbfs / 20.0)),
          m_rng(c.NoiseSeed) {}
    ~SimulatedStream() override { Stop(); }

    bool Start(QString&) override {
        // A joinable thread means that the stream already runs; a second thread would share the
        // audio state without a lock.
        if (m_thread.joinable()) return true;
        m_stop = false;
        m_thread = std::thread([this] { Run(); });
        return true;
    }

    void Stop() override {
        {
            // Setting the flag under the mutex keeps the thread from missing the wake-up between
            // testing the flag and going to sleep.
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        // The join makes sure that no callback runs after the return, so Stop() must not be called
        // from the process function, where the thread would join itself.
        if (m_thread.joinable()) m_thread.join();
    }

    std::uint64_t Dropouts() const override { return m_dropouts.load(); }

private:
    static constexpr std::size_t kBlock = SimulatedInterfaceConfig::kBlockFrames;

    // Paces the blocks by the steady clock: each wake-up runs every block that is due.
    void Run() {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        const auto blockTime = std::chrono::duration<double>(double(kBlock) / kAudioSampleRate);
        std::uint64_t done = 0;
        std::unique_lock lock(m_mutex);
        // This mode imitates an interface that starts but delivers nothing: the process function
        // is not called, and the thread sleeps until Stop().
        if (!m_config.DeliversAudio) return m_wake.wait(lock, [this] { return m_stop; });
        while (!m_stop) {
            // The count of whole block times since the start, so a late wake-up is made good: if 3
            // blocks are due and 1 is done, 2 run at once and the timing does not drift.
            const auto due = std::uint64_t((Clock::now() - start) / blockTime);
            while (done < due && !m_stop) {
                // The lock is released during the block so that Stop() can set the flag meanwhile;
                // the loop sees it before the next block.
                lock.unlock();
                ProcessBlock();
                lock.lock();
                ++done;
            }
            const auto next =
                start + std::chrono::duration_cast<Clock::duration>((done + 1) * blockTime);
            m_wake.wait_until(lock, next, [this] { return m_stop; });
        }
    }

    // The input block is what the output played m_latency samples earlier, through the
    // response; m_returned holds the convolved output, indexed by absolute sample time.
    void ProcessBlock() {
        const std::size_t ring = m_returned.size();
        // Only the block with this index is lost, and a negative index loses none. Its input
        // becomes silence and one drop-out is counted, but the output is still convolved and
        // stored, so later blocks are unaffected.
        const bool lost = m_config.DropoutAtBlock >= 0 &&
                          m_time == std::uint64_t(m_config.DropoutAtBlock) * kBlock;
        for (std::size_t i = 0; i < kBlock; ++i) {
            const std::uint64_t t = m_time + i;
            // With a latency of 4800 samples, sample 5000 hears what was played at sample 200;
            // before sample 4800 there is silence.
            double v = t >= std::uint64_t(m_latency) ? m_returned[(t - m_latency) % ring] : 0.0;
            if (m_noiseRms > 0.0) v += m_noiseRms * m_gauss(m_rng);
            m_in[i] = lost ? 0.0f : float(v);
        }
        if (lost) m_dropouts.fetch_add(1);
        m_process(m_in.data(), m_out.data(), kBlock);
        std::copy(m_out.begin(), m_out.end(), m_played.begin());
        m_convolver.Process(m_played, m_conv);
        // Writing follows reading. The ring is one block longer than the latency, so these slots
        // hold samples that have already been read.
        for (std::size_t i = 0; i < kBlock; ++i) m_returned[(m_time + i) % ring] = m_conv[i];
        m_time += kBlock;
    }

    SimulatedInterfaceConfig m_config;
    DuplexProcess m_process;
    PartitionedConvolver m_convolver;
    int m_latency;
    std::vector<double> m_returned;
    double m_noiseRms;
    std::mt19937 m_rng;
    std::normal_distribution<double> m_gauss;
    std::uint64_t m_time = 0;
    std::atomic<std::uint64_t> m_dropouts{0};
    std::array<float, kBlock> m_in{}, m_out{};
    std::array<double, kBlock> m_played{}, m_conv{};

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
};

}  // namespace

// Sends a single impulse through the three filters and records the output, scaled by 0.4, as the
// direct sound. The reflection is added from the untouched direct copy; reading from ir instead
// would create echoes of the echo every 144 samples.
std::vector<double> SyntheticLoudspeaker() {
    constexpr std::size_t kLength = 8192;
    constexpr std::size_t kReflection = 144;  // 3 ms
    Biquad hp = Biquad::HighPass(60.0, 0.707);
    Biquad mid = Biquad::Peak(2000.0, 1.0, 2.0);
    Biquad lp = Biquad::LowPass(18000.0, 0.707);
    std::vector<double> direct(kLength);
    for (std::size_t i = 0; i < kLength; ++i)
        direct[i] = 0.4 * lp.Run(mid.Run(hp.Run(i == 0 ? 1.0 : 0.0)));
    std::vector<double> ir = direct;
    for (std::size_t i = kReflection; i < kLength; ++i) ir[i] += 0.2 * direct[i - kReflection];
    return ir;
}

SimulatedInterfaceConfig DefaultSimulation() {
    SimulatedInterfaceConfig c;
    c.ImpulseResponse = SyntheticLoudspeaker();
    // With no port in the environment this is 0, and PlayedResponse() then uses the loudspeaker
    // alone.
    c.AmpTapPort = AmpTapPortFromEnvironment();
    return c;
}

std::unique_ptr<DuplexStream> OpenSimulatedStream(const SimulatedInterfaceConfig& config,
                                                  DuplexProcess process) {
    return std::make_unique<SimulatedStream>(config, std::move(process));
}

}  // namespace Platform
