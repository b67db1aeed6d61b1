/*
 * Keeps the correction's inputs, computes on a worker thread and reports back by signals. Schedule
 * puts a copy of m_inputs with a new generation number into the single slot m_job; WorkerLoop
 * computes it and queues Deliver to this object's thread, where the generation tells the newest
 * result from an overtaken one. The threads share m_job and m_quit under m_mutex, and the atomic
 * m_wanted. m_inputs, m_dirty, m_busy and m_results are used without a lock, so setters must be
 * called on the object's own thread. The conversions and ComputeVerification run directly in the
 * caller.
 */
#include "eqwizard/engine/aeqengine.h"

#include "eqwizard/engine/aeqresponse.h"

#include <QMetaObject>

#include <exception>
#include <mutex>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Platform {

void AeqEngine::KeepDesignMemory() {
#if defined(__GLIBC__)
    // mallopt changes the whole process, not one engine, so the first engine sets it for all;
    // without glibc this method does nothing.
    static std::once_flag once;
    std::call_once(once, [] {
        // Arrays up to 64 MiB from the heap instead of their own mappings, and freed memory
        // returned to the system only beyond 512 MiB.
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, 512 << 20);
    });
#endif
}

AeqEngine::AeqEngine(QObject* parent)
    : QObject(parent), m_results(std::make_shared<AeqEngineResults>()) {
    KeepDesignMemory();
    // Started last, in the constructor's body, because the loop uses the mutex, the condition
    // variable and the job slot as soon as it runs.
    m_worker = std::thread([this] { WorkerLoop(); });
}

