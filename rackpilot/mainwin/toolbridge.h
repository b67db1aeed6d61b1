// rackpilot/mainwin/toolbridge.h — the main window's side of the bridge to eqwizard: the tools
// signing in and out, each request passed to ToolRequests and its answer sent back, and the one
// way a message goes to a tool.
//
// Served only: requests of the slot the tool was launched for (the server admits a client only
// with the token bound to its slot), with a counter newer than the last one.
#pragma once
#include <QByteArray>
#include <QObject>
#include <QtGlobal>
#include <array>
#include <functional>

#include "common/bridge/bridgeserver.h"
#include "rackpilot/link/handover.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/toolsession.h"
#include "rackpilot/mainwin/toollaunchwatch.h"
#include "rackpilot/mainwin/toolrequests.h"

// What the handlers show on the edit window's tool button; the edit window fills them in.
struct ToolButtonHooks {
    std::function<void(qint16 slot)> ToolStarted;                             // pointers back
    std::function<void(qint16 slot, qint16 state, const QString& caption)> Status;  // eStatus
};
template <class Visit>
void ForEachHook(const ToolButtonHooks& h, Visit&& v) {
    v("ToolBridge::Button.ToolStarted", h.ToolStarted);
    v("ToolBridge::Button.Status", h.Status);
}
static_assert(sizeof(ToolButtonHooks) == 2 * sizeof(std::function<void()>),
              "a new entry of ToolButtonHooks belongs in ForEachHook too");

class ToolBridge : public QObject, public Handover::ToolServer {
    Q_OBJECT
public:
    // Handles the events of server (started by the caller, not owned), keeps session (not
    // owned) in step with the tools signing in and out, and installs itself as the session's
    // Server until destroyed. folders (the caller's) name the hand-over file; curves (the
    // caller's) keep the curves of what the tool uploads; slotState (the caller's) tells the
    // channel each slot has chosen and shows; blockServices (the caller's) are the block
    // routines' hooks; views (the caller's) show a slot read back after a lost reply; table (the
    // caller's) gives the texts of the tool button and the messages.
    ToolBridge(Platform::BridgeServer& server, ToolSession& session,
               const InstallPaths::Folders& folders, PlotCurves::CurveStore& curves,
               const DeviceSlots::SlotState& slotState,
               const BlockCommands::ServiceHooks& blockServices, AutoUpdates::LiveViews& views,
               const LanguageTable::Table& table, QObject* parent = nullptr);
    ~ToolBridge() override;

    void Server_ClientConnected(qint32 slot);
    void Server_ClientDisconnected(qint32 slot);
    void Server_ClientCommandReceived(qint32 slot, quint64 CmdCounter, const QByteArray& Data);
    // Answers a request of the slot's tool (ToolRequests) and sends the answer back; an upload
    // not stored whose refusal cannot reach the tool is told to the user here.
    void AnswerRequest(qint32 slot, const QByteArray& request);

    // Handover::ToolServer
    qint32 Port() const override;
    qint16 ClientFlag(qint16 slot) const override;
    void AuthorizeTool(qint16 slot, const Platform::BridgeToken& token) override;
    QByteArray WriteDataToClient(qint32 slot, const QByteArray& CmdBuf, qint16 CmdLen,
                                 qint16 CmdLenRx, qint32& result) override;
    // Polls the process until the tool signs in; when it ends first, LaunchFailed runs once.
    void WatchLaunch(qint16 slot, qint64 pid) override;
    bool LaunchUnderWay() const override;

    ToolButtonHooks Button;

private:
    // A tool that ended without signing in: its hand-over file goes, the tool button and the
    // pointers are given back, and the user is told once.
    void LaunchFailed(qint16 slot);

    Platform::BridgeServer& m_server;
    ToolSession& m_session;
    const InstallPaths::Folders& m_folders;
    const LanguageTable::Table& m_table;
    const DeviceSlots::SlotState& m_slots;
    ToolRequests m_requests;
    ToolLaunchWatch m_launch{m_session, [this](qint16 slot) { LaunchFailed(slot); }};
    // Per client, the counter of the last request answered: an older or repeated one is dropped.
    std::array<double, Handover::MaxClients> m_clientTimes{};
};
