// rackpilot/link/handover.h — module Handover: the hand-over file for eqwizard, its
// launch, the change notice sent to it and the device frames it has rackpilot forward.
//
// The hand-over file (Bin/bin.ini) is common/handover/handoverfile.h's; its raw block holds the
// slot's settings and live program in device form. The password bytes of settings and program
// are written as zero: the tool has no use for them.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <optional>

#include "common/bridge/bridgeframe.h"
#include "common/bridge/bridgetoken.h"
#include "common/device/deviceframe.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/installpaths.h"

struct ToolSession;  // toolsession.h: the server installed and the tool's slot and channel

namespace Handover {

// The bridge server side the relay needs; the tool bridge installs itself as the
// ToolSession::Server.
class ToolServer {
public:
    virtual ~ToolServer() = default;
    virtual qint32 Port() const = 0;                   // the server's listening port
    virtual qint16 ClientFlag(qint16 slot) const = 0;  // 1 while the tool of the slot is connected
    // Binds the token that the tool launched for the slot must present.
    virtual void AuthorizeTool(qint16 slot, const Platform::BridgeToken& token) = 0;
    // Sends CmdBuf and waits for CmdLenRx answer bytes, which it returns; result 0 = answered.
    virtual QByteArray WriteDataToClient(qint32 ConnId, const QByteArray& CmdBuf, qint16 CmdLen,
                                         qint16 CmdLenRx, qint32& result) = 0;
    // Watches the tool process pid just started for the slot until it signs in; a tool that
    // ends before it does is a failed start.
    virtual void WatchLaunch(qint16 slot, qint64 pid) = 0;
    // True while a tool started by WatchLaunch's caller has neither signed in nor ended.
    virtual bool LaunchUnderWay() const { return false; }
};

// The hand-over file's main window field: no window handle is handed over.
inline constexpr qint32 kHandOverWindowHandle = 0;

inline constexpr qint32 MaxClients = 33;

// Writes the hand-over file at path for the slot (1..32) and channel (0..7) through a temporary
// file and a rename, with mode 0600. False, with no file changed, for other arguments or when
// the file cannot be written. The port written is that of tool's server (0 without one), the
// language index language.
bool WriteBinIni(const ToolSession& tool, const QString& path, qint16 slot, qint16 channel,
                 qint16 language);

// What came of a change notice.
struct NoticeAnswer {
    bool Accepted = false;  // no tool connected for the slot (nothing sent), or its answer matched
    QByteArray Reply;       // the tool's answer; empty when nothing was sent or nothing came
};
// Sends the device-changed notice with flags to the slot's tool and checks that its answer
// carries the slot and the command.
NoticeAnswer NotifyTool(const ToolSession& tool, qint16 slot, quint8 flags);

// The device frame a forward request (bridge command 13) carries; nullopt when the request or
// the frame does not decode, or a block write carries more than Platform::kMaxForwardPayload bytes.
std::optional<DeviceFrame::Decoded> ForwardableFrame(const QByteArray& request);

// Sends ForwardableFrame(request) to slot connId through DeviceLink::Exchange, with the device's
// own bus id, and returns the exchange's result and reply. Refused (nullopt, nothing sent) when
// there is no such frame.
std::optional<DeviceLink::DeviceReply> ForwardDeviceFrame(qint32 connId, const QByteArray& request);

// The tool's arguments: the slot and the bridge port, one item each.
QStringList AeqToolCommandLine(const ToolSession& tool, qint16 slot);

// Writes the hand-over file at folders.HandOverPath (language index language), binds a new token
// for the slot on tool's
// server and starts folders.ToolExePath with AeqToolCommandLine and the token in the environment
// variable kBridgeTokenEnv. False when tool has no server, the file was not written or the
// program did not start.
bool LaunchTool(const ToolSession& tool, const InstallPaths::Folders& folders, qint16 slot,
                qint16 channel, qint16 language);
// A launched tool has not signed in yet: a second launch would replace its hand-over file and
// its token under it.
bool LaunchUnderWay(const ToolSession& tool);

}  // namespace Handover
