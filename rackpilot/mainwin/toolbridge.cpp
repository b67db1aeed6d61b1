#include "rackpilot/mainwin/toolbridge.h"

#include <QDebug>
#include <QFile>
#include <QTimer>
#include <array>
#include <functional>
#include <vector>

#include "platform/bridge/bridgeframe.h"
#include "platform/msgbox.h"
#include "rackpilot/blockcmd/peqband.h"
#include "rackpilot/link/commonhelpers.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/lostreply.h"
#include "rackpilot/mainwin/lostreplywatch.h"
#include "rackpilot/mainwin/mainstate.h"
#include "rackpilot/mainwin/wizardrequests.h"

namespace {

namespace Cmd = Platform::BridgeCommand;
constexpr std::size_t kHeader = Platform::kBridgeHeaderBytes;
constexpr int kForwardHeader = 8;    // command 13: header, then the reply length r
constexpr int kFirTapBytes = 1536;   // 512 taps x 3
constexpr double kTapScale = 2097152.0;

// Device commands eqwizard forwards: its identify, and the block switches it sends around a
// measurement. Only the identify leaves the device unchanged.
constexpr std::array<quint8, 7> kForwardable = {
    DeviceLink::CmdIdentify,    DeviceLink::CmdPeqBypass, DeviceLink::CmdRmsCompressor,
    DeviceLink::CmdPeakLimiter, DeviceLink::CmdGate,      DeviceLink::CmdFirBypass,
    DeviceLink::CmdDlf};

bool Forwardable(quint8 command) {
    for (quint8 c : kForwardable)
        if (c == command) return true;
    return false;
}

quint8 At(const QByteArray& b, int i) { return quint8(b[i]); }

std::vector<double> TapCoefficients(const QByteArray& request, int n) {
    std::array<quint8, kFirTapBytes> taps{};
    for (int i = 0; i < std::min(n, kFirTapBytes); ++i) taps[std::size_t(i)] = At(request, 6 + i);
    std::vector<double> c(kFirTapBytes / 3);
    for (std::size_t i = 0; i < c.size(); ++i) {
        const qint32 v = taps[3 * i] * 65536 + taps[3 * i + 1] * 256 + taps[3 * i + 2];
        c[i] = (v > 8388607 ? v - 16777216 : v) / kTapScale;
    }
    return c;
}

constexpr int kLaunchPollMs = 250;

// The process exists and has not ended (an ended child nobody reaped is a zombie: state Z).
bool ProcessRunning(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');  // the name may hold blanks and parentheses
    return close >= 0 && close + 2 < line.size() && line[close + 2] != 'Z';
}

}  // namespace

ToolBridge::ToolBridge(Platform::BridgeServer& server, QObject* parent)
    : QObject(parent), m_server(server) {
    using S = Platform::BridgeServer;
    connect(&server, &S::ClientConnected, this, &ToolBridge::Server_ClientConnected);
    connect(&server, &S::ClientDisconnected, this, &ToolBridge::Server_ClientDisconnected);
    connect(&server, &S::ClientCommandReceived, this, &ToolBridge::Server_ClientCommandReceived);
    Handover::Server = this;
}

ToolBridge::~ToolBridge() {
    if (Handover::Server == this) Handover::Server = nullptr;
}

void ToolBridge::Server_ClientConnected(qint32 ConnId) {
    if (!DeviceTables::IsValidSlot(ConnId)) return;
    Handover::ClientFlags[std::size_t(ConnId)] = 1;
    Handover::ClientTimes[std::size_t(ConnId)] = 0;
    // The launch is over once the tool signed in, even if it ends before the watch looks again.
    m_launchPid[std::size_t(ConnId)] = 0;
    // A tool launched for this slot keeps the channel its hand-over file names, even when
    // another channel was chosen while it started.
    if (DeviceSlots::AeqDevice != ConnId)
        DeviceSlots::AeqChannel = DeviceSlots::SelChannel[std::size_t(ConnId)];
    DeviceSlots::AeqDevice = qint16(ConnId);
    DeviceSlots::AeqConnected = -1;
    const DeviceEntry& e = DeviceTables::DeviceTable[std::size_t(ConnId)];
    if (e.Listed != 0 && e.EditOpen != 0)
        Hooks::Call(Button.ToolStarted, "ToolBridge::Button.ToolStarted", qint16(ConnId));
}

void ToolBridge::Server_ClientDisconnected(qint32 ConnId) {
    if (!DeviceTables::IsValidSlot(ConnId)) return;
    DeviceSlots::AeqConnected = 0;
    DeviceSlots::AeqDevice = 0;
    Handover::ClientFlags[std::size_t(ConnId)] = 0;
    const DeviceEntry& e = DeviceTables::DeviceTable[std::size_t(ConnId)];
    if (e.Listed != 0 && e.EditOpen != 0)
        Hooks::Call(Button.Status, "ToolBridge::Button.Status", qint16(ConnId), qint16(0),
                    LanguageTable::GetString(QStringLiteral("StrAEQ")));
}

