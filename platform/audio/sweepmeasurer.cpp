#include "platform/audio/sweepmeasurer.h"

#include <QMetaObject>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <span>

#include "platform/audio/audiodevicelist.h"
#include "platform/audio/sweepmath.h"
#include "platform/audio/wavfile.h"

namespace Platform {

// One measurement or test, shared by the GUI side, the worker thread and the stream callback.
struct SweepRun {
    bool MicTest = false;
    qint32 Driver = 0, Input = 0, Output = 0;
    std::vector<double> Sweep, Inverse;
    std::size_t IrLength = 0;
    std::vector<float> Play;    // preroll, sweep, then silence while the tail is recorded
    std::vector<float> Record;  // as long as Play; written only by the callback

    std::atomic<std::size_t> Position{0};  // samples played and recorded
    std::atomic<float> Peak{0.0f};         // input peak since the worker last took it

    std::mutex Mutex;
    std::condition_variable Wake;
    bool StopRequested = false;  // guarded by Mutex
    std::atomic<bool> Finished{false};
    // Stopped runs whose streams may still be closing; an interface opens only once they are.
    std::vector<std::shared_ptr<SweepRun>> Predecessors;

    // Stream callback: plays, records and tracks the peak; no locks, no allocation.
    void Process(const float* in, float* out, std::size_t frames) {
        std::size_t p = Position.load(std::memory_order_relaxed);
        float peak = 0.0f;
        for (std::size_t i = 0; i < frames; ++i) {
            if (p < Play.size()) {
                out[i] = Play[p];
                Record[p] = in[i];
                peak = std::max(peak, std::fabs(in[i]));
                ++p;
            } else {
                out[i] = 0.0f;
            }
        }
        Position.store(p, std::memory_order_release);
        float old = Peak.load(std::memory_order_relaxed);
        while (peak > old && !Peak.compare_exchange_weak(old, peak)) {
        }
    }

