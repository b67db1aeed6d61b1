/*
 * Recovers a slot after an exchange went unanswered, by reaching its amplifier again and reading
 * back the blocks in doubt. SettleLostReply runs at the end of an operation and tries once; if
 * that fails it leaves the slot waiting, and ReadBackWaiting makes the later attempts. Both go
 * through ReachAndRead, which calls Reattach before any read. The noted blocks in the slot's
 * record carry the work from one attempt to the next, so they are cleared only after a full
 * read-back.
 */
#include "rackpilot/link/lostreply.h"

#include <optional>

#include "common/device/deviceframe.h"
#include "platform/tcplink.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/exchangeoutcome.h"

namespace DeviceSlots {
namespace {

constexpr qint16 kOn = -1;

// Reads the blocks into the slot's copies; false at the first read that fails.
bool ReadBlocks(const CurveStoreHooks& curves, qint16 slot, const TouchedBlocks& t) {
    if (t.Settings && !ReadSettingsBlock(slot)) return false;
    if (t.Program && !ReadProgramBlock(slot)) return false;
    for (int o = 0; o < 4; ++o)
        if (t.Taps[o] && !ReadFirTaps(curves, slot, qint16(4 + o))) return false;
    return t.StoredProgram < 0 || ReadStoredProgramName(slot, t.StoredProgram);
}

// Reattached and read back: true, the slot's notes cleared. Otherwise the notes are t again (a
// failed identify or read notes nothing worth keeping).
bool ReachAndRead(const CurveStoreHooks& curves, qint16 slot, const TouchedBlocks& t,
                  int connectMs) {
    // Nothing is read unless Reattach succeeded. Its identify or a read may itself fail and
    // overwrite the slot's note, hence the note is set afterwards in either case.
    const bool done = Reattach(slot, connectMs) && ReadBlocks(curves, slot, t);
    SetUnansweredBlocks(slot, done ? TouchedBlocks{} : t);
    return done;
}

}  // namespace

bool Reattach(qint16 slot, int connectMs) {
    if (!DeviceTables::IsValidSlot(slot) || DeviceLink::CommDisabled == kOn) return false;
    DeviceEntry& e = DeviceTables::DeviceTable[slot];
    if (e.Listed == 0 || e.Connected != 0) return false;
    const bool lan = e.Link != 0;
    if (!lan) {
        for (qint16 s = 1; s < DeviceTables::kSlotCount; ++s) {
            const DeviceEntry& o = DeviceTables::DeviceTable[s];
            if (s != slot && o.Listed != 0 && o.Link == 0 && o.Connected != 0) return false;
        }
    }
    // The attempt is the program's own: a failure here is no news to the user.
    std::optional<ExchangeOutcome::Quiet> quiet(std::in_place);
    // A LAN link that is still open is reused; a serial slot skips connecting here and goes
    // straight to the identify.
    bool ok = !lan || DeviceLink::TcpLink.IsConnected(slot) ||
              DeviceLink::TcpLink.Connect(slot, e.Address, Platform::DevicePort(), connectMs) == 0;
    if (ok) {
        // Set before the identify and tested again after it, because a failed exchange marks the
        // slot not connected.
        e.Connected = kOn;
        const DeviceLink::DeviceReply answer =
            DeviceLink::Exchange(slot, DeviceLink::CmdIdentify, {});
        ok = answer.Status == 0 && e.Connected != 0;
        const auto id = ok ? DeviceFrame::DecodeIdentifyReply(answer.Bytes) : std::nullopt;
        // Model and unique id must both match, so another amplifier at the same address is turned
        // away; a slot with no id recorded is matched by model alone.
        ok = id && id->MakerOk && !id->Model.Foreign && id->Model.Model == e.ModelCode &&
             (e.UniqueId.isEmpty() || id->UniqueId == e.UniqueId);
    }
    if (!ok) {
        if (lan) {
            if (DeviceLink::TcpLink.IsConnected(slot)) DeviceLink::TcpLink.Close(slot);
        } else if (e.Connected != 0 && DeviceLink::SerialLink.IsOpen()) {
            DeviceLink::SerialLink.Close();
        }
        e.Connected = 0;
    }
    quiet.reset();
    if (ok) RefreshConnectState(slot);
    return ok;
}

Settled SettleLostReply(const CurveStoreHooks& curves, qint16 slot, const HeldState& before,
                        bool putBack) {
    if (!DeviceTables::IsValidSlot(slot) || DeviceTables::DeviceTable[slot].Connected != 0)
        return Settled::NothingLost;
    // Both block sets are gathered before reading back, since the reads overwrite the copies being
    // compared. The difference from before covers edits of earlier commands that the last failed
    // one does not touch.
    TouchedBlocks blocks = UnansweredBlocks(slot);
    blocks.Add(BlocksDiffering(before, TakeHeldState(slot)));
    EndWaiting(slot);
    if (ReachAndRead(curves, slot, blocks, kReattachConnectMs)) {
        // The failed exchange dropped the typed passwords; they are put back only once the same
        // amplifier has identified itself.
        DeviceTables::TypedProgramPwd[slot] = before.TypedPwd;
        return Settled::ReadBack;
    }
    // Must come before StartWaiting: a snapshot taken first would differ from the restored copies,
    // and IsWaiting would end the wait at once.
    if (putBack) PutHeldState(slot, before);
    StartWaiting(slot);
    return Settled::Unreachable;
}

bool ReadBackWaiting(const CurveStoreHooks& curves, qint16 slot, int connectMs) {
    // IsWaiting goes first because it may clear the noted blocks that are passed on next.
    if (!IsWaiting(slot) || !ReachAndRead(curves, slot, UnansweredBlocks(slot), connectMs))
        return false;
    EndWaiting(slot);
    return true;
}

}  // namespace DeviceSlots
