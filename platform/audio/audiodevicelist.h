// platform/audio/audiodevicelist.h — AudioDeviceList: the audio interfaces ("drivers") of this
// computer and their channels. On Linux these are the ALSA and JACK devices that PortAudio
// reports, plus the simulated interface as the last entry where it is offered.
#pragma once
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/duplexstream.h"
#include "platform/audio/simulatedinterface.h"

namespace Platform {

// True when RACKPILOT_SIMULATED_AUDIO is "1": tests and demonstrations offer the simulated
// interface; a user in front of a real amplifier never measures a fake loudspeaker.
bool SimulatedAudioOffered();

class AudioDeviceList {
public:
    // Scans the interfaces once; the list stays as scanned for the object's life (an interface
    // plugged in later shows after a restart). withSimulation adds the simulated interface as
    // the last entry.
    explicit AudioDeviceList(bool withSimulation = SimulatedAudioOffered());
    ~AudioDeviceList();  // every stream opened through it must be gone
    AudioDeviceList(const AudioDeviceList&) = delete;
    AudioDeviceList& operator=(const AudioDeviceList&) = delete;

    // Driver names, in driver-number order; the driver argument below indexes this list.
    QStringList GetDriverNames() const;
    // True when the driver can play and record at 48000 Hz (one input and one output at least).
    bool OpenDriver(qint32 driver);
    // Channel counts and names ("Input 1", ...); 0 and empty for a driver out of range.
    qint32 GetInputCount(qint32 driver) const;
    qint32 GetOutputCount(qint32 driver) const;
    QStringList GetInputNames(qint32 driver) const;
    QStringList GetOutputNames(qint32 driver) const;
    // None of our interfaces has a control panel of its own: always false, nothing shown.
    bool ShowControlPanel(qint32 driver);

    // The simulated interface's behaviour for streams opened from now on.
    static QString SimulatedDriverName();
    void SetSimulation(SimulatedInterfaceConfig config);

    // Opens one input and one output channel of a driver at 48000 Hz, not yet started. May
    // block (device open, JACK connect): call it from a worker thread, never the GUI thread.
    // Null with a message on failure.
    std::unique_ptr<DuplexStream> OpenStream(qint32 driver, qint32 input, qint32 output,
                                             DuplexProcess process, QString& error);
    // Streams opened through this list and not yet destroyed.
    int OpenStreamCount() const { return m_openStreams.load(); }

private:
    struct Entry {
        QString Name;
        int PaDevice = -1;  // -1: the simulated interface
        int Inputs = 0;
        int Outputs = 0;
    };
    const Entry* At(qint32 driver) const;
    qint32 ChannelCount(qint32 driver, bool input) const;

    bool m_paReady = false;
    std::vector<Entry> m_entries;
    mutable std::mutex m_paMutex;  // PortAudio calls are not thread-safe
    mutable std::mutex m_simMutex;
    SimulatedInterfaceConfig m_sim;
    std::atomic<int> m_openStreams{0};
};

}  // namespace Platform
