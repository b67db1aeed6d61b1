#include "rackpilot/link/handover.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <array>

#include "common/handover/handoverfile.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/commonhelpers.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/languagetable.h"

namespace Handover {

ToolServer* Server = nullptr;
qint32 MainHwnd = 0;
QByteArray ReplyBuffer;
QString HandOverPath;
QString ToolExePath;
std::array<qint16, MaxClients> ClientFlags{};
std::array<double, MaxClients> ClientTimes{};
qint32 BridgePort = 0;

void ResetState() {
    MainHwnd = 0;
    ReplyBuffer.clear();
    HandOverPath.clear();
    ToolExePath.clear();
    ClientFlags = {};
    ClientTimes = {};
    BridgePort = 0;
}

namespace {

using HandoverFile::kIdByte;
using HandoverFile::kProgramBytes;
using HandoverFile::kRawBlockSize;
using HandoverFile::kSettingsBytes;
// Request layout of a forwarded frame: 8 header bytes, then F0 46 bus cmd p1..p8 F7.
constexpr int kFrameStart = 8;
constexpr int kDeviceFrameBytes = 13;
constexpr int kWriteFrameOverhead = 10;  // F0 46 bus 15, address, length, F7
constexpr int kCommandByte = 11;
constexpr int kFirstParameter = 12;
constexpr int kWriteLengthHigh = 15;
constexpr int kWritePayload = 17;

void ZeroBytes(std::array<quint8, kRawBlockSize>& raw, int offset, int count) {
    for (int i = 0; i < count; ++i) raw[std::size_t(offset + i)] = 0;
}

// Settings and live program in device form, zeros after; the three passwords zeroed.
bool FillRawBlock(qint16 slot, std::array<quint8, kRawBlockSize>& raw) {
    if (!DeviceTables::PackSettings(slot, 0)) return false;
    std::copy_n(DeviceTables::TransferBuf.begin(), kSettingsBytes, raw.begin());
    if (!DeviceTables::PackProgram(slot, 0)) return false;
    std::copy_n(DeviceTables::TransferBuf.begin(), kProgramBytes, raw.begin() + kSettingsBytes);
    const DeviceTables::FieldOffsetTable& f = DeviceTables::FieldOffsets;
    ZeroBytes(raw, f.AdminPassword, DeviceTables::SettingsField::kPasswordLength);
    ZeroBytes(raw, f.UserPassword, DeviceTables::SettingsField::kPasswordLength);
    ZeroBytes(raw, kSettingsBytes + f.ProgramPassword,
              DeviceTables::SettingsField::kPasswordLength);
    return true;
}

quint8 At(const QByteArray& b, int i) { return quint8(b[i]); }

}  // namespace

bool WriteBinIni(qint16 slot, qint16 channel) {
    if (!DeviceTables::IsValidSlot(slot) || slot < 1 || channel < 0 || channel > 7) return false;
    HandoverFile::Contents c;
    if (!FillRawBlock(slot, c.RawBlock)) return false;
    c.Slot = slot;
    c.Channel = channel;
    c.BridgePort = Server ? Server->Port() : 0;
    c.MainWindow = MainHwnd;
    c.Device = DeviceTables::DeviceTable[std::size_t(slot)];
    c.ProgramList = DeviceTables::ProgramLists[std::size_t(slot)];
    c.Language = LanguageTable::Language;
    return HandoverFile::Write(HandOverPath, c);
}

bool NotifyTool(qint16 slot, quint8 idByte, quint8 code, quint8 flags) {
    if (!Server || !DeviceTables::IsValidSlot(slot) || Server->ClientFlag(slot) == 0) return true;
    const char notice[6] = {char(slot), char(idByte), char(code), 0, 0, char(flags)};
    qint32 status = 1;
    Server->WriteDataToClient(slot, QByteArray(notice, 6), 6, 6, status);
    if (status != 0 || ReplyBuffer.size() < 3) return false;
    return At(ReplyBuffer, 0) == quint8(slot) && At(ReplyBuffer, 1) == kIdByte &&
           At(ReplyBuffer, 2) == code;
}

bool ForwardDeviceFrame(qint32 connId, const QByteArray& request) {
    Q_UNUSED(connId);
    if (request.size() < kFrameStart + kWriteFrameOverhead) return false;  // shortest frame
    const int frameLength = At(request, 3) * 256 + At(request, 4);
    if (request.size() < kFrameStart + frameLength) return false;
    const qint16 device = At(request, 0);
    const quint8 command = At(request, kCommandByte);
    std::array<quint8, 8> p{};
    if (command == DeviceLink::CmdWriteBlock) {
        const int length = At(request, kWriteLengthHigh) * 256 + At(request, kWriteLengthHigh + 1);
        if (length > kMaxForwardPayload || length + kWriteFrameOverhead > frameLength) return false;
        for (int i = 0; i < 5; ++i) p[std::size_t(i)] = At(request, kFirstParameter + i);
        for (int i = 0; i < length; ++i)
            DeviceLink::TxPayload[std::size_t(i)] = At(request, kWritePayload + i);
    } else {
        if (frameLength < kDeviceFrameBytes) return false;
        for (int i = 0; i < 8; ++i) p[std::size_t(i)] = At(request, kFirstParameter + i);
    }
    CommonHelpers::LastResult =
        DeviceLink::SendCommand(device, command, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
    return true;
}

QStringList AeqToolCommandLine(qint16 slot) {
    return {QString::number(slot), QString::number(Server ? Server->Port() : 0)};
}

bool LaunchUnderWay() { return Server && Server->LaunchUnderWay(); }

bool LaunchTool(qint16 slot, qint16 channel) {
    if (!Server || !WriteBinIni(slot, channel)) return false;
    const Platform::BridgeToken token = Platform::NewBridgeToken();
    Server->AuthorizeTool(slot, token);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(Platform::kBridgeTokenEnv),
               QString::fromLatin1(Platform::BridgeTokenToHex(token)));
    QProcess tool;
    tool.setProgram(ToolExePath);
    tool.setArguments(AeqToolCommandLine(slot));
    tool.setProcessEnvironment(env);
    qint64 pid = 0;
    if (!tool.startDetached(&pid)) return false;
    Server->WatchLaunch(slot, pid);
    return true;
}

}  // namespace Handover
