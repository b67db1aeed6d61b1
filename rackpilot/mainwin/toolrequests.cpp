#include "rackpilot/mainwin/toolrequests.h"

#include <QDebug>
#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "common/device/deviceframe.h"
#include "common/device/tapcode.h"
#include "rackpilot/blockcmd/peqband.h"
#include "rackpilot/dspmath/curvestore.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/exchangeoutcome.h"
#include "rackpilot/link/handover.h"
#include "rackpilot/link/lostreply.h"
#include "rackpilot/mainwin/liveviews.h"
#include "rackpilot/mainwin/lostreplywatch.h"
#include "rackpilot/mainwin/wizardrequests.h"

namespace {

namespace Cmd = Platform::BridgeCommand;
constexpr std::size_t kFirTapBytes = 1536;  // 512 taps x 3

// Device commands eqwizard forwards: its identify, and the block switches it sends around a
// measurement. Only the identify leaves the device unchanged.
constexpr std::array<quint8, 7> kForwardable = {
    DeviceLink::CmdIdentify,    DeviceLink::CmdPeqBypass, DeviceLink::CmdRmsCompressor,
    DeviceLink::CmdPeakLimiter, DeviceLink::CmdGate,      DeviceLink::CmdFirBypass,
    DeviceLink::CmdDlf};

bool Forwardable(quint8 command) {
    return std::find(kForwardable.begin(), kForwardable.end(), command) != kForwardable.end();
}

// The 512 tap codes of a command-34 payload: the first 1536 bytes, zero where it is shorter.
std::vector<qint32> TapCodes(std::span<const quint8> payload) {
    std::array<quint8, kFirTapBytes> bytes{};
    std::copy_n(payload.begin(), std::min(payload.size(), kFirTapBytes), bytes.begin());
    std::vector<qint32> codes(kFirTapBytes / TapCode::kBytes);
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i] = TapCode::FromPattern(
            TapCode::FromBytes({bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]}));
    return codes;
}

// 1 while rackpilot is connected to the slot's amplifier.
quint8 DeviceState(qint16 slot) {
    return DeviceTables::DeviceTable[std::size_t(slot)].Connected == -1 ? 1 : 0;
}

QByteArray Bytes(const Platform::BridgeFrame& f) { return Platform::BridgeFrameBytes(f); }

}  // namespace

QByteArray ToolRequests::ForwardedFrameAnswer(qint16 slot, const Platform::BridgeFrame& request,
                                              const QByteArray& bytes) {
    const auto forwarded = Platform::DecodeForwardRequest(request);
    const auto device = Handover::ForwardableFrame(bytes);
    if (!forwarded || !device) return {};
    const std::size_t r = forwarded->AnswerBytes;
    const std::size_t deviceReply = DeviceFrame::ReplyLength(device->Command);
    if (!Forwardable(device->Command) || r < Platform::kForwardHeaderBytes ||
        r > Platform::kForwardHeaderBytes + deviceReply)
        return {};
    if (device->Command != DeviceLink::CmdIdentify &&
        WizardRequests::GetAeqLockState(slot, m_session.AeqChannel) != 0)
        return {};
    auto sent = Handover::ForwardDeviceFrame(slot, bytes);
    if (!sent) return {};
    // The answer carries r - 5 reply bytes; zeros stand where no reply came back.
    std::vector<quint8> reply = std::move(sent->Bytes);
    reply.resize(r - Platform::kForwardHeaderBytes);
    return Bytes(Platform::ForwardAnswer(request, r, DeviceState(slot), reply));
}

