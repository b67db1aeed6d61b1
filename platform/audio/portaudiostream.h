// platform/audio/portaudiostream.h — a full-duplex stream on a PortAudio device.
#pragma once
#include <memory>
#include <mutex>

#include "platform/audio/duplexstream.h"

namespace Platform {

// Opens input channel `input` and output channel `output` (0-based) of PortAudio device
// `device` at 48000 Hz, 32-bit float; the other opened channels play silence. Every PortAudio
// call of the stream holds `paMutex`, which must outlive it. Null with a message on failure.
std::unique_ptr<DuplexStream> OpenPortAudioStream(int device, int input, int output,
                                                  DuplexProcess process, std::mutex& paMutex,
                                                  QString& error);

// True when the device can run one input and one output channel at 48000 Hz. The caller
// holds the PortAudio mutex.
bool PortAudioDuplexSupported(int device);

}  // namespace Platform
