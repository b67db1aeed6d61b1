/*
 * Fills a slot from factory data or from a connected amplifier, and settles which group inputs
 * this program may control. ReadAllFromDevice records the claims it already holds, reads settings
 * and program, marks conflicts, then reads names and FIR taps before SyncGroupsAfterRead claims
 * the free member inputs and applies their groups. The work goes through the shared DeviceTables
 * arrays and the GroupState, whose member and conflict lists are indexed by slot * kInputs + ch.
 * Claims must be recorded before the settings are read, because that read replaces the group bits
 * they depend on.
 */
#include "rackpilot/link/connectsequence.h"

#include "platform/cp1252.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/factorydefaults.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/memorymap.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/link/sessionfiles.h"

namespace DeviceSlots {
namespace {
constexpr int kInputs = DeviceTables::kChannelCount;
constexpr int kFirstOutput = 4;  // channel number of output 0
constexpr qint16 kSet = 1;
constexpr qint16 kClear = 0;
const QString kFactoryProgramName = QStringLiteral("FACTORY PRESET");

// Image byte of character k (0..5) of channel 0..7.
int ChannelNameByte(qint16 ch, int k) {
    using namespace DeviceTables::ProgramField;
    return ch < kFirstOutput ? DeviceTables::TableByte(kInputNames, ch, k)
                             : DeviceTables::TableByte(kOutputNames, ch - kFirstOutput, k);
}

// Returns a reference into the stored settings, so setting a bit through it changes the block
// itself; the slot must be valid.
quint8& GroupBits(qint16 slot) {
    return DeviceTables::DeviceSettings[slot][DeviceTables::SettingsField::kDeviceGroupBits];
}

// Sets (state 1) or clears (state 0) bit k of the group band mask of input ch: bits 0..7 are
// settings byte 86 + ch, bits 8..15 byte 82 + ch.
void SetBandMaskBit(qint16 slot, qint16 ch, int k, qint16 state) {
    auto& s = DeviceTables::DeviceSettings[slot];
    const int high = DeviceTables::SettingsField::kGroupBandMasks + ch;
    const int low = high + kInputs;
    // The mask fills the two low bytes of the 32-bit word, so the results come back in elements 2
    // and 3. Bit 10 of input 1 is bit 2 of byte 83.
    const auto bytes = BitBytes::SetBit32(k, state, 0, 0, s[high], s[low]);
    s[high] = bytes[2];
    s[low] = bytes[3];
}

// Applies group g to one input in a fixed order: gain, mute, PEQ, then the group bytes. The group
// bytes come last so that the band mask in the settings is already final when
// SendChannelGroupBytes is called.
void ApplyGroupToChannel(const Grouping::GroupState& groups,
                         const Grouping::GroupServiceHooks& hooks, qint16 g, qint16 slot,
                         qint16 ch) {
    Hooks::Call(hooks.SendChannelGain, "Grouping::GroupServices.SendChannelGain", g, slot, ch);
    Hooks::Call(hooks.SendChannelMute, "Grouping::GroupServices.SendChannelMute", g, slot, ch);
    const qint16 n = groups.GroupTable[g].PeqCount;
    // A group without PEQ bands releases every band of the input. If it has bands but
    // CanApplyToChannel refuses, the mask stays as it was.
    if (n <= 0) {
        for (int k = 0; k < GroupRecord::kBands; ++k) SetBandMaskBit(slot, ch, k, kClear);
    } else if (Grouping::CanApplyToChannel(groups, g, slot, ch)) {
        const int bands = qMin<int>(n, GroupRecord::kBands);
        for (int k = 0; k < bands; ++k) {
            SetBandMaskBit(slot, ch, k, kSet);
            Hooks::Call(hooks.ApplyChannelPeqBand, "Grouping::GroupServices.ApplyChannelPeqBand", g,
                        slot, ch, qint16(k));
        }
        // Bits past the group's own bands are cleared, or bands of a larger earlier group would
        // stay marked. With 5 bands, bits 0..4 are set and the rest cleared.
        for (int k = bands; k < GroupRecord::kBands; ++k) SetBandMaskBit(slot, ch, k, kClear);
        Hooks::Call(hooks.SendChannelPeqEnable, "Grouping::GroupServices.SendChannelPeqEnable", g,
                    slot, ch);
    }
    Grouping::SendChannelGroupBytes(slot, ch);
}
}  // namespace

// Build this before the settings block is read again: it looks at the group bits as this program
// last knew them.
OwnGroupClaims::OwnGroupClaims(qint16 slot, const Grouping::GroupState& groups) : m_slot(slot) {
    if (!DeviceTables::IsValidSlot(slot)) return;
    for (qint16 ch = 0; ch < kInputs; ++ch) {
        const std::size_t m = std::size_t(slot * kInputs + ch);
        bool member = false;
        for (const GroupRecord& rec : groups.GroupTable)
            member = member || (rec.InUse == -1 && rec.Members[m] == -1);
        // An input counts as held only if it belongs to a group in use, has no conflict mark and
        // has its group bit set. Without the conflict test, another controller's bit would pass
        // for our own.
        m_left[ch] =
            member && groups.ChannelConflict[m] == 0 && BitBytes::GetBit(ch, GroupBits(slot)) == 1;
    }
}

// A set group bit is another controller's claim unless this program still held that input
// claimed, without conflict, when it last had the amplifier: a lost link leaves the claim there.
bool OwnGroupClaims::ClaimedElsewhere(qint16 slot, qint16 ch) const {
    return BitBytes::GetBit(ch, GroupBits(slot)) == 1 && !(slot == m_slot && m_left[ch]);
}

namespace {
// Conflict marks from the settings just read, before anything else is read.
void PreCheckGroups(qint16 slot, const OwnGroupClaims& own, Grouping::GroupState& groups) {
    for (int g = 0; g < Grouping::kGroupCount; ++g) {
        const GroupRecord& rec = groups.GroupTable[g];
        if (rec.InUse != -1) continue;
        for (qint16 ch = 0; ch < kInputs; ++ch) {
            const int m = slot * kInputs + ch;
            if (rec.Members[m] != -1) continue;
            // This only adds conflict marks. An old mark stays until ClaimGroupChannel takes the
            // input and clears it.
            if (own.ClaimedElsewhere(slot, ch))
                groups.ChannelConflict[m] = -1;
            else
                groups.ChannelPeqOutOfStep[m] = 0;
        }
    }
}
}  // namespace

void InitNewDevice(const CurveStoreHooks& curves, qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot)) return;
    auto& names = DeviceTables::ProgramLists[slot].ProgramNames;
    for (int p = 0; p < kProgramMemoryCount; ++p) names[p] = kFactoryProgramName;
    const qint16 model = DeviceTables::DeviceTable[slot].ModelCode;
    // The model code selects the factory data, so an unknown model stops here with nothing but the
    // program names filled in.
    if (model < 0 || model >= DeviceTables::kModelCount) return;
    LoadDefaultSettings(slot, quint8(model));
    LoadFactoryPreset(slot, quint8(model));
    for (qint16 ch = kFirstOutput; ch < kFirstOutput + DeviceTables::kChannelCount; ++ch) {
        // The filter is made flat first so that the response is computed from the new taps and not
        // from those of an earlier device.
        ResetFirToFlat(curves, slot, ch);
        ComputeFirResponse(curves, slot, ch);
    }
    DeviceTables::ChannelIrRecords[slot] = ChannelIrRecord{};
    // This hook is optional, so it is tested before the call.
    if (curves.ClearChannelCurves) curves.ClearChannelCurves(slot);
    DeviceTables::ViewEntries[slot].fill(0);
}

