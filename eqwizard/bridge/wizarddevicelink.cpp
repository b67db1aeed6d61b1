#include "eqwizard/bridge/wizarddevicelink.h"

#include <QByteArray>

#include "eqwizard/shell/bitbytes.h"
#include "eqwizard/shell/devicelinkbuffers.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/toolstartup.h"
#include "platform/bridge/bridgeframe.h"

namespace eqwizard::DeviceLink {

namespace {

namespace Cmd = Platform::BridgeCommand;
constexpr quint8 kCmdIdentify = 0;
constexpr quint8 kCmdRelease = 15;
constexpr quint8 kCmdReadBlock = 20;
constexpr quint8 kCmdWriteBlock = 21;
constexpr quint8 kCmdReadIp = 22;
constexpr quint8 kCmdReadMeters = 27;
constexpr quint8 kCmdTestWrite = 64;
constexpr int kForwardHeader = 8;
constexpr int kAnswerBytes = 6;

// Bytes 2 and 3 of ValueToBytes: a 16-bit length, most significant byte first.
void AppendLength(QByteArray& frame, int value) {
    const BitBytes::Bytes4 b = *BitBytes::ValueToBytes(value);
    frame.append(char(b[2]));
    frame.append(char(b[3]));
}

bool EchoesRequest(const QByteArray& reply, quint8 b0, quint8 b1, quint8 b2) {
    return reply.size() >= 3 && quint8(reply[0]) == b0 && quint8(reply[1]) == b1 &&
           quint8(reply[2]) == b2;
}

}  // namespace

int DeviceReplyLength(quint8 command, quint8 p4, quint8 p5) {
    switch (command) {
        case kCmdIdentify:
            return 30;
        case kCmdRelease:
        case kCmdTestWrite:
            return 13;
        case kCmdReadBlock:
            return p4 * 256 + p5 + 5;
        case kCmdReadIp:
            return 17;
        case kCmdReadMeters:
            return 55;
        default:
            return 5;
    }
}

qint16 SendDeviceCommandViaBridge(ToolLink& link, qint16 deviceIndex, quint8 command, quint8 p1,
                                  quint8 p2, quint8 p3, quint8 p4, quint8 p5, quint8 p6, quint8 p7,
                                  quint8 p8) {
    Q_UNUSED(deviceIndex);
    QByteArray device;
    device.append(char(0xF0)).append(char(Id2)).append('\0').append(char(command));
    if (command == kCmdWriteBlock) {
        const int d = p4 * 256 + p5;
        if (d > kMaxForwardPayload) return -1;
        for (quint8 p : {p1, p2, p3, p4, p5}) device.append(char(p));
        for (int i = 0; i < d; ++i) device.append(char(PayloadBuffer[std::size_t(i)]));
    } else {
        for (quint8 p : {p1, p2, p3, p4, p5, p6, p7, p8}) device.append(char(p));
    }
    device.append(char(0xF7));
    const int r = DeviceReplyLength(command, p4, p5);
    if (r > int(DeviceReply.size())) return -1;

    const quint8 slot = quint8(ToolStartup::DeviceSlot);
    QByteArray frame;
    frame.append(char(slot)).append(char(Id2)).append(char(Cmd::CmdDeviceFrame));
    AppendLength(frame, int(device.size()));
    frame.append('\0');
    AppendLength(frame, r + kForwardHeader);
    frame.append(device);

    if (link.WriteDataToServer(frame, r + kForwardHeader) != 0) return -1;
    const QByteArray& reply = link.ReceiveBuffer;
    // A reply to another request stores nothing and fails the call.
    if (!EchoesRequest(reply, slot, Id2, Cmd::CmdDeviceFrame)) return -1;
    DeviceTables::DeviceInfo.Connected = quint8(reply[5]) == 1 ? -1 : 0;
    for (int i = 0; i < r; ++i) DeviceReply[std::size_t(i)] = quint8(reply[kForwardHeader + i]);
    return 0;
}

bool SendBridgeCommand(ToolLink& link, qint16 deviceIndex, qint16 id2, qint16 command, qint32 n,
                       qint16 v) {
    const bool withPayload = command == Cmd::CmdLoadPeqBands || command == Cmd::CmdLoadFirTaps;
    const bool plain = command == Cmd::CmdSetPeqBypass || command == Cmd::CmdSetFirBypass ||
                       command == Cmd::CmdQueryDeviceReady || command == Cmd::CmdQueryLockState;
    if (!withPayload && !plain) return false;
    if (n < 0 || n > 0xFFFF || (withPayload && n > int(link.SendBuffer.size()))) return false;
    if (!link.ConnectToServer(ToolStartup::BridgePort)) return false;

    QByteArray frame;
    frame.append(char(deviceIndex)).append(char(id2)).append(char(command));
    AppendLength(frame, n);
    frame.append(char(v));
    if (withPayload)
        for (int i = 0; i < n; ++i) frame.append(char(link.SendBuffer[std::size_t(i)]));

    if (link.WriteDataToServer(frame, kAnswerBytes) != 0) return false;
    const QByteArray& reply = link.ReceiveBuffer;
    if (!EchoesRequest(reply, quint8(deviceIndex), Id2, quint8(command))) return false;
    if (command == Cmd::CmdQueryDeviceReady)
        DeviceTables::DeviceInfo.Connected = reply[5] != 0 ? -1 : 0;
    if (command == Cmd::CmdQueryLockState) ToolStartup::LockState = quint8(reply[5]);
    return true;
}

}  // namespace eqwizard::DeviceLink
