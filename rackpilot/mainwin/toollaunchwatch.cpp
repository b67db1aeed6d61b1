/*
 * Polls each started process every 250 ms until it signs in, ends or is replaced by a newer
 * launch. Watch records the pid for the slot and starts a timer; SignedIn only clears the pid, and
 * the timer notices at its next tick and removes itself.
 */
#include "rackpilot/mainwin/toollaunchwatch.h"

#include <QFile>
#include <QTimer>

#include "rackpilot/link/devicetables.h"

namespace {

constexpr int kLaunchPollMs = 250;

// The process exists and has not ended (an ended child nobody reaped is a zombie: state Z).
bool ProcessRunning(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');  // the name may hold blanks and parentheses
    // The state letter stands two places after the last parenthesis: in "4711 (eq) S 1" that is
    // index 8, so index 10 holds S. A line cut short counts as ended.
    return close >= 0 && close + 2 < line.size() && line[close + 2] != 'Z';
}

}  // namespace

ToolLaunchWatch::ToolLaunchWatch(const ToolSession& session,
                                 std::function<void(qint16 slot)> failed, QObject* parent)
    : QObject(parent), m_session(session), m_failed(std::move(failed)) {}

void ToolLaunchWatch::Watch(qint16 slot, qint64 pid) {
    if (!DeviceTables::IsValidSlot(slot)) return;
    m_pid[std::size_t(slot)] = pid;
    auto* timer = new QTimer(this);
    timer->setInterval(kLaunchPollMs);
    connect(timer, &QTimer::timeout, this, [this, timer, slot, pid] {
        const bool current = m_pid[std::size_t(slot)] == pid;
        const bool signedIn = m_session.ClientFlags[std::size_t(slot)] == 1;
        if (current && !signedIn && ProcessRunning(pid)) return;
        timer->stop();
        timer->deleteLater();
        if (!current) return;
        // Cleared before the callback, so UnderWay no longer counts this launch and a new Watch
        // made from m_failed is not wiped.
        m_pid[std::size_t(slot)] = 0;
        if (!signedIn) m_failed(slot);
    });
    timer->start();
}

void ToolLaunchWatch::SignedIn(qint16 slot) {
    if (DeviceTables::IsValidSlot(slot)) m_pid[std::size_t(slot)] = 0;
}

bool ToolLaunchWatch::UnderWay() const {
    for (qint64 pid : m_pid)
        if (pid != 0) return true;
    return false;
}
