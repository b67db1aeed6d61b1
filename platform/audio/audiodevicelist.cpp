/*
 * Builds a fixed list of audio interfaces from PortAudio's ALSA and JACK devices, optionally ends
 * it with a simulated one, and opens streams on them. A driver number is an index into that list,
 * and At() checks it. PaDevice then decides the path: zero or more leads to PortAudio under
 * m_paMutex, -1 to the simulation, whose settings m_simMutex guards. An opened stream is wrapped
 * so that m_openStreams counts it until it is destroyed.
 */
#include "platform/audio/audiodevicelist.h"

#include <portaudio.h>

#include "platform/audio/portaudiostream.h"

namespace Platform {
namespace {

QStringList ChannelNames(const QString& prefix, int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i) names << QStringLiteral("%1 %2").arg(prefix).arg(i);
    return names;
}

// Keeps the list's count of open streams while the stream lives.
class CountedStream : public DuplexStream {
public:
    // The count is held by reference, so its owner, the device list, must outlive the stream.
    CountedStream(std::unique_ptr<DuplexStream> inner, std::atomic<int>& count)
        : m_inner(std::move(inner)), m_count(count) {
        ++m_count;
    }
    ~CountedStream() override {
        // The inner stream goes first, so the count drops only after the interface is closed. Left
        // to the implicit member destruction, it would still be open when the count had already
        // dropped.
        m_inner.reset();
        --m_count;
    }
    bool Start(QString& error) override { return m_inner->Start(error); }
    void Stop() override { m_inner->Stop(); }
    std::uint64_t Dropouts() const override { return m_inner->Dropouts(); }

private:
    std::unique_ptr<DuplexStream> m_inner;
    std::atomic<int>& m_count;
};

}  // namespace

bool SimulatedAudioOffered() { return qgetenv("RACKPILOT_SIMULATED_AUDIO") == "1"; }

AudioDeviceList::AudioDeviceList(bool withSimulation) : m_sim(DefaultSimulation()) {
    // If PortAudio does not start, the list holds at most the simulated interface, and the
    // destructor skips Pa_Terminate, which must match a successful Pa_Initialize.
    m_paReady = Pa_Initialize() == paNoError;
    if (m_paReady) {
        const int count = Pa_GetDeviceCount();
        for (int d = 0; d < count; ++d) {
            const PaDeviceInfo* info = Pa_GetDeviceInfo(d);
            const PaHostApiInfo* api = info ? Pa_GetHostApiInfo(info->hostApi) : nullptr;
            if (!api || (api->type != paALSA && api->type != paJACK)) continue;
            if (info->maxInputChannels <= 0 && info->maxOutputChannels <= 0) continue;
            const QString host =
                api->type == paJACK ? QStringLiteral("JACK") : QStringLiteral("ALSA");
            // The device number d is stored because skipped devices make the two numberings
            // differ: if PortAudio's device 0 is passed over and device 1 is taken, driver 0 has
            // PaDevice 1.
            m_entries.push_back({host + QStringLiteral(": ") + QString::fromUtf8(info->name), d,
                                 info->maxInputChannels, info->maxOutputChannels});
        }
    }
    // The zero counts are placeholders; ChannelCount() reads the simulation's current settings
    // instead.
    if (withSimulation) m_entries.push_back({SimulatedDriverName(), -1, 0, 0});
}

AudioDeviceList::~AudioDeviceList() {
    if (m_paReady) Pa_Terminate();
}

QString AudioDeviceList::SimulatedDriverName() { return QStringLiteral("Simulated interface"); }

const AudioDeviceList::Entry* AudioDeviceList::At(qint32 driver) const {
    if (driver < 0 || std::size_t(driver) >= m_entries.size()) return nullptr;
    return &m_entries[std::size_t(driver)];
}

QStringList AudioDeviceList::GetDriverNames() const {
    QStringList names;
    for (const Entry& e : m_entries) names << e.Name;
    return names;
}

void AudioDeviceList::SetSimulation(SimulatedInterfaceConfig config) {
    std::lock_guard lock(m_simMutex);
    m_sim = std::move(config);
}

qint32 AudioDeviceList::ChannelCount(qint32 driver, bool input) const {
    const Entry* e = At(driver);
    if (!e) return 0;
    if (e->PaDevice >= 0) return input ? e->Inputs : e->Outputs;
    std::lock_guard lock(m_simMutex);
    return input ? m_sim.Inputs : m_sim.Outputs;
}

qint32 AudioDeviceList::GetInputCount(qint32 driver) const { return ChannelCount(driver, true); }

qint32 AudioDeviceList::GetOutputCount(qint32 driver) const { return ChannelCount(driver, false); }

QStringList AudioDeviceList::GetInputNames(qint32 driver) const {
    return ChannelNames(QStringLiteral("Input"), GetInputCount(driver));
}

QStringList AudioDeviceList::GetOutputNames(qint32 driver) const {
    return ChannelNames(QStringLiteral("Output"), GetOutputCount(driver));
}

bool AudioDeviceList::OpenDriver(qint32 driver) {
    const Entry* e = At(driver);
    if (!e || GetInputCount(driver) <= 0 || GetOutputCount(driver) <= 0) return false;
    if (e->PaDevice < 0) return true;
    std::lock_guard lock(m_paMutex);
    return PortAudioDuplexSupported(e->PaDevice);
}

bool AudioDeviceList::ShowControlPanel(qint32) { return false; }

std::unique_ptr<DuplexStream> AudioDeviceList::OpenStream(qint32 driver, qint32 input,
                                                          qint32 output, DuplexProcess process,
                                                          QString& error) {
    const Entry* e = At(driver);
    if (!e) {
        error = QStringLiteral("There is no audio interface number %1.").arg(driver);
        return nullptr;
    }
    if (input < 0 || input >= GetInputCount(driver) || output < 0 ||
        output >= GetOutputCount(driver)) {
        error = QStringLiteral("The audio interface %1 has no such channel.").arg(e->Name);
        return nullptr;
    }
    std::unique_ptr<DuplexStream> stream;
    if (e->PaDevice < 0) {
        SimulatedInterfaceConfig config;
        {
            // The settings are copied so that the lock is not held while the stream opens, which
            // can wait for the amplifier tap. A later SetSimulation() leaves this stream as it is.
            std::lock_guard lock(m_simMutex);
            config = m_sim;
        }
        stream = OpenSimulatedStream(config, std::move(process));
    } else {
        QString why;
        // m_paMutex is passed unlocked: OpenPortAudioStream() takes it itself, and a std::mutex
        // must not be locked twice by one thread.
        stream =
            OpenPortAudioStream(e->PaDevice, input, output, std::move(process), m_paMutex, why);
        if (!stream) {
            error = QStringLiteral("Cannot open the audio interface %1: %2.").arg(e->Name, why);
            return nullptr;
        }
    }
    return std::make_unique<CountedStream>(std::move(stream), m_openStreams);
}

}  // namespace Platform
