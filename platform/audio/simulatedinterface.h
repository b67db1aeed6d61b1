// platform/audio/simulatedinterface.h — an audio interface without hardware: whatever is played
// on its output comes back on its input through an impulse response, a latency and noise, in
// real time on its own thread. Tests and demonstrations measure with it (offered only when
// RACKPILOT_SIMULATED_AUDIO=1).
#pragma once
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/duplexstream.h"

namespace Platform {

struct SimulatedInterfaceConfig {
    static constexpr int kBlockFrames = 64;  // frames per callback

    // At 48000 Hz (a response file loads with ReadWav48k); empty: the input hears only noise.
    std::vector<double> ImpulseResponse;
    int LatencySamples = 480;   // output to input, kBlockFrames at least
    double NoiseDbfs = -100.0;  // RMS of the white noise at the input; <= -200: none
    int Inputs = 2;             // channel counts the list reports
    int Outputs = 2;
    bool DeliversAudio = true;  // false: the stream starts but never calls back
    unsigned NoiseSeed = 1;
    // Test switch: the stream loses the input of this block (counted from 0 at the start) and
    // reports it as a drop-out, as an interface does after an xrun; -1: never.
    std::int64_t DropoutAtBlock = -1;
    // The simulated amplifier between the output and the loudspeaker: the loopback port of its
    // audio tap (platform/audio/amptap.h; 0: none, the output drives the loudspeaker directly)
    // and the amplifier channel measured (0..3 inputs, 4..7 outputs). Its response is asked for
    // each time a stream opens, so the stream plays through what the amplifier holds then; an
    // amplifier that does not answer passes nothing.
    quint16 AmpTapPort = 0;
    int AmpChannel = 4;
};

// The default configuration: a small two-way loudspeaker (high-pass 60 Hz, a 2 dB rise around
// 2 kHz, low-pass 18 kHz, a -14 dB reflection after 3 ms), 8192 samples, peak gain below 0.5,
// behind the simulated amplifier whose tap RACKPILOT_SIMULATED_AMP_PORT names, if any.
SimulatedInterfaceConfig DefaultSimulation();
std::vector<double> SyntheticLoudspeaker();

// Opens a stream on the simulated interface (the configuration is copied): what the stream's
// output channel plays comes back on its input channel. Never fails; with an amplifier tap it
// blocks until the amplifier answered (a few seconds at most).
std::unique_ptr<DuplexStream> OpenSimulatedStream(const SimulatedInterfaceConfig& config,
                                                  DuplexProcess process);

}  // namespace Platform