void ToolBridge::Server_ClientCommandReceived(qint32 ConnId, quint64 CmdCounter,
                                              const QByteArray& Data) {
    if (!DeviceTables::IsValidSlot(ConnId)) return;
    double& last = Handover::ClientTimes[std::size_t(ConnId)];
    if (double(CmdCounter) <= last) return;
    last = double(CmdCounter);
    RequestReplay(ConnId, Data);
}

void ToolBridge::WatchLaunch(qint16 slot, qint64 pid) {
    if (!DeviceTables::IsValidSlot(slot)) return;
    m_launchPid[std::size_t(slot)] = pid;
    auto* timer = new QTimer(this);
    timer->setInterval(kLaunchPollMs);
    connect(timer, &QTimer::timeout, this, [this, timer, slot, pid] {
        const bool current = m_launchPid[std::size_t(slot)] == pid;
        const bool signedIn = Handover::ClientFlags[std::size_t(slot)] == 1;
        if (current && !signedIn && ProcessRunning(pid)) return;
        timer->stop();
        timer->deleteLater();
        if (!current) return;
        m_launchPid[std::size_t(slot)] = 0;
        if (!signedIn) LaunchFailed(slot);
    });
    timer->start();
}

bool ToolBridge::LaunchUnderWay() const {
    for (qint64 pid : m_launchPid)
        if (pid != 0) return true;
    return false;
}

void ToolBridge::LaunchFailed(qint16 slot) {
    qWarning("rackpilot: the AEQ tool for slot %d ended without signing in", int(slot));
    if (QFile::exists(Handover::HandOverPath)) QFile::remove(Handover::HandOverPath);
    if (DeviceSlots::AeqConnected == 0 && DeviceSlots::AeqDevice == slot)
        DeviceSlots::AeqDevice = 0;
    const DeviceEntry& e = DeviceTables::DeviceTable[std::size_t(slot)];
    if (e.Listed != 0 && e.EditOpen != 0) {
        Hooks::Call(Button.Status, "ToolBridge::Button.Status", slot, qint16(0),
                    LanguageTable::GetString(QStringLiteral("StrAEQ")));
        Hooks::Call(Button.ToolStarted, "ToolBridge::Button.ToolStarted", slot);
    }
    Platform::MsgBox(LanguageTable::GetString(QStringLiteral("StrAeqNotStarted")),
                     Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation);
}

quint8 ToolBridge::DeviceState(qint32 ConnId) const {
    return DeviceTables::DeviceTable[std::size_t(ConnId)].Connected == -1 ? 1 : 0;
}

QByteArray ToolBridge::ForwardedFrameReply(qint32 ConnId, const QByteArray& request) {
    if (request.size() < kForwardHeader + 13) return {};
    const quint8 command = At(request, kForwardHeader + 3);
    const int r = At(request, 6) * 256 + At(request, 7);
    const int deviceReply = DeviceLink::ReplyTimeoutTable[command].Length;
    if (!Forwardable(command) || r < kForwardHeader || r > kForwardHeader + deviceReply)
        return {};
    if (command != DeviceLink::CmdIdentify &&
        WizardRequests::GetAeqLockState(qint16(ConnId), DeviceSlots::AeqChannel) != 0)
        return {};
    if (!Handover::ForwardDeviceFrame(ConnId, request)) return {};
    QByteArray reply(r, '\0');
    for (int i = 0; i < 5; ++i) reply[i] = request[i];
    reply[5] = char(DeviceState(ConnId));
    reply[6] = request[6];
    reply[7] = request[7];
    for (int i = 0; i < r - kForwardHeader; ++i)
        reply[kForwardHeader + i] = char(DeviceLink::RxBuffer[std::size_t(i)]);
    return reply;
}