bool ReadAllFromDevice(qint16 slot, Grouping::GroupState& groups,
                       const Grouping::GroupServiceHooks& groupServices,
                       const CurveStoreHooks& curves) {
    if (!DeviceTables::IsValidSlot(slot)) return false;
    // Taken before ReadSettingsBlock; afterwards a group bit set by another controller could not
    // be told from one left by this program.
    const OwnGroupClaims ownClaims(slot, groups);
    // Both blocks are required, and a failed settings read skips the program read.
    if (!ReadSettingsBlock(slot) || !ReadProgramBlock(slot)) return false;
    PreCheckGroups(slot, ownClaims, groups);
    // The outcome of a name read is not examined here, whereas a failed FIR read below ends the
    // sequence.
    for (qint16 p = 0; p < kProgramMemoryCount; ++p) ReadStoredProgramName(slot, p);
    for (qint16 ch = kFirstOutput; ch < kFirstOutput + DeviceTables::kChannelCount; ++ch)
        if (!ReadFirTaps(curves, slot, ch)) return false;
    const auto& s = DeviceTables::DeviceSettings[slot];
    const int v = DeviceTables::SettingsField::kVersionPair;
    // The two version bytes are joined as numbers: 3 and 7 give "3.7".
    DeviceTables::FwVersionText[slot] =
        QString::number(s[v]) + QLatin1Char('.') + QString::number(s[v + 1]);
    SyncGroupsAfterRead(slot, ownClaims, groups, groupServices);
    return true;
}

