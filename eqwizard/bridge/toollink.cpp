#include "eqwizard/bridge/toollink.h"

#include "eqwizard/shell/devicechangenotice.h"
#include "eqwizard/shell/devicelinkbuffers.h"
#include "eqwizard/shell/toolstartup.h"
#include "platform/bridge/bridgeframe.h"

namespace eqwizard {

namespace {
constexpr qint32 kConnectTimeoutMs = 2000;
constexpr qint32 kNotConnected = 1;
constexpr int kNoticeBytes = 6;
}  // namespace

ToolLink::ToolLink(QObject* parent) : QObject(parent) {
    connect(&m_client, &Platform::BridgeClient::ServerCommandReceived, this,
            [this](quint64, const QByteArray& data) { RequestReplay(data); });
    connect(&m_client, &Platform::BridgeClient::ServerDisconnected, this, [this] {
        ToolStartup::BridgeConnected = 0;
        emit ServerGone();
    });
}

bool ToolLink::ConnectToServer(qint32 TcpPort) {
    if (ToolStartup::BridgeConnected != 0) return true;
    if (m_client.Connect(TcpPort, ToolStartup::DeviceSlot, kConnectTimeoutMs) != 0) {
        ToolStartup::BridgeConnected = 0;
        return false;
    }
    ToolStartup::BridgeConnected = 1;
    PacketsSent = PacketsReceived = 0;
    return true;
}

qint32 ToolLink::WriteDataToServer(const QByteArray& CmdBuf, qint32 CmdLenRx) {
    LastStatus = kNotConnected;
    if (ToolStartup::BridgeConnected != 1) return LastStatus;
    if ((LastStatus = m_client.Send(CmdBuf)) != 0) return LastStatus;
    ++PacketsSent;
    QByteArray reply(CmdLenRx, '\0');
    if ((LastStatus = m_client.Receive(reply)) != 0) return LastStatus;
    ++PacketsReceived;
    ReceiveBuffer = reply;
    return 0;
}

void ToolLink::Disconnect() {
    m_client.Disconnect();
    ToolStartup::BridgeConnected = 0;
}

void ToolLink::RequestReplay(const QByteArray& BuffReceive) {
    const bool notice = BuffReceive.size() == kNoticeBytes &&
                        quint8(BuffReceive[2]) == Platform::BridgeCommand::CmdDeviceChanged &&
                        quint8(BuffReceive[0]) == quint8(ToolStartup::DeviceSlot) &&
                        quint8(BuffReceive[1]) == DeviceLink::Id2;
    if (!notice) {
        // Only the device-changed notice is the tool's to accept: anything else gets the
        // bridge's empty (refusing) answer, never an echo that reads as accepted.
        qWarning("eqwizard bridge: refused a server frame of %d bytes, command %d",
                 int(BuffReceive.size()), BuffReceive.size() > 2 ? int(quint8(BuffReceive[2])) : -1);
        m_client.Reply(QByteArray());
        return;
    }
    if (ToolStartup::ReadBinIni()) {
        const quint8 flags = quint8(BuffReceive[5]);
        DeviceChangeNotice::Pending = true;
        DeviceChangeNotice::BypassChanged = (flags & 1) != 0;
        DeviceChangeNotice::ModeChanged = (flags & 2) != 0;
    }
    m_client.Reply(BuffReceive);
}

}  // namespace eqwizard