AeqEngine::~AeqEngine() {
    {
        // Setting m_quit under the lock keeps the wake-up from slipping in between the worker's
        // check and its wait. The worker reads m_quit only between jobs, so join waits for a
        // computation under way.
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_one();
    m_worker.join();
}

// Parts left null in p keep their stored values. Everything is stored before the one Schedule
// call, so the worker gets the whole set as a single request.
qint32 AeqEngine::SetParamSet(AeqParamSet& p) {
    ++m_paramSets;
    m_inputs.aeqMode = p.AeqMode;
    m_inputs.corrType = p.CorrType;
    m_inputs.maxBoostDb = p.MaxBoost;
    if (p.IrCut) m_inputs.irCut = *p.IrCut;
    if (p.SmoothMagn) m_inputs.smoothMagn = *p.SmoothMagn;
    if (p.SmoothPhase) m_inputs.smoothPhase = *p.SmoothPhase;
    if (p.Target) m_inputs.target = p.Target->Detached();
    if (p.PostEq) m_inputs.postEq = p.PostEq->Detached();
    if (p.MagnCorr) m_inputs.magnCorr = p.MagnCorr->Detached();
    if (p.PhaseCorr) m_inputs.phaseCorr = p.PhaseCorr->Detached();
    if (p.Fir) m_inputs.fir = *p.Fir;
    if (p.Iir) m_inputs.iir = *p.Iir;
    Schedule(DirtyAll & ~DirtyIr);
    return kAeqOk;
}

qint32 AeqEngine::SetIrResponse(std::vector<double>& frequency, std::vector<double>& values1,
                                std::vector<double>& values2) {
    const QString bad = Aeq::CheckResponse(frequency, values1, values2);
    if (!bad.isEmpty()) {
        m_lastError = bad;
        return kAeqRefused;
    }
    // A new const object replaces the old one instead of being written into: copying m_inputs into
    // a job shares the arrays, and a running job keeps reading its own response undisturbed.
    m_inputs.ir = std::make_shared<const AeqIrData>(AeqIrData{frequency, values1, values2});
    Schedule(DirtyAll);
    return kAeqOk;
}

qint32 AeqEngine::SetIrCut(IrCutParam& p) { return Store(m_inputs.irCut, p, DirtyCut); }

qint32 AeqEngine::SetSmoothMagn(SmoothParam& p) { return Store(m_inputs.smoothMagn, p, DirtySmooth); }

qint32 AeqEngine::SetSmoothPhase(SmoothParam& p) { return Store(m_inputs.smoothPhase, p, DirtySmooth); }

qint32 AeqEngine::SetTargetParams(TargetParam& p) { return Store(m_inputs.target, p.Detached(), DirtyTarget); }

qint32 AeqEngine::SetPostEqParams(PostEqParam& p) { return Store(m_inputs.postEq, p.Detached(), DirtyPostEq); }

qint32 AeqEngine::SetMagnCorr(CorrParam& p) { return Store(m_inputs.magnCorr, p.Detached(), DirtyCorrection); }

qint32 AeqEngine::SetPhaseCorr(CorrParam& p) { return Store(m_inputs.phaseCorr, p.Detached(), DirtyCorrection); }

qint32 AeqEngine::SetFir(FirParam& p) { return Store(m_inputs.fir, p, DirtyCorrection); }

qint32 AeqEngine::SetIirParams(IirParam& p) { return Store(m_inputs.iir, p, DirtyCorrection); }

void AeqEngine::SetAeqMode(qint32 mode) { Store(m_inputs.aeqMode, mode, DirtyCut); }

void AeqEngine::SetCorrType(qint32 type) { Store(m_inputs.corrType, type, DirtyCorrection); }

void AeqEngine::SetMaxBoostDb(double db) { Store(m_inputs.maxBoostDb, db, DirtyCorrection); }

// Dirty flags pile up until the newest result is delivered. If a cut change is followed by a FIR
// change before that, the second job carries both flags, so replacing the first loses nothing.
// m_wanted repeats the generation for the worker, which must not read m_generation.
void AeqEngine::Schedule(unsigned dirty) {
    m_dirty |= dirty;
    ++m_generation;
    m_wanted.store(m_generation);
    if (!m_busy) {
        m_busy = true;
        // Queued, so the handler never runs inside the setter that started the computation.
        QMetaObject::invokeMethod(this, [this] { emit StartProcessing(); }, Qt::QueuedConnection);
    }
    {
        std::lock_guard lock(m_mutex);
        // Overwrites a job the worker has not yet fetched; of several quick changes only the
        // latest state is computed.
        m_job = Job{m_generation, m_dirty, m_inputs};
    }
    m_wake.notify_one();
}

void AeqEngine::WorkerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || m_job.has_value(); });
            if (m_quit) return;
            job = std::move(*m_job);
            m_job.reset();
        }
        const auto superseded = [this, &job] {
            return m_wanted.load() != job.generation;
        };
        // A job without a new response, cut or smoothing is run to its end even when overtaken,
        // and its finished correction is shown. While a target is being changed continuously,
        // results thus keep appearing; slower jobs are abandoned instead.
        const bool quick = (job.dirty & (DirtyIr | DirtyCut | DirtySmooth)) == 0;
        const auto abandoned = [&] { return !quick && superseded(); };
        auto results = std::make_shared<AeqEngineResults>();
        try {
            *results = ComputeAeq(job.inputs, job.dirty, abandoned, &m_stages);
        } catch (const std::exception& e) {
            // The stages are kept from job to job, and an exception may leave them half updated,
            // so they are emptied before the next one.
            m_stages = {};
            results = std::make_shared<AeqEngineResults>();
            results->ErrorReady = true;
            results->ErrorText = QStringLiteral("The correction could not be computed (%1).")
                                     .arg(QString::fromLocal8Bit(e.what()));
        }
        // A newer request waits: only a finished correction is worth showing before it.
        const bool showable = quick && results->AeqReady;
        if (superseded() && !showable) continue;
        QMetaObject::invokeMethod(
            this,
            [this, g = job.generation, r = std::shared_ptr<const AeqEngineResults>(results),
             showable] { Deliver(g, r, showable); },
            Qt::QueuedConnection);
    }
}

