// eqwizard/bridge/toollink.h — the wizard's side of the bridge to rackpilot: connecting with the
// per-launch token, one request and its reply at a time, and the requests rackpilot sends (the
// device-changed notice) answered with their echo, any other frame with the empty refusal.
#pragma once
#include <QByteArray>
#include <QObject>
#include <array>
#include <optional>

#include "common/bridge/bridgeclient.h"
#include "eqwizard/shell/devicechangenotice.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/toolstartup.h"

namespace eqwizard {

class ToolLink : public QObject {
    Q_OBJECT
public:
    // address: where the tool signs in; handOverPath: the hand-over file a device-changed notice
    // has it read again.
    explicit ToolLink(BridgeAddress address, QString handOverPath = {}, QObject* parent = nullptr);

    // The slot the tool signs in as and the port it connects to; a hand-over file read after a
    // device-changed notice replaces it.
    const BridgeAddress& Address() const { return m_address; }
    // True while the bridge client is connected.
    bool Connected() const { return m_connected; }

    // Connects to Address() with a 2000 ms time-out unless already connected. True when
    // connected; Connected() follows the result.
    bool ConnectToServer();

    // Sends CmdBuf and waits for a reply of CmdLenRx bytes into ReceiveBuffer. 0 = answered;
    // 1 when not connected (nothing sent); else the client's first failure code. The result is
    // also kept in LastStatus.
    qint32 WriteDataToServer(const QByteArray& CmdBuf, qint32 CmdLenRx);

    // Closes a standing connection; Connected() is false after it.
    void Disconnect();

    // The device-changed notice (command 35, addressed to this tool): re-reads the hand-over
    // file and, when that worked, takes its bridge address, hands on the language index
    // (LanguageRead) and the device it read (DeviceRead) and keeps the device change with bits 0
    // and 1 of byte 5 (a later notice replaces one not yet taken). The notice is answered with its
    // own bytes, any other frame with the empty refusal.
    void AnswerServerFrame(const QByteArray& frame);
    // The device change kept since the last call, if any; it is kept no longer.
    std::optional<DeviceChangeNotice> TakeDeviceChange();

    void SetReplyTimeout(int ms) { m_client.SetReplyTimeout(ms); }

    QByteArray ReceiveBuffer;                // Handover.ReceiveBuffer
    std::array<quint8, 4097> SendBuffer{};   // Handover.SendBuffer: payload of 33 and 34
    quint64 PacketsSent = 0;                 // the two bridge packet counters
    quint64 PacketsReceived = 0;
    qint32 LastStatus = 0;                   // result of the last WriteDataToServer

signals:
    // rackpilot closed the bridge (not raised by Disconnect).
    void ServerGone();
    // The language index the hand-over file gave after a device-changed notice (before
    // DeviceRead).
    void LanguageRead(qint16 languageIndex);
    // The device as the hand-over file gave it after a device-changed notice.
    void DeviceRead(const eqwizard::DeviceState& device);

private:
    Platform::BridgeClient m_client;
    BridgeAddress m_address;
    QString m_handOverPath;
    bool m_connected = false;
    std::optional<DeviceChangeNotice> m_deviceChange;
};

}  // namespace eqwizard
