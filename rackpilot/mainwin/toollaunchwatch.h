// rackpilot/mainwin/toollaunchwatch.h — watches each eqwizard process just started until it signs
// in to the bridge or ends; one that ends first is reported once as a failed start.
#pragma once
#include <QObject>
#include <QtGlobal>
#include <array>
#include <functional>

#include "rackpilot/link/handover.h"
#include "rackpilot/link/toolsession.h"

class ToolLaunchWatch : public QObject {
    Q_OBJECT
public:
    // failed runs once for a tool that ended without signing in; session (not owned) tells
    // whether it signed in.
    ToolLaunchWatch(const ToolSession& session, std::function<void(qint16 slot)> failed,
                    QObject* parent = nullptr);

    // Polls the process pid of the slot until the tool signs in (the session's ClientFlags) or
    // ends.
    void Watch(qint16 slot, qint64 pid);
    // The tool of the slot signed in: its launch is over, even if it ends before the poll.
    void SignedIn(qint16 slot);
    // True while a watched tool has neither signed in nor ended.
    bool UnderWay() const;

private:
    const ToolSession& m_session;
    std::function<void(qint16)> m_failed;
    std::array<qint64, Handover::MaxClients> m_pid{};  // the launch watched per slot
};