void AeqEngine::Deliver(quint64 generation, std::shared_ptr<const AeqEngineResults> results,
                        bool showable) {
    // Checked again here because a setter may have run after the worker's own check, while this
    // call was queued.
    if (generation != m_generation && !showable) return;  // a newer request is on its way
    m_results = std::move(results);
    if (generation != m_generation) {
        // An earlier request's result while a newer one computes: shown, and the engine stays
        // busy; what changed since the last newest result stays dirty for that one.
        if (m_results->ErrorReady) m_lastError = m_results->ErrorText;
        emit DataAvailable();
        return;
    }
    // Cleared before DataAvailable, so that flags set by a setter called in its handler survive.
    // An overtaken result returns above without clearing, since it does not cover the later
    // changes.
    m_dirty = 0;
    if (m_results->ErrorReady) m_lastError = m_results->ErrorText;
    emit DataAvailable();
    if (generation != m_generation) return;  // the handler asked again: stay busy
    // Reset before the signal: a setter called from an EndProcessing handler then starts a new
    // round with its own StartProcessing.
    m_busy = false;
    emit EndProcessing();
}

qint32 AeqEngine::IrToResponse(const std::vector<double>& samples, std::vector<double>& frequency,
                               std::vector<double>& values1, std::vector<double>& values2,
                               qint32 sampleRate) {
    if (sampleRate != qint32(Aeq::kSampleRate)) {
        frequency.clear();
        values1.clear();
        values2.clear();
        m_lastError = QStringLiteral("Only impulse responses at 48000 Hz are taken.");
        return kAeqRefused;
    }
    QString why;
    if (!Aeq::SamplesToResponse(samples, frequency, values1, values2, &why)) {
        m_lastError = why;
        return kAeqRefused;
    }
    return kAeqOk;
}

void AeqEngine::AmpToLog(const std::vector<double>& linear, std::vector<double>& log) {
    log = Aeq::AmpToLog(linear);
}

void AeqEngine::MakeTimeAxis(std::vector<double>& axis, double firstTime) {
    // The caller sizes axis beforehand; its length is the number of points wanted. MakeFreqAxes
    // takes the length of linear in the same way.
    axis = Aeq::MakeTimeAxis(axis.size(), firstTime);
}

void AeqEngine::MakeFreqAxes(std::vector<double>& linear, std::vector<double>& log) {
    Aeq::MakeFreqAxes(linear.size(), linear, log);
}

void AeqEngine::UnwrapPhase(const std::vector<double>& radians, std::vector<double>& unwrapped) {
    unwrapped = Aeq::UnwrapPhase(radians);
}

void AeqEngine::GroupDelay(const std::vector<double>& frequency, const std::vector<double>& unwrapped,
                           std::vector<double>& delayMs) {
    delayMs = Aeq::GroupDelayMs(frequency, unwrapped);
}

qint32 AeqEngine::ComputeVerification(
    const std::vector<double>& ir, qint32 aeqMode, IrCutParam& cut, SmoothParam& smoothMagn,
    SmoothParam& smoothPhase, std::vector<double>& irLin, std::vector<double>& irLog,
    std::vector<double>& freqLin, std::vector<double>& freqLog, std::vector<double>& magn,
    std::vector<double>& phase, std::vector<double>& unwrap, std::vector<double>& grpDly,
    std::vector<double>& smoothMagnOut, std::vector<double>& smoothPhaseOut,
    std::vector<double>& smoothUnwrap, std::vector<double>& smoothGrpDly, qint32 sampleRate) {
    AeqVerification v;
    QString error;
    const bool ok = sampleRate == qint32(Aeq::kSampleRate)
                        ? ComputeVerificationResult(ir, aeqMode, cut, smoothMagn, smoothPhase, v, error)
                        : (error = QStringLiteral("Only impulse responses at 48000 Hz are taken."), false);
    // The outputs are handed over before the error check, so a refused call also replaces what the
    // caller's vectors held.
    irLin = std::move(v.irLin);
    irLog = std::move(v.irLog);
    freqLin = std::move(v.freqLin);
    freqLog = std::move(v.freqLog);
    magn = std::move(v.magn);
    phase = std::move(v.phase);
    unwrap = std::move(v.unwrap);
    grpDly = std::move(v.grpDly);
    smoothMagnOut = std::move(v.smoothMagn);
    smoothPhaseOut = std::move(v.smoothPhase);
    smoothUnwrap = std::move(v.smoothUnwrap);
    smoothGrpDly = std::move(v.smoothGrpDly);
    if (!ok) {
        m_lastError = error;
        return kAeqRefused;
    }
    return kAeqOk;
}

}  // namespace Platform
