#include "rackpilot/link/devicelink.h"

#include <optional>

#include "platform/linkio.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/exchangeoutcome.h"
#include "rackpilot/link/failurenotice.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/lostrecord.h"

namespace DeviceLink {
namespace {

constexpr int kSerialAttempts = 3;

// Time-outs per command; the reply lengths are DeviceFrame's.
std::array<ReplyTimeout, 256> MakeReplyTimeoutTable() {
    std::array<ReplyTimeout, 256> t{};
    for (std::size_t c = 0; c < t.size(); ++c)
        t[c] = {quint16(DeviceFrame::ReplyLength(quint8(c))), 3000};
    t[CmdIdentify].TimeoutMs = 300;
    t[CmdRelease].TimeoutMs = 6000;
    t[CmdReadIpSettings].TimeoutMs = 5000;
    t[CmdReadMeters].TimeoutMs = 5000;
    t[CmdModelQuery].TimeoutMs = 6000;
    for (quint8 c : {CmdFirLoad, CmdReadBlock, CmdWriteBlock, CmdRecallProgram, CmdCommitProgram,
                     CmdStoreProgram, CmdRecallFactory})
        t[c].TimeoutMs = 10000;
    return t;
}

// What goes on the wire and what comes back.
struct Request {
    std::vector<quint8> Frame;
    std::size_t ReplyLength = 0;
    int TimeoutMs = 0;
};

// DeviceFrame F0 46 busId cmd p1..p8 F7, or for CmdWriteBlock F0 46 busId 15 a2 a1 a0 nH nL,
// the n payload bytes, F7. Empty when the reply would be too long, or a block write's payload is
// too long or not the n bytes its head names.
std::optional<Request> BuildRequest(quint8 busId, quint8 cmd, const std::array<quint8, 8>& p,
                                    std::span<const quint8> payload) {
    Request r;
    const std::size_t blockLength = std::size_t(p[3]) * 256 + p[4];
    r.ReplyLength = DeviceFrame::ReplyLength(cmd, p[3], p[4]);
    r.TimeoutMs = ReplyTimeoutTable[cmd].TimeoutMs;
    if (r.ReplyLength > kMaxReplySize) return std::nullopt;
    if (cmd == CmdWriteBlock) {
        if (blockLength > kMaxWritePayload || payload.size() != blockLength) return std::nullopt;
        r.Frame =
            DeviceFrame::BuildWithPayload(busId, cmd, {p[0], p[1], p[2], p[3], p[4]}, payload);
    } else {
        const auto f = DeviceFrame::Build(busId, cmd, p);
        r.Frame.assign(f.begin(), f.end());
    }
    return r;
}

QString ComName(int port) { return QStringLiteral("COM") + QString::number(port); }

// Marks the slot not connected, notes what the command may have changed, closes its link, notes
// the message for the user when its edit window is open and messages are allowed (shown once the
// operation under way has ended, never inside the exchange), refreshes its tile.
qint16 FailExchange(qint16 slot, bool lan, quint8 cmd, const std::array<quint8, 8>& p) {
    DeviceEntry& e = DeviceTables::DeviceTable[slot];
    DeviceSlots::NoteUnanswered(slot, cmd, p);
    e.Connected = 0;
    DeviceTables::TypedProgramPwd[slot].fill(0);  // typed program passwords last one connection
    if (lan) {
        if (TcpLink.IsConnected(slot)) TcpLink.Close(slot);
    } else if (SerialLink.IsOpen()) {
        SerialLink.Close();
    }
    if (e.EditOpen == -1 && !ExchangeOutcome::MessagesHeld()) FailureNotice::Note(slot);
    if (e.Listed != 0) DeviceSlots::RefreshConnectState(slot);
    return -1;
}

enum class Outcome { Reply, NoReply, PortFailed };

Outcome ExchangeLan(qint16 slot, const Request& r, std::span<quint8> reply) {
    TcpLink.Send(slot, r.Frame);
    return TcpLink.Receive(slot, reply, r.TimeoutMs) == Platform::kLinkOk ? Outcome::Reply
                                                                          : Outcome::NoReply;
}

// Up to three attempts, each writing the same frame again; the port is opened when closed.
Outcome ExchangeSerial(qint16 comPort, const Request& r, std::span<quint8> reply) {
    for (int attempt = 0; attempt < kSerialAttempts; ++attempt) {
        if (!SerialLink.IsOpen() && SerialLink.Open(ComName(comPort), kSerialBaud) != 0)
            return Outcome::PortFailed;
        SerialLink.Write(r.Frame);
        if (SerialLink.Read(reply, r.TimeoutMs) == Platform::kLinkOk) return Outcome::Reply;
    }
    return Outcome::NoReply;
}

}  // namespace

const std::array<ReplyTimeout, 256> ReplyTimeoutTable = MakeReplyTimeoutTable();

qint16 CommDisabled = 0;
Platform::TcpLink TcpLink;
Platform::SerialLink SerialLink;

NoSend::NoSend(End end) : m_before(CommDisabled), m_end(end) { CommDisabled = -1; }
NoSend::~NoSend() { CommDisabled = m_end == End::Restore ? m_before : qint16(0); }

void ResetState() {
    Busy = 0;
    CommDisabled = 0;
    FailureNotice::Clear();
    for (qint16 s = 0; s < DeviceTables::kSlotCount; ++s) TcpLink.Close(s);
    if (SerialLink.IsOpen()) SerialLink.Close();
}

DeviceReply Exchange(qint16 slot, quint8 cmd, const std::array<quint8, 8>& p,
                     std::span<const quint8> payload) {
    if (CommDisabled == -1) return {};
    if (!DeviceTables::IsValidSlot(slot)) return {-1, {}};
    DeviceEntry& e = DeviceTables::DeviceTable[slot];
    if (e.Connected == 0) return {};  // edited off-line: dropped and reported as done

    const bool lan = e.Link != 0;
    const quint8 busId = cmd == CmdIdentify ? 0 : quint8(e.BusId & 0xFF);
    const auto request = BuildRequest(busId, cmd, p, payload);
    if (!request) return {FailExchange(slot, lan, cmd, p), {}};

    std::vector<quint8> reply(request->ReplyLength);
    const Outcome outcome =
        lan ? ExchangeLan(slot, *request, reply) : ExchangeSerial(e.ComPort, *request, reply);
    if (outcome != Outcome::Reply) return {FailExchange(slot, lan, cmd, p), {}};

    if (cmd != CmdIdentify) return {0, std::move(reply)};
    // Only the identify reply is inspected; a wrong byte 4 skips the failure handling, so the
    // slot stays connected and its link open.
    const auto identity = DeviceFrame::DecodeIdentifyReply(reply);
    if (!identity || !identity->MakerOk) return {-1, std::move(reply)};
    e.BusId = identity->BusId;
    return {0, std::move(reply)};
}

qint16 SendCommand(qint16 slot, quint8 cmd, quint8 p1, quint8 p2, quint8 p3, quint8 p4, quint8 p5,
                   quint8 p6, quint8 p7, quint8 p8) {
    return Exchange(slot, cmd, {p1, p2, p3, p4, p5, p6, p7, p8}).Status;
}

qint16 SendWriteBlock(qint16 slot, quint32 address, std::span<const quint8> payload) {
    const auto n = quint16(payload.size());
    return Exchange(slot, CmdWriteBlock,
                    {quint8(address >> 16), quint8(address >> 8), quint8(address), quint8(n >> 8),
                     quint8(n), 0, 0, 0},
                    payload)
        .Status;
}

qint16 FindUsbDevice(qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot)) return 0;
    DeviceEntry& e = DeviceTables::DeviceTable[slot];
    // With amplifiers of two models on USB, the port of the slot's model is the one wanted; the
    // first port that answered at all stands in when none is of that model.
    qint16 firstAnswer = 0;
    for (qint16 port = 1; port <= kMaxComPort; ++port) {
        if (SerialLink.IsOpen()) SerialLink.Close();
        if (SerialLink.Open(ComName(port), kSerialBaud) != 0) continue;
        e.ComPort = port;
        e.Connected = -1;
        const DeviceReply answer = Exchange(slot, CmdIdentify, {});
        if (answer.Status != 0) {
            // A wrong identify reply leaves the slot marked connected: undo that here too.
            e.Connected = 0;
            e.ComPort = 0;
            continue;
        }
        const auto identity = DeviceFrame::DecodeIdentifyReply(answer.Bytes);
        const bool ownModel = identity && identity->Model.Model == e.ModelCode;
        SendCommand(slot, CmdRelease, 0, 0, 0, 0, 0, 0, 0, 0);
        if (SerialLink.IsOpen()) SerialLink.Close();
        e.Connected = 0;
        e.ComPort = port;
        if (ownModel) return port;
        if (firstAnswer == 0) firstAnswer = port;
    }
    if (SerialLink.IsOpen()) SerialLink.Close();
    e.ComPort = firstAnswer;
    return firstAnswer;
}

qint16 GetUsbPortInUse() {
    qint16 port = 0;
    for (const DeviceEntry& e : DeviceTables::DeviceTable)
        if (e.Listed != 0 && e.Connected != 0 && e.Link == 0) port = e.ComPort;
    return port;
}

void AddStringPair(StringPairList& list, const QString& key, const QString& value) {
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (list[i].first.isEmpty()) {
            list[i] = {key, value};
            return;
        }
    }
    if (list.empty()) list.emplace_back();  // element 0 stays unused
    list.emplace_back(key, value);
}

bool HasStringPair(const StringPairList& list, const QString& key, const QString& value) {
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[i].first == key && list[i].second == value) return true;
    return false;
}

}  // namespace DeviceLink
