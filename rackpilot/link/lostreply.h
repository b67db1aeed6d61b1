// rackpilot/link/lostreply.h — an exchange the amplifier did not answer leaves open whether it
// took the command: a lost frame changed nothing, a lost reply changed what the frame asked. The
// amplifier is reached again on the slot's own link and the blocks the command touched are read
// back, so the program holds what the amplifier holds; an amplifier that cannot be reached stays
// marked off-line and waits to be read back once it answers again.
#pragma once
#include <QtGlobal>

#include "rackpilot/link/lostrecord.h"

namespace DeviceSlots {

struct CurveStoreHooks;  // projectslot.h

// Opens the link of a listed slot that is not connected and has its amplifier identify: true
// when the one that answers has the slot's unique id and model; the slot is then connected and
// its tile and edit window show it on-line. Otherwise false, the slot not connected and its link
// closed. No message either way. The serial link is refused while another serial slot is
// connected. connectMs is the LAN connect's time-out.
bool Reattach(qint16 slot, int connectMs);

// LAN connect time-out of the attempt that follows a failed exchange.
inline constexpr int kReattachConnectMs = 500;

enum class Settled {
    NothingLost,  // the slot is still connected: every exchange was answered
    ReadBack,     // reached again: the touched blocks hold what the amplifier holds
    Unreachable,  // off-line, waiting to be read back when it answers again
};

// For the end of an operation on a slot that was connected when it began (before: its state
// then). When an exchange failed during it, the amplifier is reached again and the blocks the
// failed command touched and the blocks the operation changed are read back (the typed program
// passwords of before are kept: it is the same amplifier, answering again). When it cannot be
// reached: with putBack the slot gets before back (what the amplifier confirmed last), else
// keeps what the operation left; it then waits for ReadBackWaiting. FIR taps read back have their
// curves computed in curves.
Settled SettleLostReply(const CurveStoreHooks& curves, qint16 slot, const HeldState& before,
                        bool putBack);

// For a waiting slot: reattach and read the touched blocks back (FIR curves into curves); true
// when done (the slot is then connected and no longer waits).
bool ReadBackWaiting(const CurveStoreHooks& curves, qint16 slot, int connectMs);

}  // namespace DeviceSlots
