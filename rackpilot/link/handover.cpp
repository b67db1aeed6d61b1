/*
 * Hands one rack slot over to an external tool and relays traffic between that tool and the
 * device. LaunchTool drives the start: WriteBinIni packs the slot's tables through FillRawBlock
 * into the hand-over file, then a new token is bound on the server and the process is started.
 * Once the tool is connected, NotifyTool tells it of changes and ForwardDeviceFrame carries its
 * requests to the device. The shared state is the server pointer in ToolSession, which may be
 * null. LaunchTool does not ask LaunchUnderWay itself, so a caller has to do that first.
 */
#include "rackpilot/link/handover.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <array>

#include "common/bridge/bridgeframe.h"
#include "common/handover/handoverfile.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/toolsession.h"

namespace Handover {

namespace {

using HandoverFile::kProgramBytes;
using HandoverFile::kRawBlockSize;
using HandoverFile::kSettingsBytes;

// The index is not checked, so offset + count must stay within kRawBlockSize.
void ZeroBytes(std::array<quint8, kRawBlockSize>& raw, int offset, int count) {
    for (int i = 0; i < count; ++i) raw[std::size_t(offset + i)] = 0;
}

// Settings and live program in device form, zeros after; the three passwords zeroed.
bool FillRawBlock(qint16 slot, std::array<quint8, kRawBlockSize>& raw) {
    // The slot indexes the tables below, so it is checked before either is read.
    if (!DeviceTables::IsValidSlot(slot)) return false;
    const auto settings = DeviceTables::PackSettings(DeviceTables::DeviceSettings[slot]);
    std::copy_n(settings.begin(), kSettingsBytes, raw.begin());
    const auto program = DeviceTables::PackProgram(DeviceTables::ProgramImages[slot]);
    // The program follows the settings directly. Bytes after it are not written here and keep what
    // the caller's array held.
    std::copy_n(program.begin(), kProgramBytes, raw.begin() + kSettingsBytes);
    const DeviceTables::FieldOffsetTable& f = DeviceTables::FieldOffsets();
    // Zeroing has to come after both copies, which would otherwise put the passwords back.
    ZeroBytes(raw, f.AdminPassword, DeviceTables::SettingsField::kPasswordLength);
    ZeroBytes(raw, f.UserPassword, DeviceTables::SettingsField::kPasswordLength);
    // The ProgramPassword offset counts from the start of the program, so the settings length is
    // added: offset 10 in the program is raw byte kSettingsBytes + 10.
    ZeroBytes(raw, kSettingsBytes + f.ProgramPassword,
              DeviceTables::SettingsField::kPasswordLength);
    return true;
}

}  // namespace

bool WriteBinIni(const ToolSession& tool, const QString& path, qint16 slot, qint16 channel,
                 qint16 language) {
    // The slot must pass both tests, so slot 0 is refused whatever IsValidSlot says of it.
    if (!DeviceTables::IsValidSlot(slot) || slot < 1 || channel < 0 || channel > 7) return false;
    HandoverFile::Contents c;
    if (!FillRawBlock(slot, c.RawBlock)) return false;
    c.Slot = slot;
    c.Channel = channel;
    c.BridgePort = tool.Server ? tool.Server->Port() : 0;
    c.MainWindow = kHandOverWindowHandle;
    c.Device = DeviceTables::DeviceTable[std::size_t(slot)];
    c.ProgramList = DeviceTables::ProgramLists[std::size_t(slot)];
    c.Language = language;
    return HandoverFile::Write(path, c);
}

NoticeAnswer NotifyTool(const ToolSession& tool, qint16 slot, quint8 flags) {
    ToolServer* const server = tool.Server;
    if (!server || !DeviceTables::IsValidSlot(slot) || server->ClientFlag(slot) == 0)
        return {true, {}};
    const Platform::BridgeFrame notice{
        quint8(slot), Platform::BridgeCommand::CmdDeviceChanged, 0, flags, {}};
    const QByteArray bytes = Platform::BridgeFrameBytes(notice);
    // Starts as a failure, so a call that leaves status untouched is not taken for an answer.
    qint32 status = 1;
    // The same size is given for sending and for the answer, so the wait is for a reply as long as
    // the notice.
    QByteArray reply =
        server->WriteDataToClient(slot, bytes, qint16(bytes.size()), qint16(bytes.size()), status);
    if (status != 0) return {false, {}};
    // Decoded before reply is moved into the result. A reply that does not match is still
    // returned, with Accepted false.
    const auto answer = Platform::DecodeBridgeFrame(reply);
    return {answer && Platform::AnswersRequest(*answer, quint8(slot), notice.Command),
            std::move(reply)};
}

// Ties the limit checked in ForwardableFrame to the device link's buffer; raising only the bridge
// limit past it stops the build.
static_assert(DeviceLink::kMaxWritePayload >= Platform::kMaxForwardPayload,
              "a forwarded block write fits the device payload buffer");

std::optional<DeviceFrame::Decoded> ForwardableFrame(const QByteArray& request) {
    const auto frame = Platform::DecodeBridgeFrame(request);
    const auto forwarded = frame ? Platform::DecodeForwardRequest(*frame) : std::nullopt;
    // Each decoding step runs only if the one before gave a value, so a failure at any layer ends
    // as an empty device.
    auto device = forwarded ? DeviceFrame::Decode(forwarded->DeviceFrame) : std::nullopt;
    if (!device || device->Payload.size() > Platform::kMaxForwardPayload) return std::nullopt;
    return device;
}

std::optional<DeviceLink::DeviceReply> ForwardDeviceFrame(qint32 connId,
                                                          const QByteArray& request) {
    const auto frame = ForwardableFrame(request);
    if (!frame || !DeviceTables::IsValidSlot(connId)) return std::nullopt;
    // The target slot comes from connId, not from anything inside the request.
    return DeviceLink::Exchange(qint16(connId), frame->Command, frame->P, frame->Payload);
}

QStringList AeqToolCommandLine(const ToolSession& tool, qint16 slot) {
    return {QString::number(slot), QString::number(tool.Server ? tool.Server->Port() : 0)};
}

bool LaunchUnderWay(const ToolSession& tool) {
    return tool.Server && tool.Server->LaunchUnderWay();
}

bool LaunchTool(const ToolSession& tool, const InstallPaths::Folders& folders, qint16 slot,
                qint16 channel, qint16 language) {
    if (!tool.Server || !WriteBinIni(tool, folders.HandOverPath, slot, channel, language))
        return false;
    // The token is bound before the process starts, so a tool that signs in at once already finds
    // it expected.
    const Platform::BridgeToken token = Platform::NewBridgeToken();
    tool.Server->AuthorizeTool(slot, token);
    // The environment set on the process replaces the inherited one, so it starts as a copy of
    // this program's and gains the token.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(Platform::kBridgeTokenEnv),
               QString::fromLatin1(Platform::BridgeTokenToHex(token)));
    QProcess process;
    process.setProgram(folders.ToolExePath);
    process.setArguments(AeqToolCommandLine(tool, slot));
    process.setProcessEnvironment(env);
    qint64 pid = 0;
    // Detached, the tool outlives the local QProcess and this program; its pid is what WatchLaunch
    // then follows.
    if (!process.startDetached(&pid)) return false;
    tool.Server->WatchLaunch(slot, pid);
    return true;
}

}  // namespace Handover
