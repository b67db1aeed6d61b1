// rackpilot/link/lostreply.h — an exchange the amplifier did not answer leaves open whether it
// took the command: a lost frame changed nothing, a lost reply changed what the frame asked. The
// amplifier is reached again on the slot's own link and the blocks the command touched are read
// back, so the program holds what the amplifier holds; an amplifier that cannot be reached stays
// marked off-line and waits to be read back once it answers again.
#pragma once
#include <QtGlobal>
#include <array>

#include "rackpilot/link/devicetables.h"

namespace DeviceSlots {

// Blocks of device memory the program keeps a copy of.
struct TouchedBlocks {
    bool Settings = false;
    bool Program = false;        // the live program block
    std::array<bool, 4> Taps{};  // the live taps of output o
    qint16 StoredProgram = -1;   // program memory 0..49 whose name and flag may have changed
    bool Any() const;
    // Both sets of blocks; a program memory of this one's is kept before other's.
    void Add(const TouchedBlocks& other);
};

// What a command may have changed on the amplifier: a block write the blocks its address range
// meets; a store the settings (current program) and the memory it stores to; a recall or the
// factory recall the settings, the live program and every output's taps; reads, identify,
// release and locate nothing; any other command the settings and the live program, where the
// processing commands keep their values. p are the command's parameters p1..p8.
TouchedBlocks BlocksTouchedBy(quint8 cmd, const std::array<quint8, 8>& p);

// What the program holds of one amplifier.
struct HeldState {
    DeviceTables::ProgramImage Image{};
    DeviceTables::SettingsBlock Settings{};
    ProgramListRecord List;
    std::array<DeviceTables::FirTapRecord, 4> Taps{};
    // Program passwords typed on this connection (a failed exchange forgets them).
    std::array<quint8, DeviceTables::kPasswordLength> TypedPwd{};
};
HeldState TakeHeldState(qint16 slot);  // slot must be 0..32
// Images, settings, program list and taps back as held; the typed passwords stay as they are.
void PutHeldState(qint16 slot, const HeldState& state);
// The blocks whose copies differ between a and b.
TouchedBlocks BlocksDiffering(const HeldState& a, const HeldState& b);

// Notes what the command of a failed exchange may have changed (the exchange calls it).
void NoteUnanswered(qint16 slot, quint8 cmd, const std::array<quint8, 8>& p);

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
// keeps what the operation left; it then waits for ReadBackWaiting.
Settled SettleLostReply(qint16 slot, const HeldState& before, bool putBack);

// True while the slot waits to be read back: it is listed, not connected and holds what it was
// left with. A wait that no longer holds is ended here.
bool IsWaiting(qint16 slot);
// For a waiting slot: reattach and read the touched blocks back; true when done (the slot is then
// connected and no longer waits).
bool ReadBackWaiting(qint16 slot, int connectMs);

}  // namespace DeviceSlots
