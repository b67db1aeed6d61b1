/*
 * Runs a full-duplex PortAudio stream for one input and one output channel. Opening first searches
 * for a channel count the device accepts, then creates the stream object and opens the device with
 * it. From Start() to Stop(), PortAudio calls Callback() on its own thread, which counts
 * drop-outs, silences the unused outputs and hands the two chosen channels to the process
 * function. Control calls share one mutex owned by the caller; the callback takes no lock and
 * reports through an atomic counter.
 */
#include "platform/audio/portaudiostream.h"

#include <portaudio.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/audio/sweepmath.h"

namespace Platform {
namespace {

// The device number must be valid, because info is used unchecked; ChooseChannels() tests it
// before it calls here. The non-interleaved format makes the callback receive an array of channel
// pointers instead of one mixed buffer.
PaStreamParameters Params(int device, int channels, bool input) {
    const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
    PaStreamParameters p{};
    p.device = device;
    p.channelCount = channels;
    p.sampleFormat = paFloat32 | paNonInterleaved;
    // Measurements favour safety from drop-outs over a short round trip.
    p.suggestedLatency = input ? info->defaultHighInputLatency : info->defaultHighOutputLatency;
    return p;
}

// Channel counts to open so that `input` and `output` exist: just enough first, then all the
// device has (some hardware devices open only with their full channel count).
bool ChooseChannels(int device, int input, int output, int& inCount, int& outCount) {
    const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
    if (!info || input >= info->maxInputChannels || output >= info->maxOutputChannels) return false;
    // Channels are 0-based, so reaching input 2 and output 0 takes 3 inputs and 1 output. On a
    // device with 8 of each, the second try is then 8 and 8.
    const int tries[2][2] = {{input + 1, output + 1},
                             {info->maxInputChannels, info->maxOutputChannels}};
    for (const auto& t : tries) {
        const PaStreamParameters in = Params(device, t[0], true);
        const PaStreamParameters out = Params(device, t[1], false);
        if (Pa_IsFormatSupported(&in, &out, kAudioSampleRate) == paFormatIsSupported) {
            inCount = t[0];
            outCount = t[1];
            return true;
        }
    }
    return false;
}

class PortAudioStream : public DuplexStream {
public:
    PortAudioStream(DuplexProcess process, int input, int output, int outCount, std::mutex& paMutex)
        : m_process(std::move(process)),
          m_input(input),
          m_output(output),
          m_outCount(outCount),
          m_paMutex(paMutex) {}

    ~PortAudioStream() override {
        // Stop() locks and releases the mutex itself, so it has to run before the lock below; the
        // mutex is not recursive. It also ends the callbacks while the members they use still
        // exist.
        Stop();
        std::lock_guard lock(m_paMutex);
        if (m_stream) Pa_CloseStream(m_stream);
    }

    bool Open(int device, int inCount, QString& error) {
        const PaStreamParameters in = Params(device, inCount, true);
        const PaStreamParameters out = Params(device, m_outCount, false);
        std::lock_guard lock(m_paMutex);
        // PortAudio keeps the this pointer for the callback, so the object must stay at its
        // address until the stream is closed.
        const PaError e = Pa_OpenStream(&m_stream, &in, &out, kAudioSampleRate,
                                        paFramesPerBufferUnspecified, paNoFlag, &Callback, this);
        if (e != paNoError) {
            // A null handle tells the destructor that there is nothing to close.
            m_stream = nullptr;
            error = QString::fromUtf8(Pa_GetErrorText(e));
            return false;
        }
        return true;
    }

    bool Start(QString& error) override {
        std::lock_guard lock(m_paMutex);
        const PaError e = Pa_StartStream(m_stream);
        if (e != paNoError) {
            error = QString::fromUtf8(Pa_GetErrorText(e));
            return false;
        }
        m_started = true;
        return true;
    }

    void Stop() override {
        std::lock_guard lock(m_paMutex);
        // The mutex is held while PortAudio waits for the last callback. The process function must
        // therefore not wait for this mutex, or both threads would stand still. The flag makes a
        // second Stop(), or one without a Start(), do nothing.
        if (m_started) Pa_StopStream(m_stream);  // returns once the last callback has run
        m_started = false;
    }

    std::uint64_t Dropouts() const override { return m_dropouts.load(); }

private:
    // What PortAudio flags after an xrun (JACK reports one as input overflow and output
    // underflow together): one drop-out per block that carries any of them.
    static constexpr PaStreamCallbackFlags kDropoutFlags =
        paInputUnderflow | paInputOverflow | paOutputUnderflow | paOutputOverflow;

    // A block whose capture time lies this far beyond the end of the one before (more than a
    // whole block and this many seconds) follows lost audio, flagged or not.
    static constexpr double kGapSeconds = 0.005;

    static int Callback(const void* input, void* output, unsigned long frames,
                        const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags flags,
                        void* user) {
        auto* self = static_cast<PortAudioStream*>(user);
        const double adc = time ? time->inputBufferAdcTime : 0.0;
        bool gap = false;
        // A time of 0 means that no capture time is known, so the first block, and a block next to
        // one without a time, is judged by its flags alone.
        if (adc > 0.0 && self->m_lastAdc > 0.0) {
            // Example: a block of 480 frames captured at 1.000 s ends at 1.010 s. The next one
            // counts as a gap only when captured after 1.020 s, since 10 ms exceeds the 5 ms
            // minimum. With 48 frames (1 ms) the minimum of 5 ms decides.
            const double late = adc - (self->m_lastAdc + self->m_lastFrames / kAudioSampleRate);
            gap = late > std::max(kGapSeconds, self->m_lastFrames / kAudioSampleRate);
        }
        self->m_lastAdc = adc;
        self->m_lastFrames = double(frames);
        if (gap || (flags & kDropoutFlags))
            self->m_dropouts.fetch_add(1, std::memory_order_relaxed);
        auto* const* in = static_cast<const float* const*>(input);
        auto* const* out = static_cast<float* const*>(output);
        // PortAudio does not clear output buffers, so channels left unwritten could play whatever
        // the memory holds.
        for (int c = 0; c < self->m_outCount; ++c)
            if (c != self->m_output) std::memset(out[c], 0, frames * sizeof(float));
        self->m_process(in[self->m_input], out[self->m_output], frames);
        return paContinue;
    }

    DuplexProcess m_process;
    int m_input, m_output, m_outCount;
    std::mutex& m_paMutex;
    PaStream* m_stream = nullptr;
    bool m_started = false;
    std::atomic<std::uint64_t> m_dropouts{0};
    double m_lastAdc = 0.0, m_lastFrames = 0.0;  // the callback's own
};

}  // namespace

bool PortAudioDuplexSupported(int device) {
    // Asking for channel 0 in both directions tests for at least one of each; the counts found are
    // not needed here.
    int inCount = 0, outCount = 0;
    return ChooseChannels(device, 0, 0, inCount, outCount);
}

std::unique_ptr<DuplexStream> OpenPortAudioStream(int device, int input, int output,
                                                  DuplexProcess process, std::mutex& paMutex,
                                                  QString& error) {
    int inCount = 0, outCount = 0;
    {
        // The lock ends with this block because Open() takes the same mutex again.
        std::lock_guard lock(paMutex);
        if (!ChooseChannels(device, input, output, inCount, outCount)) {
            error = QStringLiteral("the device cannot play and record these channels at 48000 Hz");
            return nullptr;
        }
    }
    auto stream =
        std::make_unique<PortAudioStream>(std::move(process), input, output, outCount, paMutex);
    if (!stream->Open(device, inCount, error)) return nullptr;
    return stream;
}

}  // namespace Platform
