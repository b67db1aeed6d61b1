/*
 * Keeps the shared ToolSession in step with the tools on the bridge and carries messages both
 * ways. Server signals mark a slot signed in or out and update its tool button; a received command
 * must pass the counter check, then goes to ToolRequests, and the answer returns through the
 * server. A launch is watched until sign-in, and LaunchFailed cleans up after a tool that ends
 * early. ClientFlags ties these paths together: 1 means the slot's tool is signed in, and
 * WriteDataToClient sends only then.
 */
#include "rackpilot/mainwin/toolbridge.h"

#include <QFile>

#include "platform/msgbox.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/languagetable.h"

ToolBridge::ToolBridge(Platform::BridgeServer& server, ToolSession& session,
                       const InstallPaths::Folders& folders, PlotCurves::CurveStore& curves,
                       const DeviceSlots::SlotState& slotState,
                       const BlockCommands::ServiceHooks& blockServices,
                       AutoUpdates::LiveViews& views, const LanguageTable::Table& table,
                       QObject* parent)
    : QObject(parent),
      m_server(server),
      m_session(session),
      m_folders(folders),
      m_table(table),
      m_slots(slotState),
      m_requests(session, curves, slotState, blockServices, views) {
    using S = Platform::BridgeServer;
    connect(&server, &S::ClientConnected, this, &ToolBridge::Server_ClientConnected);
    connect(&server, &S::ClientDisconnected, this, &ToolBridge::Server_ClientDisconnected);
    connect(&server, &S::ClientCommandReceived, this, &ToolBridge::Server_ClientCommandReceived);
    m_session.Server = this;
}

ToolBridge::~ToolBridge() {
    // Another server may have been installed since, so only this object's own entry is withdrawn.
    if (m_session.Server == this) m_session.Server = nullptr;
}

void ToolBridge::Server_ClientConnected(qint32 slot) {
    if (!DeviceTables::IsValidSlot(slot)) return;
    m_session.ClientFlags[std::size_t(slot)] = 1;
    // A new client may count from the start again; the old mark would drop its requests until they
    // passed it. From 0, the lowest counter accepted is 1.
    m_clientTimes[std::size_t(slot)] = 0;
    m_launch.SignedIn(qint16(slot));
    // A tool launched for this slot keeps the channel its hand-over file names, even when
    // another channel was chosen while it started.
    if (m_session.AeqDevice != slot) m_session.AeqChannel = m_slots.SelChannel[std::size_t(slot)];
    // Must follow the comparison above, which needs the device set before this sign-in.
    m_session.AeqDevice = qint16(slot);
    m_session.AeqConnected = -1;
    const DeviceEntry& e = DeviceTables::DeviceTable[std::size_t(slot)];
    if (e.Listed != 0 && e.EditOpen != 0)
        Hooks::Call(Button.ToolStarted, "ToolBridge::Button.ToolStarted", qint16(slot));
}

void ToolBridge::Server_ClientDisconnected(qint32 slot) {
    if (!DeviceTables::IsValidSlot(slot)) return;
    m_session.AeqConnected = 0;
    m_session.AeqDevice = 0;
    m_session.ClientFlags[std::size_t(slot)] = 0;
    const DeviceEntry& e = DeviceTables::DeviceTable[std::size_t(slot)];
    if (e.Listed != 0 && e.EditOpen != 0)
        Hooks::Call(Button.Status, "ToolBridge::Button.Status", qint16(slot), qint16(0),
                    m_table.Text("StrAEQ"));
}

void ToolBridge::Server_ClientCommandReceived(qint32 slot, quint64 CmdCounter,
                                              const QByteArray& Data) {
    if (!DeviceTables::IsValidSlot(slot)) return;
    double& last = m_clientTimes[std::size_t(slot)];
    // Counters must rise strictly: after 7, a second 7 or a 5 is dropped and 8 is served. The mark
    // moves before the request is answered, so a refused request needs a new counter too.
    if (double(CmdCounter) <= last) return;
    last = double(CmdCounter);
    AnswerRequest(slot, Data);
}

