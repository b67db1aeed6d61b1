// platform/audio/sweepmeasurer.h — SweepMeasurer: plays the sweep on one output of an audio
// interface while recording one input, and turns the recording into an impulse response; the
// microphone test plays the sweep and meters the input.
//
// Lives on the GUI thread and never blocks it: the stream is opened, run and closed on a worker
// thread, the stream callback only fills buffers, and every state, level and result reaches
// this object through queued calls, so its getters are plain reads the GUI polls.
#pragma once
#include <QObject>
#include <QString>
#include <memory>
#include <thread>
#include <vector>

namespace Platform {

class AudioDeviceList;
struct SweepRun;

class SweepMeasurer : public QObject {
    Q_OBJECT
public:
    // State() values.
    static constexpr qint32 kIdle = 0;       // nothing started, or stopped
    static constexpr qint32 kPlaying = 1;    // the sweep plays and the input is recorded
    static constexpr qint32 kComputing = 2;  // the impulse response is computed
    static constexpr qint32 kReady = 3;      // ImpulseResponse() holds the result
    static constexpr qint32 kFailed = 4;     // ErrorText() says why; nothing to read

    static constexpr int kPrerollSamples = 12000;  // silence played before the sweep (250 ms)
    static constexpr float kPeakFloor = 1e-6f;     // PeakLevel() never goes below (-120 dBFS)

    // `devices` must outlive the measurer.
    explicit SweepMeasurer(AudioDeviceList& devices, QObject* parent = nullptr);
    ~SweepMeasurer() override;  // stops a running measurement and waits for its thread

    // Starts a measurement: driver, channels (0-based) of AudioDeviceList, sampleRate 48000,
    // irLengthMs the impulse response's length (10 .. 10000 ms; the recording runs that long
    // after the sweep), the paths of the sweep and inverse sweep files. Empty text: started;
    // otherwise a message and nothing started. A measurement or test still running is stopped.
    QString StartSweepMeasure(qint32 driver, qint32 input, qint32 output, qint32& sampleRate,
                              qint32 irLengthMs, const QString& sweepPath,
                              const QString& inverseSweepPath);
    // Plays the sweep once while PeakLevel() follows the input; same result convention.
    QString StartMicTest(qint32 driver, qint32 input, qint32 output, qint32& sampleRate,
                         const QString& sweepPath);
    // Stops whatever runs and forgets the last result: the stream stops on its thread shortly
    // after; State() is kIdle, MicTestRunning() 0 and ImpulseResponse() empty at once, and
    // nothing of the stopped run arrives later. A new start opens its interface only once the
    // stopped stream has closed.
    void Stop();

    qint32 State() const { return m_state; }
    qint32 MicTestRunning() const { return m_micTestRunning; }
    // Linear peak of the input over the last 150 ms, 1 = full scale, kPeakFloor at least.
    float PeakLevel() const { return m_peak; }
    qint32 Progress() const { return m_progress; }  // percent of the running sweep, 0..100
    // The impulse response at 48000 Hz, time zero where the sweep started; empty unless
    // State() is kReady.
    std::vector<double> ImpulseResponse() const { return m_ir; }
    QString ErrorText() const { return m_error; }

private:
    QString Start(bool micTest, qint32 driver, qint32 input, qint32 output, qint32 sampleRate,
                  qint32 irLengthMs, const QString& sweepPath, const QString& inverseSweepPath);
    void Run(std::shared_ptr<SweepRun> run, quint64 id);
    template <typename F>
    void Post(quint64 id, F&& apply);
    void Retire();

    AudioDeviceList& m_devices;
    quint64 m_runId = 0;
    qint32 m_state = kIdle;
    qint32 m_micTestRunning = 0;
    float m_peak = kPeakFloor;
    qint32 m_progress = 0;
    std::vector<double> m_ir;
    QString m_error;

    std::shared_ptr<SweepRun> m_run;
    std::thread m_worker;
    std::vector<std::pair<std::thread, std::shared_ptr<SweepRun>>> m_retired;
};

}  // namespace Platform
