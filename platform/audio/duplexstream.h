// platform/audio/duplexstream.h — one running full-duplex stream: one input channel and one
// output channel of an audio interface, at 48000 Hz.
#pragma once
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace Platform {

// Called on the stream's own thread for every block: `in` holds `frames` samples of the input
// channel, `out` receives `frames` samples for the output channel. It must not block, allocate
// or touch Qt objects.
using DuplexProcess = std::function<void(const float* in, float* out, std::size_t frames)>;

class DuplexStream {
public:
    virtual ~DuplexStream() = default;  // stops the stream first when it runs
    // Starts the callbacks; false with a message when the interface refuses.
    virtual bool Start(QString& error) = 0;
    // Stops the callbacks; none runs once it returns. Safe to call twice.
    virtual void Stop() = 0;
    // Drop-outs (xruns) the interface reported since the stream was opened: each time input
    // was lost or output came too late, so the recording has a gap. Any thread may ask.
    virtual std::uint64_t Dropouts() const = 0;
};

}  // namespace Platform