void ToolBridge::RequestReplay(qint32 ConnId, const QByteArray& BuffReceive) {
    if (!DeviceTables::IsValidSlot(ConnId) || BuffReceive.size() < qsizetype(kHeader) ||
        At(BuffReceive, 0) != quint8(ConnId) || At(BuffReceive, 1) != Platform::kBridgeIdByte)
        return;
    const qint16 slot = qint16(ConnId);
    const quint8 cmd = At(BuffReceive, 2);
    const qsizetype size = BuffReceive.size();
    const int n = At(BuffReceive, 3) * 256 + At(BuffReceive, 4);
    // A change the guard or a lock refuses gets the empty answer, so the tool never takes a
    // refused change for an applied one.
    const bool locked = WizardRequests::GetAeqLockState(slot, DeviceSlots::AeqChannel) != 0 ||
                        !WizardRequests::ToolGuard(slot);
    const QByteArray head = BuffReceive.left(5);
    QByteArray reply;
    bool notStored = false;
    // The tool asked and tells its user what came of it: a failed exchange shows nothing here.
    const qint16 quietBefore = CommonHelpers::NoCommErrorBox;
    CommonHelpers::NoCommErrorBox = -1;
    // What rackpilot holds of the amplifier before the request changes it: an exchange that fails
    // on the way is settled against it, so rackpilot's copy stays the amplifier's.
    AfterLostReply::ChangeScope change(slot);
    // An upload whose answer was lost: once read back, the amplifier may hold all of it.
    const auto heldAfterAll = [&](const std::function<bool()>& finish) {
        if (change.Settle() != DeviceSlots::Settled::ReadBack) return false;
        AfterLostReply::ChangeScope finishing(slot);
        return finish();
    };
    switch (cmd) {
    case Cmd::CmdSetPeqBypass:
    case Cmd::CmdSetFirBypass:
        if (size == 6 && !locked) {
            const qint16 value = At(BuffReceive, 5);
            // A bypass the device did not acknowledge is refused, not echoed: the tool then
            // says the change was not applied and keeps its button as it was.
            const bool applied =
                cmd == Cmd::CmdSetPeqBypass
                    ? WizardRequests::SetAeqPeqBypass(slot, DeviceSlots::AeqChannel, value)
                    : WizardRequests::SetAeqFirBypass(slot, DeviceSlots::AeqChannel, value);
            if (applied) reply = BuffReceive;
        }
        break;
    case Cmd::CmdQueryDeviceReady:
        if (size == 6) reply = head + char(DeviceState(ConnId));
        break;
    case Cmd::CmdQueryLockState:
        if (size == 6)
            reply = head + char(WizardRequests::GetAeqLockState(slot, At(BuffReceive, 5)));
        break;
    case Cmd::CmdDeviceFrame:
        reply = ForwardedFrameReply(ConnId, BuffReceive);
        break;
    case Cmd::CmdLoadPeqBands: {
        if (size != n + 6 || locked) break;
        const auto* data = reinterpret_cast<const quint8*>(BuffReceive.constData()) + 6;
        const std::span<const quint8> bands(data, std::size_t(n));
        bool valid = true;
        for (std::size_t b = 0; b + WizardRequests::kBandBytes <= bands.size();
             b += WizardRequests::kBandBytes)
            valid =
                valid && BlockCommands::ValidPeqBand(bands.subspan(b, WizardRequests::kBandBytes));
        if (!valid) break;
        int notTaken = 0;
        notStored =
            !WizardRequests::LoadAeqPeq(slot, DeviceSlots::AeqChannel, bands, &notTaken) &&
            !heldAfterAll([&] {
                return WizardRequests::FinishAeqPeq(slot, DeviceSlots::AeqChannel, bands, notTaken);
            });
        if (!notStored) reply = head + char(DeviceState(ConnId));
        break;
    }
    case Cmd::CmdLoadFirTaps: {
        if (size != n + 6 || locked) break;
        const std::vector<double> c = TapCoefficients(BuffReceive, n);
        // An upload the device did not take completely is refused: the tool must not report
        // a correction as stored that the amplifier does not hold (the same for bands above).
        // One whose last answer was lost counts when the amplifier, read back, holds it all.
        notStored =
            !WizardRequests::LoadAeqFir(slot, DeviceSlots::AeqChannel, c) && !heldAfterAll([&] {
                return WizardRequests::FinishAeqFir(slot, DeviceSlots::AeqChannel, c);
            });
        if (!notStored) reply = head + char(DeviceState(ConnId));
        break;
    }
    default:
        // The empty answer tells the tool the command was refused; nothing to ask the user.
        qWarning().noquote() << "Bridge: unknown command" << int(cmd) << "from slot" << slot;
        break;
    }
    change.Settle();
    CommonHelpers::NoCommErrorBox = quietBefore;
    // The tool that receives the refusal says the upload failed; only when it cannot be told
    // does rackpilot say it, naming the amplifier (after the answer, so nothing waits on the box).
    if (m_server.Reply(ConnId, reply) != Platform::BridgeStatus::Ok && notStored)
        Platform::MsgBox(DeviceSlots::DeviceLine(slot) +
                             LanguageTable::GetString(QStringLiteral("StrAeqCorrectionNotStored")),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation);
}

qint32 ToolBridge::Port() const { return Handover::BridgePort; }

qint16 ToolBridge::ClientFlag(qint16 slot) const {
    return DeviceTables::IsValidSlot(slot) ? Handover::ClientFlags[std::size_t(slot)] : 0;
}

void ToolBridge::AuthorizeTool(qint16 slot, const Platform::BridgeToken& token) {
    m_server.Authorize(slot, token);
}

void ToolBridge::WriteDataToClient(qint32 ConnId, const QByteArray& CmdBuf, qint16 CmdLen,
                                   qint16 CmdLenRx, qint32& result) {
    Q_UNUSED(CmdLen);
    result = 1;
    if (!DeviceTables::IsValidSlot(ConnId) || Handover::ClientFlags[std::size_t(ConnId)] != 1 ||
        CmdBuf.size() < 3 || CmdLenRx < 0)
        return;
    qint32 s = m_server.Send(ConnId, CmdBuf);
    if (s <= 0) {
        Handover::ReplyBuffer = QByteArray(CmdLenRx, '\0');
        s = m_server.Receive(ConnId, Handover::ReplyBuffer);
        if (s <= 0) {
            result = 0;
            return;
        }
    }
    Handover::ClientFlags[std::size_t(ConnId)] = 0;
    result = s;
}
