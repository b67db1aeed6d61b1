/*
 * Holds the tool's one connection to the bridge server and carries traffic both ways over it.
 * Outgoing, a caller connects first and then trades one request for one reply through
 * WriteDataToServer, which leaves the reply in ReceiveBuffer. Incoming, server frames arrive by
 * signal and are answered at once, and an accepted notice can leave a device change for
 * TakeDeviceChange to collect.
 */
#include "eqwizard/bridge/toollink.h"

#include <utility>

#include "common/bridge/bridgeframe.h"

namespace eqwizard {

namespace {
constexpr qint32 kConnectTimeoutMs = 2000;
constexpr qint32 kNotConnected = 1;
}  // namespace

ToolLink::ToolLink(BridgeAddress address, QString handOverPath, QObject* parent)
    : QObject(parent), m_address(address), m_handOverPath(std::move(handOverPath)) {
    connect(&m_client, &Platform::BridgeClient::ServerCommandReceived, this,
            [this](quint64, const QByteArray& data) { AnswerServerFrame(data); });
    connect(&m_client, &Platform::BridgeClient::ServerDisconnected, this, [this] {
        m_connected = false;
        emit ServerGone();
    });
}

bool ToolLink::ConnectToServer() {
    if (m_connected) return true;
    if (m_client.Connect(m_address.BridgePort, m_address.DeviceSlot, kConnectTimeoutMs) != 0)
        return false;
    m_connected = true;
    PacketsSent = PacketsReceived = 0;
    return true;
}

qint32 ToolLink::WriteDataToServer(const QByteArray& CmdBuf, qint32 CmdLenRx) {
    // Preset so that an unconnected link returns 1 with nothing sent and both counters unchanged.
    LastStatus = kNotConnected;
    if (!m_connected) return LastStatus;
    if ((LastStatus = m_client.Send(CmdBuf)) != 0) return LastStatus;
    ++PacketsSent;
    // Receiving into a local means a failed exchange leaves the previous reply in ReceiveBuffer,
    // so callers must check the status before reading it.
    QByteArray reply(CmdLenRx, '\0');
    if ((LastStatus = m_client.Receive(reply)) != 0) return LastStatus;
    ++PacketsReceived;
    ReceiveBuffer = reply;
    return 0;
}

void ToolLink::Disconnect() {
    m_client.Disconnect();
    m_connected = false;
}

void ToolLink::AnswerServerFrame(const QByteArray& frame) {
    const auto notice = Platform::DecodeBridgeFrame(frame);
    if (!notice || !notice->Payload.empty() ||
        !Platform::AnswersRequest(*notice, quint8(m_address.DeviceSlot),
                                  Platform::BridgeCommand::CmdDeviceChanged)) {
        // Only the device-changed notice is the tool's to accept: anything else gets the
        // bridge's empty (refusing) answer, never an echo that reads as accepted.
        qWarning("eqwizard bridge: refused a server frame of %d bytes, command %d",
                 int(frame.size()), frame.size() > 2 ? int(quint8(frame[2])) : -1);
        m_client.Reply(QByteArray());
        return;
    }
    // The address changes before the signals, so directly connected slots already see the new one,
    // while the change itself is stored only after them. Parameter 3 sets both flags, 2 only the
    // second.
    if (std::optional<ToolStartup::HandOver> read = ToolStartup::ReadBinIni(m_handOverPath)) {
        m_address = read->Bridge;
        emit LanguageRead(read->Language);
        emit DeviceRead(read->Device);
        const quint8 flags = notice->Parameter;
        m_deviceChange = DeviceChangeNotice{(flags & 1) != 0, (flags & 2) != 0};
    }
    // The echo goes out even when the hand-over file could not be read.
    m_client.Reply(Platform::BridgeFrameBytes(Platform::BridgeAnswer(*notice, notice->Parameter)));
}

std::optional<DeviceChangeNotice> ToolLink::TakeDeviceChange() {
    return std::exchange(m_deviceChange, std::nullopt);
}

}  // namespace eqwizard
