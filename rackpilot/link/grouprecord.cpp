/*
 * Builds, stores, reads and checks the channel group records, and sends the device group byte. One
 * field list drives both encoding and decoding, so the two cannot drift apart. Decoding does not
 * judge the values; GroupRecordIsSane is a separate step, left to the caller.
 */
#include "rackpilot/link/grouprecord.h"

#include <algorithm>

#include "common/device/devicerecords.h"
#include "common/device/programimage.h"
#include "rackpilot/link/blockranges.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicetables.h"

namespace Grouping {
// Touches only the sound settings; name, members, window fields and PeqCount keep their values.
void SetGroupPeqFlat(GroupRecord& g) {
    constexpr std::array<quint16, GroupRecord::kBands> kFreq = {62,   125,  250,  500,  1000, 2000,
                                                                4000, 4000, 4000, 4000, 4000, 4000};
    g.Mute = 0;
    g.Gain = 120;
    g.PeqBypass = 0;
    for (int b = 0; b < GroupRecord::kBands; ++b) {
        g.PeqType[b] = 0;
        // Frequencies are split into two bytes: 1000 becomes high 3 and low 232.
        g.PeqFreqHigh[b] = quint8(kFreq[b] >> 8);
        g.PeqFreqLow[b] = quint8(kFreq[b] & 0xFF);
        g.PeqQ[b] = 21;
        // The middle of the index range 0..60, which is 0 dB.
        g.PeqGain[b] = 30;
    }
    g.ChannelExtra = {};
}

GroupRecord EmptyGroupRecord() {
    GroupRecord g;
    g.WindowHandle = 255;
    g.WindowHandle2 = 255;
    // Needed after construction, since a fresh GroupRecord has gain 0 and frequencies of 0.
    SetGroupPeqFlat(g);
    for (std::size_t k = 0; k < g.Extra1.size(); k += 2) {  // 256 little-endian words of 255
        g.Extra1[k] = 0xFF;
        g.Extra1[k + 1] = 0;
    }
    g.SyncMode = 2;
    return g;
}

void ResetAllGroups(GroupState& groups) {
    groups.GroupTable.fill(EmptyGroupRecord());
    groups.ChannelConflict.fill(0);
    groups.ChannelPeqOutOfStep.fill(0);
}

qint16 SendDeviceGroupByte(qint16 slot) {
    if (slot < 1 || slot >= DeviceTables::kSlotCount) return -1;
    // Sends what the settings table holds now, so the caller must change the table first.
    const std::array<quint8, 1> bits{
        DeviceTables::DeviceSettings[slot][DeviceTables::SettingsField::kDeviceGroupBits]};
    return DeviceLink::SendWriteBlock(slot, DeviceTables::SettingsField::kDeviceGroupBits, bits);
}
}  // namespace Grouping

namespace {

// The record's fields in file order, for writing (const record) and reading alike.
struct GroupRecordFields {
    template <class Io, class G>
    bool operator()(Io& io, G& g) const {
        // This order is the file format: moving, adding or dropping a field makes existing files
        // unreadable or misread.
        return RecordFields::Fields(
            io, FileText(g.Name), g.InUse, g.WindowState, g.WindowHandle, g.WindowHandle2, g.Mute,
            g.Gain, g.PeqBypass, g.PeqType, g.PeqFreqHigh, g.PeqFreqLow, g.PeqQ, g.PeqGain,
            g.ChannelExtra, g.ChannelWords, g.Members, g.Extra1, g.PeqCount, g.Extra2, g.SyncMode);
    }
};

}  // namespace

bool EncodeGroupRecord(Platform::ByteWriter& out, const GroupRecord& g) {
    return RecordFields::WriteWhole(out, g, GroupRecordFields{});
}

bool GroupRecordIsSane(const GroupRecord& g) {
    constexpr int kMaxGain = 240, kMaxType = BlockRanges::kPeqTypeMax,
                  kMinFreq = BlockRanges::kPeqFreqMin, kMaxFreq = BlockRanges::kPeqFreqMax,
                  kMaxQ = BlockRanges::kPeqQIndexMax, kMaxBandGain = BlockRanges::kPeqGainIndexMax;
    // The record's 16-bit flags use -1 for true, so a 1 is refused.
    auto isFlag = [](qint16 v) { return v == 0 || v == -1; };
    if (!isFlag(g.InUse)) return false;
    if (g.InUse == 0) return true;  // an unused record is never sent; a new group resets it
    // These bytes are unsigned, so an upper limit is enough; PeqCount is signed and needs both.
    if (g.Mute > 1 || g.PeqBypass > 1 || g.Gain > kMaxGain) return false;
    if (g.PeqCount < 0 || g.PeqCount > GroupRecord::kBands) return false;
    for (int b = 0; b < GroupRecord::kBands; ++b) {
        // Joined before the check, because neither byte alone shows the range: 78 and 32 give
        // 20000, the highest frequency, while 78 and 33 fail.
        const int freq = g.PeqFreqHigh[b] * 256 + g.PeqFreqLow[b];
        if (g.PeqType[b] > kMaxType || freq < kMinFreq || freq > kMaxFreq || g.PeqQ[b] > kMaxQ ||
            (g.PeqGain[b] & 0x7F) > kMaxBandGain)
            return false;
    }
    return std::all_of(g.ChannelWords.begin(), g.ChannelWords.end(), isFlag) &&
           std::all_of(g.Members.begin(), g.Members.end(), isFlag);
}

bool DecodeGroupRecord(Platform::ByteReader& r, GroupRecord& out) {
    return RecordFields::ReadWhole(r, out, GroupRecordFields{});
}
