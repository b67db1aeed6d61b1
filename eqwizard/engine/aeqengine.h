// eqwizard/engine/aeqengine.h — the AEQ engine object (the wizard's gAeq). Setters take a
// snapshot of their argument and return at once; the computation runs on the engine's own
// worker thread, and the results arrive on the thread that owns the engine (the GUI thread)
// as StartProcessing, then DataAvailable, then EndProcessing. A setter called while a
// computation runs supersedes it: the older computation is abandoned when it has the
// measurement's stages (window, smoothing) to do; one that takes them as they are (a change
// of the target, the post EQ or the correction) runs to its end and is delivered as well,
// DataAvailable without EndProcessing, so a curve follows a run of quick changes (a drag) as
// it goes instead of waiting for the last one.
#pragma once
#include "eqwizard/engine/aeqparams.h"
#include "eqwizard/engine/aeqpipeline.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Platform {

// Setter results.
inline constexpr qint32 kAeqOk = 0;
inline constexpr qint32 kAeqRefused = -1;  // the input was refused; LastError() tells why

class AeqEngine : public QObject {
    Q_OBJECT
public:
    explicit AeqEngine(QObject* parent = nullptr);
    ~AeqEngine() override;
    // Tells the allocator to keep the memory a design frees for the next one: each design
    // fills arrays of hundreds of kilobytes, and while the last result is held, fresh pages
    // for them (faulted in and cleared) cost about as much as the computation. The engine
    // sets it when it is made; once set it holds for the process.
    static void KeepDesignMemory();

    // The engine settings and the nine bound objects (null ones are left as they are).
    qint32 SetParamSet(AeqParamSet& p);
    // The impulse response as frequency (Hz, rising), magnitude (dB) and phase (degrees)
    // arrays of equal length (2 .. 2^20 + 1 points, finite). Refused input keeps the
    // previous response and starts nothing.
    qint32 SetIrResponse(std::vector<double>& frequency, std::vector<double>& values1,
                         std::vector<double>& values2);
    qint32 SetIrCut(IrCutParam& p);
    qint32 SetSmoothMagn(SmoothParam& p);
    qint32 SetSmoothPhase(SmoothParam& p);
    qint32 SetTargetParams(TargetParam& p);
    qint32 SetPostEqParams(PostEqParam& p);
    qint32 SetMagnCorr(CorrParam& p);
    qint32 SetPhaseCorr(CorrParam& p);
    qint32 SetFir(FirParam& p);
    qint32 SetIirParams(IirParam& p);
    // Written-only properties; each starts a computation like a setter.
    void SetAeqMode(qint32 mode);
    void SetCorrType(qint32 type);
    void SetMaxBoostDb(double db);

    // Results of the latest delivered computation; read them in the DataAvailable handler.
    const AeqEngineResults& Results() const { return *m_results; }
    const IrCutParam& CutWindowResult() const { return m_results->CutWindowResult; }
    const CorrParam& MagnCorrResult() const { return m_results->MagnCorrResult; }
    const CorrParam& PhaseCorrResult() const { return m_results->PhaseCorrResult; }
    bool Busy() const { return m_busy; }
    // What the engine holds now (the latest setter values) and how many times a setter or a
    // written-only property started a computation since construction.
    const AeqInputs& Inputs() const { return m_inputs; }
    quint64 Generation() const { return m_generation; }
    // How many times SetParamSet was called since construction.
    quint64 ParamSetCount() const { return m_paramSets; }
    QString LastError() const { return m_lastError; }

    // Synchronous helpers.
    // Samples at sampleRate (48000 only) to frequency, magnitude (dB), phase (degrees) with
    // the main peak at t = 0. kAeqRefused (outputs emptied) for empty, too long, silent or
    // non-finite samples, and for samples whose response the response check refuses.
    qint32 IrToResponse(const std::vector<double>& samples, std::vector<double>& frequency,
                        std::vector<double>& values1, std::vector<double>& values2,
                        qint32 sampleRate);
    // Each fills its out array with as many values as its (sized) input.
    static void AmpToLog(const std::vector<double>& linear, std::vector<double>& log);
    static void MakeTimeAxis(std::vector<double>& axis, double firstTime);
    static void MakeFreqAxes(std::vector<double>& linear, std::vector<double>& log);
    static void UnwrapPhase(const std::vector<double>& radians, std::vector<double>& unwrapped);
    static void GroupDelay(const std::vector<double>& frequency, const std::vector<double>& unwrapped,
                           std::vector<double>& delayMs);
    // Cuts and smooths a verification measurement like the stored design described by the
    // three objects, filling the twelve arrays (cut IR linear and log, frequency axes,
    // magnitude, phase, unwrapped phase, group delay, then the smoothed four; phases in
    // radians). Runs at once on the calling thread. kAeqRefused (arrays emptied) for
    // refused samples or a sample rate other than 48000.
    qint32 ComputeVerification(const std::vector<double>& ir, qint32 aeqMode, IrCutParam& cut,
                               SmoothParam& smoothMagn, SmoothParam& smoothPhase,
                               std::vector<double>& irLin, std::vector<double>& irLog,
                               std::vector<double>& freqLin, std::vector<double>& freqLog,
                               std::vector<double>& magn, std::vector<double>& phase,
                               std::vector<double>& unwrap, std::vector<double>& grpDly,
                               std::vector<double>& smoothMagnOut, std::vector<double>& smoothPhaseOut,
                               std::vector<double>& smoothUnwrap, std::vector<double>& smoothGrpDly,
                               qint32 sampleRate);

signals:
    void StartProcessing();
    void DataAvailable();
    void EndProcessing();

private:
    struct Job {
        quint64 generation = 0;
        unsigned dirty = 0;
        AeqInputs inputs;
    };
    // Keeps a copy of an input and starts a computation.
    template <class T>
    qint32 Store(T& slot, const T& value, unsigned dirty) {
        slot = value;
        Schedule(dirty);
        return kAeqOk;
    }
    void Schedule(unsigned dirty);
    // showable: the result may be shown though a newer request came after it (a finished
    // correction that took the measured stages as they were).
    void Deliver(quint64 generation, std::shared_ptr<const AeqEngineResults> results,
                 bool showable);
    void WorkerLoop();

    // GUI-thread state.
    AeqInputs m_inputs;
    unsigned m_dirty = 0;
    quint64 m_generation = 0;
    quint64 m_paramSets = 0;
    bool m_busy = false;
    QString m_lastError;
    std::shared_ptr<const AeqEngineResults> m_results;

    // Shared with the worker.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Job> m_job;
    bool m_quit = false;
    std::atomic<quint64> m_wanted{0};
    AeqStageCache m_stages;  // the worker's own
    std::thread m_worker;
};

}  // namespace Platform
