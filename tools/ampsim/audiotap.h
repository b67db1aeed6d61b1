// tools/ampsim/audiotap.h — the simulated amplifier's audio tap: on a loopback TCP port, the
// impulse response of a channel's processing as the simulator's memory holds it at each request
// (the protocol of platform/audio/amptap.h). Runs on its own thread.
#pragma once
#include <QtGlobal>
#include <memory>

namespace AmpSim {

class Simulator;

class AudioTap {
public:
    explicit AudioTap(const Simulator& sim);  // sim must outlive the tap
    ~AudioTap();
    AudioTap(const AudioTap&) = delete;
    AudioTap& operator=(const AudioTap&) = delete;

    // Listens on 127.0.0.1:port (0: an ephemeral port); false when it cannot or already runs.
    bool Start(quint16 port = 0);
    void Stop();
    quint16 Port() const;
    // Well-formed requests answered so far.
    int Answered() const;

private:
    struct State;
    std::unique_ptr<State> m;
};

}  // namespace AmpSim