    // Waits up to `d`; true when a stop was requested.
    template <typename D>
    bool WaitForStop(D d) {
        std::unique_lock lock(Mutex);
        return Wake.wait_for(lock, d, [this] { return StopRequested; });
    }
};

namespace {

constexpr std::size_t kMaxSweepFrames = 20 * std::size_t(kAudioSampleRate);
constexpr std::size_t kMaxInverseFrames = std::size_t(1) << 22;  // a 20 s sweep needs 2^21
constexpr auto kTick = std::chrono::milliseconds(50);
constexpr int kPeakTicks = 3;  // PeakLevel covers 150 ms
constexpr auto kStallTimeout = std::chrono::seconds(3);
constexpr float kClipLevel = 0.999f;        // a sample this loud counts as clipped
constexpr double kNoSignalLevel = 3.16e-4;  // -70 dBFS
constexpr double kMinImpulseShare = 0.1;    // of the energy of sweep * inverse in its peak
constexpr double kMinSweepOverNoise = 2.0;  // RMS while the sweep plays over RMS before it (6 dB)

double Rms(std::span<const float> x) {
    double sum = 0.0;
    for (float v : x) sum += double(v) * v;
    return x.empty() ? 0.0 : std::sqrt(sum / double(x.size()));
}

// Checks the recording (the preroll's silence, then sweepLength samples of the sweep and the
// tail); an empty text when it can be used.
QString CheckRecording(const std::vector<float>& record, std::size_t sweepLength) {
    double peak = 0.0;
    std::size_t clipped = 0;
    for (float x : record) {
        if (!std::isfinite(x))
            return QStringLiteral("The audio interface delivered invalid samples.");
        const double a = std::fabs(x);
        if (a >= kClipLevel) ++clipped;
        peak = std::max(peak, a);
    }
    if (clipped > 0)
        return QStringLiteral(
                   "The input is clipping (%1 samples at full scale): turn the input "
                   "gain down and measure again.")
            .arg(clipped);
    if (peak < kNoSignalLevel)
        return QStringLiteral(
            "No signal at the input (below -70 dBFS): check the microphone, "
            "the chosen channels and the connections.");
    // An input that hears only its own noise (a microphone unplugged, a wrong channel) is as
    // loud while the sweep plays as before it; its deconvolution would look like a response.
    // The second half of the preroll is the noise: the interface may still settle before it.
    const std::span<const float> all(record);
    const std::size_t start = std::min<std::size_t>(SweepMeasurer::kPrerollSamples, all.size());
    const double noise = Rms(all.subspan(start / 2, start - start / 2));
    const double sweep = Rms(all.subspan(start, std::min(sweepLength, all.size() - start)));
    if (sweep < kMinSweepOverNoise * noise)
        return QStringLiteral(
                   "No measurement signal at the input: it is only %1 dB louder while the sweep "
                   "plays than before. Check the microphone, the chosen channels and the "
                   "connections, or raise the level, then measure again.")
            .arg(sweep > 0.0 ? 20.0 * std::log10(sweep / noise) : -99.0, 0, 'f', 1);
    return {};
}

// The sweep through its inverse must give one clear impulse, or every result would be wrong
// without a sign; its peak marks time zero of the impulse response. A silent file gives none.
bool ReferencePeak(const std::vector<double>& sweep, const std::vector<double>& inverse,
                   std::size_t& peak) {
    const std::vector<double> reference = Convolve(sweep, inverse);
    peak = FindPeak(reference);
    double energy = 0.0;
    for (double v : reference) energy += v * v;
    return !reference.empty() && energy > 0.0 &&
           reference[peak] * reference[peak] >= kMinImpulseShare * energy;
}

}  // namespace

SweepMeasurer::SweepMeasurer(AudioDeviceList& devices, QObject* parent)
    : QObject(parent), m_devices(devices) {}

SweepMeasurer::~SweepMeasurer() {
    Stop();
    for (auto& [thread, run] : m_retired) thread.join();
}

QString SweepMeasurer::StartSweepMeasure(qint32 driver, qint32 input, qint32 output,
                                         qint32& sampleRate, qint32 irLengthMs,
                                         const QString& sweepPath,
                                         const QString& inverseSweepPath) {
    return Start(false, driver, input, output, sampleRate, irLengthMs, sweepPath, inverseSweepPath);
}

QString SweepMeasurer::StartMicTest(qint32 driver, qint32 input, qint32 output, qint32& sampleRate,
                                    const QString& sweepPath) {
    return Start(true, driver, input, output, sampleRate, 0, sweepPath, {});
}

QString SweepMeasurer::Start(bool micTest, qint32 driver, qint32 input, qint32 output,
                             qint32 sampleRate, qint32 irLengthMs, const QString& sweepPath,
                             const QString& inverseSweepPath) {
    Stop();
    Retire();
    if (sampleRate != kAudioSampleRate)
        return QStringLiteral("Only a sample rate of 48000 Hz is supported.");
    const QStringList drivers = m_devices.GetDriverNames();
    if (driver < 0 || driver >= drivers.size())
        return QStringLiteral("Choose an audio interface first.");
    if (input < 0 || input >= m_devices.GetInputCount(driver))
        return QStringLiteral("The audio interface %1 has no input %2.")
            .arg(drivers[driver])
            .arg(input + 1);
    if (output < 0 || output >= m_devices.GetOutputCount(driver))
        return QStringLiteral("The audio interface %1 has no output %2.")
            .arg(drivers[driver])
            .arg(output + 1);
    if (!micTest && (irLengthMs < 10 || irLengthMs > 10000))
        return QStringLiteral("The impulse response length must be 10 to 10000 ms.");

    auto run = std::make_shared<SweepRun>();
    run->MicTest = micTest;
    run->Driver = driver;
    run->Input = input;
    run->Output = output;
    QString error;
    if (!ReadWav48k(sweepPath, kMaxSweepFrames, run->Sweep, error)) return error;
    // A silent sweep would play nothing and be reported as a microphone that hears nothing.
    if (std::all_of(run->Sweep.begin(), run->Sweep.end(), [](double v) { return v == 0.0; }))
        return QStringLiteral("The file %1 holds no sound: there is no sweep to play.")
            .arg(sweepPath);
    if (!micTest && !ReadWav48k(inverseSweepPath, kMaxInverseFrames, run->Inverse, error))
        return error;
    run->IrLength = micTest ? 0 : std::size_t(irLengthMs) * (kAudioSampleRate / 1000);
    run->Play.assign(kPrerollSamples + run->Sweep.size() + run->IrLength, 0.0f);
    std::transform(run->Sweep.begin(), run->Sweep.end(), run->Play.begin() + kPrerollSamples,
                   [](double v) { return float(v); });
    run->Record.assign(run->Play.size(), 0.0f);
    for (const auto& retired : m_retired) run->Predecessors.push_back(retired.second);

    const quint64 id = ++m_runId;
    m_run = run;
    m_micTestRunning = micTest ? 1 : 0;
    m_worker = std::thread([this, run, id] { Run(run, id); });
    return {};
}

void SweepMeasurer::Stop() {
    ++m_runId;  // whatever the old run still posts is dropped
    if (m_run) {
        {
            std::lock_guard lock(m_run->Mutex);
            m_run->StopRequested = true;
        }
        m_run->Wake.notify_all();
        m_retired.emplace_back(std::move(m_worker), std::move(m_run));
        m_run.reset();
    }
    m_state = kIdle;
    m_micTestRunning = 0;
    m_progress = 0;
    m_peak = kPeakFloor;
    m_ir.clear();
    m_error.clear();
}

void SweepMeasurer::Retire() {
    std::erase_if(m_retired, [](auto& r) {
        if (!r.second->Finished) return false;
        r.first.join();  // the thread has left its function: returns at once
        return true;
    });
}

template <typename F>
void SweepMeasurer::Post(quint64 id, F&& apply) {
    QMetaObject::invokeMethod(
        this,
        [this, id, apply = std::forward<F>(apply)]() mutable {
            if (id == m_runId) apply();
        },
        Qt::QueuedConnection);
}

void SweepMeasurer::Run(std::shared_ptr<SweepRun> run, quint64 id) {
    struct Done {
        SweepRun& r;
        ~Done() { r.Finished = true; }
    } done{*run};
    auto fail = [this, id](QString text) {
        Post(id, [this, text] {
            m_error = text;
            m_state = kFailed;
            m_micTestRunning = 0;
        });
    };

    std::size_t referencePeak = 0;
    if (!run->MicTest && !ReferencePeak(run->Sweep, run->Inverse, referencePeak))
        return fail(
            QStringLiteral("The sweep files do not belong together: write SW.wav and "
                           "ISW.wav again."));

    const auto waitStart = std::chrono::steady_clock::now();
    while (!std::all_of(run->Predecessors.begin(), run->Predecessors.end(),
                        [](const auto& p) { return bool(p->Finished); })) {
        if (run->WaitForStop(std::chrono::milliseconds(10))) return;
        if (std::chrono::steady_clock::now() - waitStart > kStallTimeout)
            return fail(QStringLiteral("The audio interface is still busy (time-out)."));
    }
    run->Predecessors.clear();

    QString error;
    auto stream = m_devices.OpenStream(
        run->Driver, run->Input, run->Output,
        [r = run.get()](const float* in, float* out, std::size_t n) { r->Process(in, out, n); },
        error);
    if (!stream) return fail(error);
    if (run->WaitForStop(std::chrono::seconds(0))) return;
    if (!stream->Start(error))
        return fail(QStringLiteral("Cannot start the audio interface: %1").arg(error));
    if (!run->MicTest) Post(id, [this] { m_state = kPlaying; });

    const std::size_t total = run->Play.size();
    std::array<float, kPeakTicks> recent{};
    std::size_t tick = 0, lastPosition = 0;
    // Drop-outs while only the preroll's silence played cost nothing (an interface often has
    // one as it starts): those before the sweep's first sample are not counted.
    std::uint64_t dropoutsBeforeSweep = 0;
    auto lastMove = std::chrono::steady_clock::now();
    // An interface that runs far too slowly ends the run as surely as one that stops.
    const auto deadline = lastMove +
                          2 * std::chrono::duration<double>(double(total) / kAudioSampleRate) +
                          kStallTimeout;
    for (;;) {
        if (run->WaitForStop(kTick)) return;  // the stream stops as it goes out of scope
        const std::size_t position = run->Position.load(std::memory_order_acquire);
        if (position < kPrerollSamples) dropoutsBeforeSweep = stream->Dropouts();
        recent[tick++ % kPeakTicks] = run->Peak.exchange(0.0f);
        const float peak = std::max(*std::max_element(recent.begin(), recent.end()), kPeakFloor);
        const qint32 progress = qint32(100 * std::min(position, total) / total);
        Post(id, [this, peak, progress] {
            m_peak = peak;
            m_progress = progress;
        });
        if (position >= total) break;
        const auto now = std::chrono::steady_clock::now();
        if (position != lastPosition) {
            lastPosition = position;
            lastMove = now;
        }
        if (now - lastMove > kStallTimeout || now > deadline) {
            stream.reset();
            return fail(QStringLiteral("The audio interface delivers no audio (time-out)."));
        }
    }
    const std::uint64_t dropouts = stream->Dropouts() - dropoutsBeforeSweep;
    stream.reset();
    // A gap in the recording spoils the whole impulse response: it is never handed on.
    if (!run->MicTest && dropouts > 0)
        return fail(QStringLiteral("The audio interface dropped audio during the measurement "
                                   "(%1 drop-outs): the result is not used. Close other audio "
                                   "programs or raise the interface's buffer size, then "
                                   "measure again.")
                        .arg(dropouts));

    if (run->MicTest) {
        Post(id, [this] { m_micTestRunning = 0; });
        return;
    }
    Post(id, [this] { m_state = kComputing; });
    const QString problem = CheckRecording(run->Record, run->Sweep.size());
    if (!problem.isEmpty()) return fail(problem);
    if (run->WaitForStop(std::chrono::seconds(0))) return;
    const std::vector<double> recording(run->Record.begin(), run->Record.end());
    std::vector<double> ir =
        Deconvolve(recording, run->Inverse, referencePeak, kPrerollSamples, run->IrLength);
    Post(id, [this, ir = std::move(ir)]() mutable {
        m_ir = std::move(ir);
        m_state = kReady;
    });
}

}  // namespace Platform