void SyncGroupsAfterRead(qint16 slot, const OwnGroupClaims& own, Grouping::GroupState& groups,
                         const Grouping::GroupServiceHooks& groupServices) {
    if (!DeviceTables::IsValidSlot(slot)) return;
    for (qint16 g = 0; g < Grouping::kGroupCount; ++g) {
        if (groups.GroupTable[g].InUse != -1) continue;
        for (qint16 ch = 0; ch < kInputs; ++ch) {
            // Tested again for each input because the sends in this loop can lose the link. The
            // break leaves only the inner loop, so the group list is still refreshed for each
            // group in use.
            if (DeviceTables::DeviceTable[slot].Connected != -1) break;
            const int m = slot * kInputs + ch;
            if (groups.GroupTable[g].Members[m] != -1) continue;
            // The group's values go out only after the claim succeeds; an input held elsewhere
            // keeps its own settings.
            if (ClaimGroupChannel(slot, ch, own, groups))
                ApplyGroupToChannel(groups, groupServices, g, slot, ch);
        }
        Hooks::Call(groupServices.RefreshGroupList, "Grouping::GroupServices.RefreshGroupList", g,
                    slot);
    }
}

bool ClaimGroupChannel(qint16 slot, qint16 ch, const OwnGroupClaims& own,
                       Grouping::GroupState& groups) {
    if (!DeviceTables::IsValidSlot(slot) || ch < 0 || ch >= kInputs) return false;
    const int m = slot * kInputs + ch;
    // A refusal leaves the group byte untouched and sends nothing, so the other controller's claim
    // stands.
    if (own.ClaimedElsewhere(slot, ch)) {
        groups.ChannelConflict[m] = -1;
        return false;
    }
    groups.ChannelConflict[m] = 0;
    // The bit is set in the stored settings before SendDeviceGroupByte is called, which receives
    // only the slot. Repeating a claim already held does no harm.
    BitBytes::SetBit(ch, kSet, GroupBits(slot));
    Grouping::SendDeviceGroupByte(slot);
    return true;
}

QString GetChannelName(qint16 slot, qint16 ch) {
    if (!DeviceTables::IsValidSlot(slot) || ch < 0 || ch > 7) return QString();
    std::array<quint8, DeviceTables::ProgramField::kChannelNameLength> bytes{};
    // The characters of a name are not adjacent in the image, so each is fetched through
    // ChannelNameByte.
    for (int k = 0; k < int(bytes.size()); ++k)
        bytes[k] = DeviceTables::ProgramImages[slot][ChannelNameByte(ch, k)];
    return Platform::DecodeCp1252Name(bytes).trimmed();
}

void SetChannelName(qint16 slot, const QString& text, qint16 ch) {
    if (!DeviceTables::IsValidSlot(slot) || ch < 0 || ch > 7) return;
    // The loop reads kChannelNameLength bytes, so TextToBytes has to return at least that many.
    // Only the image changes here; nothing is sent.
    const auto bytes = TextToBytes(text, DeviceTables::ProgramField::kChannelNameLength);
    for (int k = 0; k < DeviceTables::ProgramField::kChannelNameLength; ++k)
        DeviceTables::ProgramImages[slot][ChannelNameByte(ch, k)] = bytes[k];
}

}  // namespace DeviceSlots
