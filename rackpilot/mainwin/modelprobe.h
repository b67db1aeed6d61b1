// rackpilot/mainwin/modelprobe.h — the model probe of an announcing sender on a thread of its
// own, with its own connection: a sender that accepts and never answers costs the window
// nothing while the probe waits.
#pragma once
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/uniquefd.h"

class ModelProbe {
public:
    struct Result {
        qint32 Status = -1;  // 0 = the reply arrived; else a link code (platform/linkio.h)
        bool ConnectTimedOut = false;
        std::array<quint8, 13> Reply{};
    };
    using Done = std::function<void(const Result&)>;

    ModelProbe();
    // Stop(): a probe still running ends at once and its result is dropped.
    ~ModelProbe();
    ModelProbe(const ModelProbe&) = delete;
    ModelProbe& operator=(const ModelProbe&) = delete;

    // Connects to host:port within connectMs, sends request and waits replyMs for 13 bytes, all
    // on a worker thread; done runs afterwards on this object's thread through its event loop.
    // False (nothing started) while an earlier probe runs.
    bool Start(const QString& host, quint16 port, int connectMs, int replyMs,
               std::vector<quint8> request, Done done);
    // Ends a running probe without waiting for its time-outs, joins its thread and drops its
    // result (done never runs); nothing when none runs.
    void Stop();
    bool Running() const { return m_running; }
    // True while the probe still waits for its sender: no reply, refusal or time-out yet (a
    // result on its way to done no longer waits).
    bool Waiting() const { return m_running && !m_ended.load(); }

private:
    void Join();

    std::unique_ptr<QObject> m_receiver;  // results are posted to it; deleting it drops them
    std::thread m_thread;
    Platform::UniqueFd m_stop;  // eventfd the worker polls beside its socket
    quint64 m_probe = 0;        // counts probes; a result of an earlier one is dropped
    bool m_running = false;
    std::atomic<bool> m_ended{false};  // set by the worker once its exchange is over
};
