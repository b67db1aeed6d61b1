/*
 * Keeps one record per slot of the memory blocks an unanswered command may have changed and, while
 * the slot waits, a snapshot of the program's copies. NoteUnanswered turns the command into
 * blocks, which callers then read or replace. StartWaiting takes the snapshot, and IsWaiting
 * compares it with the present copies and drops the whole record once they differ. NoteUnanswered
 * and IsWaiting check the slot; the other functions that take one index the tables directly and
 * need a valid slot.
 */
#include "rackpilot/link/lostrecord.h"

#include <algorithm>
#include <memory>

#include "common/device/deviceframe.h"
#include "rackpilot/link/memorymap.h"

namespace DeviceSlots {
namespace {

// Per slot: what the last failed exchange may have changed, and, while the amplifier could not be
// reached, the state the program was left with then. An edit made off-line since (the state
// differs) ends the wait: the user's own connect then reads or loads the amplifier.
struct LostReply {
    TouchedBlocks Blocks;
    std::shared_ptr<const HeldState> Waiting;
};
std::array<LostReply, DeviceTables::kSlotCount> LostReplies;

// True when [address, address + length) meets [from, from + size).
bool Meets(qint32 address, qint32 length, qint32 from, qint32 size) {
    // Ranges that merely touch do not meet: 192 bytes from address 0 end before the live program
    // block at 192.
    return address < from + size && from < address + length;
}

TouchedBlocks EverythingLive() {
    TouchedBlocks t;
    t.Settings = t.Program = true;
    t.Taps.fill(true);
    return t;
}

bool SameTaps(const DeviceTables::FirTapRecord& a, const DeviceTables::FirTapRecord& b) {
    return a.Taps == b.Taps && a.Name == b.Name;
}

// TypedPwd is left out on purpose: a failed exchange forgets the typed passwords, which is no
// off-line edit and must not end the wait.
bool SameState(const HeldState& a, const HeldState& b) {
    return a.Image == b.Image && a.Settings == b.Settings && a.List == b.List &&
           std::equal(a.Taps.begin(), a.Taps.end(), b.Taps.begin(), SameTaps);
}

}  // namespace

bool TouchedBlocks::Any() const {
    return Settings || Program || StoredProgram >= 0 ||
           std::any_of(Taps.begin(), Taps.end(), [](bool b) { return b; });
}

void TouchedBlocks::Add(const TouchedBlocks& other) {
    Settings = Settings || other.Settings;
    Program = Program || other.Program;
    for (int o = 0; o < 4; ++o) Taps[o] = Taps[o] || other.Taps[o];
    // There is room for one program memory only, so other's is taken just when none is set yet.
    if (StoredProgram < 0) StoredProgram = other.StoredProgram;
}

TouchedBlocks BlocksTouchedBy(quint8 cmd, const std::array<quint8, 8>& p) {
    namespace R = DeviceCommand;
    TouchedBlocks t;
    switch (cmd) {
        case R::CmdIdentify:
        case R::CmdRelease:
        case R::CmdReadBlock:
        case R::CmdReadIpSettings:
        case R::CmdReadMeters:
        case R::CmdLocate:
        case R::CmdTestRead:
        case R::CmdModelQuery:
            return t;
        case R::CmdWriteBlock: {
            // The address is 24 bits in p[0]..p[2], most significant byte first; the length is 16
            // bits in p[3] and p[4].
            const qint32 address = (qint32(p[0]) << 16) | (qint32(p[1]) << 8) | p[2];
            const qint32 length = qint32(p[3]) * 256 + p[4];
            t.Settings = Meets(address, length, kSettingsAddress, DeviceTables::kSettingsBlockSize);
            t.Program =
                Meets(address, length, kLiveProgramAddress, DeviceTables::kProgramBlockSize);
            for (int o = 0; o < 4; ++o)
                t.Taps[o] = Meets(address, length, LiveFirTapsAddress(o), kFirTableBytes);
            // Address 49344 / 16384 = 3, so memory 2; the live area gives -1 and is skipped.
            // Testing just the memory of the first byte is enough for pieces of up to 192 bytes:
            // one starting in the memory before ends short of the header at offset 192.
            const qint32 memory = address / kProgramMemorySize - 1;
            if (memory >= 0 && memory < kProgramMemoryCount &&
                Meets(address, length, StoredProgramAddress(memory), kStoredProgramHeaderBytes))
                t.StoredProgram = qint16(memory);
            return t;
        }
        case R::CmdStoreProgram:
            t.Settings = true;
            // A memory number of 50 or more names no known memory and leaves StoredProgram at -1.
            if (p[0] < kProgramMemoryCount) t.StoredProgram = p[0];
            return t;
        case R::CmdRecallProgram:
        case R::CmdRecallFactory:
            return EverythingLive();
        default:
            t.Settings = t.Program = true;
            return t;
    }
}

HeldState TakeHeldState(qint16 slot) {
    HeldState s;
    s.Image = DeviceTables::ProgramImages[slot];
    s.Settings = DeviceTables::DeviceSettings[slot];
    s.List = DeviceTables::ProgramLists[slot];
    for (int o = 0; o < 4; ++o)
        s.Taps[o] = DeviceTables::FirTaps[DeviceTables::FirTapIndex(slot, o)];
    s.TypedPwd = DeviceTables::TypedProgramPwd[slot];
    return s;
}

void PutHeldState(qint16 slot, const HeldState& state) {
    DeviceTables::ProgramImages[slot] = state.Image;
    DeviceTables::DeviceSettings[slot] = state.Settings;
    DeviceTables::ProgramLists[slot] = state.List;
    for (int o = 0; o < 4; ++o)
        DeviceTables::FirTaps[DeviceTables::FirTapIndex(slot, o)] = state.Taps[o];
}

TouchedBlocks BlocksDiffering(const HeldState& a, const HeldState& b) {
    TouchedBlocks t;
    t.Settings = a.Settings != b.Settings;
    // Compares only the live program block at the front of the image, whereas SameState compares
    // the whole image.
    t.Program = !std::equal(a.Image.begin(), a.Image.begin() + DeviceTables::kProgramBlockSize,
                            b.Image.begin());
    // Only the tap values count; a differing tap name alone does not mark the output, though
    // SameTaps does look at it.
    for (int o = 0; o < 4; ++o) t.Taps[o] = a.Taps[o].Taps != b.Taps[o].Taps;
    // Stops at the first memory whose name or flag differs, since the result holds one.
    for (int p = 0; p < kProgramMemoryCount && t.StoredProgram < 0; ++p)
        if (a.List.ProgramNames[p] != b.List.ProgramNames[p] ||
            a.List.ProgramFlags[p] != b.List.ProgramFlags[p])
            t.StoredProgram = qint16(p);
    return t;
}

void NoteUnanswered(qint16 slot, quint8 cmd, const std::array<quint8, 8>& p) {
    if (!DeviceTables::IsValidSlot(slot)) return;
    // Replaces the earlier note rather than adding to it, so the record describes the last failed
    // exchange only.
    LostReplies[slot].Blocks = BlocksTouchedBy(cmd, p);
}

TouchedBlocks UnansweredBlocks(qint16 slot) { return LostReplies[slot].Blocks; }

void SetUnansweredBlocks(qint16 slot, const TouchedBlocks& t) { LostReplies[slot].Blocks = t; }

bool IsWaiting(qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot) || !LostReplies[slot].Waiting) return false;
    const DeviceEntry& e = DeviceTables::DeviceTable[slot];
    // Being removed, connected again or edited ends the wait. Blocks and snapshot are cleared
    // together, so no stale blocks are read back later.
    if (e.Listed == 0 || e.Connected != 0 ||
        !SameState(*LostReplies[slot].Waiting, TakeHeldState(slot)))
        LostReplies[slot] = {};
    return LostReplies[slot].Waiting != nullptr;
}

void StartWaiting(qint16 slot) {
    // Only the snapshot is set; Blocks keeps what was noted before and is what the later read-back
    // uses.
    LostReplies[slot].Waiting = std::make_shared<const HeldState>(TakeHeldState(slot));
}

void EndWaiting(qint16 slot) { LostReplies[slot].Waiting.reset(); }

}  // namespace DeviceSlots