void ToolBridge::WatchLaunch(qint16 slot, qint64 pid) { m_launch.Watch(slot, pid); }

bool ToolBridge::LaunchUnderWay() const { return m_launch.UnderWay(); }

void ToolBridge::LaunchFailed(qint16 slot) {
    qWarning("rackpilot: the AEQ tool for slot %d ended without signing in", int(slot));
    if (QFile::exists(m_folders.HandOverPath)) QFile::remove(m_folders.HandOverPath);
    // The claim is dropped only while no tool is connected and it still names this slot; a launch
    // for another slot keeps its own.
    if (m_session.AeqConnected == 0 && m_session.AeqDevice == slot) m_session.AeqDevice = 0;
    const DeviceEntry& e = DeviceTables::DeviceTable[std::size_t(slot)];
    if (e.Listed != 0 && e.EditOpen != 0) {
        Hooks::Call(Button.Status, "ToolBridge::Button.Status", slot, qint16(0),
                    m_table.Text("StrAEQ"));
        Hooks::Call(Button.ToolStarted, "ToolBridge::Button.ToolStarted", slot);
    }
    // Shown last, so the file, the session and the button are already settled while the box waits
    // for the user.
    Platform::MsgBox(m_table.Text("StrAeqNotStarted"), Platform::MsgButtons::Ok,
                     Platform::MsgIcon::Exclamation);
}

void ToolBridge::AnswerRequest(qint32 slot, const QByteArray& request) {
    if (!DeviceTables::IsValidSlot(slot)) return;
    const auto answer = m_requests.AnswerRequest(qint16(slot), request);
    // Nothing is sent for a frame that does not decode or names another slot. A refusal is
    // different: it is an answer with an empty Frame, and it still goes out.
    if (!answer) return;
    // The tool that receives the refusal says the upload failed; only when it cannot be told
    // does rackpilot say it, naming the amplifier (after the answer, so nothing waits on the box).
    if (m_server.Reply(slot, answer->Frame) != Platform::BridgeStatus::Ok && answer->NotStored)
        Platform::MsgBox(DeviceSlots::DeviceLine(qint16(slot), m_table) +
                             m_table.Text("StrAeqCorrectionNotStored"),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation);
}

qint32 ToolBridge::Port() const { return m_session.BridgePort; }

qint16 ToolBridge::ClientFlag(qint16 slot) const {
    return DeviceTables::IsValidSlot(slot) ? m_session.ClientFlags[std::size_t(slot)] : 0;
}

void ToolBridge::AuthorizeTool(qint16 slot, const Platform::BridgeToken& token) {
    m_server.Authorize(slot, token);
}

// On success result is 0 and the reply buffer is returned. A call that fails the checks leaves
// result at 1 and sends nothing; a positive status from Send or Receive is passed on in result
// with an empty array.
QByteArray ToolBridge::WriteDataToClient(qint32 slot, const QByteArray& CmdBuf, qint16 CmdLen,
                                         qint16 CmdLenRx, qint32& result) {
    Q_UNUSED(CmdLen);
    result = 1;
    if (!DeviceTables::IsValidSlot(slot) || m_session.ClientFlags[std::size_t(slot)] != 1 ||
        CmdBuf.size() < 3 || CmdLenRx < 0)
        return {};
    qint32 s = m_server.Send(slot, CmdBuf);
    if (s <= 0) {
        QByteArray reply(CmdLenRx, '\0');
        s = m_server.Receive(slot, reply);
        if (s <= 0) {
            result = 0;
            return reply;
        }
    }
    // A failed exchange counts as signed out: until the flag is 1 again, further calls stop at the
    // check above.
    m_session.ClientFlags[std::size_t(slot)] = 0;
    result = s;
    return {};
}
