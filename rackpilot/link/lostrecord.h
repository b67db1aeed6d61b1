// rackpilot/link/lostrecord.h — per slot, what the last exchange the amplifier did not answer may
// have changed, and, while the amplifier cannot be reached, the state the program was left with.
// The exchange notes here; lostreply.h reaches the amplifier again and reads it back.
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
// What the slot's last failed exchange may have changed, and its replacement (slot 0..32).
TouchedBlocks UnansweredBlocks(qint16 slot);
void SetUnansweredBlocks(qint16 slot, const TouchedBlocks& t);

// True while the slot waits to be read back: it is listed, not connected and holds what it was
// left with. A wait that no longer holds is ended here.
bool IsWaiting(qint16 slot);
// The slot waits from now, holding what it holds now; EndWaiting forgets the wait (slot 0..32).
void StartWaiting(qint16 slot);
void EndWaiting(qint16 slot);

}  // namespace DeviceSlots
