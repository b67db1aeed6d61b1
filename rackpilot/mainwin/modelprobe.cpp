#include "rackpilot/mainwin/modelprobe.h"

#include <QMetaObject>
#include <mutex>
#include <thread>

#include "platform/linkio.h"
#include "platform/tcplink.h"

// What the worker and the owner share. Receiver lives on the owner's thread; the owner's
// destructor clears it under the mutex, so a worker never posts to a deleted object, and Qt
// drops a result already posted with the receiver.
struct ModelProbe::Shared {
    std::mutex Mutex;
    QObject* Receiver = nullptr;
};

ModelProbe::ModelProbe() : m_shared(std::make_shared<Shared>()) {
    m_shared->Receiver = new QObject;
}

ModelProbe::~ModelProbe() {
    std::lock_guard lock(m_shared->Mutex);
    delete m_shared->Receiver;
    m_shared->Receiver = nullptr;
}

bool ModelProbe::Start(const QString& host, quint16 port, int connectMs, int replyMs,
                       std::vector<quint8> request, Done done) {
    if (m_running) return false;
    m_running = true;
    std::thread([shared = m_shared, host, port, connectMs, replyMs, request = std::move(request),
                 done = std::move(done), this] {
        Result r;
        {
            Platform::TcpLink link;
            link.Init(1);
            r.Status = link.Connect(0, host, port, connectMs);
            r.ConnectTimedOut = r.Status == Platform::kLinkTimeout;
            if (r.Status == Platform::kLinkOk) {
                r.Status = link.Send(0, request);
                if (r.Status == Platform::kLinkOk) r.Status = link.Receive(0, r.Reply, replyMs);
                link.Close(0);
            }
        }
        std::lock_guard lock(shared->Mutex);
        if (!shared->Receiver) return;
        // Runs on the owner's thread, and only while the owner (and so this) still exists.
        QMetaObject::invokeMethod(
            shared->Receiver,
            [this, r, done] {
                m_running = false;
                if (done) done(r);
            },
            Qt::QueuedConnection);
    }).detach();
    return true;
}