std::optional<ToolRequests::Answer> ToolRequests::AnswerRequest(qint16 slot,
                                                                const QByteArray& bytes) {
    const auto request = Platform::DecodeBridgeFrame(bytes);
    if (!DeviceTables::IsValidSlot(slot) || !request || request->Slot != quint8(slot))
        return std::nullopt;
    const quint8 cmd = request->Command;
    const std::span<const quint8> payload(request->Payload);
    const bool plain = payload.empty();
    const bool whole = payload.size() == request->Value;
    // A change the guard or a lock refuses gets the empty answer, so the tool never takes a
    // refused change for an applied one.
    const bool locked = WizardRequests::GetAeqLockState(slot, m_session.AeqChannel) != 0 ||
                        !WizardRequests::ToolGuard(m_session, slot);
    Answer answer;
    // The tool asked and tells its user what came of it: a failed exchange shows nothing here.
    std::optional<ExchangeOutcome::Quiet> quiet(std::in_place);
    // What rackpilot holds of the amplifier before the request changes it: an exchange that fails
    // on the way is settled against it, so rackpilot's copy stays the amplifier's.
    AfterLostReply::ChangeScope change(m_curves.DeviceHooks, m_views, slot);
    // An upload whose answer was lost: once read back, the amplifier may hold all of it.
    const auto heldAfterAll = [&](const std::function<bool()>& finish) {
        if (change.Settle() != DeviceSlots::Settled::ReadBack) return false;
        AfterLostReply::ChangeScope finishing(m_curves.DeviceHooks, m_views, slot);
        return finish();
    };
    const auto stored = [&] { return Bytes(Platform::BridgeAnswer(*request, DeviceState(slot))); };
    switch (cmd) {
        case Cmd::CmdSetPeqBypass:
        case Cmd::CmdSetFirBypass:
            if (plain && !locked) {
                const qint16 value = request->Parameter;
                // A bypass the device did not acknowledge is refused, not echoed: the tool then
                // says the change was not applied and keeps its button as it was.
                const bool applied =
                    cmd == Cmd::CmdSetPeqBypass
                        ? WizardRequests::SetAeqPeqBypass(m_session, m_curves, m_blockServices,
                                                          m_views.EditWindow(), slot,
                                                          m_session.AeqChannel, value)
                        : WizardRequests::SetAeqFirBypass(m_session, m_curves, m_views.EditWindow(),
                                                          slot, m_session.AeqChannel, value);
                if (applied) answer.Frame = Bytes(*request);
            }
            break;
        case Cmd::CmdQueryDeviceReady:
            if (plain) answer.Frame = stored();
            break;
        case Cmd::CmdQueryLockState:
            if (plain)
                answer.Frame = Bytes(Platform::BridgeAnswer(
                    *request, quint8(WizardRequests::GetAeqLockState(slot, request->Parameter))));
            break;
        case Cmd::CmdDeviceFrame:
            answer.Frame = ForwardedFrameAnswer(slot, *request, bytes);
            break;
        case Cmd::CmdLoadPeqBands: {
            if (!whole || locked) break;
            bool valid = true;
            for (std::size_t b = 0; b + WizardRequests::kBandBytes <= payload.size();
                 b += WizardRequests::kBandBytes)
                valid = valid &&
                        BlockCommands::ValidPeqBand(payload.subspan(b, WizardRequests::kBandBytes));
            if (!valid) break;
            int notTaken = 0;
            answer.NotStored =
                !WizardRequests::LoadAeqPeq(m_session, m_curves, m_views.EditWindow(), slot,
                                            m_session.AeqChannel, payload, &notTaken) &&
                !heldAfterAll([&] {
                    return WizardRequests::FinishAeqPeq(m_session, m_curves, slot,
                                                        m_session.AeqChannel, payload, notTaken);
                });
            if (!answer.NotStored) answer.Frame = stored();
            break;
        }
        case Cmd::CmdLoadFirTaps: {
            if (!whole || locked) break;
            const std::vector<qint32> c = TapCodes(payload);
            // An upload the device did not take completely is refused: the tool must not report
            // a correction as stored that the amplifier does not hold (the same for bands above).
            // One whose last answer was lost counts when the amplifier, read back, holds it all.
            answer.NotStored =
                !WizardRequests::LoadAeqFir(m_session, m_curves, m_views.EditWindow(), slot,
                                            m_session.AeqChannel, c, m_slots) &&
                !heldAfterAll([&] {
                    return WizardRequests::FinishAeqFir(m_session, m_curves, m_views.EditWindow(),
                                                        slot, m_session.AeqChannel, c);
                });
            if (!answer.NotStored) answer.Frame = stored();
            break;
        }
        default:
            // The empty answer tells the tool the command was refused; nothing to ask the user.
            qWarning().noquote() << "Bridge: unknown command" << int(cmd) << "from slot" << slot;
            break;
    }
    change.Settle();
    quiet.reset();
    return answer;
}
